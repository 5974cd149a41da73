#pragma once
// Hosts and sites of web addresses, for deciding where a redirect may lead.
// A site is a registrable domain: the part of a host name that one owner
// registers ("baidu.com" for "www.baidu.com", "example.com.cn" for
// "a.example.com.cn"). Texts are code page 936; only ASCII hosts count.
#include <optional>
#include <string>
#include <string_view>

// True for "name" or "name:port" where the name is ASCII letters, digits,
// '-' and '.' with at least one letter or digit (at most 253 bytes) and the
// port 1 to 5 digits up to 65535. Anything else (user-info "@", quotes,
// backslashes, non-ASCII characters, an empty name) is not a plain host.
bool IsPlainHost(std::string_view hostAndPort);

// The registrable domain of a host (lower case, port and a final "." taken
// off): a numeric IPv4 address and a single label stand for themselves;
// otherwise the last two labels, or the last three when the last two are a
// known public suffix of two labels ("com.cn", "co.uk", "gd.cn", ...).
// Suffixes missing from that short list make the site broader than it is,
// never narrower.
std::string RegistrableDomain(std::string_view host);

// True when both addresses' hosts have one registrable domain; schemes and
// ports may differ.
bool IsSameSite(std::string_view url, std::string_view otherUrl);

// The absolute "http://" or "https://" address that a Location value leads
// to from `from`, without a fragment. Absolute, scheme-relative ("//host"),
// absolute-path, query-only and relative-path forms are resolved. nullopt
// when it leads to another scheme (javascript:, file:, ...), names a host
// that is not plain, or holds blanks, control bytes, backslashes or
// non-ASCII bytes.
std::optional<std::string> ResolveRedirect(std::string_view from, std::string_view location);
