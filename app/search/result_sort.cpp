/*
 * Compares two result cells by the key of the sorted column, and steps the sort state on header
 * clicks. Each column's comparison derives an optional key from the cell (digits, bytes, a size in
 * bytes or a rank) through the trimming and parsing helpers. CompareKeys then orders the known
 * keys by direction and keeps missing ones last. CompareResultCells picks the comparison from the
 * ResultSortState that NextResultSort produces.
 */
#include "app/search/result_sort.h"

#include <algorithm>
#include <cmath>

#include "web/text_helpers.h"

namespace {

// Blanks around a cell: ASCII spaces and tabs, ideographic spaces.
std::string_view TrimCell(std::string_view text) {
  // Leading blanks need no boundary check, because the start of a cell is always the start of a
  // character.
  for (;;) {
    if (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
      text.remove_prefix(1);
    } else if (text.starts_with(IdeographicSpace)) {
      text.remove_prefix(IdeographicSpace.size());
    } else {
      break;
    }
  }
  for (;;) {
    if (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
      text.remove_suffix(1);
    } else if (text.size() >= 2 && text.ends_with(IdeographicSpace)) {
      // Only a whole character: the bytes before must not leave 0xA1 as the
      // trail byte of a two-byte character.
      const std::string_view before = text.substr(0, text.size() - 2);
      // Walks the bytes before the space one whole character at a time. If the walk overshoots
      // their end, the last character there runs into the space's first byte, so the trim stops.
      std::size_t at = 0;
      while (at < before.size()) at += CharLengthAt(before, at);
      if (at != before.size()) break;
      text.remove_suffix(2);
    } else {
      break;
    }
  }
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int Sign(int value) { return (value > 0) - (value < 0); }

// Known keys compared in the direction; a missing key goes last either way.
template <typename Key, typename Compare>
int CompareKeys(const std::optional<Key>& a, const std::optional<Key>& b, SortDirection direction,
                Compare compare) {
  // Both keys missing gives 0, only b missing gives -1 (a first), and only a missing gives +1.
  // This is applied before the direction, so missing keys stay last when descending.
  if (!a || !b) return (a ? -1 : 0) + (b ? 1 : 0);
  const int order = compare(*a, *b);
  return direction == SortDirection::kAscending ? order : -order;
}

// The digits of a row number without leading zeros ("0" stays "0"); no key
// for anything that is not all digits.
std::optional<std::string_view> NumberDigits(std::string_view text) {
  text = TrimCell(text);
  if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit)) return std::nullopt;
  while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
  return text;
}

int CompareBytes(std::string_view a, std::string_view b) {
  // Unsigned bytes: a lead byte of a two-byte character sorts after ASCII.
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // On a common prefix the shorter text sorts first, so ab comes before abc.
  return Sign(static_cast<int>(a.size() > b.size()) - static_cast<int>(a.size() < b.size()));
}

// Returns the first matching position, so a duplicate in the order ranks as its first occurrence.
// A text that is not in the order has no rank.
std::optional<std::size_t> StateRank(std::string_view text, std::span<const std::string> order) {
  text = TrimCell(text);
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i] == text) return i;
  }
  return std::nullopt;
}

}  // namespace

std::optional<double> SizeInBytes(std::string_view text) {
  text = TrimCell(text);
  std::size_t at = 0;
  double value = 0;
  int digits = 0;
  // Digits of the whole part and of the fraction both count, so .5 and 5. are numbers. A leading
  // sign or letter leaves digits at 0, so there is no size.
  while (at < text.size() && IsDigit(text[at])) {
    value = value * 10 + (text[at++] - '0');
    ++digits;
  }
  if (at < text.size() && text[at] == '.') {
    ++at;
    double scale = 0.1;
    while (at < text.size() && IsDigit(text[at])) {
      value += (text[at++] - '0') * scale;
      scale /= 10;
      ++digits;
    }
  }
  // The finiteness check catches a digit run long enough to overflow a double.
  if (digits == 0 || !std::isfinite(value)) return std::nullopt;
  // The unit, without allocating: the sort calls this twice per comparison.
  const std::string_view unit = TrimCell(text.substr(at));
  // The unit has at most two letters, and the second must be B. For example, 1.5 MB gives 1.5 ×
  // 1024 × 1024 = 1572864, while 1 KiB or 5 X give no size.
  if (unit.size() > 2) return std::nullopt;
  const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); };
  if (unit.size() == 2 && lower(unit[1]) != 'b') return std::nullopt;
  if (unit.empty()) return value;
  constexpr double kK = 1024.0;
  switch (lower(unit[0])) {
    case 'b': return unit.size() == 1 ? std::optional<double>(value) : std::nullopt;  // "bb" is no unit
    case 'k': return value * kK;
    case 'm': return value * kK * kK;
    case 'g': return value * kK * kK * kK;
    case 't': return value * kK * kK * kK * kK;
    default: break;
  }
  return std::nullopt;
}

int CompareNumberCells(std::string_view a, std::string_view b, SortDirection direction) {
  // Comparing digit counts first and then the digits orders numbers of any length without
  // converting them. So 10 follows 9, and no value can overflow.
  return CompareKeys(NumberDigits(a), NumberDigits(b), direction, [](std::string_view x, std::string_view y) {
    // More digits is larger; the same count compares digit by digit.
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    return CompareBytes(x, y);
  });
}

int CompareTitleCells(std::string_view a, std::string_view b, SortDirection direction) {
  // Every title has a key, so the whole order reverses when descending. An empty title sorts first
  // when ascending.
  const int order = CompareBytes(a, b);
  return direction == SortDirection::kAscending ? order : -order;
}

int CompareSizeCells(std::string_view a, std::string_view b, SortDirection direction) {
  return CompareKeys(SizeInBytes(a), SizeInBytes(b), direction,
                     [](double x, double y) { return (x > y) - (x < y); });
}

int CompareCheckStateCells(std::string_view a, std::string_view b, std::span<const std::string> order,
                           SortDirection direction) {
  return CompareKeys(StateRank(a, order), StateRank(b, order), direction,
                     [](std::size_t x, std::size_t y) { return (x > y) - (x < y); });
}

bool IsSortableResultColumn(int column) {
  return column == result_column::kNumber || column == result_column::kTitle || column == result_column::kSize ||
         column == result_column::kState;
}

ResultSortState NextResultSort(const ResultSortState& current, int column) {
  // The hidden link column and 0 leave the sort as it was.
  if (!IsSortableResultColumn(column)) return current;
  if (column != current.column) return ResultSortState{column, SortDirection::kAscending};
  return ResultSortState{column, current.direction == SortDirection::kAscending ? SortDirection::kDescending
                                                                                : SortDirection::kAscending};
}

int CompareResultCells(const ResultSortState& state, std::string_view a, std::string_view b,
                       std::span<const std::string> checkStateOrder) {
  switch (state.column) {
    case result_column::kNumber:
      return CompareNumberCells(a, b, state.direction);
    case result_column::kTitle:
      return CompareTitleCells(a, b, state.direction);
    case result_column::kSize:
      return CompareSizeCells(a, b, state.direction);
    case result_column::kState:
      return CompareCheckStateCells(a, b, checkStateOrder, state.direction);
    // Column 0 and the link column compare equal, so a stable sort keeps the rows in place.
    default:
      return 0;
  }
}
