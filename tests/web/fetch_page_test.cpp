#include "web/fetch_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/text.h"
#include "tests/web/loopback_http_server.h"

using testing_support::Gbk;

namespace {

using Reply = LoopbackHttpServer::Reply;

const std::string kDefaultContentType = "Content-Type: application/x-www-form-urlencoded";

// Every argument of FetchPage with its default, so a test sets only what it
// is about and then inspects the outputs.
struct FetchCall {
  explicit FetchCall(std::string urlToFetch) : url(std::move(urlToFetch)) {}

  std::string url;
  int method = 0;
  std::string postText;
  std::optional<std::string> cookies;
  std::string returnedCookies;
  std::string headers;
  std::string location;
  bool noRedirect = false;
  Bytes postBytes;
  std::optional<std::string> proxy;
  std::string rawHeaders;

  std::string Run() {
    const Bytes body = FetchPage(url, method, postText, cookies, returnedCookies, headers, location, noRedirect,
                                 postBytes, proxy, rawHeaders);
    return std::string(body.begin(), body.end());
  }
};

// One request as it arrived, cut into its parts.
struct ArrivedRequest {
  std::string requestLine;
  std::vector<std::string> lines;  // header lines in arrival order
  std::string body;

  // The header lines the platform writes itself rather than taking from the
  // header text: Host, Content-Length, the session's User-Agent, and for a
  // POST that must not be cached (INTERNET_FLAG_NO_CACHE_WRITE) "Cache-Control: no-cache".
  static bool IsPlatformLine(const std::string& line) {
    return line.starts_with("Host: ") || line.starts_with("Content-Length: ") || line.starts_with("User-Agent: ") ||
           line == "Cache-Control: no-cache";
  }
  // The other lines, joined by CR LF: what the header text put on the wire.
  std::string CallerBlock() const {
    std::string block;
    for (const std::string& line : lines) {
      if (IsPlatformLine(line)) continue;
      if (!block.empty()) block += "\r\n";
      block += line;
    }
    return block;
  }
  std::vector<std::string> LinesStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : lines)
      if (line.starts_with(prefix)) found.push_back(line);
    return found;
  }
};

ArrivedRequest Arrived(const std::string& raw) {
  ArrivedRequest request;
  const std::size_t headerEnd = raw.find("\r\n\r\n");
  const std::string head = raw.substr(0, headerEnd);
  request.body = headerEnd == std::string::npos ? "" : raw.substr(headerEnd + 4);
  std::size_t at = 0;
  for (bool first = true; at <= head.size(); first = false) {
    std::size_t end = head.find("\r\n", at);
    if (end == std::string::npos) end = head.size();
    const std::string line = head.substr(at, end - at);
    if (first) request.requestLine = line;
    else request.lines.push_back(line);
    at = end + 2;
  }
  return request;
}

LoopbackHttpServer::Responder Always(Reply reply) {
  return [reply](const std::string&, int) { return reply; };
}

Reply Ok(const std::string& body, const std::string& headerLines = "") {
  return LoopbackHttpServer::MakeReply("HTTP/1.1 200 OK", headerLines, body);
}

std::string Blanks() { return std::string(RawHeaderBufferSize, ' '); }

TEST(FetchPagePure, RequestFlags) {
  struct Case {
    std::string url;
    bool cookiesGiven, noRedirect;
    std::uint32_t expected;
  };
  const std::vector<Case> cases = {
      {"http://x/", false, false, 0x80000000u | 0x4000000u | 0x4000u},
      {"x.com/", true, false, 0x80000000u | 0x4000000u | 0x80000u | 0x4000u},
      {"http://x/", false, true, 0x80000000u | 0x4000000u | 0x200000u | 0x4000u},
      {"https://x/", false, false, 0x80000000u | 0x4000000u | 0x800000u},
      {"HTTPS://x:8443/", true, true, 0x80000000u | 0x4000000u | 0x80000u | 0x200000u | 0x800000u},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RequestFlags(c.url, c.cookiesGiven, c.noRedirect), c.expected) << c.url;
  // Without a port an https URL goes to 443, whatever the case of its scheme.
  EXPECT_EQ(UrlPort("hTTps://example.com/a"), 443);
}

TEST(FetchPagePure, UserAgentFor) {
  struct Case {
    std::string headers, agent;
  };
  const std::vector<Case> cases = {
      {"", std::string(DefaultUserAgent)},
      {"Accept: a/b", std::string(DefaultUserAgent)},
      {"User-Agent:  Mine/1.0 \r\nAccept: a/b", "Mine/1.0"},
      {"Accept: a/b\r\nUser-Agent: Mine/1.0\r\n", "Mine/1.0"},
      // Another letter case is recognised, but the value is then the text after
      // the first colon of the whole header text.
      {"user-agent: Lower/2", "Lower/2"},
      {"USER-AGENT: Upper/3\r\nAccept: a/b", "Upper/3"},
      // That fallback stops at the end of its line: no CR LF enters the agent.
      {"Accept: a/b\r\nUser-Agent: Last/4", "a/b"},
  };
  for (const Case& c : cases) EXPECT_EQ(UserAgentFor(c.headers), c.agent) << c.headers;
}

// The keyword's code page 936 bytes travel percent-encoded, in the request
// line and the Referer alike, so that the request is the same whatever the
// system's code page (WinInet's ANSI calls pass through it).
TEST(FetchPage, UrlOnlySendsTheDefaultHeaderLinesInOrder) {
  LoopbackHttpServer server(Always(Ok("hello")));
  ASSERT_EQ(Gbk("关键"), "\xB9\xD8\xBC\xFC");
  const std::string url = server.BaseUrl() + "/s?wd=site%3A%28pan%29%20" + Gbk("关键");
  const std::string sent = server.BaseUrl() + "/s?wd=site%3A%28pan%29%20%B9%D8%BC%FC";
  const Bytes body = FetchPage(url);
  EXPECT_EQ(std::string(body.begin(), body.end()), "hello");

  ASSERT_EQ(server.Requests().size(), 1u);
  const ArrivedRequest request = Arrived(server.Requests()[0]);
  EXPECT_EQ(request.requestLine, "GET /s?wd=site%3A%28pan%29%20%B9%D8%BC%FC HTTP/1.1");
  EXPECT_EQ(request.CallerBlock(), "Referer: " + sent + "\r\nAccept: */*\r\nAccept-Language: zh-cn\r\n" +
                                       kDefaultContentType);
  EXPECT_EQ(request.LinesStartingWith("User-Agent: "),
            std::vector<std::string>{"User-Agent: " + std::string(DefaultUserAgent)});
  EXPECT_EQ(request.body, "");
  // Under Wine the platform's own lines come first: Host, then User-Agent.
  // Windows orders its own lines differently; the caller's block is the same.
  EXPECT_EQ(request.lines.at(0), "Host: 127.0.0.1:" + std::to_string(server.Port()));
  EXPECT_EQ(request.lines.size(), 6u);
}

TEST(FetchPage, OutputsForAPlainResponse) {
  LoopbackHttpServer server(Always(Ok("body")));
  FetchCall call(server.BaseUrl() + "/a");
  EXPECT_EQ(call.Run(), "body");
  EXPECT_EQ(call.headers, "Referer: " + call.url + "\r\nAccept: */*\r\nAccept-Language: zh-cn\r\n" +
                              kDefaultContentType);
  EXPECT_TRUE(call.rawHeaders.starts_with("HTTP/1.1 200 OK\r\n")) << call.rawHeaders;
  EXPECT_NE(call.rawHeaders.find("Content-Length: 4\r\n"), std::string::npos);
  // No Location header: the location is the whole raw header text.
  EXPECT_EQ(call.location, call.rawHeaders);
  EXPECT_EQ(call.returnedCookies, "");
}

TEST(FetchPage, CallerHeadersDecideWhichDefaultsAreAdded) {
  struct Case {
    const char* what;
    std::string given;
    std::string completed;  // with REFERER standing for "Referer: " + url
  };
  const std::string tail = "\r\nAccept-Language: zh-cn\r\n" + kDefaultContentType;
  const std::vector<Case> cases = {
      {"own Accept", "Accept: text/html", "Accept: text/html\r\nREFERER" + tail},
      {"lower-case accept is another name", "accept: text/html",
       "accept: text/html\r\nREFERER\r\nAccept: */*" + tail},
      {"own Referer", "Referer: http://from/", "Referer: http://from/\r\nAccept: */*" + tail},
      {"own Content-Type and language", "Content-Type: text/plain\r\nAccept-Language: en",
       "Content-Type: text/plain\r\nAccept-Language: en\r\nREFERER\r\nAccept: */*"},
      {"own agent", "User-Agent: Mine/1.0\r\nX-Tag: 7", "User-Agent: Mine/1.0\r\nX-Tag: 7\r\nREFERER\r\nAccept: */*" + tail},
  };
  for (const Case& c : cases) {
    LoopbackHttpServer server(Always(Ok("")));
    FetchCall call(server.BaseUrl() + "/h");
    call.headers = c.given;
    call.Run();
    std::string expected = c.completed;
    if (const std::size_t at = expected.find("REFERER"); at != std::string::npos)
      expected.replace(at, 7, "Referer: " + call.url);
    EXPECT_EQ(call.headers, expected) << c.what;

    ASSERT_EQ(server.Requests().size(), 1u) << c.what;
    const ArrivedRequest request = Arrived(server.Requests()[0]);
    if (c.given.starts_with("accept:")) {
      // Header names are case-insensitive on the wire: Wine's WinInet drops the
      // caller's "accept:" line for the later "Accept: */*" (platform
      // behaviour; the header text handed over holds both lines).
      EXPECT_EQ(request.CallerBlock(), "Referer: " + call.url + "\r\nAccept: */*" + tail) << c.what;
    } else if (c.given.starts_with("User-Agent:")) {
      EXPECT_EQ(request.LinesStartingWith("User-Agent: "), std::vector<std::string>{"User-Agent: Mine/1.0"});
      EXPECT_EQ(request.CallerBlock(), "X-Tag: 7\r\nReferer: " + call.url + "\r\nAccept: */*" + tail) << c.what;
    } else {
      EXPECT_EQ(request.CallerBlock(), expected) << c.what;
    }
  }
}

TEST(FetchPage, LowerCaseAgentLineIsTakenByTheFallback) {
  LoopbackHttpServer server(Always(Ok("")));
  FetchCall call(server.BaseUrl() + "/ua");
  call.headers = "user-agent: Lower/2";
  call.Run();
  const ArrivedRequest request = Arrived(server.Requests().at(0));
  std::vector<std::string> agents;
  for (const std::string& line : request.lines)
    if (line.size() > 11 && _strnicmp(line.c_str(), "User-Agent:", 11) == 0) agents.push_back(line);
  // One agent line: the session's agent "Lower/2" and the caller's line are the
  // same header to the platform, which keeps the caller's spelling.
  ASSERT_EQ(agents.size(), 1u);
  EXPECT_EQ(HeaderValue(agents[0]), "Lower/2");
}

TEST(FetchPage, GivenCookiesAreSentAndMergedWithTheResponseCookies) {
  LoopbackHttpServer server(Always(Ok("",
                                      "Set-Cookie: sid=new; path=/jar\r\n"
                                      "Set-Cookie: old=deleted; path=/jar\r\n"
                                      "Set-Cookie: bare\r\n")));
  FetchCall call(server.BaseUrl() + "/jar");
  call.cookies = std::string("old=1; keep=2; sid=old");
  call.Run();
  const ArrivedRequest request = Arrived(server.Requests().at(0));
  EXPECT_EQ(request.LinesStartingWith("Cookie: "), std::vector<std::string>{"Cookie: old=1; keep=2; sid=old"});
  EXPECT_TRUE(call.headers.ends_with(kDefaultContentType + "\r\nCookie: old=1; keep=2; sid=old"));
  // "bare" has no ";" after it and contributes an empty item; blanks go.
  EXPECT_EQ(call.returnedCookies, "sid=new;old=deleted;");
  EXPECT_EQ(call.cookies, "sid=new; keep=2");

  // The merged jar goes out with the next request; the platform's own cookie
  // store is off, so it adds nothing of its own.
  call.Run();
  const ArrivedRequest second = Arrived(server.Requests().at(1));
  EXPECT_EQ(second.LinesStartingWith("Cookie"), std::vector<std::string>{"Cookie: sid=new; keep=2"});
}

TEST(FetchPage, EmptyGivenCookiesSendNoCookieLineButCollect) {
  LoopbackHttpServer server(Always(Ok("", "Set-Cookie: a=1; path=/empty\r\nSet-Cookie:  b = 2 ;x\r\n")));
  FetchCall call(server.BaseUrl() + "/empty");
  call.cookies = std::string();
  call.Run();
  EXPECT_TRUE(Arrived(server.Requests().at(0)).LinesStartingWith("Cookie").empty());
  EXPECT_EQ(call.headers.find("Cookie"), std::string::npos);
  EXPECT_EQ(call.cookies, "a=1; b=2");
  EXPECT_EQ(call.returnedCookies, "a=1;b=2");
}

TEST(FetchPage, CookiesNotGivenAreLeftToThePlatform) {
  LoopbackHttpServer server(Always(Ok("", "Set-Cookie: own=1; path=/platform\r\nSet-Cookie: two=2\r\n")));
  FetchCall call(server.BaseUrl() + "/platform/a");
  call.Run();
  EXPECT_EQ(call.returnedCookies, "own=1; ");  // "two=2" has no ";" after it
  EXPECT_FALSE(call.cookies.has_value());
  // The platform's store keeps the cookie and sends it on the next request.
  FetchCall next(server.BaseUrl() + "/platform/b");
  next.Run();
  const ArrivedRequest second = Arrived(server.Requests().at(1));
  EXPECT_FALSE(second.LinesStartingWith("Cookie: ").empty());
  EXPECT_EQ(next.headers.find("Cookie"), std::string::npos);
}

TEST(FetchPage, RedirectsAndLocation) {
  LoopbackHttpServer server([](const std::string& request, int) {
    if (request.starts_with("GET /from "))
      return LoopbackHttpServer::MakeReply("HTTP/1.1 302 Found", "Location: /to?x=1\r\n", "moved");
    return Ok("arrived");
  });
  FetchCall stay(server.BaseUrl() + "/from");
  stay.noRedirect = true;
  EXPECT_EQ(stay.Run(), "moved");
  EXPECT_EQ(stay.location, "/to?x=1");
  EXPECT_TRUE(stay.rawHeaders.starts_with("HTTP/1.1 302 Found\r\n"));
  ASSERT_EQ(server.Requests().size(), 1u);

  FetchCall follow(server.BaseUrl() + "/from");
  EXPECT_EQ(follow.Run(), "arrived");
  ASSERT_EQ(server.Requests().size(), 3u);
  EXPECT_EQ(Arrived(server.Requests()[2]).requestLine, "GET /to?x=1 HTTP/1.1");
  // The final response has no Location line.
  EXPECT_TRUE(follow.rawHeaders.starts_with("HTTP/1.1 200 OK\r\n"));
  EXPECT_EQ(follow.location, follow.rawHeaders);
}

TEST(FetchPage, RawHeadersAreCappedBelowTheBufferSize) {
  // The raw header text grows one for one with the padding, so one probe finds
  // the padding that makes it exactly 4,999 and 5,000 bytes long. The padding
  // is spread over lines of at most 900 bytes: Wine's WinInet cuts longer
  // response header lines short (a platform limit, not ours).
  std::size_t padding = 100;
  LoopbackHttpServer server([&padding](const std::string&, int) {
    std::string lines = "Location: /elsewhere\r\nSet-Cookie: c=1; path=/cap\r\n";
    for (std::size_t left = padding, n = 0; left > 0; ++n) {
      const std::size_t take = std::min<std::size_t>(left, 900);
      lines += "X-Pad" + std::to_string(n % 10) + ": " + std::string(take, 'p') + "\r\n";
      left -= take;
    }
    return Ok("payload", lines);
  });
  const auto fetchWithPadding = [&](std::size_t size) {
    padding = size;
    FetchCall call(server.BaseUrl() + "/cap");
    call.noRedirect = true;
    EXPECT_EQ(call.Run(), "payload");
    return call;
  };
  const FetchCall probe = fetchWithPadding(100);
  ASSERT_LT(probe.rawHeaders.size(), 900u);
  // Each padding line costs 10 bytes besides its padding: "X-PadN: " and CR LF.
  const std::size_t fixedPart = probe.rawHeaders.size() - 100 - 10;
  const auto rawSize = [&](std::size_t p) { return fixedPart + p + 10 * ((p + 899) / 900); };
  std::size_t fitting = 100;
  while (rawSize(fitting + 1) <= 4999) ++fitting;
  ASSERT_EQ(rawSize(fitting), 4999u);

  const FetchCall fits = fetchWithPadding(fitting);
  ASSERT_EQ(fits.rawHeaders.size(), 4999u);
  EXPECT_EQ(fits.location, "/elsewhere");
  EXPECT_EQ(fits.returnedCookies, "c=1");

  const FetchCall over = fetchWithPadding(fitting + 1);
  EXPECT_EQ(over.rawHeaders, Blanks());
  EXPECT_EQ(over.location, Blanks());
  EXPECT_EQ(over.returnedCookies, "");

  const FetchCall far = fetchWithPadding(20000);
  EXPECT_EQ(far.rawHeaders, Blanks());
}

TEST(FetchPage, LargeBodyArrivingInSmallPiecesIsComplete) {
  std::string big(6 << 20, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 7 + i / 4096) & 0xFF);
  LoopbackHttpServer server(Always(LoopbackHttpServer::MakeReply("HTTP/1.1 200 OK", "", big, 1000)));
  const Bytes body = FetchPage(server.BaseUrl() + "/big");
  ASSERT_EQ(body.size(), big.size());
  EXPECT_TRUE(std::equal(body.begin(), body.end(), big.begin(), [](std::uint8_t a, char b) {
    return a == static_cast<std::uint8_t>(b);
  }));
}

TEST(FetchPage, BodiesPassThroughUnchanged) {
  const std::string odd("\xFF\xFE\0bad\xC3\0", 8);  // invalid UTF-8 and NUL bytes
  for (const std::string& content : {std::string(), odd}) {
    LoopbackHttpServer server(Always(Ok(content)));
    FetchCall call(server.BaseUrl() + "/odd");
    EXPECT_EQ(call.Run(), content);
    EXPECT_TRUE(call.rawHeaders.starts_with("HTTP/1.1 200 OK\r\n"));
  }
}

TEST(FetchPage, RequestBodies) {
  struct Case {
    const char* what;
    int method;
    std::string postText;
    Bytes postBytes;
    std::string verb, sentBody;
    Bytes postBytesAfter;
  };
  const std::string text = "a=1&b=" + Gbk("中");
  const Bytes textBytes(text.begin(), text.end());
  const Bytes binary = {0, 1, 2, 0xFF, 0};
  const std::vector<Case> cases = {
      {"POST with text", 1, text, {}, "POST", text, textBytes},
      {"POST with bytes", 1, "ignored", binary, "POST", std::string("\0\1\2\xFF\0", 5), binary},
      {"method 2 sends a body with GET", 2, "q=2", {}, "GET", "q=2", Bytes{'q', '=', '2'}},
      {"any non-zero method sends a body", 7, "z", {}, "GET", "z", Bytes{'z'}},
      {"method 0 sends none", 0, "x", {}, "GET", "", {}},
  };
  for (const Case& c : cases) {
    LoopbackHttpServer server(Always(Ok("done")));
    FetchCall call(server.BaseUrl() + "/form");
    call.method = c.method;
    call.postText = c.postText;
    call.postBytes = c.postBytes;
    EXPECT_EQ(call.Run(), "done") << c.what;
    ASSERT_EQ(server.Requests().size(), 1u) << c.what;
    const ArrivedRequest request = Arrived(server.Requests()[0]);
    EXPECT_EQ(request.requestLine, c.verb + " /form HTTP/1.1") << c.what;
    EXPECT_EQ(request.body, c.sentBody) << c.what;
    EXPECT_EQ(call.postBytes, c.postBytesAfter) << c.what;
    EXPECT_EQ(request.CallerBlock(), call.headers) << c.what;
  }
}

TEST(FetchPage, RefusedConnection) {
  FetchCall call("http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/x");
  call.cookies = std::string("a = 1");
  call.location = "stale";
  EXPECT_EQ(call.Run(), "");
  EXPECT_EQ(call.rawHeaders, Blanks());
  EXPECT_EQ(call.location, Blanks());
  EXPECT_EQ(call.returnedCookies, "");
  EXPECT_EQ(call.cookies, "a=1");
}

TEST(FetchPage, PortOutOfRangeFailsBeforeTouchingOutputs) {
  FetchCall call("http://127.0.0.1:70000/x");
  call.headers = "X: 1";
  call.location = "stale";
  call.rawHeaders = "old";
  EXPECT_EQ(call.Run(), "");
  EXPECT_EQ(call.headers, "X: 1");
  EXPECT_EQ(call.location, "stale");
  EXPECT_EQ(call.rawHeaders, "old");
}

TEST(FetchPage, HostThatIsNotAsciiIsRefusedBeforeAnythingIsSent) {
  FetchCall call("http://" + Gbk("网盘") + ".example/x");
  call.headers = "X: 1";
  EXPECT_EQ(call.Run(), "");
  EXPECT_EQ(call.headers, "X: 1");
  FetchOutcome outcome;
  FetchPage("http://" + Gbk("网盘") + ".example/x", FetchControl{}, outcome);
  EXPECT_EQ(outcome.failure, FetchFailure::Setup);
}

TEST(FetchPage, HttpsUrlGoesToItsPortWithTls) {
  LoopbackHttpServer server(Always(Reply{}));  // answers a handshake by closing
  FetchCall call("HTTPS://127.0.0.1:" + std::to_string(server.Port()) + "/secure");
  EXPECT_EQ(call.Run(), "");
  // The platform may retry the handshake; every attempt is TLS on that port.
  ASSERT_FALSE(server.Requests().empty());
  for (const std::string& arrived : server.Requests()) {
    ASSERT_GE(arrived.size(), 3u);
    EXPECT_EQ(arrived[0], '\x16') << "expected a TLS handshake record";
    EXPECT_EQ(arrived[1], '\x03');
  }
  EXPECT_EQ(call.rawHeaders, Blanks());
}

TEST(FetchPage, ProxyReceivesTheAbsoluteUrl) {
  LoopbackHttpServer proxy(Always(Ok("via proxy")));
  // 127.0.0.2:9 is never contacted directly: the request goes to the proxy.
  FetchCall call("http://127.0.0.2:9/p?q=1");
  call.proxy = "127.0.0.1:" + std::to_string(proxy.Port());
  EXPECT_EQ(call.Run(), "via proxy");
  ASSERT_EQ(proxy.Requests().size(), 1u);
  EXPECT_EQ(Arrived(proxy.Requests()[0]).requestLine, "GET http://127.0.0.2:9/p?q=1 HTTP/1.1");
}

}  // namespace

// How an exchange ended, for the GET that takes limits and reports its outcome.
TEST(FetchPageOutcome, EachWayAnExchangeEnds) {
  using Ending = LoopbackHttpServer::Ending;
  const std::string body(3000, 'b');
  const Reply cutShort{"HTTP/1.1 200 OK\r\nContent-Length: 3000\r\n\r\n" + body.substr(0, 1000), 0, Ending::Reset};
  const Reply silent{"", 0, Ending::Hold};
  const Reply stalledBody{"HTTP/1.1 200 OK\r\nContent-Length: 3000\r\n\r\n" + body.substr(0, 10), 0, Ending::Hold};
  struct Case {
    const char* what;
    Reply reply;
    FetchFailure failure;
    int httpStatus;
    std::string body;
    bool timedOut = false;
  };
  const std::vector<Case> cases = {
      {"complete", Ok(body), FetchFailure::None, 200, body},
      {"server error keeps its body", LoopbackHttpServer::MakeReply("HTTP/1.1 500 Oops", "", "err"),
       FetchFailure::None, 500, "err"},
      {"reset in the middle of the body", cutShort, FetchFailure::Read, 200, ""},
      {"no answer at all", silent, FetchFailure::Send, 0, "", true},
      {"body stops coming", stalledBody, FetchFailure::Read, 200, "", true},
      {"larger than the limit", Ok(std::string(5000, 'x')), FetchFailure::TooLarge, 200, ""},
  };
  for (const Case& c : cases) {
    LoopbackHttpServer server(Always(c.reply));
    FetchControl control;
    control.timeoutMs = 400;
    control.maxBodyBytes = 4096;
    FetchOutcome outcome;
    const auto started = std::chrono::steady_clock::now();
    const Bytes got = FetchPage(server.BaseUrl() + "/o", control, outcome);
    EXPECT_EQ(outcome.failure, c.failure) << c.what << " error " << outcome.error;
    EXPECT_EQ(outcome.httpStatus, c.httpStatus) << c.what;
    EXPECT_EQ(outcome.timedOut, c.timedOut) << c.what;
    EXPECT_EQ(std::string(got.begin(), got.end()), c.body) << c.what;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5))
        << c.what << ": the timeout ends a silent server";
  }

  FetchOutcome refused;
  FetchPage("http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/", FetchControl{}, refused);
  EXPECT_EQ(refused.failure, FetchFailure::Send);
  EXPECT_NE(refused.error, 0u);
}

TEST(FetchPageOutcome, AbortFromAnotherThreadEndsAHangingRequestAtOnce) {
  LoopbackHttpServer server(Always(Reply{"", 0, LoopbackHttpServer::Ending::Hold}));
  auto abort = std::make_shared<RequestAbort>();
  FetchControl control;  // the default 15 s timeout: only the abort can end it early
  control.abort = abort;
  FetchOutcome outcome;
  std::chrono::steady_clock::time_point ended;
  std::thread requester([&] {
    FetchPage(server.BaseUrl() + "/hang", control, outcome);
    ended = std::chrono::steady_clock::now();
  });
  for (int i = 0; i < 200 && server.Requests().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_FALSE(server.Requests().empty()) << "the request reached the server";
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto abortedAt = std::chrono::steady_clock::now();
  abort->Abort();
  requester.join();
  EXPECT_EQ(outcome.failure, FetchFailure::Aborted);
  EXPECT_LT(ended - abortedAt, std::chrono::milliseconds(1000));

  // An aborted object refuses later requests without touching the network.
  FetchOutcome later;
  FetchPage(server.BaseUrl() + "/again", control, later);
  EXPECT_EQ(later.failure, FetchFailure::Aborted);
  EXPECT_EQ(server.Requests().size(), 1u);
}

// A server that sends its page a byte at a time, each byte well within the
// per-call timeout: only the whole-exchange deadline ends the request.
TEST(FetchPageOutcome, DeadlineEndsATricklingServer) {
  const std::string page(40, 't');
  Reply trickle = LoopbackHttpServer::MakeReply("HTTP/1.1 200 OK", "", page);
  trickle.pieceSize = 1;
  trickle.pieceDelayMs = 100;  // the whole reply would take seconds
  struct Case {
    const char* what;
    std::size_t leadBytes;  // sent at once before the trickle
    FetchFailure failure;
    int httpStatus;
  };
  const std::vector<Case> cases = {
      {"status line trickles", 0, FetchFailure::Send, 0},
      {"body trickles", trickle.bytes.size() - page.size(), FetchFailure::Read, 200},
  };
  for (const Case& c : cases) {
    Reply reply = trickle;
    reply.leadBytes = c.leadBytes;
    LoopbackHttpServer server(Always(reply));
    FetchControl control;
    control.timeoutMs = 5000;
    control.deadlineMs = 1000;
    FetchOutcome outcome;
    const Bytes body = FetchPage(server.BaseUrl() + "/slow", control, outcome);
    EXPECT_EQ(outcome.failure, c.failure) << c.what;
    EXPECT_EQ(outcome.httpStatus, c.httpStatus) << c.what;
    EXPECT_TRUE(outcome.timedOut) << c.what;
    EXPECT_TRUE(body.empty()) << c.what;
  }
  // The same trickle within a deadline long enough arrives whole.
  Reply quick = trickle;
  quick.pieceDelayMs = 5;
  LoopbackHttpServer server(Always(quick));
  FetchControl control;
  control.deadlineMs = 20000;
  FetchOutcome outcome;
  const Bytes body = FetchPage(server.BaseUrl() + "/slow", control, outcome);
  EXPECT_EQ(outcome.failure, FetchFailure::None);
  EXPECT_EQ(std::string(body.begin(), body.end()), page);
}

namespace {

Reply RedirectTo(const std::string& location, const std::string& body = "moved") {
  return LoopbackHttpServer::MakeReply("HTTP/1.1 302 Found", "Location: " + location + "\r\n", body);
}

}  // namespace

// The GET with limits follows redirects itself: within the first address's
// site only, a bounded number of times, the Referer staying the first address.
TEST(FetchPageOutcome, RedirectsStayOnTheSite) {
  LoopbackHttpServer target([](const std::string&, int) { return Ok("arrived"); });
  const std::string targetUrl = target.BaseUrl() + "/final?x=1";
  LoopbackHttpServer server([&](const std::string& request, int) {
    const std::string line = Arrived(request).requestLine;
    if (line.starts_with("GET /relative ")) return RedirectTo("/same-host");
    if (line.starts_with("GET /same-host ")) return RedirectTo(targetUrl);  // same IP, another port
    if (line.starts_with("GET /foreign ")) return RedirectTo("http://localhost:" + std::to_string(target.Port()) + "/");
    if (line.starts_with("GET /other-ip ")) return RedirectTo("http://127.0.0.2:9/");
    if (line.starts_with("GET /script ")) return RedirectTo("javascript:alert(1)");
    if (line.starts_with("GET /loop")) return RedirectTo("/loop");
    return Ok("unexpected");
  });
  struct Case {
    std::string path;
    FetchFailure failure;
    std::string body;
    std::string location;  // as the outcome gives it
    int redirects;
    std::size_t requestsHere;
  };
  const std::string here = server.BaseUrl();
  const std::vector<Case> cases = {
      {"/relative", FetchFailure::None, "arrived", "", 2, 2},
      {"/foreign", FetchFailure::ForeignRedirect, "", "http://localhost:" + std::to_string(target.Port()) + "/", 0, 1},
      {"/other-ip", FetchFailure::ForeignRedirect, "", "http://127.0.0.2:9/", 0, 1},
      {"/script", FetchFailure::ForeignRedirect, "", "javascript:alert(1)", 0, 1},
      {"/loop", FetchFailure::TooManyRedirects, "", here + "/loop", MaxRedirectHops, MaxRedirectHops + 1},
  };
  for (const Case& c : cases) {
    const std::size_t before = server.Requests().size();
    const std::size_t targetBefore = target.Requests().size();
    FetchOutcome outcome;
    const Bytes body = FetchPage(here + c.path, FetchControl{}, outcome);
    EXPECT_EQ(outcome.failure, c.failure) << c.path;
    EXPECT_EQ(std::string(body.begin(), body.end()), c.body) << c.path;
    EXPECT_EQ(outcome.location, c.location) << c.path;
    EXPECT_EQ(outcome.redirectsFollowed, c.redirects) << c.path;
    EXPECT_EQ(server.Requests().size() - before, c.requestsHere) << c.path;
    EXPECT_EQ(target.Requests().size() - targetBefore, c.body == "arrived" ? 1u : 0u)
        << c.path << ": nothing reaches a host off the site";
  }
  // The followed hops carry the first address as their Referer.
  const ArrivedRequest last = Arrived(target.Requests().at(0));
  EXPECT_EQ(last.requestLine, "GET /final?x=1 HTTP/1.1");
  EXPECT_EQ(last.LinesStartingWith("Referer: "), std::vector<std::string>{"Referer: " + here + "/relative"});
  EXPECT_EQ(Arrived(server.Requests().at(1)).LinesStartingWith("Referer: "),
            std::vector<std::string>{"Referer: " + here + "/relative"});

  // Reported instead of followed: the redirect is the answer.
  FetchControl report;
  report.redirects = RedirectHandling::Report;
  FetchOutcome outcome;
  const Bytes body = FetchPage(here + "/relative", report, outcome);
  EXPECT_EQ(outcome.failure, FetchFailure::None);
  EXPECT_EQ(outcome.httpStatus, 302);
  EXPECT_EQ(outcome.location, here + "/same-host");
  EXPECT_EQ(std::string(body.begin(), body.end()), "moved");
}

TEST(FetchPageOutcome, BodyStartAndNoCookies) {
  LoopbackHttpServer server([](const std::string&, int) {
    return Ok(std::string(5000, 'a') + std::string(5000, 'b'), "Set-Cookie: kept=1; path=/nocookie\r\n");
  });
  FetchControl control;
  control.maxBodyBytes = 6000;
  control.keepBodyStart = true;
  control.noCookies = true;
  for (int i = 0; i < 2; ++i) {
    FetchOutcome outcome;
    const Bytes body = FetchPage(server.BaseUrl() + "/nocookie/page", control, outcome);
    EXPECT_EQ(outcome.failure, FetchFailure::None);
    EXPECT_EQ(std::string(body.begin(), body.end()), std::string(5000, 'a') + std::string(1000, 'b'));
  }
  // Neither the second request nor a later one with the platform's cookies
  // carries the cookie: it was never kept.
  FetchPage(server.BaseUrl() + "/nocookie/plain");
  for (const std::string& request : server.Requests())
    EXPECT_TRUE(Arrived(request).LinesStartingWith("Cookie:").empty()) << Arrived(request).requestLine;
}
