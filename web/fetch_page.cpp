#include "web/fetch_page.h"

#include <windows.h>
#include <wininet.h>

#include <cstring>
#include <new>

#include "web/cookies.h"
#include "web/internet_handle.h"

namespace {

constexpr DWORD kReadChunk = 1024;

// Lengths go to WinInet as DWORDs; anything near that size is refused.
constexpr std::size_t kMaxSendBytes = 0x7FFFFFFF;

bool IsHttpsUrl(std::string_view url) { return LowerAscii(url.substr(0, 5)) == "https"; }

InternetHandle OpenSession(const std::string& agent, const std::optional<std::string>& proxy) {
  if (proxy) {
    const std::string proxyList = "http=" + *proxy;
    return InternetHandle(InternetOpenA(agent.c_str(), INTERNET_OPEN_TYPE_PROXY, proxyList.c_str(), "", 0));
  }
  return InternetHandle(InternetOpenA(agent.c_str(), INTERNET_OPEN_TYPE_DIRECT, "", "", 0));
}

// Reads the whole body. Nothing is kept when it outgrows MaxBodyBytes: a
// truncated page must not pass for a complete one.
Bytes ReadBody(HINTERNET request) {
  Bytes body;
  char buffer[kReadChunk];
  for (;;) {
    DWORD read = 0;
    if (!InternetReadFile(request, buffer, kReadChunk, &read)) read = 0;
    if (read == 0) break;
    if (body.size() + read > MaxBodyBytes) return {};
    body.insert(body.end(), buffer, buffer + read);
  }
  return body;
}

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

Bytes FetchPageUnguarded(const std::string& url, int method, const std::string& postText,
                         std::optional<std::string>& cookies, std::string& returnedCookies, std::string& headers,
                         std::string& location, bool noRedirect, Bytes& postBytes,
                         const std::optional<std::string>& proxy, std::string& rawHeaders) {
  if (headers.size() > kMaxSendBytes / 2 || postText.size() > kMaxSendBytes || postBytes.size() > kMaxSendBytes)
    return {};

  const char* verb = method == 1 ? "POST" : "GET";
  InternetHandle session = OpenSession(UserAgentFor(headers), proxy);
  if (!session) return {};

  // INTERNET_PORT is 16 bits: a larger number would silently reach another port.
  const int port = UrlPort(url);
  if (port < 0 || port > 0xFFFF) return {};
  InternetHandle connection(InternetConnectA(session.Get(), UrlHost(url).c_str(), static_cast<INTERNET_PORT>(port),
                                             "", "", INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return {};

  InternetHandle request(HttpOpenRequestA(connection.Get(), verb, UrlPath(url).c_str(), "HTTP/1.1", nullptr,
                                          nullptr, RequestFlags(url, cookies.has_value(), noRedirect), 0));
  if (!request) return {};

  CompleteRequestHeaders(headers, url, cookies);
  BOOL sent = FALSE;
  if (method != 0) {
    if (postBytes.empty()) postBytes.assign(postText.begin(), postText.end());
    sent = HttpSendRequestA(request.Get(), headers.c_str(), static_cast<DWORD>(headers.size()),
                            postBytes.empty() ? nullptr : postBytes.data(), static_cast<DWORD>(postBytes.size()));
  } else {
    char none[] = "";
    sent = HttpSendRequestA(request.Get(), headers.c_str(), static_cast<DWORD>(headers.size()), none, 0);
  }

  // A failed send reads no body. Its header query would fail on Windows, but
  // Wine answers it with an empty header block, so the unsent request's
  // headers are set to blanks here rather than asked for.
  Bytes body = ReadBody(request.Get());
  rawHeaders = sent ? QueryRawHeaders(request.Get()) : std::string(RawHeaderBufferSize, ' ');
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
  try {
    return FetchPageUnguarded(url, method, postText, cookies, returnedCookies, headers, location, noRedirect,
                              postBytes, proxy, rawHeaders);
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
