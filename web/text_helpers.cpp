#include "web/text_helpers.h"

#include <windows.h>

#include "base/text_codec.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t kNotFound = std::string_view::npos;

// The conversion functions take int lengths; larger inputs go in pieces.
constexpr std::size_t kMaxConversionChunk = std::size_t{1} << 30;

bool IsLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool IsTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// True when `sub` matches `text` at byte index `at`, which is a character
// boundary, and the match ends on a character boundary as well. Starting on a
// boundary keeps the two texts' characters in step, so only single-byte
// characters are case-folded and two-byte characters compare exactly.
bool MatchesAt(std::string_view text, std::size_t at, std::string_view sub, bool ignoreCase) {
  const std::size_t end = at + sub.size();
  if (end > text.size()) return false;
  if (!ignoreCase) {
    if (std::memcmp(text.data() + at, sub.data(), sub.size()) != 0) return false;
  } else {
    for (std::size_t k = 0; k < sub.size();) {
      const std::size_t len = CharLengthAt(sub, k);
      if (len == 1) {
        if (FoldAscii(text[at + k]) != FoldAscii(sub[k])) return false;
      } else if (text[at + k] != sub[k] || text[at + k + 1] != sub[k + 1]) {
        return false;
      }
      k += len;
    }
  }
  // A marker whose last byte is a lone lead byte must not take half of the
  // text's next character.
  std::size_t i = at;
  while (i < end) i += CharLengthAt(text, i);
  return i == end;
}

// First match of `sub` at a character boundary at or after byte index `from`;
// `boundary` is a known character boundary not after `from` where the walk
// starts. Returns a 0-based index or kNotFound.
std::size_t FindFrom(std::string_view text, std::string_view sub, std::size_t boundary, std::size_t from,
                     bool ignoreCase) {
  if (sub.empty() || sub.size() > text.size()) return kNotFound;
  const std::size_t last = text.size() - sub.size();
  const char first = ignoreCase ? FoldAscii(sub[0]) : sub[0];
  for (std::size_t i = boundary; i <= last; i += CharLengthAt(text, i)) {
    if (i < from) continue;
    // Cheap first-byte test before the full comparison.
    if ((ignoreCase ? FoldAscii(text[i]) : text[i]) != first) continue;
    if (MatchesAt(text, i, sub, ignoreCase)) return i;
  }
  return kNotFound;
}

bool IsBlankAt(std::string_view text, std::size_t i, std::size_t len) {
  if (len == 1) return text[i] == ' ';
  return text.substr(i, 2) == IdeographicSpace;
}

std::size_t ClampedSize(std::size_t n) { return std::min(n, kMaxConversionChunk); }

}  // namespace

std::size_t CharLengthAt(std::string_view text, std::size_t index) {
  if (index + 1 < text.size() && IsLeadByte(static_cast<unsigned char>(text[index])) &&
      IsTrailByte(static_cast<unsigned char>(text[index + 1])))
    return 2;
  return 1;
}

int FindInText(std::string_view text, std::string_view sub, int start, bool ignoreCase) {
  if (start < 1) start = 1;
  const std::size_t from = static_cast<std::size_t>(start) - 1;
  if (from > text.size()) return -1;
  if (sub.empty()) return start;
  const std::size_t at = FindFrom(text, sub, 0, from, ignoreCase);
  if (at == kNotFound || at >= static_cast<std::size_t>(INT_MAX)) return -1;
  return static_cast<int>(at) + 1;
}

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size();) {
    const std::size_t len = CharLengthAt(out, i);
    if (len == 1) out[i] = FoldAscii(out[i]);
    i += len;
  }
  return out;
}

std::string TrimBlanks(std::string_view text) {
  std::size_t begin = text.size();
  std::size_t end = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t len = CharLengthAt(text, i);
    if (!IsBlankAt(text, i, len)) {
      if (begin == text.size()) begin = i;
      end = i + len;
    }
    i += len;
  }
  if (begin >= end) return {};
  return std::string(text.substr(begin, end - begin));
}

std::string RemoveBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t len = CharLengthAt(text, i);
    if (!IsBlankAt(text, i, len)) out.append(text.substr(i, len));
    i += len;
  }
  return out;
}

std::string ReplaceText(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string out;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t at = FindFrom(text, from, pos, pos, false);
    if (at == kNotFound) break;
    out.append(text.substr(pos, at - pos));
    out.append(to);
    pos = at + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

std::vector<std::string> SplitText(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  if (separator.empty()) {
    pieces.emplace_back(text);
    return pieces;
  }
  std::size_t pos = 0;
  for (;;) {
    const std::size_t at = FindFrom(text, separator, pos, pos, false);
    if (at == kNotFound) break;
    pieces.emplace_back(text.substr(pos, at - pos));
    pos = at + separator.size();
  }
  if (pos < text.size()) pieces.emplace_back(text.substr(pos));
  return pieces;
}

std::string TextBetween(std::string_view text, std::string_view leftMarker, std::string_view rightMarker, int start,
                        bool ignoreCase) {
  const std::string left = ReplaceText(leftMarker, QuoteToken, "\"");
  const std::string right = ReplaceText(rightMarker, QuoteToken, "\"");
  int a = FindInText(text, left, start, ignoreCase);
  if (a == -1) return {};
  a += static_cast<int>(left.size());
  const int b = FindInText(text, right, a, ignoreCase);
  if (b == -1) return {};
  return std::string(text.substr(static_cast<std::size_t>(a) - 1, static_cast<std::size_t>(b - a)));
}

std::string HeaderValue(std::string_view line) {
  const int p = FindInText(line, ":");
  if (p == -1) return {};
  return TrimBlanks(line.substr(static_cast<std::size_t>(p)));
}

std::string UrlHost(std::string_view url, bool keepPort) {
  std::string u = LowerAscii(url);
  if (u.empty() || u.back() != '/') u.push_back('/');
  std::string_view scheme = "https://";
  if (!u.starts_with(scheme)) {
    scheme = "http://";
    if (FindInText(u, scheme) == -1) u.insert(0, scheme);
  }
  u = TextBetween(u, scheme, "/");
  if (keepPort) return u;
  const int colon = FindInText(u, ":");
  if (colon != -1) u.resize(static_cast<std::size_t>(colon) - 1);
  return u;
}

int UrlPort(std::string_view url) {
  const std::string host = UrlHost(url, true);
  // ":" is never a trail byte, so a plain byte search is safe here.
  const std::size_t colon = host.rfind(':');
  if (colon == std::string::npos) return LowerAscii(url.substr(0, 5)) == "https" ? 443 : 80;
  long long value = 0;
  for (std::size_t i = colon + 1; i < host.size() && host[i] >= '0' && host[i] <= '9'; ++i) {
    value = value * 10 + (host[i] - '0');
    if (value > INT_MAX) return INT_MAX;  // saturate: no valid port, and no overflow
  }
  return static_cast<int>(value);
}

std::string UrlPath(std::string_view url) {
  const std::string host = UrlHost(url);
  // Look for the host after the scheme marker that UrlHost read it behind: a
  // short host such as "t" or "tp" also occurs inside "http://" itself.
  const std::string lower = LowerAscii(url);
  int hostSearchStart = 1;
  if (lower.starts_with("https://")) {
    hostSearchStart = 9;
  } else if (const int scheme = FindInText(lower, "http://"); scheme != -1) {
    hostSearchStart = scheme + 7;
  }
  const int a = FindInText(url, host, hostSearchStart, true);
  const int b = FindInText(url, "/", a, true);
  if (b <= 0) return "/";
  return std::string(url.substr(static_cast<std::size_t>(b) - 1));
}

std::wstring Utf8ToWide(std::span<const std::uint8_t> utf8) {
  return Utf8ToWide(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

std::wstring Utf8ToWide(std::string_view utf8) {
  std::wstring out;
  try {
    while (!utf8.empty()) {
      std::size_t n = ClampedSize(utf8.size());
      if (n < utf8.size()) {
        // Do not cut a sequence in two: back up over continuation bytes.
        std::size_t k = n;
        while (k > n - 4 && (static_cast<unsigned char>(utf8[k]) & 0xC0) == 0x80) --k;
        n = k;
      }
      const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(n), nullptr, 0);
      if (units <= 0) return {};
      const std::size_t old = out.size();
      out.resize(old + static_cast<std::size_t>(units));
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(n), out.data() + old, units);
      utf8.remove_prefix(n);
    }
  } catch (const std::bad_alloc&) {
    return {};
  }
  return out;
}

std::string WideToLocal(std::wstring_view wide) { return ToNarrow(wide); }

std::string Utf8ToLocal(std::span<const std::uint8_t> utf8) { return WideToLocal(Utf8ToWide(utf8)); }

std::string Utf8ToLocal(std::string_view utf8) { return WideToLocal(Utf8ToWide(utf8)); }
