#pragma once
// One complete HTTP(S) exchange over WinInet with the program's request-header
// conventions. Texts are code page 936 std::string, bodies are Bytes (see
// web/text_helpers.h). Failure is reported only by an empty body.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "web/request_abort.h"
#include "web/text_helpers.h"

// The agent sent unless the caller's headers carry a "User-Agent:" line.
inline constexpr std::string_view DefaultUserAgent =
    "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1; KX9WT; .NET CLR 2.0.50727; .NET CLR 3.0.04506.648; "
    ".NET CLR 3.5.21022)";

// The raw response headers are read into a buffer of this many bytes; longer
// headers leave the buffer as this many blanks.
inline constexpr std::size_t RawHeaderBufferSize = 5000;

// A body larger than this is dropped (the call returns an empty body) rather
// than growing without bound.
inline constexpr std::size_t MaxBodyBytes = std::size_t{256} << 20;

// Connecting, sending and each wait for response bytes give up after this
// long, so a server that never answers ends as a failed request.
inline constexpr unsigned DefaultRequestTimeoutMs = 15000;

// A whole exchange, redirects included, ends after this long, so a server
// that trickles its page a byte at a time cannot hold a request for ever.
inline constexpr unsigned DefaultRequestDeadlineMs = 60000;

// Redirects followed within one exchange at most.
inline constexpr int MaxRedirectHops = 5;

// What the GET with limits does with a redirect (301, 302, 303, 307, 308
// with a Location). WinInet never follows one itself there.
enum class RedirectHandling {
  // Followed, up to MaxRedirectHops, while the target stays on the first
  // address's site (IsSameSite: its host or another host of its registrable
  // domain, http or https); the Referer stays the first address. Any other
  // target ends the exchange as ForeignRedirect, one hop too many as
  // TooManyRedirects.
  WithinSite,
  // Not followed: the redirect response is the answer (its status, body and
  // FetchOutcome::location).
  Report,
};

// Limits of one exchange, and a way to end it from another thread.
struct FetchControl {
  unsigned timeoutMs = DefaultRequestTimeoutMs;    // connect, send and receive each
  unsigned deadlineMs = DefaultRequestDeadlineMs;  // the whole exchange
  std::size_t maxBodyBytes = MaxBodyBytes;         // a larger body fails the request...
  bool keepBodyStart = false;                      // ...unless this is set: then it is cut there
  bool noCookies = false;                          // true: no cookie is sent, and none is kept
  RedirectHandling redirects = RedirectHandling::WithinSite;
  std::shared_ptr<RequestAbort> abort;             // given: Abort() ends the exchange
};

// How an exchange ended, for callers that tell the user what went wrong.
enum class FetchFailure {
  None,              // a response arrived and its body was read to the end
  Setup,             // a handle could not be opened (or the URL cannot be requested)
  Send,              // connecting or sending failed, or no response came in time
  Read,              // the connection broke or stalled while the body was read
  TooLarge,          // the body outgrew FetchControl::maxBodyBytes
  Aborted,           // RequestAbort::Abort ended it
  ForeignRedirect,   // a redirect led off the site or to no http(s) address
  TooManyRedirects,  // more than MaxRedirectHops redirects within the site
};
struct FetchOutcome {
  FetchFailure failure = FetchFailure::None;
  unsigned long error = 0;  // the failed call's error code (WinInet ERROR_INTERNET_*), 0 when none
  bool timedOut = false;    // Send or Read: a call waited for the whole timeout, or the deadline passed
  int httpStatus = 0;       // the last response's status code; 0 when none arrived
  // The last response's Location, resolved to an absolute address where it
  // can be (as sent otherwise); empty when it had none. For ForeignRedirect
  // and TooManyRedirects, the target that was not followed.
  std::string location;
  int redirectsFollowed = 0;
};

// Performs the request and returns the response body.
//   url             "http://" or "https://" URL; without scheme taken as http.
//   method          1 = POST, other values GET; any non-zero value sends a body.
//   postText        body text, used when postBytes is empty.
//   cookies         not given (nullopt): WinInet handles cookies itself.
//                   Given: sent as a Cookie header when not empty, WinInet's
//                   cookie handling is switched off, and the response's cookies
//                   are merged into it (MergeCookies).
//   returnedCookies out: cookies set by the response, "name=value" joined by
//                   "; " (by ";" when `cookies` was given).
//   headers         in/out: extra request header lines separated by CR LF;
//                   completed with the default lines and sent.
//   location        out: the response's Location value; the whole raw header
//                   text when there is none.
//   noRedirect      true: redirects are not followed.
//   postBytes       in/out: body bytes; filled from postText when empty and a
//                   body is sent.
//   proxy           given: "host:port" of an HTTP proxy to go through.
//   rawHeaders      out: raw response headers, CR LF separated, < 5,000 bytes.
Bytes FetchPage(const std::string& url, int method, const std::string& postText, std::optional<std::string>& cookies,
                std::string& returnedCookies, std::string& headers, std::string& location, bool noRedirect,
                Bytes& postBytes, const std::optional<std::string>& proxy, std::string& rawHeaders);

// GET of `url` with every option at its default.
Bytes FetchPage(const std::string& url);

// GET of `url` with every option at its default, within `control`'s limits;
// `outcome` says how it ended. The body is empty unless the failure is None
// (a body may still be empty then). A body shorter than the response's
// Content-Length counts as a failed read. Redirects: see RedirectHandling.
//
// The exchange runs on a helper thread, and this call returns within about
// 50 ms of Abort() or of the deadline, whatever the platform does with the
// closed handle: where closing it does not interrupt a blocked call, the
// helper thread ends on its own when the timeout expires. A passed deadline
// ends the exchange as a timed-out Send (no response yet) or Read.
Bytes FetchPage(const std::string& url, const FetchControl& control, FetchOutcome& outcome);

// The pieces of FetchPage that do not touch the network.

// WinInet request flags for the URL and switches: always from the server
// (RELOAD) and never written to WinInet's cache on disk (NO_CACHE_WRITE).
std::uint32_t RequestFlags(std::string_view url, bool cookiesGiven, bool noRedirect);

// The agent for the session: the caller's "User-Agent:" value, else the default.
std::string UserAgentFor(std::string_view headers);

// Adds the default Referer, Accept, Accept-Language and Content-Type lines the
// header text lacks, and a Cookie line for a non-empty cookie text.
void CompleteRequestHeaders(std::string& headers, std::string_view url, const std::optional<std::string>& cookies);

// Takes the Location value and the Set-Cookie items out of the raw headers.
// `location` is left empty when no line names a location.
void ParseResponseHeaders(std::string_view rawHeaders, std::string& location, std::string& returnedCookies);
