// The link check: the rules table, the verdict on an answer, the pacing
// queue, and the checker end to end with real WinInet against a loopback
// share service.
#include "app/search/link_checker.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/search/link_check_queue.h"
#include "app/search/link_rules.h"
#include "app/search/link_verdict.h"
#include "tests/search/loopback_share_service.h"
#include "tests/support/text.h"
#include "tests/web/loopback_http_server.h"

using testing_support::Gbk;
using testing_support::GbkToUtf8;
using namespace std::chrono_literals;

namespace {

// The first service's rules bound to 127.0.0.1, so the loopback service
// plays it there; every other address gets the rules for any other host.
std::vector<ServiceLinkRules> LoopbackRules() {
  // Copies the built-in table and rebinds only the entries that list hosts. The entry with an
  // empty host list stays the catch-all for every other address, including 127.0.0.2.
  std::vector<ServiceLinkRules> rules = BuiltInLinkRules();
  for (ServiceLinkRules& entry : rules)
    if (!entry.hosts.empty()) entry.hosts = {"127.0.0.1"};
  return rules;
}

// Records every report; thread-safe.
class RecordingReport : public LinkCheckReport {
 public:
  // Appends under the lock, counts, and wakes every waiter. A row can collect several verdicts,
  // which lets the end-to-end test check that each link is reported once.
  void LinkChecked(int row, LinkState state, const std::string& reason) override {
    std::lock_guard<std::mutex> guard(lock);
    results[row].push_back({state, reason});
    ++count;
    arrived.notify_all();
  }
  // Returns true once at least `wanted` reports have arrived, or false when the limit passes
  // first. The predicate form rechecks the count after spurious wakeups.
  bool WaitForCount(int wanted, std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> guard(lock);
    return arrived.wait_for(guard, limit, [&] { return count >= wanted; });
  }
  int Count() {
    std::lock_guard<std::mutex> guard(lock);
    return count;
  }
  // Returns a copy taken under the lock, so callers can read it while checker threads still
  // report.
  std::map<int, std::vector<LinkVerdict>> Results() {
    std::lock_guard<std::mutex> guard(lock);
    return results;
  }

 private:
  std::mutex lock;
  std::condition_variable arrived;
  std::map<int, std::vector<LinkVerdict>> results;
  // Reports over all rows, including repeated reports for one row.
  int count = 0;
};

// Share pages as the services send them: UTF-8 HTML.
std::string SharePage(const std::string& text) {
  // Wraps page text in a minimal UTF-8 HTML document, as the checked services send it.
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body><div>" + text + "</div></body></html>";
}

// The status line is built from its parts: 404 and "Not Found" give "HTTP/1.1 404 Not Found".
// Every page sets a cookie, so the end-to-end test can check that none ever comes back.
LoopbackShareService::Answer Page(const std::string& text, int status = 200, const std::string& statusText = "OK") {
  return LoopbackShareService::Reply("HTTP/1.1 " + std::to_string(status) + " " + statusText,
                                     "Content-Type: text/html; charset=utf-8\r\nSet-Cookie: BDUSS=seen; path=/\r\n",
                                     SharePage(text));
}

// A redirect with an empty body that also sets a cookie. Relative locations are reported resolved
// against the link, as the expected reasons show.
LoopbackShareService::Answer RedirectTo(const std::string& location) {
  return LoopbackShareService::Reply("HTTP/1.1 302 Found", "Location: " + location + "\r\nSet-Cookie: s=1; path=/\r\n",
                                     "");
}

}  // namespace

// Listed hosts and a subdomain of a listed host share one table. A name that only ends in the same
// letters without a dot boundary, and unlisted hosts, get the entry with no hosts.
TEST(LinkRules, EachHostFindsItsServiceTable) {
  const std::vector<ServiceLinkRules>& rules = BuiltInLinkRules();
  const ServiceLinkRules& first = RulesForHost(rules, "pan.baidu.com");
  ASSERT_FALSE(first.hosts.empty());
  EXPECT_EQ(&RulesForHost(rules, "yun.baidu.com"), &first);
  EXPECT_EQ(&RulesForHost(rules, "www.pan.baidu.com"), &first);
  const ServiceLinkRules& other = RulesForHost(rules, "115.com");
  EXPECT_TRUE(other.hosts.empty());
  EXPECT_EQ(&RulesForHost(rules, "notpan.baidu.com"), &other);
  EXPECT_EQ(&RulesForHost(rules, "dl.vmall.com"), &other);
  EXPECT_EQ(other.deadStatuses, (std::vector<int>{404, 410}));
  // A table without an entry for any other host decides nothing there.
  const std::vector<ServiceLinkRules> onlyFirst = {first};
  EXPECT_TRUE(RulesForHost(onlyFirst, "115.com").deadTexts.empty());
}

// Answers that the loopback service cannot easily play, and the order in
// which the rules decide.
TEST(LinkVerdict, DecisionOrder) {
  const std::vector<ServiceLinkRules>& rules = BuiltInLinkRules();
  const ServiceLinkRules& first = RulesForHost(rules, "pan.baidu.com");
  const ServiceLinkRules& other = RulesForHost(rules, "115.com");
  struct Case {
    const char* what;
    const ServiceLinkRules* rules;
    LinkAnswer answer;
    LinkState state;
    std::string reason;  // UTF-8
  };
  const std::string share = "https://pan.baidu.com/s/1abc";
  std::vector<Case> cases;
  // Relative Location values are reported resolved against the share link, and the error path
  // matches regardless of letter case.
  cases.push_back({"error path, any letter case", &first, {share, 302, "/ERROR/404.html", ""}, LinkState::Dead,
                   "跳转到 https://pan.baidu.com/ERROR/404.html"});
  cases.push_back({"code path on the http host", &first, {share, 301, "http://pan.baidu.com/share/init?surl=abc", ""},
                   LinkState::NeedsCode, "跳转到 http://pan.baidu.com/share/init?surl=abc"});
  // Only the path decides: "error" in the query, or an error path on another host, leaves the
  // state Unknown.
  cases.push_back({"error only in the query decides nothing", &first,
                   {share, 302, "/s/1abc?from=error", ""}, LinkState::Unknown,
                   "跳转到 https://pan.baidu.com/s/1abc?from=error"});
  cases.push_back({"error path on another host is a verification page", &first,
                   {share, 302, "https://wappass.baidu.com/error/captcha", ""}, LinkState::Unknown,
                   "跳转到 https://wappass.baidu.com/error/captcha"});
  cases.push_back({"redirect to no web address", &first, {share, 302, "javascript:void(0)", ""}, LinkState::Unknown,
                   "跳转到 javascript:void(0)"});
  // A redirect without a Location header falls back to the bare status as its reason.
  cases.push_back({"redirect without Location", &first, {share, 302, "", ""}, LinkState::Unknown, "HTTP 302"});
  // When dead and live texts (or dead and code texts) both appear, the dead one decides, and the
  // reason names the dead text.
  cases.push_back({"dead text beats the live text", &first,
                   {share, 200, "", Gbk("过期时间 分享文件已过期")}, LinkState::Dead, "页面文字: 分享文件已过期"});
  cases.push_back({"dead text beats the code text", &other, {"http://115.com/s/x", 200, "", Gbk("提取码 已失效")},
                   LinkState::Dead, "页面文字: 已失效"});
  cases.push_back({"a text split over two characters is not found", &other,
                   {"http://115.com/s/x", 200, "", "\xB0\xD1\xCC\xE1\xC8\xA1\xC2"}, LinkState::Unknown,
                   "HTTP 200, 页面没有可判定的文字"});
  // The body text does not turn a 500 answer into Dead; the reason is the status alone.
  cases.push_back({"server error", &other, {"http://115.com/s/x", 500, "", Gbk("不存在")}, LinkState::Unknown,
                   "HTTP 500"});
  for (const Case& c : cases) {
    const LinkVerdict verdict = ClassifyLinkAnswer(*c.rules, c.answer);
    EXPECT_EQ(verdict.state, c.state) << c.what;
    // Reasons come back as Gbk text and are converted to UTF-8 to compare with the literals.
    EXPECT_EQ(GbkToUtf8(verdict.reason), c.reason) << c.what;
  }
  EXPECT_EQ(GbkToUtf8(LinkStateText(LinkState::Valid)), "有效");
  EXPECT_EQ(GbkToUtf8(LinkStateText(LinkState::Dead)), "失效");
  EXPECT_EQ(GbkToUtf8(LinkStateText(LinkState::NeedsCode)), "需提取码");
  EXPECT_EQ(GbkToUtf8(LinkStateText(LinkState::Unknown)), "未知");
}

// The queue paces each host and keeps the order of what it hands out otherwise.
TEST(LinkCheckQueue, PacesEachHostAndKeepsTheOrderOtherwise) {
  using Clock = LinkCheckQueue::Clock;
  constexpr Clock::time_point kNever = Clock::time_point::max();
  // As the trace below shows, at most two requests per host count at once, and a finished request
  // keeps counting for 1000 ms after it ends.
  LinkCheckQueue queue(2, 1000ms);
  // Rows 0-3 on host a, 4 on host b, 5 not requestable.
  for (int row = 0; row < 4; ++row) queue.Add({row, "http://a/" + std::to_string(row), "a"});
  queue.Add({4, "http://b/", "b"});
  queue.Add({5, "", ""});
  const Clock::time_point t0 = Clock::now();
  Clock::time_point readyAt;
  std::map<int, QueuedLink> taken;
  // Returns the row taken, or -1. It records the link so Finished can be called with it later, and
  // leaves readyAt as the queue set it.
  const auto take = [&](Clock::time_point now) {
    std::optional<QueuedLink> link = queue.Take(now, readyAt);
    if (!link) return -1;
    taken[link->row] = *link;
    return link->row;
  };
  // Two of host a, then b and the unrequestable one while a is full.
  EXPECT_EQ(take(t0), 0);
  EXPECT_EQ(take(t0 + 10ms), 1);
  // Host a has two requests under way, so b's row 4 and then the unrequestable row 5 go ahead of
  // a's rows 2 and 3, which keep their order.
  EXPECT_EQ(take(t0 + 20ms), 4);
  EXPECT_EQ(take(t0 + 30ms), 5);
  EXPECT_EQ(take(t0 + 40ms), -1);
  EXPECT_EQ(readyAt, kNever) << "a waits for one of its requests to end";
  // A request counts for a second after it ended.
  queue.Finished(taken[0], t0 + 100ms);
  // Row 0 ended at 100 ms and counts until 1100 ms, so at 200 ms host a is still full and readyAt
  // is 1100.
  EXPECT_EQ(take(t0 + 200ms), -1);
  EXPECT_EQ(readyAt, t0 + 1100ms);
  EXPECT_EQ(take(t0 + 1100ms), 2);
  queue.Finished(taken[1], t0 + 1200ms);
  queue.Finished(taken[2], t0 + 1300ms);
  // At 1250 ms row 1 counts until 2200 ms and row 2 until 2300 ms. The earlier end gives readyAt
  // 2200.
  EXPECT_EQ(take(t0 + 1250ms), -1);
  EXPECT_EQ(readyAt, t0 + 2200ms);
  EXPECT_EQ(take(t0 + 2200ms), 3);
  EXPECT_EQ(queue.Size(), 0u);
  // The queue is empty, so readyAt is "never" even though host a has requests still counting.
  EXPECT_EQ(take(t0 + 2300ms), -1);
  EXPECT_EQ(readyAt, kNever) << "nothing waits";

  // Clearing drops what waits but remembers the requests made.
  queue.Finished(taken[3], t0 + 2300ms);
  queue.Add({6, "http://a/6", "a"});
  queue.Add({7, "http://a/7", "a"});
  EXPECT_EQ(take(t0 + 2310ms), 6);
  // Clear drops row 7, which waits, but keeps the record of row 6 (under way) and row 3 (counting
  // until 3300 ms).
  queue.Clear();
  EXPECT_EQ(queue.Size(), 0u);
  queue.Add({9, "http://a/9", "a"});
  EXPECT_EQ(take(t0 + 2320ms), -1) << "row 6 under way and row 3 of the last second still count";
  // Row 3 ended at 2300 ms and counts until 2300 + 1000 = 3300 ms. That frees one slot while row 6
  // still runs.
  EXPECT_EQ(readyAt, t0 + 3300ms);
  EXPECT_EQ(take(t0 + 3300ms), 9);
}

// Each answer a share page gives, checked through real WinInet: the first
// service's rules on 127.0.0.1, the rules for any other host on 127.0.0.2.
TEST(LinkChecker, EachAnswerGivesItsState) {
  // The late-marker page puts a dead text after 300 KiB of filler, and its case expects the text
  // to go unseen.
  const std::string big(300 << 10, 'x');
  LoopbackShareService service({"127.0.0.1", "127.0.0.2"}, [&](const std::string& address, const std::string& path) {
    if (address == "127.0.0.1") {
      if (path == "/s/gone-redirect") return RedirectTo("/error/404.html");
      if (path == "/s/withdrawn") return Page("啊哦，你来晚了，分享的文件已经被删除了");
      if (path == "/s/cancelled") return Page("分享的文件已经被取消了");
      if (path == "/s/infringing") return Page("此链接分享内容可能因为涉及侵权、色情、反动、低俗等信息，无法访问！");
      if (path == "/s/wrong") return Page("链接错误没找到文件，请打开正确的分享链接!");
      if (path == "/s/expired") return Page("分享文件已过期");
      if (path == "/s/code") return RedirectTo("/share/init?surl=abc");
      if (path == "/s/live") return Page("考研英语真题.pdf 12.4M 过期时间：永久有效");
      // An answer that never comes. With the 1000 ms limit set below, this case ends as a timeout.
      if (path == "/s/silent") return LoopbackShareService::Answer{"", 0, true};
      if (path == "/s/missing") return Page("not found", 404, "Not Found");
      // A redirect to another address, on port 9. It is reported as an answer, and the arrivals
      // check shows that nothing follows it.
      if (path == "/s/verify") return RedirectTo("http://127.0.0.3:9/captcha?from=share");
      if (path == "/s/moved") return RedirectTo("/s/elsewhere");
      if (path == "/s/plain") return Page("分享的文件");
      if (path == "/s/busy") return Page("busy", 503, "Service Unavailable");
      if (path == "/s/late-marker") return Page(big + "分享的文件已经被取消了");
    } else {
      if (path == "/s/missing") return Page("not found", 404, "Not Found");
      if (path == "/s/gone") return Page("gone", 410, "Gone");
      if (path == "/s/stopped") return Page("该用户已停止分享");
      if (path == "/s/code") return Page("请输入提取码：");
      if (path == "/s/live") return Page("文件列表");
      // The case with a Gbk path segment must arrive at exactly this path to get its expected
      // NeedsCode state.
      if (path == "/s/%E4%B8%AD%E6%96%87") return Page("请输入访问码");
    }
    return Page("unexpected request", 500, "Oops");
  });
  const std::string first = service.BaseUrl(0);
  const std::string other = service.BaseUrl(1);
  // A port with nothing listening. The reason for a refused connection is not fixed, so "*" asks
  // only for a non-empty reason.
  const std::string refused = "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/s/refused";
  struct Case {
    std::string link;  // code page 936
    LinkState state;
    std::string reason;  // UTF-8
  };
  std::vector<Case> cases;
  cases.push_back({first + "/s/gone-redirect", LinkState::Dead, "跳转到 " + first + "/error/404.html"});
  cases.push_back({first + "/s/withdrawn", LinkState::Dead, "页面文字: 啊哦，你来晚了，分享的文件已经被删除了"});
  cases.push_back({first + "/s/cancelled", LinkState::Dead, "页面文字: 分享的文件已经被取消了"});
  cases.push_back({first + "/s/infringing", LinkState::Dead, "页面文字: 此链接分享内容可能因为涉及侵权"});
  cases.push_back({first + "/s/wrong", LinkState::Dead, "页面文字: 链接错误没找到文件"});
  cases.push_back({first + "/s/expired", LinkState::Dead, "页面文字: 分享文件已过期"});
  cases.push_back({first + "/s/code", LinkState::NeedsCode, "跳转到 " + first + "/share/init?surl=abc"});
  cases.push_back({first + "/s/live", LinkState::Valid, "页面文字: 过期时间"});
  cases.push_back({first + "/s/silent", LinkState::Unknown, "连接超时"});
  cases.push_back({first + "/s/missing", LinkState::Unknown, "HTTP 404"});
  cases.push_back({first + "/s/verify", LinkState::Unknown, "跳转到 http://127.0.0.3:9/captcha?from=share"});
  cases.push_back({first + "/s/moved", LinkState::Unknown, "跳转到 " + first + "/s/elsewhere"});
  cases.push_back({first + "/s/plain", LinkState::Unknown, "HTTP 200, 页面没有可判定的文字"});
  cases.push_back({first + "/s/busy", LinkState::Unknown, "HTTP 503"});
  cases.push_back({first + "/s/late-marker", LinkState::Unknown, "HTTP 200, 页面没有可判定的文字"});
  cases.push_back({other + "/s/missing", LinkState::Dead, "HTTP 404"});
  cases.push_back({other + "/s/gone", LinkState::Dead, "HTTP 410"});
  cases.push_back({other + "/s/stopped", LinkState::Dead, "页面文字: 停止分享"});
  cases.push_back({other + "/s/code", LinkState::NeedsCode, "页面文字: 提取码"});
  cases.push_back({other + "/s/live", LinkState::Unknown, "HTTP 200, 页面没有可判定的文字"});
  cases.push_back({other + "/s/" + Gbk("中文"), LinkState::NeedsCode, "页面文字: 访问码"});
  cases.push_back({refused, LinkState::Unknown, "*"});
  // Neither a host containing a quote nor a file link reaches the network; both get the "cannot be
  // checked" reason.
  cases.push_back({"http://a\"b/s/1", LinkState::Unknown, "链接不可检查"});
  cases.push_back({"file:///C:/Windows/notepad.exe", LinkState::Unknown, "链接不可检查"});

  RecordingReport report;
  LinkCheckLimits limits;
  // A short timeout keeps the silent case to about one second.
  limits.timeoutMs = 1000;
  {
    // The checker lives in a block, so it is destroyed before the results are read.
    LinkChecker checker(report, limits, LoopbackRules());
    std::vector<LinkToCheck> links;
    for (std::size_t i = 0; i < cases.size(); ++i) links.push_back({static_cast<int>(i), cases[i].link});
    ASSERT_TRUE(checker.Check(links));
    ASSERT_TRUE(report.WaitForCount(static_cast<int>(cases.size()), 30s));
    EXPECT_EQ(checker.Pending(), 0);
  }
  const std::map<int, std::vector<LinkVerdict>> results = report.Results();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // Exactly one verdict per row: a second report for any link fails here.
    ASSERT_EQ(results.at(static_cast<int>(i)).size(), 1u) << c.link << ": one report per link";
    const LinkVerdict& verdict = results.at(static_cast<int>(i)).front();
    EXPECT_EQ(LinkStateText(verdict.state), LinkStateText(c.state)) << GbkToUtf8(c.link);
    if (c.reason == "*") EXPECT_FALSE(verdict.reason.empty()) << c.link;
    else EXPECT_EQ(GbkToUtf8(verdict.reason), c.reason) << GbkToUtf8(c.link);
  }
  // Redirects are answers, not followed; no cookie is ever sent back; links
  // outside the rule never reach the network.
  const std::vector<LoopbackShareService::Arrival> arrivals = service.Arrivals();
  EXPECT_EQ(arrivals.size(), cases.size() - 3);
  for (const LoopbackShareService::Arrival& arrival : arrivals) {
    EXPECT_TRUE(arrival.path.starts_with("/s/")) << arrival.path;
    EXPECT_EQ(arrival.request.find("\r\nCookie:"), std::string::npos) << arrival.path;
  }
}

// Three hosts whose pages take 300 ms: the pacing alone would let 15
// requests run at once; no more than four may.
TEST(LinkChecker, NoMoreThanFourRequestsAtOnce) {
  // Every page is delayed 300 ms, so requests overlap. The cap, not the per-host pacing, limits
  // how many run at once.
  LoopbackShareService service({"127.0.0.1", "127.0.0.2", "127.0.0.3"}, [](const std::string&, const std::string&) {
    LoopbackShareService::Answer answer = Page("过期时间");
    answer.delayMs = 300;
    return answer;
  });
  RecordingReport report;
  LinkChecker checker(report, LinkCheckLimits{}, LoopbackRules());
  std::vector<LinkToCheck> links;
  // i % 3 spreads the 24 links evenly, 8 per host.
  for (int i = 0; i < 24; ++i) links.push_back({i, service.BaseUrl(i % 3) + "/s/" + std::to_string(i)});
  ASSERT_TRUE(checker.Check(links));
  ASSERT_TRUE(report.WaitForCount(24, 30s));
  EXPECT_EQ(service.Arrivals().size(), 24u);
  EXPECT_LE(service.MostAtOnce(), 4);
  EXPECT_GE(service.MostAtOnce(), 2) << "checks run side by side";
  EXPECT_LE(checker.Running(), 4);
  // All checker threads must end within 5 s once the work is done.
  EXPECT_TRUE(checker.WaitForThreads(5000)) << "the threads end with the work";
}

// One host: within any second it sees at most five new requests.
TEST(LinkChecker, AtMostFiveNewRequestsASecondPerHost) {
  // One host and twelve immediate answers, so only the per-host pacing spaces the arrivals.
  LoopbackShareService service({"127.0.0.1"}, [](const std::string&, const std::string&) { return Page("过期时间"); });
  RecordingReport report;
  LinkChecker checker(report, LinkCheckLimits{}, LoopbackRules());
  std::vector<LinkToCheck> links;
  for (int i = 0; i < 12; ++i) links.push_back({i, service.BaseUrl() + "/s/" + std::to_string(i)});
  ASSERT_TRUE(checker.Check(links));
  ASSERT_TRUE(report.WaitForCount(12, 30s));
  std::vector<double> times;
  for (const LoopbackShareService::Arrival& arrival : service.Arrivals()) times.push_back(arrival.atMs);
  ASSERT_EQ(times.size(), 12u);
  std::sort(times.begin(), times.end());
  // Sliding window over the sorted times: any six consecutive arrivals must span at least 1000 ms,
  // so no second holds more than five.
  for (std::size_t i = 0; i + 5 < times.size(); ++i)
    EXPECT_GE(times[i + 5] - times[i], 1000.0) << "requests " << i << " to " << i + 5 << " within one second";
  EXPECT_LT(times[4] - times[0], 1000.0) << "the first five go without waiting";
}

TEST(LinkChecker, CancelEndsEveryCheckAtOnce) {
  LoopbackShareService service({"127.0.0.1", "127.0.0.2"}, [](const std::string& address, const std::string&) {
    // The first address never answers, so every running check hangs until Cancel.
    if (address == "127.0.0.1") return LoopbackShareService::Answer{"", 0, true};  // never answers
    return Page("请输入提取码");
  });
  RecordingReport report;
  LinkChecker checker(report, LinkCheckLimits{}, LoopbackRules());  // 15 s timeout: only Cancel ends them early
  std::vector<LinkToCheck> links;
  for (int i = 0; i < 20; ++i) links.push_back({i, service.BaseUrl() + "/s/" + std::to_string(i)});
  ASSERT_TRUE(checker.Check(links));
  // Polls for up to 5 s until four requests have arrived. Four is the cap, so the other sixteen
  // wait in the queue.
  for (int i = 0; i < 500 && service.Arrivals().size() < 4; ++i) std::this_thread::sleep_for(10ms);
  ASSERT_EQ(service.Arrivals().size(), 4u) << "four requests hang";

  // Cancel must abort the hanging requests and drop the waiting ones. Pending 0 and the unchanged
  // arrival count show that none of them was requested.
  EXPECT_TRUE(checker.Cancel());
  EXPECT_EQ(checker.Pending(), 0) << "nothing waits or runs any more";
  EXPECT_TRUE(checker.WaitForThreads(2000)) << "the aborted requests let their threads end";
  // Waiting a little lets any report that was still on its way appear before the count is checked.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(report.Count(), 0) << "an aborted check reports nothing";
  EXPECT_EQ(service.Arrivals().size(), 4u) << "no waiting link was requested";

  // The checker starts afresh afterwards.
  ASSERT_TRUE(checker.Check({{7, service.BaseUrl(1) + "/s/after"}}));
  ASSERT_TRUE(report.WaitForCount(1, 10s));
  EXPECT_EQ(report.Results().at(7).front().state, LinkState::NeedsCode)
      << GbkToUtf8(report.Results().at(7).front().reason);
}

namespace {

// Hands every report to this thread with SendMessage, as the main window
// does, and says when the first one waits for it.
class UiThreadReport : public RecordingReport {
 public:
  // A message-only window owned by the creating thread. A SendMessage to it from a checker thread
  // blocks until this thread handles messages. The event is manual-reset and starts unset.
  UiThreadReport() {
    window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    waiting = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  }
  ~UiThreadReport() override {
    DestroyWindow(window);
    CloseHandle(waiting);
  }
  // Signals before sending, so the test knows that a checker thread is blocked inside a report.
  void LinkChecked(int row, LinkState state, const std::string& reason) override {
    SetEvent(waiting);
    SendMessageW(window, WM_NULL, 0, 0);  // answered only while this thread handles messages
    RecordingReport::LinkChecked(row, state, reason);
  }
  HWND window;
  HANDLE waiting;
};

}  // namespace

// Cancel is called on the thread that owns the report window while a report is blocked in
// SendMessage to it. The blocked reports must still finish, and nothing may report after Cancel
// returns.
TEST(LinkChecker, CancelOnTheUiThreadLetsAWaitingReportFinish) {
  LoopbackShareService service({"127.0.0.1", "127.0.0.2"},
                               [](const std::string&, const std::string&) { return Page("过期时间"); });
  UiThreadReport report;
  LinkChecker checker(report, LinkCheckLimits{}, LoopbackRules());
  std::vector<LinkToCheck> links;
  for (int i = 0; i < 20; ++i) links.push_back({i, service.BaseUrl(i % 2) + "/s/" + std::to_string(i)});
  ASSERT_TRUE(checker.Check(links));
  // This thread does not handle messages yet: the first report waits.
  ASSERT_EQ(WaitForSingleObject(report.waiting, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(report.Count(), 0);

  // Cancel(1000) returns true, and at least one report is counted right after. That shows the
  // blocked reports completed while Cancel waited on this thread.
  EXPECT_TRUE(checker.Cancel(1000)) << "the waiting reports were let through";
  const int reported = report.Count();
  EXPECT_GE(reported, 1);
  const auto until = std::chrono::steady_clock::now() + 300ms;
  // Pumps messages for 300 ms. Any report still sent after Cancel would be delivered here and
  // raise the count.
  while (std::chrono::steady_clock::now() < until) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(report.Count(), reported) << "nothing is reported after Cancel returned";
  // Fewer than 20 reports show that Cancel stopped the remaining checks.
  EXPECT_LT(reported, 20);
}
