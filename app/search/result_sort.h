#pragma once
// How the result list's columns sort: pure comparisons of two cell texts
// (code page 936), and which comparison a header click asks for.
//
//   column      key                                        cells without a key
//   1 序号      the number                                 last
//   2 文件标题  code page 936 byte order (its level-1      -
//               characters are in pinyin order)
//   3 文件大小  bytes (B, K/KB, M/MB, G/GB, T/TB of 1024)  last ("未知")
//   5 地址      rank in a check-state order the caller     last
//               gives
//
// Cells without a key go last in both directions: reversing a sort turns
// the known keys round, and an unknown size is never taken for the largest
// or the smallest. Every comparison returns 0 for equal keys, so a stable
// sort keeps such rows in the order they had.
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The result list's columns.
namespace result_column {
inline constexpr int kNumber = 1;
inline constexpr int kTitle = 2;
inline constexpr int kSize = 3;
inline constexpr int kLink = 4;  // hidden (zero wide)
inline constexpr int kState = 5;  // "地址": "双击打开", or the link's check state
}  // namespace result_column

enum class SortDirection { kAscending, kDescending };

// The bytes a size text stands for: a number with an optional decimal part
// and an optional unit B, K, KB, M, MB, G, GB, T or TB (any letter case, K =
// 1024), blanks allowed around both. Anything else ("未知", empty, a sign,
// two numbers, another unit) has no size.
std::optional<double> SizeInBytes(std::string_view text);

int CompareNumberCells(std::string_view a, std::string_view b, SortDirection direction);
int CompareTitleCells(std::string_view a, std::string_view b, SortDirection direction);
int CompareSizeCells(std::string_view a, std::string_view b, SortDirection direction);
// A cell's rank is its (blank-trimmed) text's place in `order`.
int CompareCheckStateCells(std::string_view a, std::string_view b, std::span<const std::string> order,
                           SortDirection direction);

// The result list's sort: the column (0 = unsorted) and its direction.
struct ResultSortState {
  int column = 0;
  SortDirection direction = SortDirection::kAscending;
};

// Whether a click on `column`'s header sorts: 序号, 文件标题, 文件大小, 地址.
bool IsSortableResultColumn(int column);

// The sort after a click on `column`'s header: the sorted column reverses,
// another column starts ascending; a column that does not sort changes nothing.
ResultSortState NextResultSort(const ResultSortState& current, int column);

// The two rows' cells of the state's column compared by that column's key;
// 0 when the state sorts nothing.
int CompareResultCells(const ResultSortState& state, std::string_view a, std::string_view b,
                       std::span<const std::string> checkStateOrder);
