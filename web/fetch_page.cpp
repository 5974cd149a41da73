#include "web/fetch_page.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>

#include "web/cookies.h"
#include "web/internet_handle.h"

namespace {

constexpr DWORD kReadChunk = 1024;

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

// Reads the whole body. Nothing is kept when it outgrows the limit: a
// truncated page must not pass for a complete one. A read that fails ends
// the body as the end of data does; `outcome` tells the two apart.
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

Bytes ReadBody(HINTERNET request, std::size_t maxBytes, unsigned timeoutMs, const RequestAbort* abort,
               FetchOutcome& outcome) {
  Bytes body;
  char buffer[kReadChunk];
  for (;;) {
    if (abort && abort->Aborted()) return {};
    DWORD read = 0;
    const CallTimer timer(timeoutMs);
    if (!InternetReadFile(request, buffer, kReadChunk, &read)) {
      NoteFailure(outcome, FetchFailure::Read, timer);
      read = 0;
    }
    if (read == 0) break;
    if (body.size() + read > maxBytes) {
      outcome.failure = FetchFailure::TooLarge;
      return {};
    }
    body.insert(body.end(), buffer, buffer + read);
  }
  return body;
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
    attached = !abort || abort->Attach(request.Get());
  }
  ~AbortAttachment() { Finish(); }
  AbortAttachment(const AbortAttachment&) = delete;
  AbortAttachment& operator=(const AbortAttachment&) = delete;

  bool Attached() const { return attached; }
  // Ends the attachment; true when Abort closed the handle meanwhile.
  bool Finish() {
    if (!abort || !attached) return false;
    attached = false;
    if (!abort->Detach()) return false;
    (void)request.Release();
    return true;
  }

 private:
  RequestAbort* abort;
  InternetHandle& request;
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

Bytes FetchPageUnguarded(const std::string& givenUrl, int method, const std::string& postText,
                         std::optional<std::string>& cookies, std::string& returnedCookies, std::string& headers,
                         std::string& location, bool noRedirect, Bytes& postBytes,
                         const std::optional<std::string>& proxy, std::string& rawHeaders,
                         const FetchControl& control, FetchOutcome& outcome) {
  outcome = FetchOutcome{};
  if (headers.size() > kMaxSendBytes / 2 || postText.size() > kMaxSendBytes || postBytes.size() > kMaxSendBytes) {
    outcome.failure = FetchFailure::Setup;
    return {};
  }
  if (control.abort && control.abort->Aborted()) {
    outcome.failure = FetchFailure::Aborted;
    return {};
  }

  if (!IsAscii(UrlHost(givenUrl))) {
    outcome.failure = FetchFailure::Setup;
    return {};
  }
  const std::string url = AsciiUrl(givenUrl);

  const char* verb = method == 1 ? "POST" : "GET";
  InternetHandle session = OpenSession(UserAgentFor(headers), proxy);
  if (!session) return SetupFailed(outcome);
  SetTimeouts(session.Get(), control.timeoutMs);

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
  SetTimeouts(request.Get(), control.timeoutMs);

  AbortAttachment attachment(control.abort.get(), request);
  if (!attachment.Attached()) {
    outcome.failure = FetchFailure::Aborted;
    return {};
  }

  CompleteRequestHeaders(headers, url, cookies);
  const CallTimer sendTimer(control.timeoutMs);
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
    const long long announced = QueryContentLength(request.Get());
    body = ReadBody(request.Get(), control.maxBodyBytes, control.timeoutMs, control.abort.get(), outcome);
    // Some WinInet versions end the body quietly when the connection drops.
    if (outcome.failure == FetchFailure::None && announced >= 0 && body.size() < static_cast<unsigned long long>(announced))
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

}  // namespace

Bytes FetchPage(const std::string& url, int method, const std::string& postText, std::optional<std::string>& cookies,
                std::string& returnedCookies, std::string& headers, std::string& location, bool noRedirect,
                Bytes& postBytes, const std::optional<std::string>& proxy, std::string& rawHeaders) {
  FetchOutcome outcome;
  try {
    return FetchPageUnguarded(url, method, postText, cookies, returnedCookies, headers, location, noRedirect,
                              postBytes, proxy, rawHeaders, FetchControl{}, outcome);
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

Bytes FetchGet(const std::string& url, const FetchControl& control, FetchOutcome& outcome) {
  std::optional<std::string> cookies;
  std::string returnedCookies, headers, location, rawHeaders;
  Bytes postBytes;
  try {
    Bytes body = FetchPageUnguarded(url, 0, {}, cookies, returnedCookies, headers, location, false, postBytes,
                                    std::nullopt, rawHeaders, control, outcome);
    if (outcome.failure != FetchFailure::None) body.clear();
    return body;
  } catch (const std::bad_alloc&) {
    outcome.failure = FetchFailure::TooLarge;
    return {};
  }
}

// What the helper thread of an abortable exchange hands back.
struct PendingExchange {
  std::mutex lock;
  std::condition_variable finished;
  bool done = false;
  Bytes body;
  FetchOutcome outcome;
};

constexpr auto kAbortPollInterval = std::chrono::milliseconds(50);

}  // namespace

Bytes FetchPage(const std::string& url, const FetchControl& control, FetchOutcome& outcome) {
  outcome = FetchOutcome{};
  if (!control.abort) return FetchGet(url, control, outcome);
  if (control.abort->Aborted()) {
    outcome.failure = FetchFailure::Aborted;
    return {};
  }
  // The helper owns copies of everything it uses, so it may outlive this
  // call (and its caller's thread) after an abort.
  auto pending = std::make_shared<PendingExchange>();
  try {
    std::thread([pending, url, control] {
      FetchOutcome result;
      Bytes body = FetchGet(url, control, result);
      std::lock_guard<std::mutex> guard(pending->lock);
      pending->body = std::move(body);
      pending->outcome = result;
      pending->done = true;
      pending->finished.notify_all();
    }).detach();
  } catch (const std::exception&) {
    return FetchGet(url, control, outcome);  // no thread to spare: wait in this one
  }
  std::unique_lock<std::mutex> guard(pending->lock);
  while (!pending->done) {
    if (control.abort->Aborted()) {
      outcome.failure = FetchFailure::Aborted;
      return {};
    }
    pending->finished.wait_for(guard, kAbortPollInterval);
  }
  outcome = pending->outcome;
  return std::move(pending->body);
}

std::uint32_t RequestFlags(std::string_view url, bool cookiesGiven, bool noRedirect) {
  std::uint32_t flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NEED_FILE;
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
