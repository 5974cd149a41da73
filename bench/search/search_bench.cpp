// A 100-result search (11 requests) against a zero-latency loopback engine
// whose pages are about the size of the real engine's, as a ratio to the
// bare fetch of the same 11 pages in the same run; then the growth of the
// process's private bytes across 100 searches in a row.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/search/result_rows.h"
#include "app/search/search_request.h"
#include "app/search/search_worker.h"
#include "bench/support/median_time.h"
#include "tests/search/fake_engine.h"
#include "tests/web/loopback_http_server.h"
#include "regex/regex_object.h"
#include "web/text_helpers.h"

namespace {

constexpr std::size_t kPagePadding = 250 * 1024;  // style and script text around the results

// Counts what a search writes, as cheaply as a results target can.
class CountingResults : public SearchResults {
 public:
  void ClearRows() override { rows = 0; }
  void AppendRows(const std::vector<SearchRow>& page) override { rows += static_cast<int>(page.size()); }
  void SetStatus(const std::string&, const std::string&) override {}
  void SetProgress(long long, long long) override {}
  int rows = 0;
};

std::string PaddedPage(std::optional<long long> offset) {
  std::string page = fake_engine::EnginePage(offset, 10, 1000, "1,230");
  std::string filler = "<style>";
  while (filler.size() < kPagePadding) filler += ".c{margin:0;padding:0;font:13px arial;color:#333}";
  filler += "</style>\n";
  page.insert(page.find("<body>"), filler);
  return page;
}

// The process's private bytes. Wine leaves PrivateUsage at 0; its commit
// charge (PagefileUsage) is the same figure there.
std::size_t PrivateBytes() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
  return counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
}

}  // namespace

int main() {
  // Every reply is built once; the server only sends it.
  std::vector<std::string> replies;
  replies.push_back(LoopbackHttpServer::MakeReply("HTTP/1.1 200 OK", "", PaddedPage(std::nullopt)).bytes);
  for (int i = 0; i < 10; ++i)
    replies.push_back(LoopbackHttpServer::MakeReply("HTTP/1.1 200 OK", "", PaddedPage(i * 10)).bytes);
  LoopbackHttpServer server([&](const std::string& request, int) {
    const std::optional<long long> offset = fake_engine::OffsetOf(request);
    return LoopbackHttpServer::Reply{replies[offset ? static_cast<std::size_t>(*offset / 10 + 1) : 0]};
  });

  SearchEngine engine;
  engine.host = "127.0.0.1:" + std::to_string(server.Port());
  const SearchSnapshot snapshot{"k", "100", TitleProfile("share.example")};
  std::vector<std::string> urls;
  urls.push_back(BuildSearchUrl(engine.host, snapshot.profile.domain, snapshot.keyword));
  for (int i = 0; i < 10; ++i) urls.push_back(BuildSearchUrl(engine.host, snapshot.profile.domain, snapshot.keyword, i * 10));

  // Memory first, before the timing runs allocate and free large pages:
  // plain pages (the padding only costs time), a few searches so that
  // one-time allocations are done, then 100 in a row.
  CountingResults results;
  {
    LoopbackHttpServer plainServer(fake_engine::Engine(10, 1000));
    SearchEngine plainEngine;
    plainEngine.host = "127.0.0.1:" + std::to_string(plainServer.Port());
    const auto plainSearch = [&] {
      RunSearch(snapshot, plainEngine, results, std::make_shared<RequestAbort>());
      plainServer.ForgetRequests();  // the server's record is not the search's growth
    };
    for (int i = 0; i < 5; ++i) plainSearch();
    const std::size_t before = PrivateBytes();
    for (int i = 0; i < 100; ++i) plainSearch();
    // Helper threads end just after their search returns; give them a moment.
    Sleep(200);
    const std::size_t after = PrivateBytes();
    std::printf("search_bench: private bytes across 100 searches: %.1f MB -> %.1f MB, growth %+.0f KB (aim <= 1024 KB)\n",
                before / 1048576.0, after / 1048576.0,
                (static_cast<double>(after) - static_cast<double>(before)) / 1024.0);
  }

  std::size_t fetchedBytes = 0;
  const auto bareFetch = [&] {
    fetchedBytes = 0;
    for (const std::string& url : urls) fetchedBytes += FetchPage(url).size();
  };
  const auto search = [&] {
    // As the program runs it: abortable requests, each on its helper thread.
    RunSearch(snapshot, engine, results, std::make_shared<RequestAbort>());
  };

  // The search's own work on the 11 bodies, without the network: decoding,
  // the total-count pattern and the rows. Steadier than the difference of two
  // network timings on a busy machine.
  std::vector<std::string> bodies;
  for (const std::string& reply : replies) bodies.push_back(reply.substr(reply.find("\r\n\r\n") + 4));
  RegexObject regex;
  const SiteProfile profile = TitleProfile("share.example");
  const auto parseOnly = [&] {
    for (const std::string& body : bodies) {
      const std::string text = Utf8ToLocal(body);
      regex.Execute(kTotalCountPattern, text);
      RowsOfPage(regex, profile, text);
    }
  };
  const double parseMs = bench_support::MedianMilliseconds(parseOnly, 1, 9);

  // Interleaved runs, so both see the same machine state.
  constexpr int kRounds = 5;
  std::vector<double> fetchTimes, searchTimes;
  for (int round = 0; round < kRounds; ++round) {
    fetchTimes.push_back(bench_support::MedianMilliseconds(bareFetch, 1, 5));
    searchTimes.push_back(bench_support::MedianMilliseconds(search, 1, 5));
  }
  std::sort(fetchTimes.begin(), fetchTimes.end());
  std::sort(searchTimes.begin(), searchTimes.end());
  const double fetchMs = fetchTimes[kRounds / 2];
  const double searchMs = searchTimes[kRounds / 2];
  std::printf("search_bench: 11 pages of %.0f KB, %d rows per search\n", fetchedBytes / 11.0 / 1024.0, results.rows);
  std::printf("  bare fetch of the 11 pages   %8.2f ms\n", fetchMs);
  std::printf("  whole search (fetch + parse) %8.2f ms   ratio %.3f (aim <= 1.10)\n", searchMs, searchMs / fetchMs);
  std::printf("  decoding and rows alone      %8.2f ms   %.1f %% of the bare fetch\n", parseMs, 100.0 * parseMs / fetchMs);

  return 0;
}
