// The link checker against loopback share services, as ratios to the ideal
// that its limits allow:
//   - 100 links over 20 hosts (127.0.0.1 to 127.0.0.20) whose pages take
//     50 ms: four at a time, the ideal is 100 x 50 ms / 4 = 1.25 s; run with
//     a small page and with one of about a real share page's size;
//   - 100 links on one host: five new requests a second, the ideal is 20 s.
// Also printed: one bare exchange with an immediate answer, the platform's
// own cost that every check adds to its 50 ms.
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "app/search/link_checker.h"
#include "bench/support/median_time.h"
#include "tests/search/loopback_share_service.h"

namespace {

constexpr int kLinks = 100;
constexpr int kAnswerMs = 50;

// Counts reports and says when all have come.
class CountingReport : public LinkCheckReport {
 public:
  void LinkChecked(int, LinkState, const std::string&) override {
    std::lock_guard<std::mutex> guard(lock);
    ++count;
    arrived.notify_all();
  }
  void WaitFor(int wanted) {
    std::unique_lock<std::mutex> guard(lock);
    arrived.wait(guard, [&] { return count >= wanted; });
  }

 private:
  std::mutex lock;
  std::condition_variable arrived;
  int count = 0;
};

// A live share page of about `bytes` whose marker comes last.
std::string LivePage(std::size_t bytes) {
  std::string body = "<html><body>";
  while (body.size() < bytes) body += "<div class=\"file-list\">&nbsp;</div>\n";
  return body + "\xE8\xBF\x87\xE6\x9C\x9F\xE6\x97\xB6\xE9\x97\xB4</body></html>";  // 过期时间 (UTF-8)
}

// Milliseconds from Check until every link has its report.
double CheckAll(const std::vector<std::string>& links) {
  CountingReport report;
  // Every loopback address stands for the first service, whose pages decide.
  std::vector<ServiceLinkRules> rules = BuiltInLinkRules();
  rules.front().hosts.clear();
  for (int i = 1; i <= 20; ++i) rules.front().hosts.push_back("127.0.0." + std::to_string(i));
  LinkChecker checker(report, LinkCheckLimits{}, rules);
  std::vector<LinkToCheck> items;
  for (std::size_t i = 0; i < links.size(); ++i) items.push_back({static_cast<int>(i), links[i]});
  const double started = bench_support::NowMilliseconds();
  checker.Check(items);
  report.WaitFor(static_cast<int>(links.size()));
  const double elapsed = bench_support::NowMilliseconds() - started;
  checker.WaitForThreads(5000);
  return elapsed;
}

void Ratio(const char* what, double measured, double ideal, double aim) {
  std::printf("  %-34s measured %7.0f ms   ideal %6.0f ms   ratio %.2f (aim <= %.2f)\n", what, measured, ideal,
              measured / ideal, aim);
}

}  // namespace

int main() {
  std::vector<std::string> addresses;
  for (int i = 1; i <= 20; ++i) addresses.push_back("127.0.0." + std::to_string(i));
  // Answers are built beforehand: the service only sends them.
  const auto answerOf = [](std::size_t bytes, int delayMs) {
    return LoopbackShareService::Reply("HTTP/1.1 200 OK", "Content-Type: text/html; charset=utf-8\r\n",
                                       LivePage(bytes), delayMs);
  };
  const LoopbackShareService::Answer immediate = answerOf(2 << 10, 0);
  const LoopbackShareService::Answer small = answerOf(2 << 10, kAnswerMs);
  const LoopbackShareService::Answer large = answerOf(100 << 10, kAnswerMs);
  const LoopbackShareService::Answer* answer = &immediate;
  LoopbackShareService service(addresses, [&](const std::string&, const std::string&) { return *answer; });
  std::vector<std::string> spread, oneHost;
  for (int i = 0; i < kLinks; ++i) {
    spread.push_back(service.BaseUrl(static_cast<std::size_t>(i % 20)) + "/s/" + std::to_string(i));
    oneHost.push_back(service.BaseUrl(0) + "/s/" + std::to_string(i));
  }
  const double ideal = kLinks * kAnswerMs / 4.0;
  std::printf("link_check_bench: %d links over 20 hosts, pages answered in %d ms, 4 at a time\n", kLinks, kAnswerMs);

  // The platform's cost of one exchange: a check of one link answered at once.
  std::vector<double> bare;
  for (int run = 0; run < 9; ++run) bare.push_back(CheckAll({spread[static_cast<std::size_t>(run)]}));
  std::printf("  one check answered at once        %7.1f ms (added to every 50 ms answer)\n", bench_support::Median(bare));

  for (const LoopbackShareService::Answer* pages : {&small, &large}) {
    answer = pages;
    CheckAll({spread.begin(), spread.begin() + 8});  // warm-up
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) times.push_back(CheckAll(spread));
    const std::string what = "pages of " + std::to_string(pages == &small ? 2 : 100) + " KB";
    Ratio(what.c_str(), bench_support::Median(times), ideal, 1.3);
  }

  answer = &small;
  std::printf("link_check_bench: %d links on one host, 5 new requests a second\n", kLinks);
  Ratio("one host", CheckAll(oneHost), kLinks / 5.0 * 1000.0, 1.1);
  return 0;
}
