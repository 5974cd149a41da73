/*
 * Builds the fake share service and the helpers that tie it to the showcase engine's results. Each
 * request is answered by the number at the end of its path: n % 10 picks a withdrawn page, a live
 * page, a page with nothing to go by, or one of three redirects. ExpectedState gives the state the
 * checker should show for the same n, so the two switches must change together. LinksOn spreads
 * links over the loopback addresses, and Setup points the checker's rules at those same addresses.
 */
#include "tests/app/showcase_shares.h"

#include <vector>

namespace showcase_shares {
namespace {

std::vector<std::string> Addresses() {
  std::vector<std::string> addresses;
  for (int i = 1; i <= kAddresses; ++i) addresses.push_back("127.0.0." + std::to_string(i));
  return addresses;
}

// Share pages as the service sends them: UTF-8 HTML.
LoopbackShareService::Answer Page(const std::string& text) {
  return LoopbackShareService::Reply(
      "HTTP/1.1 200 OK", "Content-Type: text/html; charset=utf-8\r\n",
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body><div>" + text + "</div></body></html>");
}

LoopbackShareService::Answer RedirectTo(const std::string& location) {
  return LoopbackShareService::Reply("HTTP/1.1 302 Found", "Location: " + location + "\r\n", "");
}

long long ShareNumber(const std::string& path) {
  const std::size_t at = path.rfind('/');
  try {
    // Only the text after the last '/' is parsed. Text that does not start with a number gives -1,
    // and because -1 % 10 is -1, AnswerFor serves the default live page for it.
    return std::stoll(path.substr(at == std::string::npos ? 0 : at + 1));
  } catch (const std::exception&) {
    return -1;
  }
}

LoopbackShareService::Answer AnswerFor(long long n) {
  switch (n % 10) {
    case 0:
      return Page("啊哦，你来晚了，分享的文件已经被删除了");
    case 2:
    case 9:
      return RedirectTo("/share/init?surl=" + std::to_string(n));
    case 4:
      return RedirectTo("http://verify.example/captcha?from=" + std::to_string(n));
    case 5:
      return RedirectTo("/error/404.html");
    case 7:
      return Page("请稍候");
    default:
      return Page("资料" + std::to_string(n) + ".zip 过期时间：永久有效");
  }
}

}  // namespace

std::unique_ptr<LoopbackShareService> Service(std::function<bool(long long n)> hold, int delayMs) {
  return std::make_unique<LoopbackShareService>(Addresses(), [hold, delayMs](const std::string&,
                                                                            const std::string& path) {
    const long long n = ShareNumber(path);
    LoopbackShareService::Answer answer = AnswerFor(n);
    // A null hold holds nothing. The delay is set on every answer.
    answer.hold = hold && hold(n);
    answer.delayMs = delayMs;
    return answer;
  });
}

showcase_engine::LinkMaker LinksOn(const LoopbackShareService& service) {
  std::vector<std::string> bases;
  for (std::size_t i = 0; i < kAddresses; ++i) bases.push_back(service.BaseUrl(i));
  // n % 5 picks the address, so share 7 is "/s/7" on the third base URL.
  return [bases](long long n) { return bases[static_cast<std::size_t>(n) % bases.size()] + "/s/" + std::to_string(n); };
}

LinkCheckSetup Setup() {
  LinkCheckSetup setup;
  for (ServiceLinkRules& entry : setup.rules)
    if (!entry.hosts.empty()) entry.hosts = Addresses();
  return setup;
}

std::string ExpectedState(long long n) {
  // The cases mirror AnswerFor. The withdrawn page and the 404 redirect read 失效, and the
  // /share/init redirects read 需提取码. The other-host redirect and the page with nothing to go by
  // read 未知.
  switch (n % 10) {
    case 0:
    case 5:
      return "失效";
    case 2:
    case 9:
      return "需提取码";
    case 4:
    case 7:
      return "未知";
    default:
      return "有效";
  }
}

}  // namespace showcase_shares
