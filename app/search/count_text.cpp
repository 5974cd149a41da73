/*
 * Turns count texts into numbers. CountFromText folds full-width characters through HalfWidth and
 * reads a signed integer, SearchCount clamps that to one search's range, PagesForCount turns a
 * count into engine pages, and EngineTotal parses the engine's comma-grouped total. No state is
 * shared between the functions; only SearchCount builds on another of them.
 */
#include "app/search/count_text.h"

#include <windows.h>

#include <climits>
#include <cmath>
#include <string>

#include "app/search/site_profiles.h"

namespace {

constexpr UINT kCodePage936 = 936;

// The text in UTF-16 with full-width forms (U+FF01..U+FF5E) folded to ASCII
// and the ideographic space to a blank.
std::wstring HalfWidth(std::string_view text) {
  // An empty text, or one too long for the int length MultiByteToWideChar takes, gives an empty
  // string, which CountFromText reads as 0.
  if (text.empty() || text.size() > INT_MAX) return {};
  const int length = static_cast<int>(text.size());
  // This first call only measures: with a null buffer it returns the UTF-16 units needed, and the
  // second call fills exactly that many.
  const int units = MultiByteToWideChar(kCodePage936, 0, text.data(), length, nullptr, 0);
  if (units <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(kCodePage936, 0, text.data(), length, wide.data(), units);
  for (wchar_t& c : wide) {
    if (c >= 0xFF01 && c <= 0xFF5E) c = static_cast<wchar_t>(c - 0xFF01 + 0x21);
    if (c == 0x3000) c = L' ';
  }
  return wide;
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

}  // namespace

int CountFromText(std::string_view text) {
  const std::wstring wide = HalfWidth(text);
  std::size_t at = 0;
  while (at < wide.size() && IsBlank(wide[at])) ++at;
  bool negative = false;
  if (at < wide.size() && (wide[at] == L'+' || wide[at] == L'-')) {
    negative = wide[at] == L'-';
    ++at;
    while (at < wide.size() && IsBlank(wide[at])) ++at;
  }
  long long value = 0;
  // For a minus sign the limit is one past INT_MAX, so "-2147483648" reads exactly as INT_MIN.
  // Because the limit is held in long long, a clamped value times ten plus a digit cannot
  // overflow.
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  for (; at < wide.size() && wide[at] >= L'0' && wide[at] <= L'9'; ++at) {
    value = value * 10 + (wide[at] - L'0');
    if (value > limit) value = limit;  // stays clamped: later digits cannot shrink it
  }
  return static_cast<int>(negative ? -value : value);
}

int SearchCount(std::string_view text) {
  const int count = CountFromText(text);
  // For example, "-5" gives 0 and "2500" gives kMaxResultCount.
  return count < 0 ? 0 : (count > kMaxResultCount ? kMaxResultCount : count);
}

long long PagesForCount(int count) {
  // The ceiling as the search has always computed it: the floor of the
  // quotient, plus one when the quotient is not whole.
  const double quotient = count / static_cast<double>(search_config::kRowsPerEnginePage);
  double pages = std::floor(quotient);
  // A quotient within 1e-7 of its floor counts as whole, so floating error in the division adds no
  // page. A negative count floors to zero or below and ends as 0.
  if (std::fabs(pages - quotient) > 1e-7) pages += 1;
  return pages > 0 ? static_cast<long long>(pages) : 0;
}

std::optional<long long> EngineTotal(std::string_view text) {
  constexpr long long kLimit = 1000000000000000LL;
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  long long value = 0;
  bool digits = false;
  // A comma is taken only after a digit and not straight after another comma. Group sizes are not
  // checked, so "1,2345" reads as 12345.
  bool afterComma = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      // The value is checked after every digit, so it stays at most 10^15 before the next multiply
      // and cannot overflow.
      if (value > kLimit) return std::nullopt;
      digits = true;
      afterComma = false;
    } else if (c == ',' && digits && !afterComma) {
      afterComma = true;
    } else {
      break;
    }
  }
  while (at < text.size() && text[at] == ' ') ++at;
  // " 1,234 " gives 1234; "12a" stops at 'a' with text left over and gives nullopt, and so does
  // "1,", which ends after a comma.
  if (!digits || afterComma || at != text.size()) return std::nullopt;
  return value;
}
