/*
 * Decides which web addresses share one site and where a redirect Location value leads.
 * SplitHttpUrl cuts an http(s) address into scheme, authority and the rest. ResolveRedirect
 * applies it to the request address and to the built target, then checks the target's authority
 * with IsPlainHost and drops any fragment. RegistrableDomain lowers a host, strips its port and
 * final dot, and keeps two or three trailing labels depending on kTwoLabelSuffixes; IsSameSite
 * compares those results for the hosts that UrlHost reads. No state is kept between calls.
 */
#include "web/same_site.h"

#include <algorithm>
#include <array>

#include "web/text_helpers.h"

namespace {

// A name longer than this, port excluded, fails IsPlainHost.
constexpr std::size_t kMaxHostName = 253;

// Public suffixes of two labels under which names are registered, so that
// "a.example.com.cn" and "b.example.com.cn" are one site but "a.com.cn" and
// "b.com.cn" are not. The common ones of the region this program serves.
constexpr std::array<std::string_view, 64> kTwoLabelSuffixes = {
    "com.cn", "net.cn", "org.cn", "gov.cn", "edu.cn", "ac.cn",  "mil.cn", "ah.cn",  "bj.cn",  "cq.cn",  "fj.cn",
    "gd.cn",  "gs.cn",  "gx.cn",  "gz.cn",  "ha.cn",  "hb.cn",  "he.cn",  "hi.cn",  "hk.cn",  "hl.cn",  "hn.cn",
    "jl.cn",  "js.cn",  "jx.cn",  "ln.cn",  "mo.cn",  "nm.cn",  "nx.cn",  "qh.cn",  "sc.cn",  "sd.cn",  "sh.cn",
    "sn.cn",  "sx.cn",  "tj.cn",  "tw.cn",  "xj.cn",  "xz.cn",  "yn.cn",  "zj.cn",  "com.hk", "net.hk", "org.hk",
    "com.tw", "net.tw", "org.tw", "com.mo", "com.sg", "co.uk",  "org.uk", "co.jp",  "ne.jp",  "or.jp",  "co.kr",
    "com.au", "net.au", "com.br", "com.my", "co.nz",  "co.in",  "com.ru", "com.tr", "com.vn",
};

bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// An address cut at its scheme and authority; `rest` starts with "/", "?"
// or "#", or is empty.
struct UrlParts {
  std::string scheme;  // "http" or "https", lower case
  std::string authority;
  std::string rest;
};

// Splits an http(s) address; nullopt for anything else.
std::optional<UrlParts> SplitHttpUrl(std::string_view url) {
  const std::string lower = LowerAscii(url.substr(0, 8));
  UrlParts parts;
  std::size_t at = 0;
  if (lower.starts_with("http://")) {
    parts.scheme = "http";
    at = 7;
  } else if (lower.starts_with("https://")) {
    parts.scheme = "https";
    at = 8;
  } else {
    return std::nullopt;
  }
  const std::size_t end = std::min(url.find_first_of("/?#", at), url.size());
  parts.authority = std::string(url.substr(at, end - at));
  parts.rest = std::string(url.substr(end));
  return parts;
}

// The caller's own request address, which may lack a scheme (taken as http).
UrlParts SplitRequestUrl(std::string_view url) {
  if (std::optional<UrlParts> parts = SplitHttpUrl(url)) return *parts;
  return *SplitHttpUrl("http://" + std::string(url));
}

bool HasOnlyUrlBytes(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Refuses spaces, control bytes, DEL, every byte above 0x7E (so every two-byte character) and
    // backslashes.
    return byte > 0x20 && byte < 0x7F && c != '\\';
  });
}

std::string WithoutFragment(std::string text) {
  if (const std::size_t hash = text.find('#'); hash != std::string::npos) text.resize(hash);
  return text;
}

}  // namespace

bool IsPlainHost(std::string_view hostAndPort) {
  std::string_view name = hostAndPort;
  if (const std::size_t colon = hostAndPort.find(':'); colon != std::string_view::npos) {
    const std::string_view port = hostAndPort.substr(colon + 1);
    // The five-digit limit keeps value below 100000 before the 0xFFFF check.
    if (port.empty() || port.size() > 5) return false;
    long value = 0;
    for (const char c : port) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    if (value > 0xFFFF) return false;
    name = hostAndPort.substr(0, colon);
  }
  if (name.empty() || name.size() > kMaxHostName) return false;
  bool letterOrDigit = false;
  for (const char c : name) {
    if (IsAsciiAlnum(c)) letterOrDigit = true;
    else if (c != '-' && c != '.') return false;
  }
  // Names of only dots and dashes, such as "-.", are refused.
  return letterOrDigit;
}

std::string RegistrableDomain(std::string_view host) {
  std::string name = LowerAscii(host.substr(0, host.find(':')));
  if (!name.empty() && name.back() == '.') name.pop_back();
  if (std::all_of(name.begin(), name.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; })) return name;
  // Start of the last `labels` labels; 0 when the name has no more.
  const auto lastLabels = [&](int labels) -> std::size_t {
    std::size_t at = name.size();
    for (int i = 0; i < labels; ++i) {
      // Searching from at-1 skips the dot already found; for "a.b.com" with 2 labels, at goes 7,
      // 3, 1 and the result is 2, giving "b.com".
      const std::size_t dot = name.rfind('.', at == 0 ? 0 : at - 1);
      if (dot == std::string::npos || at == 0) return 0;
      at = dot;
    }
    return at + 1;
  };
  // A name of two labels or fewer gives 0 and is its own site.
  const std::size_t lastTwo = lastLabels(2);
  if (lastTwo == 0) return name;
  const std::string_view suffix = std::string_view(name).substr(lastTwo);
  if (std::find(kTwoLabelSuffixes.begin(), kTwoLabelSuffixes.end(), suffix) == kTwoLabelSuffixes.end())
    return name.substr(lastTwo);
  // "a.example.com.cn" ends in "com.cn", so three labels give "example.com.cn"; with fewer labels
  // lastLabels returns 0 and the whole name is kept.
  return name.substr(lastLabels(3));
}

bool IsSameSite(std::string_view url, std::string_view otherUrl) {
  const std::string site = RegistrableDomain(UrlHost(url));
  // An empty site never matches, not even another empty one.
  return !site.empty() && site == RegistrableDomain(UrlHost(otherUrl));
}

std::optional<std::string> ResolveRedirect(std::string_view from, std::string_view location) {
  const std::string target = TrimBlanks(location);
  if (target.empty() || !HasOnlyUrlBytes(target)) return std::nullopt;
  const UrlParts base = SplitRequestUrl(from);

  std::string resolved;
  if (target.starts_with("//")) {
    resolved = base.scheme + ":" + target;
  } else if (SplitHttpUrl(target)) {
    resolved = target;
  } else {
    // Another scheme: letters, digits, "+", "-" or "." before a colon that
    // comes before any "/", "?" or "#".
    const std::size_t colon = target.find(':');
    // "javascript:x" is refused; in "p?a=b:c" the colon comes after "?", so the target is taken as
    // a relative path.
    if (colon != std::string::npos && colon < target.find_first_of("/?#") &&
        std::all_of(target.begin(), target.begin() + static_cast<std::ptrdiff_t>(colon),
                    [](char c) { return IsAsciiAlnum(c) || c == '+' || c == '-' || c == '.'; }))
      return std::nullopt;
    const std::string origin = base.scheme + "://" + base.authority;
    std::string baseQuery = WithoutFragment(base.rest);
    std::string basePath = baseQuery.substr(0, baseQuery.find('?'));
    if (basePath.empty()) {
      basePath = "/";
      baseQuery.insert(0, "/");
    }
    if (target.starts_with("/")) {
      resolved = origin + target;
    } else if (target.starts_with("?")) {
      resolved = origin + basePath + target;
    } else if (target.starts_with("#")) {
      resolved = origin + baseQuery;
    } else {
      // Keeps the base path up to its last "/": from "/d/p.html", "x.html" becomes "/d/x.html".
      resolved = origin + basePath.substr(0, basePath.rfind('/') + 1) + target;
    }
  }
  const std::optional<UrlParts> parts = SplitHttpUrl(resolved);
  // Applies to every branch, absolute targets included, so a user-info "@" or an empty host is
  // refused.
  if (!parts || !IsPlainHost(parts->authority)) return std::nullopt;
  return WithoutFragment(resolved);
}
