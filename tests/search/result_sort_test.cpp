// The result list's sort keys as pure functions: sizes in every unit, row
// numbers, titles in code page 936 byte order, check states in a given
// order; equal keys keep their order and a second click reverses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/search/result_sort.h"
#include "tests/support/text.h"

using testing_support::Gbk;
using testing_support::GbkToUtf8;

namespace {

// Units are powers of 1024: "1K" is 1024 bytes, "1M" is 1024 * 1024.
constexpr double kK = 1024.0;

// Cells sorted stably by `compare` in `direction`; returns them in their new order.
template <typename Compare>
std::vector<std::string> Sorted(std::vector<std::string> cells, SortDirection direction, Compare compare) {
  // Each comparator returns negative, zero or positive and handles the direction itself, which is
  // how unknown cells can stay last both ways. stable_sort keeps the input order where it returns
  // 0, so ties are visible.
  std::stable_sort(cells.begin(), cells.end(),
                   [&](const std::string& a, const std::string& b) { return compare(a, b, direction) < 0; });
  return cells;
}

TEST(ResultSort, SizeInBytesReadsEveryUnitDecimalsAndBlanks) {
  struct Case {
    std::string text;
    double bytes;
  };
  // The unit B, K, M, G or T may carry a trailing B, in any case, after optional spaces or a tab.
  // Surrounding ASCII or ideographic spaces are ignored, and ".5K" is 0.5 * 1024 = 512.
  const Case cases[] = {
      {"700", 700},
      {"12B", 12},
      {"12 b", 12},
      {"1K", kK},
      {"1 KB", kK},
      {"2kb", 2 * kK},
      {"1.5M", 1.5 * kK * kK},
      {"1.5 MB", 1.5 * kK * kK},
      {"0.5mb", 0.5 * kK * kK},
      {" 3 G ", 3 * kK * kK * kK},
      {"3.25GB", 3.25 * kK * kK * kK},
      {"1T", kK * kK * kK * kK},
      {"2 tB", 2 * kK * kK * kK * kK},
      {".5K", 512},
      {"8.\tK", 8 * kK},
      {Gbk("\xE3\x80\x80") + "4.0 M" + Gbk("\xE3\x80\x80"), 4 * kK * kK},  // ideographic spaces
  };
  for (const Case& c : cases) {
    const std::optional<double> bytes = SizeInBytes(c.text);
    ASSERT_TRUE(bytes.has_value()) << "'" << GbkToUtf8(c.text) << "'";
    EXPECT_DOUBLE_EQ(*bytes, c.bytes) << "'" << GbkToUtf8(c.text) << "'";
  }
  // Rejected: signs, a comma decimal, exponents, two dots, MiB, PB, a doubled unit, a unit alone,
  // and a 400-digit number beyond a double's range.
  const std::string unknown[] = {Gbk("未知"), "", "  ", "M", "KB", "1..5M", "1.5.2M", "-1M", "+1M", "1 KBB",
                                 "1 MiB", "1 M B", "1,5M", "1e3K", "abc", "1 BB", "5 PB",
                                 std::string(400, '9') + "K"};
  for (const std::string& text : unknown) EXPECT_FALSE(SizeInBytes(text).has_value()) << GbkToUtf8(text);
}

TEST(ResultSort, SizesSortByBytesWithUnknownLastBothWays) {
  const std::vector<std::string> cells = {"2M", Gbk("未知"), "900K", "1.5 GB", "12B", "", "3 kb", "1T", "0.5G"};
  // Ascending bytes are 12, 3072, 921600, 2097152, 536870912, then 1.5 GB and 1T. The two unknown
  // cells come after in their input order, in both directions.
  EXPECT_EQ(Sorted(cells, SortDirection::kAscending, CompareSizeCells),
            (std::vector<std::string>{"12B", "3 kb", "900K", "2M", "0.5G", "1.5 GB", "1T", Gbk("未知"), ""}));
  EXPECT_EQ(Sorted(cells, SortDirection::kDescending, CompareSizeCells),
            (std::vector<std::string>{"1T", "1.5 GB", "0.5G", "2M", "900K", "3 kb", "12B", Gbk("未知"), ""}));
}

TEST(ResultSort, EqualKeysKeepTheirOrderInBothDirections) {
  // Three spellings of one mebibyte, between a smaller and a larger size.
  const std::vector<std::string> cells = {"1M", "2M", "1024K", "5K", "1 MB", "1048576"};
  // "1M", "1024K", "1 MB" and "1048576" are all 1048576 bytes and compare equal. They keep their
  // input order when descending too, so descending is not the ascending list reversed.
  EXPECT_EQ(Sorted(cells, SortDirection::kAscending, CompareSizeCells),
            (std::vector<std::string>{"5K", "1M", "1024K", "1 MB", "1048576", "2M"}));
  EXPECT_EQ(Sorted(cells, SortDirection::kDescending, CompareSizeCells),
            (std::vector<std::string>{"2M", "1M", "1024K", "1 MB", "1048576", "5K"}));
  // Row numbers with leading zeros are the same number.
  EXPECT_EQ(Sorted({"07", "3", "7", "007"}, SortDirection::kDescending, CompareNumberCells),
            (std::vector<std::string>{"07", "7", "007", "3"}));
}

TEST(ResultSort, NumbersSortByValueWithTextsLast) {
  // A 30-digit number, beyond any 64-bit integer, still sorts by value. " 2 " is read after
  // trimming, and "x" and "" stay last both ways.
  const std::vector<std::string> cells = {"10", "9", "x", "123456789012345678901234567890", "100", " 2 ", ""};
  EXPECT_EQ(Sorted(cells, SortDirection::kAscending, CompareNumberCells),
            (std::vector<std::string>{" 2 ", "9", "10", "100", "123456789012345678901234567890", "x", ""}));
  EXPECT_EQ(Sorted(cells, SortDirection::kDescending, CompareNumberCells),
            (std::vector<std::string>{"123456789012345678901234567890", "100", "10", "9", " 2 ", "x", ""}));
}

TEST(ResultSort, TitlesSortInCodePage936ByteOrder) {
  // Level-1 characters of code page 936 are in pinyin order: a, ba, zhong;
  // ASCII (upper case before lower case) comes before every two-byte character.
  const std::vector<std::string> cells = {Gbk("中文"), "beta", Gbk("阿里"), "Zeta", Gbk("吧台"), "", "alpha"};
  // Plain byte order puts "" first and 'Z' (0x5A) before 'a' (0x61). Two-byte characters start
  // with a byte of 0x81 or more, so they follow all ASCII. No two keys are equal, so descending is
  // the exact reverse.
  const std::vector<std::string> ascending = {"", "Zeta", "alpha", "beta", Gbk("阿里"), Gbk("吧台"), Gbk("中文")};
  EXPECT_EQ(Sorted(cells, SortDirection::kAscending, CompareTitleCells), ascending);
  EXPECT_EQ(Sorted(cells, SortDirection::kDescending, CompareTitleCells),
            std::vector<std::string>(ascending.rbegin(), ascending.rend()));
}

TEST(ResultSort, CheckStatesFollowTheCallersOrderWithOthersLast) {
  const std::vector<std::string> order = {Gbk("有效"), Gbk("需提取码"), Gbk("未知"), Gbk("失效")};
  const auto compare = [&](const std::string& a, const std::string& b, SortDirection direction) {
    return CompareCheckStateCells(a, b, order, direction);
  };
  const std::vector<std::string> cells = {Gbk("失效"), Gbk("双击打开"), Gbk("有效"), Gbk("未知"), " " + Gbk("需提取码")};
  // A state's position in `order` is its key, and a leading space is ignored. A state missing from
  // `order` goes last in both directions.
  EXPECT_EQ(Sorted(cells, SortDirection::kAscending, compare),
            (std::vector<std::string>{Gbk("有效"), " " + Gbk("需提取码"), Gbk("未知"), Gbk("失效"), Gbk("双击打开")}));
  EXPECT_EQ(Sorted(cells, SortDirection::kDescending, compare),
            (std::vector<std::string>{Gbk("失效"), Gbk("未知"), " " + Gbk("需提取码"), Gbk("有效"), Gbk("双击打开")}));
}

TEST(ResultSort, HeaderClicksChooseTheColumnAndASecondClickReverses) {
  struct Step {
    int column;
    int sortedColumn;
    SortDirection direction;
  };
  // Clicking the sorted column again flips the direction, and another sortable column starts
  // ascending. The link column and the unknown column 9 leave the state unchanged.
  const Step steps[] = {
      {result_column::kSize, 3, SortDirection::kAscending},    {result_column::kSize, 3, SortDirection::kDescending},
      {result_column::kSize, 3, SortDirection::kAscending},    {result_column::kTitle, 2, SortDirection::kAscending},
      {result_column::kLink, 2, SortDirection::kAscending},    // the hidden link column does not sort
      {result_column::kTitle, 2, SortDirection::kDescending},  {result_column::kNumber, 1, SortDirection::kAscending},
      {result_column::kState, 5, SortDirection::kAscending},   {9, 5, SortDirection::kAscending},
  };
  ResultSortState state;
  for (const Step& step : steps) {
    state = NextResultSort(state, step.column);
    EXPECT_EQ(state.column, step.sortedColumn) << "click on " << step.column;
    EXPECT_EQ(state.direction, step.direction) << "click on " << step.column;
  }
  // The state's column picks the key.
  const std::vector<std::string> none;
  // As sizes 9K is smaller than 1M, but as titles '9' sorts after '1'. As numbers 10 is above 9 by
  // value, and a default state has no key, so every pair is equal.
  EXPECT_LT(CompareResultCells({result_column::kSize, SortDirection::kAscending}, "9K", "1M", none), 0);
  EXPECT_GT(CompareResultCells({result_column::kTitle, SortDirection::kAscending}, "9K", "1M", none), 0);
  EXPECT_GT(CompareResultCells({result_column::kNumber, SortDirection::kAscending}, "10", "9", none), 0);
  EXPECT_EQ(CompareResultCells({}, "a", "b", none), 0);
}

}  // namespace
