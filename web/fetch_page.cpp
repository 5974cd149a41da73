#include "web/fetch_page.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "web/cookies.h"
#include "web/internet_handle.h"
#include "web/same_site.h"

namespace {

using Clock = std::chrono::steady_clock;

// The page request of the full form reads its body 1,024 bytes at a time;
// the GET with limits takes what has arrived in larger pieces, which costs
// a large page far fewer calls.
constexpr DWORD kReadChunk = 1024;
constexpr DWORD kLargeReadChunk = 16384;

// A Location longer than this is not taken as a redirect target.
constexpr DWORD kMaxLocationBytes = 8192;

// What the waiting thread may learn of an exchange still under way.
struct ExchangeProgress {
  std::atomic<int> httpStatus{0};
};

// Milliseconds left until `deadline`, at least 1 and at most `cap`.
unsigned MillisecondsLeft(Clock::time_point deadline, unsigned cap) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  if (left <= 1) return 1;
  return left >= static_cast<long long>(cap) ? cap : static_cast<unsigned>(left);
}

// A deadline `ms` from now.
Clock::time_point DeadlineAfter(unsigned ms) { return Clock::now() + std::chrono::milliseconds(ms); }

// Lengths go to WinInet as DWORDs; anything near that size is refused.
constexpr std::size_t kMaxSendBytes = 0x7FFFFFFF;

bool IsHttpsUrl(std::string_view url) { return LowerAscii(url.substr(0, 5)) == "https"; }

// WinInet's ANSI functions pass their texts through the system's code page
// on the way to the wire (to UTF-16 and back), so only ASCII arrives the
// same on every system. A URL's other bytes (the code page 936 bytes of a
// keyword) therefore go percent-encoded, which a server reads as the very
// same bytes; the host must be ASCII already.
std::string AsciiUrl(std::string_view url) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string ascii;
  ascii.reserve(url.size());
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      ascii += c;
      continue;
    }
    ascii += '%';
    ascii += kHex[byte >> 4];
    ascii += kHex[byte & 0x0F];
  }
  return ascii;
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

InternetHandle OpenSession(const std::string& agent, const std::optional<std::string>& proxy) {
  if (proxy) {
    const std::string proxyList = "http=" + *proxy;
    return InternetHandle(InternetOpenA(agent.c_str(), INTERNET_OPEN_TYPE_PROXY, proxyList.c_str(), "", 0));
  }
  return InternetHandle(InternetOpenA(agent.c_str(), INTERNET_OPEN_TYPE_DIRECT, "", "", 0));
}

// Platforms report a wait that ran out with different errors (Wine: the
// connection "aborted"); a failed call that took the whole timeout timed out.
class CallTimer {
 public:
  explicit CallTimer(unsigned timeoutMs) : timeoutMs(timeoutMs), started(GetTickCount64()) {}
  bool RanOut() const { return GetTickCount64() - started + kSlackMs >= timeoutMs; }

 private:
  static constexpr ULONGLONG kSlackMs = 50;
  unsigned timeoutMs;
  ULONGLONG started;
};

void NoteFailure(FetchOutcome& outcome, FetchFailure failure, const CallTimer& timer) {
  outcome.failure = failure;
  outcome.error = GetLastError();
  outcome.timedOut = outcome.error == ERROR_INTERNET_TIMEOUT || timer.RanOut();
}

// What the body read ended with besides the bytes.
struct BodyRead {
  Bytes body;
  bool cut = false;  // keepBodyStart: the body went on past the limit
};

// Reads the whole body. Nothing is kept when it outgrows the limit (a
// truncated page must not pass for a complete one) unless the caller asked
// for the start of it. A read that fails ends the body as the end of data
// does; `outcome` tells the two apart.
BodyRead ReadBody(HINTERNET request, const FetchControl& control, DWORD chunk, unsigned timeoutMs,
                  Clock::time_point deadline, FetchOutcome& outcome) {
  const RequestAbort* abort = control.abort.get();
  BodyRead read;
  Bytes& body = read.body;
  std::vector<char> buffer(std::min(chunk, kLargeReadChunk));
  for (;;) {
    if (abort && abort->Aborted()) return {};
    if (Clock::now() >= deadline) {
      outcome.failure = FetchFailure::Read;
      outcome.timedOut = true;
      return {};
    }
    // A read waits until its whole buffer is filled, which a server that
    // trickles can stretch for ever; asking first what has arrived keeps
    // every call as short as the next byte, so the deadline holds here too.
    const CallTimer timer(timeoutMs);
    DWORD available = 0;
    if (!InternetQueryDataAvailable(request, &available, 0, 0)) {
      NoteFailure(outcome, FetchFailure::Read, timer);
      break;
    }
    DWORD got = 0;
    const DWORD want = std::min<DWORD>(available, static_cast<DWORD>(buffer.size()));
    if (available > 0 && !InternetReadFile(request, buffer.data(), want, &got)) {
      NoteFailure(outcome, FetchFailure::Read, timer);
      got = 0;
    }
    if (got == 0) break;
    if (body.size() + got > control.maxBodyBytes) {
      if (control.keepBodyStart) {
        body.insert(body.end(), buffer.data(), buffer.data() + (control.maxBodyBytes - body.size()));
        read.cut = true;
        return read;
      }
      outcome.failure = FetchFailure::TooLarge;
      return {};
    }
    body.insert(body.end(), buffer.data(), buffer.data() + got);
  }
  return read;
}

void SetTimeouts(HINTERNET handle, unsigned timeoutMs) {
  DWORD value = timeoutMs;
  for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
    InternetSetOptionA(handle, option, &value, sizeof value);
}

// The announced body length; -1 when the response names none.
long long QueryContentLength(HINTERNET request) {
  char text[32] = {};
  DWORD length = sizeof text - 1;
  if (!HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH, text, &length, nullptr)) return -1;
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  return end != text && value >= 0 ? value : -1;
}

// The response's Location header; empty when there is none or it is too long.
std::string QueryLocation(HINTERNET request) {
  std::string location(kMaxLocationBytes, '\0');
  DWORD length = kMaxLocationBytes;
  if (!HttpQueryInfoA(request, HTTP_QUERY_LOCATION, location.data(), &length, nullptr)) return {};
  location.resize(strnlen(location.data(), std::min<std::size_t>(length, location.size())));
  return location;
}

int QueryStatusCode(HINTERNET request) {
  DWORD status = 0;
  DWORD length = sizeof status;
  if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr)) return 0;
  return static_cast<int>(status);
}

// Marks the outcome of a step that failed before any response arrived.
Bytes SetupFailed(FetchOutcome& outcome) {
  outcome.failure = FetchFailure::Setup;
  outcome.error = GetLastError();
  return {};
}

// Keeps a request handle attached to the caller's RequestAbort while the
// exchange runs. When Abort closed the handle, the owner must not close it.
class AbortAttachment {
 public:
  AbortAttachment(RequestAbort* abortToUse, InternetHandle& requestToGuard)
      : abort(abortToUse), request(requestToGuard) {
    handle = request.Get();
    attached = !abort || abort->Attach(handle);
  }
  ~AbortAttachment() { Finish(); }
  AbortAttachment(const AbortAttachment&) = delete;
  AbortAttachment& operator=(const AbortAttachment&) = delete;

  bool Attached() const { return attached; }
  // Ends the attachment; true when Abort closed the handle meanwhile.
  bool Finish() {
    if (!abort || !attached) return false;
    attached = false;
    if (!abort->Detach(handle)) return false;
    (void)request.Release();
    return true;
  }

 private:
  RequestAbort* abort;
  InternetHandle& request;
  void* handle = nullptr;
  bool attached = false;
};

// Raw response headers; RawHeaderBufferSize blanks when they do not fit or
// cannot be had (for instance when nothing was received).
std::string QueryRawHeaders(HINTERNET request) {
  std::string raw(RawHeaderBufferSize, ' ');
  DWORD length = static_cast<DWORD>(raw.size());
  if (!HttpQueryInfoA(request, HTTP_QUERY_RAW_HEADERS_CRLF, raw.data(), &length, nullptr))
    return std::string(RawHeaderBufferSize, ' ');
  raw.resize(strnlen(raw.data(), raw.size()));
  return raw;
}

// One request and its response. `deadline` ends the body read early; the
// caller's own timeouts are cut to it as well. `progress`, when given, learns
// the status code as soon as it is known.
Bytes FetchPageUnguarded(const std::string& givenUrl, int method, const std::string& postText,
                         std::optional<std::string>& cookies, std::string& returnedCookies, std::string& headers,
                         std::string& location, bool noRedirect, Bytes& postBytes,
                         const std::optional<std::string>& proxy, std::string& rawHeaders,
                         const FetchControl& control, DWORD readChunk, Clock::time_point deadline,
                         ExchangeProgress* progress, FetchOutcome& outcome) {
  outcome = FetchOutcome{};
  if (headers.size() > kMaxSendBytes / 2 || postText.size() > kMaxSendBytes || postBytes.size() > kMaxSendBytes) {
    outcome.failure = FetchFailure::Setup;
    return {};
  }
  if (control.abort && control.abort->Aborted()) {
    outcome.failure = FetchFailure::Aborted;
    return {};
  }
  const unsigned timeoutMs = MillisecondsLeft(deadline, control.timeoutMs);

  if (!IsAscii(UrlHost(givenUrl))) {
    outcome.failure = FetchFailure::Setup;
    return {};
  }
  const std::string url = AsciiUrl(givenUrl);

  const char* verb = method == 1 ? "POST" : "GET";
  InternetHandle session = OpenSession(UserAgentFor(headers), proxy);
  if (!session) return SetupFailed(outcome);
  SetTimeouts(session.Get(), timeoutMs);

  // INTERNET_PORT is 16 bits: a larger number would silently reach another port.
  const int port = UrlPort(url);
  if (port < 0 || port > 0xFFFF) {
    outcome.failure = FetchFailure::Setup;
    return {};
  }
  InternetHandle connection(InternetConnectA(session.Get(), UrlHost(url).c_str(), static_cast<INTERNET_PORT>(port),
                                             "", "", INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return SetupFailed(outcome);

  InternetHandle request(HttpOpenRequestA(connection.Get(), verb, UrlPath(url).c_str(), "HTTP/1.1", nullptr,
                                          nullptr, RequestFlags(url, cookies.has_value(), noRedirect), 0));
  if (!request) return SetupFailed(outcome);
  SetTimeouts(request.Get(), timeoutMs);

  AbortAttachment attachment(control.abort.get(), request);
  if (!attachment.Attached()) {
    outcome.failure = FetchFailure::Aborted;
    return {};
  }

  CompleteRequestHeaders(headers, url, cookies);
  const CallTimer sendTimer(timeoutMs);
  BOOL sent = FALSE;
  if (method != 0) {
    if (postBytes.empty()) postBytes.assign(postText.begin(), postText.end());
    sent = HttpSendRequestA(request.Get(), headers.c_str(), static_cast<DWORD>(headers.size()),
                            postBytes.empty() ? nullptr : postBytes.data(), static_cast<DWORD>(postBytes.size()));
  } else {
    char none[] = "";
    sent = HttpSendRequestA(request.Get(), headers.c_str(), static_cast<DWORD>(headers.size()), none, 0);
  }
  if (!sent) NoteFailure(outcome, FetchFailure::Send, sendTimer);

  // A failed send reads no body. Its header query would fail on Windows, but
  // Wine answers it with an empty header block, so the unsent request's
  // headers are set to blanks here rather than asked for.
  // Once aborted, the handle may already be closed (and its number taken by
  // another request), so it is not used again.
  const auto aborted = [&] { return control.abort && control.abort->Aborted(); };
  Bytes body;
  if (sent && !aborted()) {
    outcome.httpStatus = QueryStatusCode(request.Get());
    if (progress) progress->httpStatus = outcome.httpStatus;
    outcome.location = QueryLocation(request.Get());
    const long long announced = QueryContentLength(request.Get());
    BodyRead read = ReadBody(request.Get(), control, readChunk, timeoutMs, deadline, outcome);
    body = std::move(read.body);
    // Some WinInet versions end the body quietly when the connection drops.
    if (outcome.failure == FetchFailure::None && !read.cut && announced >= 0 &&
        body.size() < static_cast<unsigned long long>(announced))
      outcome.failure = FetchFailure::Read;
  }
  rawHeaders = sent && !aborted() ? QueryRawHeaders(request.Get()) : std::string(RawHeaderBufferSize, ' ');
  if (attachment.Finish() || aborted()) {
    outcome.failure = FetchFailure::Aborted;
    body.clear();
  }
  request.Reset();
  connection.Reset();
  session.Reset();

  ParseResponseHeaders(rawHeaders, location, returnedCookies);
  if (cookies) MergeCookies(*cookies, returnedCookies);
  if (location.empty()) location = rawHeaders;
  return body;
}

bool IsRedirectStatus(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The GET with limits on the calling thread: one request per hop, redirects
// handled as `control.redirects` says, every hop within `deadline`.
Bytes RunExchange(const std::string& firstUrl, const FetchControl& control, Clock::time_point deadline,
                  ExchangeProgress* progress, FetchOutcome& outcome) {
  std::string url = firstUrl;
  for (int hop = 0;; ++hop) {
    // An empty jar that is given switches WinInet's own cookies off, and it
    // is dropped afterwards.
    std::optional<std::string> cookies;
    if (control.noCookies) cookies = std::string();
    std::string returnedCookies, location, rawHeaders;
    // A followed redirect keeps the first address as its Referer.
    std::string headers = hop == 0 ? std::string() : "Referer: " + firstUrl;
    Bytes postBytes;
    Bytes body = FetchPageUnguarded(url, 0, {}, cookies, returnedCookies, headers, location, true, postBytes,
                                    std::nullopt, rawHeaders, control, kLargeReadChunk, deadline, progress, outcome);
    outcome.redirectsFollowed = hop;
    if (outcome.failure != FetchFailure::None) return {};
    if (!IsRedirectStatus(outcome.httpStatus) || outcome.location.empty()) return body;
    const std::optional<std::string> target = ResolveRedirect(url, outcome.location);
    if (target) outcome.location = *target;
    if (control.redirects == RedirectHandling::Report) return body;
    if (!target || !IsSameSite(firstUrl, *target)) {
      outcome.failure = FetchFailure::ForeignRedirect;
      return {};
    }
    if (hop == MaxRedirectHops) {
      outcome.failure = FetchFailure::TooManyRedirects;
      return {};
    }
    url = *target;
  }
}

Bytes GuardedExchange(const std::string& url, const FetchControl& control, Clock::time_point deadline,
                      ExchangeProgress* progress, FetchOutcome& outcome) {
  try {
    return RunExchange(url, control, deadline, progress, outcome);
  } catch (const std::bad_alloc&) {
    outcome.failure = FetchFailure::TooLarge;
    return {};
  }
}

}  // namespace

Bytes FetchPage(const std::string& url, int method, const std::string& postText, std::optional<std::string>& cookies,
                std::string& returnedCookies, std::string& headers, std::string& location, bool noRedirect,
                Bytes& postBytes, const std::optional<std::string>& proxy, std::string& rawHeaders) {
  FetchOutcome outcome;
  try {
    return FetchPageUnguarded(url, method, postText, cookies, returnedCookies, headers, location, noRedirect,
                              postBytes, proxy, rawHeaders, FetchControl{}, kReadChunk, Clock::time_point::max(),
                              nullptr, outcome);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

Bytes FetchPage(const std::string& url) {
  std::optional<std::string> cookies;
  std::string returnedCookies, headers, location, rawHeaders;
  Bytes postBytes;
  return FetchPage(url, 0, {}, cookies, returnedCookies, headers, location, false, postBytes, std::nullopt,
                   rawHeaders);
}

namespace {

// What the helper thread of an exchange hands back. The helper has its own
// RequestAbort, so the waiting thread can end this exchange alone (at its
// deadline) and the caller's object can serve several exchanges at once.
struct PendingExchange {
  std::mutex lock;
  std::condition_variable finished;
  bool done = false;
  Bytes body;
  FetchOutcome outcome;
  ExchangeProgress progress;
  const std::shared_ptr<RequestAbort> ownAbort = std::make_shared<RequestAbort>();
};

constexpr auto kAbortPollInterval = std::chrono::milliseconds(50);

}  // namespace

Bytes FetchPage(const std::string& url, const FetchControl& control, FetchOutcome& outcome) {
  outcome = FetchOutcome{};
  if (control.abort && control.abort->Aborted()) {
    outcome.failure = FetchFailure::Aborted;
    return {};
  }
  const Clock::time_point deadline = DeadlineAfter(control.deadlineMs);
  // The helper owns copies of everything it uses, so it may outlive this
  // call (and its caller's thread) after an abort or the deadline.
  auto pending = std::make_shared<PendingExchange>();
  FetchControl helperControl = control;
  helperControl.abort = pending->ownAbort;
  try {
    std::thread([pending, url, helperControl, deadline] {
      FetchOutcome result;
      Bytes body = GuardedExchange(url, helperControl, deadline, &pending->progress, result);
      if (result.failure != FetchFailure::None) body.clear();
      std::lock_guard<std::mutex> guard(pending->lock);
      pending->body = std::move(body);
      pending->outcome = std::move(result);
      pending->done = true;
      pending->finished.notify_all();
    }).detach();
  } catch (const std::exception&) {
    // No thread to spare: wait in this one. The caller's abort closes the
    // handle; the deadline is kept between reads.
    Bytes body = GuardedExchange(url, control, deadline, nullptr, outcome);
    if (outcome.failure != FetchFailure::None) body.clear();
    return body;
  }
  std::unique_lock<std::mutex> guard(pending->lock);
  while (!pending->done) {
    if (control.abort && control.abort->Aborted()) {
      pending->ownAbort->Abort();
      outcome.failure = FetchFailure::Aborted;
      return {};
    }
    const Clock::time_point now = Clock::now();
    if (now >= deadline) {
      pending->ownAbort->Abort();
      outcome.httpStatus = pending->progress.httpStatus;
      outcome.failure = outcome.httpStatus == 0 ? FetchFailure::Send : FetchFailure::Read;
      outcome.timedOut = true;
      return {};
    }
    pending->finished.wait_for(guard, std::min<Clock::duration>(kAbortPollInterval, deadline - now));
  }
  outcome = std::move(pending->outcome);
  return std::move(pending->body);
}

std::uint32_t RequestFlags(std::string_view url, bool cookiesGiven, bool noRedirect) {
  // Always from the server, and nothing written to WinInet's cache on disk.
  std::uint32_t flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE;
  if (cookiesGiven) flags |= INTERNET_FLAG_NO_COOKIES;
  if (noRedirect) flags |= INTERNET_FLAG_NO_AUTO_REDIRECT;
  flags |= IsHttpsUrl(url) ? INTERNET_FLAG_SECURE : INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS;
  return flags;
}

std::string UserAgentFor(std::string_view headers) {
  if (FindInText(headers, "User-Agent:", 1, true) == -1) return std::string(DefaultUserAgent);
  // The cut between the markers is case-sensitive; a line spelled another way,
  // or the last line without CR LF after it, falls back to the text after the
  // first colon of the whole header text.
  std::string agent = TrimBlanks(TextBetween(headers, "User-Agent:", "\r\n"));
  if (agent.empty()) agent = HeaderValue(headers);
  // That fallback may run into the following lines; an agent must stay on one
  // line, or it would smuggle extra header lines into the request.
  const std::size_t lineEnd = agent.find_first_of("\r\n");
  if (lineEnd != std::string::npos) agent = TrimBlanks(std::string_view(agent).substr(0, lineEnd));
  return agent;
}

void CompleteRequestHeaders(std::string& headers, std::string_view url, const std::optional<std::string>& cookies) {
  if (FindInText(headers, "Referer:") == -1) {
    headers += headers.empty() ? "Referer: " : "\r\nReferer: ";
    headers += url;
  }
  if (FindInText(headers, "Accept:") == -1) headers += "\r\nAccept: */*";
  if (FindInText(headers, "Accept-Language:") == -1) headers += "\r\nAccept-Language: zh-cn";
  if (FindInText(headers, "Content-Type:") == -1) headers += "\r\nContent-Type: application/x-www-form-urlencoded";
  if (cookies && !cookies->empty()) {
    headers += "\r\nCookie: ";
    headers += *cookies;
  }
}

void ParseResponseHeaders(std::string_view rawHeaders, std::string& location, std::string& returnedCookies) {
  location.clear();
  returnedCookies.clear();
  for (const std::string& line : SplitText(rawHeaders, "\r\n")) {
    if (FindInText(line, "Location:") != -1) location = HeaderValue(line);
    if (FindInText(line, "Set-Cookie") != -1) {
      returnedCookies += TrimBlanks(TextBetween(line, "Set-Cookie:", ";"));
      returnedCookies += "; ";
    }
  }
  if (returnedCookies.size() >= 2) returnedCookies.resize(returnedCookies.size() - 2);
}
