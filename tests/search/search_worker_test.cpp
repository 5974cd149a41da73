// The search worker end to end: real WinInet against a loopback server that
// plays the search engine, the real regular-expression object, and a
// recording results target.
#include "app/search/search_worker.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/search/count_text.h"
#include "app/search/search_command.h"
#include "app/search/search_texts.h"
#include "app/search/search_workers.h"
#include "app/search/ui_thread_results.h"
#include "base/handles.h"
#include "tests/search/fake_engine.h"
#include "tests/search/recording_results.h"
#include "tests/support/text.h"
#include "tests/web/loopback_http_server.h"

using testing_support::Gbk;
using testing_support::GbkToUtf8;
using Reply = LoopbackHttpServer::Reply;
using namespace std::chrono_literals;

namespace {

// The domain of every title search here; the fake engine's title links point into it.
const std::string kShareDomain = "share.example";

// Points the engine at the loopback server's port. The 5 s timeout is the default; fault tests
// shorten it and abort tests lengthen it to 15 s.
SearchEngine LocalEngine(const LoopbackHttpServer& server, unsigned timeoutMs = 5000) {
  SearchEngine engine;
  engine.host = "127.0.0.1:" + std::to_string(server.Port());
  engine.timeoutMs = timeoutMs;
  return engine;
}

SearchSnapshot TitleSearch(const std::string& keyword, const std::string& count) {
  return {keyword, count, TitleProfile(kShareDomain)};
}

// Only the raw response bytes are kept, to fill a Reply's first field.
std::string Ok(const std::string& body) {
  return LoopbackHttpServer::MakeReply("HTTP/1.1 200 OK", "", body).bytes;
}

// The reply is captured by value, so the responder outlives the caller's Reply and answers every
// request alike.
LoopbackHttpServer::Responder Always(const Reply& reply) {
  return [reply](const std::string&, int) { return reply; };
}

}  // namespace

// Count 100 gives ten pages, and a total request comes before them, so there are 11 requests. The
// total request has no pn, and page i asks for pn=(i-1)*10, so the pages use 0 to 90.
TEST(SearchWorker, HundredResultsTakeElevenRequestsInOrder) {
  LoopbackHttpServer server(fake_engine::Engine(10, 1000));
  RecordingResults results;
  // With a null abort, RunSearch runs on this thread to its end.
  RunSearch(TitleSearch(Gbk("关键"), "100"), LocalEngine(server), results, nullptr);

  const std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 11u);
  // The keyword's code page 936 bytes ("关键" = B9 D8 BC FC) arrive percent-encoded.
  ASSERT_EQ(Gbk("关键"), "\xB9\xD8\xBC\xFC");
  const std::string query = "GET /s?wd=site%3A%28share.example%29%20%B9%D8%BC%FC";
  EXPECT_EQ(fake_engine::RequestLine(requests[0]), query + " HTTP/1.1");
  // For example, i = 1 gives "&pn=0" and i = 10 gives "&pn=90".
  for (int i = 1; i <= 10; ++i)
    EXPECT_EQ(fake_engine::RequestLine(requests[i]), query + "&pn=" + std::to_string((i - 1) * 10) + " HTTP/1.1");

  const std::vector<SearchRow> rows = results.Rows();
  // Ten pages of ten rows each.
  ASSERT_EQ(rows.size(), 100u);
  // Rows are numbered 1 to 100 across all pages, as text.
  for (int n = 1; n <= 100; ++n) {
    const SearchRow& row = rows[n - 1];
    EXPECT_EQ(row.number, std::to_string(n));
    EXPECT_EQ(GbkToUtf8(row.title), "文件关键" + std::to_string(n) + "号");
    // The title profile has no size column, so every size is the fixed text.
    EXPECT_EQ(row.size, Gbk("未知"));
    EXPECT_EQ(row.link, "http://share.example/s/" + std::to_string(n));
    EXPECT_EQ(row.action, Gbk("双击打开"));
  }
  // The status shows the engine's total as sent, commas included.
  EXPECT_EQ(results.Status(), Gbk("资源数:1,230"));
  EXPECT_EQ(results.StatusDetail(), "");
  // The progress runs as {0, 10} at the start, then {i, 10} after page i, and finally {0, 0}.
  std::vector<RecordingResults::Progress> progress = {{0, 10}};
  for (int i = 1; i <= 10; ++i) progress.push_back({i, 10});
  progress.push_back({0, 0});
  EXPECT_EQ(results.ProgressSteps(), progress);
  // The list is cleared before anything else is written.
  EXPECT_EQ(results.Calls().front(), "clear");
}

// Counts that parse to zero or below give no page, yet the total request still sets the status.
TEST(SearchWorker, CountsWithoutPagesMakeOnlyTheTotalRequest) {
  for (const char* count : {"0", "abc", "-5", ""}) {
    LoopbackHttpServer server(fake_engine::Engine(10, 1000, "99"));
    RecordingResults results;
    RunSearch(TitleSearch("k", count), LocalEngine(server), results, nullptr);
    EXPECT_EQ(server.Requests().size(), 1u) << count;
    EXPECT_TRUE(results.Rows().empty()) << count;
    EXPECT_EQ(results.Status(), Gbk("资源数:99")) << count;
  }
}

namespace {

// `count` title entries of the fake engine from result number first + 1 on (UTF-8).
std::string Titles(long long first, long long count) {
  // Titles(30, 10), for example, gives entries 31 to 40.
  std::string lines;
  for (long long n = first + 1; n <= first + count; ++n) {
    lines += fake_engine::TitleEntry("http://share.example/s/" + std::to_string(n), "", "k", std::to_string(n));
  }
  return lines;
}

// An engine whose page at each offset holds what `entries` gives for it
// (the total request: for offset 0), after the total sentence.
LoopbackHttpServer::Responder PagedEngine(const std::string& total, std::function<std::string(long long)> entries) {
  // The total request has no pn, so it reads as offset 0 and carries the same entries as the first
  // page.
  return [total, entries](const std::string& request, int) {
    const long long offset = fake_engine::OffsetOf(request).value_or(0);
    return LoopbackHttpServer::MakeReply("HTTP/1.1 200 OK", "",
                                         fake_engine::Page(fake_engine::TotalLine(total) + entries(offset)));
  };
}

}  // namespace

// Each case checks rows, requests and status together, since these show where the search stopped.
TEST(SearchWorker, TheCountTheTotalAndEmptyPagesDecideWhereTheSearchEnds) {
  struct Case {
    const char* what;
    LoopbackHttpServer::Responder engine;
    SiteProfile profile;
    std::string count;
    std::size_t rows;
    std::size_t requests;
    std::string status;  // UTF-8
  };
  const SiteProfile title = TitleProfile(kShareDomain);
  const SiteProfile detail = DetailProfile("pan.example");
  const auto tenTitles = [](long long offset) { return Titles(offset, 10); };
  std::vector<Case> cases;
  // One page already holds more than the 100 rows asked for. The search keeps 100 and stops, so
  // there are two requests: the total and the first page.
  cases.push_back({"a page of 20,000 entries gives the count's rows and ends the search",
                   PagedEngine("1,230", [](long long offset) { return Titles(offset, 20000); }), title, "100", 100,
                   2, "资源数:1,230"});
  // The count is clamped to kMaxResultCount. The eleven requests mean ten pages of 100 rows reach
  // that maximum.
  cases.push_back({"a count above the maximum asks for the maximum",
                   PagedEngine("100,000", [](long long offset) { return Titles(offset, 100); }), title, "5000",
                   static_cast<std::size_t>(kMaxResultCount), 11, "资源数:100,000"});
  // Rows come 10, 10 and 5 from the first three pages, and then three empty pages follow. That
  // gives 1 + 3 + 3 = 7 requests.
  cases.push_back({"three empty pages in a row end it", fake_engine::Engine(10, 25), title, "100", 25, 7,
                   "资源数:1,230"});
  // Count 60 gives six pages, pn 0 to 50, so there are 7 requests. The empty page at pn=30 costs
  // ten rows but ends nothing, so 50 rows remain.
  cases.push_back({"one empty page alone does not",
                   PagedEngine("1,230", [&](long long offset) { return offset == 30 ? "" : tenTitles(offset); }),
                   title, "60", 50, 7, "资源数:1,230"});
  // The detail pattern does not match the title entries, so pages at pn 0 and 10 yield nothing.
  // The eight pages after them yield 80 rows. Two empty pages fall short of the three that end a
  // search, so all 11 requests are made.
  cases.push_back({"two pages of entries without file-name words, then eight with them",
                   PagedEngine("1,230",
                               [](long long offset) {
                                 if (offset < 20) return Titles(offset, 10);
                                 std::string lines;
                                 for (long long n = offset + 1; n <= offset + 10; ++n) {
                                   lines += fake_engine::DetailEntry("http://pan.example/s/" + std::to_string(n),
                                                                     "f" + std::to_string(n), "1K");
                                 }
                                 return lines;
                               }),
                   detail, "100", 80, 11, "资源数:1,230"});
  // A total of 25 allows three pages, so there are 1 + 3 requests. Each of those pages still
  // brings ten rows, so 30 rows arrive: the total bounds pages, not rows.
  cases.push_back({"the announced total bounds the pages", PagedEngine("25", tenTitles), title, "100", 30, 4,
                   "资源数:25"});
  // A total of 0 allows no page, so only the total request is made.
  cases.push_back({"an announced total of 0 asks for no page", PagedEngine("0", tenTitles), title, "100", 0, 1,
                   "资源数:0"});
  // "100万" is no number for EngineTotal, so only the count bounds the pages. The status still
  // shows the text.
  cases.push_back({"a total that is no plain number bounds nothing", PagedEngine("100万", tenTitles), title, "100",
                   100, 11, "资源数:100万"});
  for (const Case& c : cases) {
    LoopbackHttpServer server(c.engine);
    RecordingResults results;
    RunSearch(SearchSnapshot{"k", c.count, c.profile}, LocalEngine(server), results, nullptr);
    const std::vector<SearchRow> rows = results.Rows();
    EXPECT_EQ(rows.size(), c.rows) << c.what;
    EXPECT_EQ(server.Requests().size(), c.requests) << c.what;
    EXPECT_EQ(GbkToUtf8(results.Status()), c.status) << c.what;
    // Every run, whatever ends it, finishes by hiding the progress with {0, 0}.
    EXPECT_EQ(results.ProgressSteps().back(), (RecordingResults::Progress{0, 0})) << c.what;
    if (!rows.empty()) {
      // The last number equals the row count, so empty pages leave no gap in the numbering.
      EXPECT_EQ(rows.back().number, std::to_string(rows.size())) << c.what;
    }
  }
}

namespace {

// A results target whose rows cannot be stored: the allocation fails.
class OutOfMemoryResults : public RecordingResults {
 public:
  // Stands for a failed allocation while the rows are being stored.
  void AppendRows(const std::vector<SearchRow>&) override { throw std::bad_alloc(); }
};

}  // namespace

// The out-of-memory status is expected either way, with no row kept and the progress hidden.
TEST(SearchWorkers, RunningOutOfMemoryEndsTheSearchWithAStatus) {
  // On the worker's thread, and on the UI thread behind UiThreadResults:
  // there the failure is answered to the worker and the UI thread goes on.
  for (const bool onUiThread : {false, true}) {
    // Labels failures with the path being run, since one loop covers both.
    SCOPED_TRACE(onUiThread ? "on the UI thread" : "on the worker thread");
    LoopbackHttpServer server(fake_engine::Engine(10, 1000));
    OutOfMemoryResults target;
    UiThreadResults adapter(target);
    // The cast gives both branches of the conditional the common type SearchResults&.
    SearchWorkers workers(onUiThread ? static_cast<SearchResults&>(adapter) : target, LocalEngine(server));
    // Start gives 0 when no search starts, and a nonzero id otherwise.
    ASSERT_NE(workers.Start(TitleSearch("k", "100")), 0u);
    const auto until = std::chrono::steady_clock::now() + 10s;
    // The pump lets UiThreadResults' calls be answered on this thread while the worker runs. It is
    // bounded by 10 s.
    while (workers.Running() > 0 && std::chrono::steady_clock::now() < until) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      // Sleeps up to 10 ms or until input arrives, so the loop does not spin.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    ASSERT_EQ(workers.Running(), 0);
    EXPECT_EQ(GbkToUtf8(target.Status()), "内存不足");
    EXPECT_EQ(target.ProgressSteps().back(), (RecordingResults::Progress{0, 0})) << "the progress line goes";
    // The next page was already being asked for while the first was shown;
    // it is dropped (it may not have reached the server yet), and nothing
    // is asked for after it.
    EXPECT_GE(server.Requests().size(), 2u);
    // The requests are the total, the first page and at most the page asked for ahead.
    EXPECT_LE(server.Requests().size(), 3u) << "no page after the one asked for ahead";
    EXPECT_TRUE(target.Rows().empty());
  }
}

TEST(SearchWorker, TitleRowsJoinGroupsAndDropEveryHighlight) {
  using namespace fake_engine;
  // Greedy matching leaves the first highlight inside group 2.
  const std::string twoHighlights = "<h3><a href=\"http://s.example/2\" target=\"_blank\">A<em>x</em>B<em>y</em>C</a></h3>\n";
  // A total of "2" and a count of "2" make one page with both entries.
  const std::string page = Page(TotalLine("2") + TitleEntry("http://s.example/1", "前", "关键", "后") + twoHighlights);
  LoopbackHttpServer server(Always({Ok(page)}));
  RecordingResults results;
  RunSearch(TitleSearch("k", "2"), LocalEngine(server), results, nullptr);
  const std::vector<SearchRow> rows = results.Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(GbkToUtf8(rows[0].title), "前关键后");
  // Both <em> pairs are gone, not just the one left inside group 2.
  EXPECT_EQ(rows[1].title, "AxByC");
  EXPECT_EQ(rows[1].link, "http://s.example/2");
}

TEST(SearchWorker, SwitchingServicesSwitchesHowRowsAreRead) {
  using namespace fake_engine;
  // One page with an entry for each pattern.
  const std::string page = Page(TotalLine("5") + DetailEntry("http://pan.example/s/d1", "<em>合集</em>.rar", "1.5G") +
                                TitleEntry("http://other.example/t1", "标题", "词", "尾"));
  LoopbackHttpServer server(Always({Ok(page)}));

  RecordingResults detail;
  // First ignores the current profile, so the empty profile is enough here.
  SearchSnapshot first = *SearchCommand({"k", "1", SearchService::First, ""}, SiteProfile{}).snapshot;
  ASSERT_EQ(first.profile.kind, PatternKind::DetailPattern);
  RunSearch(first, LocalEngine(server), detail, nullptr);
  ASSERT_EQ(detail.Rows().size(), 1u);
  // The detail title drops the highlight tags but keeps the trailing blank as captured.
  EXPECT_EQ(GbkToUtf8(detail.Rows()[0].title), "合集.rar ");
  EXPECT_EQ(detail.Rows()[0].size, "1.5G ") << "the size exactly as captured";
  EXPECT_EQ(detail.Rows()[0].link, "http://pan.example/s/d1");

  RecordingResults title;
  // The previous search's profile is passed as the window's current one.
  SearchSnapshot second = *SearchCommand({"k", "1", SearchService::Second, ""}, first.profile).snapshot;
  ASSERT_EQ(second.profile.kind, PatternKind::TitlePattern);
  RunSearch(second, LocalEngine(server), title, nullptr);
  ASSERT_EQ(title.Rows().size(), 1u);
  EXPECT_EQ(GbkToUtf8(title.Rows()[0].title), "标题词尾");
  EXPECT_EQ(title.Rows()[0].size, Gbk("未知"));

  // Count 1 gives one page, so each search makes two requests. requests[2] is therefore the second
  // search's total request.
  const std::vector<std::string> requests = server.Requests();
  EXPECT_NE(fake_engine::RequestLine(requests[0]).find("%28pan.baidu.com%29"), std::string::npos);
  EXPECT_NE(fake_engine::RequestLine(requests[2]).find("%28dl.vmall.com%29"), std::string::npos);
}

TEST(SearchWorker, TheEmptyProfileReadsNoRows) {
  // A window that has not searched yet, with no radio button checked, has
  // the empty profile: its empty pattern would match between every two bytes.
  LoopbackHttpServer server(fake_engine::Engine(10, 1000));
  RecordingResults results;
  // The empty profile also has an empty domain, which gives "site:()".
  RunSearch(SearchSnapshot{"k", "30", SiteProfile{}}, LocalEngine(server), results, nullptr);
  EXPECT_TRUE(results.Rows().empty());
  // Reading no rows still leaves the total's status.
  EXPECT_EQ(results.Status(), Gbk("资源数:1,230"));
  EXPECT_EQ(fake_engine::RequestLine(server.Requests()[0]), "GET /s?wd=site%3A%28%29%20k HTTP/1.1");
}

TEST(SearchWorker, TypedTextCannotAddHeaderLinesOrParameters) {
  LoopbackHttpServer server(fake_engine::Engine(10, 1000));
  RecordingResults results;
  const std::string keyword = Gbk("中文 ") + "a&pn=500#x%+\r\nX-Injected: 1\r\n\r\nGET / HTTP/1.1";
  const std::string domain = "my.share\r\nX-Domain: 2";
  RunSearch(SearchSnapshot{keyword, "10", TitleProfile(domain)}, LocalEngine(server), results, nullptr);
  const std::vector<std::string> requests = server.Requests();
  // Count 10 gives the total request and one page.
  ASSERT_EQ(requests.size(), 2u);
  // pn=0 comes after the encoded keyword, so the typed "&pn=500" stayed inside wd as %26pn=500.
  EXPECT_EQ(fake_engine::RequestLine(requests[1]),
            "GET /s?wd=site%3A%28my.share%0D%0AX-Domain:%202%29%20%D6%D0%CE%C4"  // "中文"
            "%20a%26pn=500%23x%25%2B%0D%0AX-Injected:%201%0D%0A%0D%0AGET%20/%20HTTP/1.1&pn=0 HTTP/1.1");
  // No request, the total included, gains a header line from typed text.
  for (const std::string& request : requests)
    EXPECT_EQ(request.find("\r\nX-"), std::string::npos) << "no header line from typed text";
  EXPECT_EQ(results.Rows().size(), 10u);
}

TEST(SearchWorker, EngineFaultsEndWithAStatusThatSaysWhat) {
  using Ending = LoopbackHttpServer::Ending;
  const std::string goodPage = fake_engine::EnginePage(std::nullopt, 10, 1000, "7");
  std::string invalidUtf8 = fake_engine::EnginePage(std::nullopt, 10, 1000, "700");
  // The invalid bytes go right after "<body>", which is six characters long.
  invalidUtf8.insert(invalidUtf8.find("<body>") + 6, "\xFF\xFE\xC3(\xE4\xB8 broken \x80\x80\n");
  const std::string verification = fake_engine::Page("<form>请输入验证码</form>\n");
  // Content-Length promises the whole page, but only its first 300 bytes are sent before the
  // reset.
  const std::string cutShort =
      "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(goodPage.size()) + "\r\n\r\n" + goodPage.substr(0, 300);
  // Every byte comes within the 300 ms timeout, the page never within a
  // deadline of 1 s. Under Wine the abandoned exchange keeps receiving its
  // header bytes (closing the handle does not interrupt the call), which
  // holds this one-at-a-time server: its requests are not counted.
  Reply trickle{Ok(goodPage), 1, Ending::Close, 100};
  // A redirect to a host other than the engine's.
  const Reply offSite = LoopbackHttpServer::MakeReply("HTTP/1.1 302 Found", "Location: http://evil.example/s?q=1\r\n", "");

  struct Case {
    const char* what;
    Reply reply;
    bool refused;
    std::string status;  // UTF-8
    std::string detail;  // UTF-8; "*" for any non-empty detail
    std::size_t requests;  // 0: not counted
    std::size_t rows;
    // Most cases use count 100 and a 20 s deadline; the trickle case shortens the deadline.
    std::string count = "100";
    unsigned deadlineMs = 20000;
  };
  // Added one by one: a braced list of these trips a false compiler warning.
  std::vector<Case> cases;
  // The search reaches no server, so requests are not counted.
  cases.push_back({"refused connection", Reply{}, true, "连接失败", "*", 0, 0});
  // Each failing case expects three requests to reach the server before the search gives up.
  cases.push_back({"reset mid-body", Reply{cutShort, 0, Ending::Reset}, false, "连接失败", "第2页: 连接中断", 3, 0});
  cases.push_back({"HTTP 500",
                   LoopbackHttpServer::MakeReply("HTTP/1.1 500 Internal Server Error", "", goodPage), false,
                   "连接失败", "第2页: HTTP 500", 3, 0});
  cases.push_back({"never answers", Reply{"", 0, Ending::Hold}, false, "连接失败", "第2页: 连接超时", 3, 0});
  // The total request only: the client stops reading at its limit and the
  // platform may keep the connection, which holds this one-at-a-time server.
  cases.push_back({"30 MB body", Reply{Ok(std::string(30 << 20, 'x'))}, false, "连接失败", "页面过大", 1, 0, "0"});
  cases.push_back({"empty body", Reply{Ok("")}, false, "连接失败", "第2页: 空白页面", 3, 0});
  // Invalid UTF-8 is no fault: all ten pages are read, 100 rows arrive, and the status shows the
  // total.
  cases.push_back({"invalid UTF-8", Reply{Ok(invalidUtf8)}, false, "资源数:700", "", 11, 100});
  // Three pages without a row after the total request end the search.
  cases.push_back({"verification page", Reply{Ok(verification)}, false, "无法识别", "页面不是搜索结果", 4, 0});
  cases.push_back({"trickles", trickle, false, "连接失败", "第2页: 连接超时", 0, 0, "100", 1000});
  cases.push_back({"redirect off the site", offSite, false, "无法识别", "第2页: 跳转到其他网站: evil.example", 3, 0});
  for (const Case& c : cases) {
    LoopbackHttpServer server(Always(c.reply));
    // A 300 ms timeout for every case keeps the hanging ones short.
    SearchEngine engine = LocalEngine(server, 300);
    engine.deadlineMs = c.deadlineMs;
    // Nothing listens on an unused port, so the connection is refused.
    if (c.refused) engine.host = "127.0.0.1:" + std::to_string(UnusedLoopbackPort());
    RecordingResults results;
    const auto started = std::chrono::steady_clock::now();
    RunSearch(TitleSearch("k", c.count), engine, results, nullptr);
    // Whatever the fault, the search ends well within 20 s.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s) << c.what;
    EXPECT_EQ(GbkToUtf8(results.Status()), c.status) << c.what;
    if (c.detail == "*") {
      EXPECT_FALSE(results.StatusDetail().empty()) << c.what;
    } else {
      EXPECT_EQ(GbkToUtf8(results.StatusDetail()), c.detail) << c.what;
    }
    // 0 means the count is not checked.
    if (c.requests > 0) {
      EXPECT_EQ(server.Requests().size(), c.requests) << c.what;
    }
    EXPECT_EQ(results.Rows().size(), c.rows) << c.what;
    EXPECT_EQ(results.ProgressSteps().back(), (RecordingResults::Progress{0, 0})) << c.what;
  }
}

// The total request fails with 503. The first page with rows then supplies "15" for the status,
// and its 15 results allow two pages. That gives three requests instead of the eleven that count
// 100 would need.
TEST(SearchWorker, TotalFailureAloneShowsTheDetailAndPagesStillCount) {
  // The total request fails with HTTP 503; the pages then arrive.
  LoopbackHttpServer server([](const std::string& request, int index) {
    // index counts requests from 0, so 0 is the total request.
    if (index == 0) return LoopbackHttpServer::MakeReply("HTTP/1.1 503 Busy", "", "busy");
    return LoopbackHttpServer::MakeReply("HTTP/1.1 200 OK", "",
                                         fake_engine::EnginePage(fake_engine::OffsetOf(request), 10, 15, "15"));
  });
  RecordingResults results;
  RunSearch(TitleSearch("k", "100"), LocalEngine(server), results, nullptr);
  EXPECT_EQ(results.Rows().size(), 15u);
  EXPECT_EQ(GbkToUtf8(results.Status()), "资源数:15") << "the first page with rows gives the number";
  EXPECT_EQ(server.Requests().size(), 3u) << "and its 15 results bound the pages to two";
}

// Two searches of 50 rows each append 100 rows in all. Each clears the list when it starts, so
// between 50 and 100 rows stay, numbered in one sequence.
TEST(SearchWorkers, TwoSearchesAtOnceNumberRowsInOneSequence) {
  LoopbackHttpServer server(fake_engine::Engine(10, 1000));
  RecordingResults results;
  SearchWorkers workers(results, LocalEngine(server));
  ASSERT_TRUE(workers.Start(TitleSearch("a", "50")));
  ASSERT_TRUE(workers.Start(TitleSearch("b", "50")));
  // Waits up to 10 s for both searches.
  for (int i = 0; i < 500 && workers.Running() > 0; ++i) std::this_thread::sleep_for(20ms);
  ASSERT_EQ(workers.Running(), 0);
  EXPECT_EQ(results.RowsAppended(), 100);
  // Each search cleared the list once at its start; whatever rows stayed
  // are numbered 1, 2, ... in order, never twice.
  const std::vector<SearchRow> rows = results.Rows();
  ASSERT_GE(rows.size(), 50u);
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].number, std::to_string(i + 1));
}

// The server never answers. The 15 s timeout is longer than Shutdown's 1 s, so only Shutdown's
// abort can end the worker in time.
TEST(SearchWorkers, ShutdownEndsASearchWhoseRequestHangs) {
  LoopbackHttpServer server(Always({"", 0, LoopbackHttpServer::Ending::Hold}));
  RecordingResults results;
  SearchWorkers workers(results, LocalEngine(server, 15000));
  ASSERT_TRUE(workers.Start(TitleSearch("k", "100")));
  for (int i = 0; i < 500 && server.Requests().empty(); ++i) std::this_thread::sleep_for(10ms);
  ASSERT_EQ(server.Requests().size(), 1u);
  ASSERT_EQ(workers.Running(), 1);

  const auto started = std::chrono::steady_clock::now();
  // Shutdown's argument is a wait in milliseconds; it returns true when every worker ended within
  // it.
  EXPECT_TRUE(workers.Shutdown(1000)) << "the worker ended";
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1000ms);
  EXPECT_EQ(workers.Running(), 0);

  // The call count taken now must not grow afterwards.
  const std::size_t callsAtShutdown = results.Calls().size();
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(results.Calls().size(), callsAtShutdown) << "nothing is written after shutdown";
  EXPECT_TRUE(results.Status().empty()) << "an aborted search reports nothing";
  // Start gives 0 after Shutdown, which converts to false.
  EXPECT_FALSE(workers.Start(TitleSearch("k", "1"))) << "no search starts after shutdown";
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(SearchWorkers, StopEndsOneSearchAndLaterSearchesStillStart) {
  LoopbackHttpServer server(Always({"", 0, LoopbackHttpServer::Ending::Hold}));
  RecordingResults results;
  SearchWorkers workers(results, LocalEngine(server, 15000));
  const SearchId first = workers.Start(TitleSearch("k", "100"));
  ASSERT_NE(first, 0u);
  for (int i = 0; i < 500 && server.Requests().empty(); ++i) std::this_thread::sleep_for(10ms);
  ASSERT_EQ(server.Requests().size(), 1u);

  // Stop takes the id that Start returned.
  EXPECT_TRUE(workers.Stop(first));
  // The count taken right after the stop must not grow while the worker ends.
  const std::size_t callsAtStop = results.Calls().size();
  for (int i = 0; i < 500 && workers.Running() > 0; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(workers.Running(), 0) << "the hanging request was aborted";
  EXPECT_EQ(results.Calls().size(), callsAtStop) << "nothing is written after the stop";
  // Stopping an id that has already ended still returns true.
  EXPECT_TRUE(workers.Stop(first)) << "an ended search is stopped already";

  // Unlike Shutdown, a stop leaves the workers open: a search may take its place.
  const SearchId next = workers.Start(TitleSearch("k", "1"));
  // Ids grow with each Start, so a stopped search's id is never reused.
  EXPECT_GT(next, first) << "every search has an id of its own";
  // Ends the second search before the server and results go out of scope.
  EXPECT_TRUE(workers.Shutdown(1000));
}

namespace {

// A results target whose rows wait for the test, without handling messages:
// a worker in AppendRows cannot be finished by the thread that shuts down.
class BlockedResults : public RecordingResults {
 public:
  // Both events are manual-reset, so once set they stay set for the worker and the watchdog alike.
  BlockedResults()
      : entered(CreateEventW(nullptr, TRUE, FALSE, nullptr)), release(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  void AppendRows(const std::vector<SearchRow>& rows) override {
    // Tells the test the worker is inside the call.
    SetEvent(entered.Get());
    // Blocks without handling messages until the test or the watchdog sets `release`.
    WaitForSingleObject(release.Get(), INFINITE);
    RecordingResults::AppendRows(rows);
  }
  UniqueKernelHandle entered;
  UniqueKernelHandle release;
};

}  // namespace

// The first call sets a 300 ms deadline. Later calls, even with a 60 s wait or none given, wait
// only until that deadline and so return false at once.
TEST(SearchWorkers, ShutdownWaitsOnceHoweverOftenItIsCalled) {
  LoopbackHttpServer server(fake_engine::Engine(10, 1000));
  BlockedResults results;
  SearchWorkers workers(results, LocalEngine(server));
  ASSERT_NE(workers.Start(TitleSearch("k", "100")), 0u);
  // The worker must be inside AppendRows before Shutdown is tried.
  ASSERT_EQ(WaitForSingleObject(results.entered.Get(), 10000), WAIT_OBJECT_0);
  // Should a second call wait anew, the worker is let go after 20 s: that
  // call would then see it end.
  std::thread watchdog([&] {
    // When the test releases the worker first, this wait ends with WAIT_OBJECT_0 and does nothing.
    if (WaitForSingleObject(results.release.Get(), 20000) == WAIT_TIMEOUT) SetEvent(results.release.Get());
  });

  EXPECT_FALSE(workers.Shutdown(300)) << "the worker is held inside its call";
  EXPECT_FALSE(workers.Shutdown(60000)) << "a later call waits only until the first call's deadline";
  EXPECT_FALSE(workers.Shutdown()) << "so does the window's next call";
  // The held worker still counts as running.
  EXPECT_EQ(workers.Running(), 1);

  SetEvent(results.release.Get());
  watchdog.join();
  // Once released, the worker finishes its call and ends.
  for (int i = 0; i < 500 && workers.Running() > 0; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(workers.Running(), 0);
  // Shutdown closed the gate, so no page follows the held one.
  EXPECT_EQ(results.AppendCalls(), 1) << "the held page was the last call: the gate closed behind it";
}

// Each input must still give exactly three requests for count 20, every one a single valid request
// line.
TEST(SearchWorker, BadInputStillMakesValidRequestLines) {
  struct Case {
    const char* what;
    std::string keyword;
    std::string domain;
  };
  const std::vector<Case> cases = {
      {"empty keyword", "", "share.example"},
      {"blanks", "   ", "share.example"},
      {"CR LF", "\r\n", "share.example"},
      {"query characters", "& # % +", "share.example"},
      {"10 KB keyword", std::string(10 * 1024, 'k'), "share.example"},
      {"character outside GBK, as the edit box hands it over", "?", "share.example"},
      {"empty domain", "k", ""},
      {"domain with a path", "k", "pan.example.com/s/abc"},
      {"domain with CR LF", "k", "a.example\r\nX-Bad: 1"},
  };
  for (const Case& c : cases) {
    LoopbackHttpServer server(fake_engine::Engine(10, 1000));
    RecordingResults results;
    RunSearch(SearchSnapshot{c.keyword, "20", TitleProfile(c.domain)}, LocalEngine(server), results, nullptr);
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u) << c.what;
    for (const std::string& request : requests) {
      const std::string line = fake_engine::RequestLine(request);
      EXPECT_TRUE(line.starts_with("GET /s?wd=site%3A%28") && line.ends_with(" HTTP/1.1")) << c.what;
      // Only "GET", the path and "HTTP/1.1" may be separated by spaces, so an unencoded space
      // would raise the count.
      EXPECT_EQ(std::count(line.begin(), line.end(), ' '), 2) << c.what << ": one request line";
      EXPECT_EQ(request.find("\r\nX-Bad"), std::string::npos) << c.what;
    }
    // Whatever was typed, the fake engine's 20 rows and total still arrive.
    EXPECT_EQ(results.Rows().size(), 20u) << c.what;
    EXPECT_EQ(results.Status(), Gbk("资源数:1,230")) << c.what;
  }
}

namespace {

// A results target that hands every page of rows to the UI thread with
// SendMessage, as the window's does, and says when a worker is about to wait
// for it.
class WaitingForUiResults : public RecordingResults {
 public:
  WaitingForUiResults() {
    // A message-only window belongs to the constructing thread. A SendMessage from a worker
    // therefore waits until that thread handles messages.
    window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    // Manual-reset, so it stays set after the fifth append.
    waiting = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  }
  ~WaitingForUiResults() override {
    DestroyWindow(window);
    CloseHandle(waiting);
  }
  void AppendRows(const std::vector<SearchRow>& rows) override {
    // The fifth call signals before it sends, and then blocks in SendMessage.
    if (++appends == 5) SetEvent(waiting);
    SendMessageW(window, WM_NULL, 0, 0);  // answered only while the UI thread handles messages
    RecordingResults::AppendRows(rows);
  }
  HWND window;
  HANDLE waiting;
  std::atomic<int> appends{0};
};

}  // namespace

// Shutdown runs on the thread that owns the window. The worker blocked in SendMessage can finish
// only if Shutdown lets that call be answered, and the test expects this within 1 s.
TEST(SearchWorkers, ShutdownLetsAWorkerWaitingForTheUiThreadFinish) {
  LoopbackHttpServer server(fake_engine::Engine(10, 1000));
  WaitingForUiResults results;
  SearchWorkers workers(results, LocalEngine(server));
  ASSERT_TRUE(workers.Start(TitleSearch("k", "100")));
  // Pages 1 to 4 need this thread to answer; the fifth is left waiting.
  const auto until = std::chrono::steady_clock::now() + 10s;
  // Pumps until the fifth append signals, bounded by 10 s.
  while (WaitForSingleObject(results.waiting, 0) != WAIT_OBJECT_0 && std::chrono::steady_clock::now() < until) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    // Wakes on the event, on input, or after 20 ms.
    MsgWaitForMultipleObjects(1, &results.waiting, FALSE, 20, QS_ALLINPUT);
  }
  ASSERT_GE(results.appends.load(), 5);
  // The worker now waits inside an append for this thread (the last one
  // pumped may have let it take one more row first).
  const int begun = results.appends.load();

  const auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(workers.Shutdown(1000));
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1000ms);
  // The append under way finishes, and no new one starts after Shutdown.
  EXPECT_EQ(results.AppendCalls(), begun) << "the waiting page was finished, no later one began";
}

namespace {

// Records which thread each call ran on.
class ThreadCheckingResults : public RecordingResults {
 public:
  void AppendRows(const std::vector<SearchRow>& rows) override {
    if (GetCurrentThreadId() != expectedThread) ++callsElsewhere;
    RecordingResults::AppendRows(rows);
  }
  void SetStatus(const std::string& text, const std::string& detail) override {
    if (GetCurrentThreadId() != expectedThread) ++callsElsewhere;
    RecordingResults::SetStatus(text, detail);
  }
  // Initialised during construction, so this is the test thread that builds the object.
  DWORD expectedThread = GetCurrentThreadId();
  int callsElsewhere = 0;
};

}  // namespace

// UiThreadResults passes every worker call to this thread. No call may run elsewhere, and the 30
// rows must keep their order.
TEST(UiThreadResults, WorkersWriteThroughTheUiThreadInOrder) {
  LoopbackHttpServer server(fake_engine::Engine(10, 1000));
  ThreadCheckingResults target;
  UiThreadResults adapter(target);
  SearchWorkers workers(adapter, LocalEngine(server));
  ASSERT_TRUE(workers.Start(TitleSearch("k", "30")));
  // This thread answers the workers' calls while it pumps.
  const auto until = std::chrono::steady_clock::now() + 10s;
  // Calls are answered only while this thread pumps; the loop is bounded by 10 s.
  while (workers.Running() > 0 && std::chrono::steady_clock::now() < until) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  ASSERT_EQ(workers.Running(), 0);
  EXPECT_EQ(target.callsElsewhere, 0);
  const std::vector<SearchRow> rows = target.Rows();
  ASSERT_EQ(rows.size(), 30u);
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].number, std::to_string(i + 1));
  EXPECT_EQ(target.Status(), Gbk("资源数:1,230"));
  EXPECT_TRUE(workers.Shutdown(1000));
}

namespace {

// Holds the first page's rows until the engine has been asked for the page
// after it (or five seconds have passed).
class SlowWindowResults : public RecordingResults {
 public:
  // Keeps a reference, so the server must outlive this object.
  explicit SlowWindowResults(const LoopbackHttpServer& server) : server_(server) {}
  void AppendRows(const std::vector<SearchRow>& rows) override {
    // Only the first page's rows wait.
    if (AppendCalls() == 0) {
      const auto until = std::chrono::steady_clock::now() + 5s;
      while (server_.Requests().size() < 3 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
      nextAskedWhileShowing = server_.Requests().size() >= 3;
    }
    RecordingResults::AppendRows(rows);
  }
  bool nextAskedWhileShowing = false;

 private:
  const LoopbackHttpServer& server_;
};

}  // namespace

// Count 30 needs the total and three pages; asking ahead must add no fourth page.
TEST(SearchWorker, TheNextPageIsAskedForWhileThisOneIsShownAndNoPageMore) {
  LoopbackHttpServer server(fake_engine::Engine(10, 1000));
  SlowWindowResults results(server);
  RunSearch(TitleSearch("k", "30"), LocalEngine(server), results, nullptr);
  EXPECT_TRUE(results.nextAskedWhileShowing);
  EXPECT_EQ(server.Requests().size(), 4u) << "the total and three pages, as without asking ahead";
  EXPECT_EQ(results.Rows().size(), 30u);
  for (int n = 1; n <= 30; ++n) EXPECT_EQ(results.Rows()[n - 1].number, std::to_string(n));
}

TEST(SearchWorker, AStopWhileThePageAheadHangsEndsTheSearchAtOnce) {
  const LoopbackHttpServer::Responder engine = fake_engine::Engine(10, 1000);
  // The second result page never comes.
  LoopbackHttpServer server([engine](const std::string& request, int index) {
    // Index 2 is the second result page, after the total (0) and the first page (1).
    if (index == 2) return Reply{"", 0, LoopbackHttpServer::Ending::Hold};
    return engine(request, index);
  });
  RecordingResults results;
  // The abort object is shared with RunSearch so that this thread can call Abort.
  auto abort = std::make_shared<RequestAbort>();
  std::atomic<bool> ended{false};
  // RunSearch blocks, so it runs on its own thread while this one stops it.
  std::thread worker([&] {
    RunSearch(TitleSearch("k", "100"), LocalEngine(server, 15000), results, abort);
    ended = true;
  });
  // Waits until the held request has arrived and the first page's rows are in.
  for (int i = 0; i < 500 && (server.Requests().size() < 3 || results.AppendCalls() < 1); ++i) {
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_EQ(server.Requests().size(), 3u);
  std::this_thread::sleep_for(100ms);  // the worker now waits for the page ahead
  const auto stopped = std::chrono::steady_clock::now();
  abort->Abort();
  for (int i = 0; i < 300 && !ended; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(ended.load());
  // The abort ends the wait within 1 s, far below the 15 s timeout.
  EXPECT_LT(std::chrono::steady_clock::now() - stopped, 1000ms);
  worker.join();
  // Only the first page's ten rows arrive, and no request follows the held one.
  EXPECT_EQ(results.Rows().size(), 10u);
  EXPECT_EQ(server.Requests().size(), 3u);
}
