// Sorting the list view on a real host window: rows reordered with the
// selection, current, hover and anchor rows kept on their rows and the view
// repainted; a header click raised only for a click on a column; the sort
// arrow in the header; sorting while a worker appends.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/list_view/list_view_fixture.h"
#include "tests/support/pump.h"
#include "ui/gfx/bitmap_lock.h"

using list_view_tests::ListViewTest;
using testing_support::PumpPending;

namespace {

int NumberOf(const ListRow& row) { return std::stoi(row.cellTexts[0]); }

int ByNumberDescending(const ListRow& a, const ListRow& b) { return NumberOf(b) - NumberOf(a); }

// The third cell as a number ("12K" reads 12).
int KeyOf(const ListRow& row) { return std::stoi(row.cellTexts[2]); }

// Pixels of the rows bitmap over the visible rows.
std::vector<std::uint32_t> RowsPixels(const Ex_ListView& list) {
  std::vector<std::uint32_t> pixels;
  BitmapBitsLock lock(list.rowsBitmap.Get(), Gdiplus::ImageLockModeRead);
  if (!lock.Locked()) return pixels;
  for (UINT y = 0; y < lock.Height(); ++y) pixels.insert(pixels.end(), lock.Row(y), lock.Row(y) + lock.Width());
  return pixels;
}

// Pixels of the control's own bitmap in a list-local rectangle.
std::vector<std::uint32_t> ControlPixels(const Ex_ListView& list, const RectF& area) {
  std::vector<std::uint32_t> pixels;
  BitmapBitsLock lock(list.bitmap.Get(), Gdiplus::ImageLockModeRead);
  if (!lock.Locked()) return pixels;
  for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y) {
    const std::uint32_t* row = lock.Row(static_cast<UINT>(y));
    pixels.insert(pixels.end(), row + static_cast<int>(area.x), row + static_cast<int>(area.x + area.width));
  }
  return pixels;
}

std::string CellOf(const Ex_ListView& list, int row) { return list.GetItemText(row, 1); }

TEST_F(ListViewTest, SortKeepsSelectionCurrentHoverAndAnchorOnTheirRowsAndRepaints) {
  ListViewOptions options;
  options.singleSelect = 0;
  CreateList(list, options);
  AppendRows(8);
  Click(RowPoint(3));
  Click(RowPoint(5), MK_CONTROL);  // selection {3, 5}, current and anchor 5
  Move(RowPoint(7));
  ASSERT_EQ(list.GetSelectedItems(), (std::vector<int>{3, 5}));
  ASSERT_EQ(list.HoverRow(), 7);
  const RectF firstRow{list.itemsRect.x, list.itemsRect.y, 200, static_cast<float>(list.rowHeight)};
  const std::vector<std::uint32_t> shownBefore = ControlPixels(list, firstRow);

  ASSERT_TRUE(list.SortItems(ByNumberDescending));
  PumpPending();
  for (int row = 1; row <= 8; ++row) ASSERT_EQ(CellOf(list, row), std::to_string(9 - row));
  std::vector<std::string> selected;
  for (int row : list.GetSelectedItems()) {
    selected.push_back(CellOf(list, row));
    EXPECT_TRUE(list.IsItemSelected(row));
  }
  EXPECT_EQ(selected, (std::vector<std::string>{"3", "5"}));
  EXPECT_EQ(CellOf(list, list.CurrentRow()), "5");
  EXPECT_EQ(CellOf(list, list.HoverRow()), "7");
  EXPECT_EQ(list.ItemState(list.HoverRow()), kRowHovered);

  // What shows is the new order: the screen changed and equals a full render.
  EXPECT_NE(ControlPixels(list, firstRow), shownBefore);
  const std::vector<std::uint32_t> rendered = RowsPixels(list);
  list.RenderRows(RowsBitmap::kReuse);
  EXPECT_EQ(RowsPixels(list), rendered);

  // Shift extends from the anchor's row ("5", now row 4) to row "3" (now 6).
  Click(RowPoint(6), MK_SHIFT);
  selected.clear();
  for (int row : list.GetSelectedItems()) selected.push_back(CellOf(list, row));
  std::sort(selected.begin(), selected.end());
  EXPECT_EQ(selected, (std::vector<std::string>{"3", "4", "5"}));

  EXPECT_FALSE(list.SortItems(nullptr));  // only forgets the order
  EXPECT_EQ(list.PlaceSorted(1), 1);
}

TEST_F(ListViewTest, AHeaderClickIsRaisedOnlyForAClickOnAShownColumn) {
  CreateList(list);
  AppendRows(3);
  std::vector<int> clicked;
  list.BindEvent(control_event::kListHeaderClicked,
                 [&](Ex_Control*, UINT, WPARAM column, LPARAM) { clicked.push_back(static_cast<int>(column)); });
  const int headerY = static_cast<int>(list.rect.y + list.headerRect.y + list.headerRect.height / 2);
  const auto at = [&](int contentX, int y) {
    return POINT{static_cast<LONG>(list.rect.x + list.headerRect.x) + contentX, y};
  };
  // Columns in content x: 1 [0, 50), 2 [50, 250), 3 [250, 320), 4 hidden, 5 [320, 390).
  struct Case {
    const char* what;
    int pressX;
    int releaseX;
    int column;  // 0: no event
    int pressY = 0;  // 0: the header's middle
  };
  const int rowsY = RowPoint(2).y;
  const Case cases[] = {
      {"number", 10, 10, 1},
      {"title", 100, 100, 2},
      {"size", 300, 300, 3},
      {"the hidden column's place", 320, 320, 5},
      {"action", 380, 380, 5},
      {"past the last column", 400, 400, 0},
      {"press on one column, release on another", 100, 300, 0},
      {"moved further than a drag", 100, 110, 0},
      {"moved less than a drag", 100, 102, 2},
      {"in the rows", 100, 100, 0, rowsY},
  };
  for (const Case& c : cases) {
    clicked.clear();
    const int y = c.pressY != 0 ? c.pressY : headerY;
    const POINT press = at(c.pressX, y);
    const POINT release = at(c.releaseX, y);
    Move(press);
    Mouse(WM_LBUTTONDOWN, press);
    Move(release);
    Mouse(WM_LBUTTONUP, release);
    EXPECT_EQ(clicked, c.column == 0 ? std::vector<int>{} : std::vector<int>{c.column}) << c.what;
  }
  // The right button does not sort.
  clicked.clear();
  Mouse(WM_RBUTTONDOWN, at(100, headerY));
  Mouse(WM_RBUTTONUP, at(100, headerY));
  EXPECT_TRUE(clicked.empty());

  // Scrolled sideways, the header moves with the content.
  list.SetColumnWidth(2, 500);
  PumpPending();
  ASSERT_TRUE(list.hScrollBar.visible);
  list.SetScrollX(250);
  EXPECT_EQ(list.HeaderColumnAt(at(10, headerY).x, headerY), 2);  // content x 260
  EXPECT_EQ(list.HeaderColumnAt(at(310, headerY).x, headerY), 3);  // content x 560

  // Without a header nothing is a header click.
  list.Destroy();
  ListViewOptions hidden;
  hidden.headerHidden = true;
  CreateList(list, hidden);
  EXPECT_EQ(list.HeaderColumnAt(at(100, headerY).x, headerY), 0);
}

TEST_F(ListViewTest, TheSortedColumnsHeaderShowsAnArrowForItsDirection) {
  CreateList(list);
  const RectF header{list.headerRect.x, list.headerRect.y, list.headerRect.width, list.headerRect.height};
  const std::vector<std::uint32_t> plain = ControlPixels(list, header);
  // The triangle spans content x 307..314 of column 3 ([250, 320)), 4 pixels high.
  const int top = static_cast<int>(std::floor((list.headerRect.height - 2 - 4) / 2)) + static_cast<int>(header.y);
  const int bottom = top + 4;
  const int left = static_cast<int>(header.x);
  const auto red = [&](int x, int y) { return static_cast<int>((ListPixel(left + x, y) >> 16) & 0xFF); };
  // x 316 lies between the triangle and the column's separator: header background only.
  const auto background = [&](int y) { return red(316, y); };

  list.SetSortArrow(3, kListSortAscending);
  PumpPending();
  EXPECT_EQ(list.SortArrowColumn(), 3);
  EXPECT_LT(red(310, bottom - 1), background(bottom - 1) - 60) << "the base lies at the bottom";
  EXPECT_EQ(red(308, top), background(top)) << "the tip is narrow";

  list.SetSortArrow(3, kListSortDescending);
  PumpPending();
  EXPECT_EQ(list.SortArrowDirection(), kListSortDescending);
  EXPECT_LT(red(310, top), background(top) - 60) << "the base lies at the top";
  EXPECT_EQ(red(308, bottom - 1), background(bottom - 1)) << "the tip is narrow";
  // Only the sorted column's header changed.
  const std::vector<std::uint32_t> arrowed = ControlPixels(list, header);
  for (int y = 0; y < static_cast<int>(header.height); ++y) {
    for (int x = 0; x < 250; ++x) {
      const auto i = static_cast<std::size_t>(y * static_cast<int>(header.width) + x);
      ASSERT_EQ(arrowed[i], plain[i]) << x << "," << y;
    }
  }

  // Gone again, and never on a hidden column.
  list.SetSortArrow(0, kListSortAscending);
  PumpPending();
  EXPECT_EQ(ControlPixels(list, header), plain);
  list.SetSortArrow(4, kListSortAscending);
  PumpPending();
  EXPECT_EQ(ControlPixels(list, header), plain);
}

// A worker appends rows the way a search does, each placed in the list's
// order, while the UI thread sorts again and again in either direction and
// scrolls.
TEST_F(ListViewTest, SortingWhileRowsArriveLosesAndDuplicatesNoRow) {
  CreateList(list);
  AppendRows(30);
  for (int row = 1; row <= 30; ++row) list.SetItemText(row, 3, std::to_string(row % 7) + "K");
  const auto ascending = [](const ListRow& a, const ListRow& b) { return KeyOf(a) - KeyOf(b); };
  const auto descending = [](const ListRow& a, const ListRow& b) { return KeyOf(b) - KeyOf(a); };
  list.SortItems(ascending);
  // The worker appends in chunks and, after each, waits (bounded) for the UI
  // thread to have sorted once more, so sorts and appends surely interleave.
  constexpr int kChunks = 12;
  constexpr int kPerChunk = 50;
  constexpr int kAppended = kChunks * kPerChunk;
  std::atomic<bool> done{false};
  std::atomic<int> sorts{0};
  std::thread worker([&] {
    for (int chunk = 0; chunk < kChunks; ++chunk) {
      for (int i = 0; i < kPerChunk; ++i) {
        auto scope = list.LockForUpdate();
        const std::string number = std::to_string(list.GetItemCount() + 1);
        const int row = list.InsertItem(std::nullopt, number);
        list.SetItemText(row, 2, "arrived " + number);
        list.SetItemText(row, 3, std::to_string((row * 7919) % 50) + "K");
        list.PlaceSorted(row);
      }
      const int seen = sorts.load();
      for (int wait = 0; wait < 5000 && sorts.load() == seen; ++wait) Sleep(1);
    }
    done = true;
  });
  bool down = false;
  while (!done.load()) {
    list.SortItems(down ? descending : ascending);
    down = !down;
    ++sorts;
    Wheel(sorts % 4 < 2 ? -1 : 1);
    PumpPending();
  }
  worker.join();
  PumpPending();
  EXPECT_GE(sorts.load(), kChunks);

  const int count = list.GetItemCount();
  ASSERT_EQ(count, 30 + kAppended);
  std::set<int> numbers;
  for (int row = 1; row <= count; ++row) numbers.insert(std::stoi(CellOf(list, row)));
  EXPECT_EQ(numbers.size(), static_cast<std::size_t>(count));
  EXPECT_EQ(*numbers.begin(), 1);
  EXPECT_EQ(*numbers.rbegin(), count);
  // In the last sort's order, rows placed since included.
  const int direction = down ? -1 : 1;  // `down` names the next sort: the last one was ascending when it is set
  for (int row = 2; row <= count; ++row) {
    const int previous = std::stoi(list.GetItemText(row - 1, 3));
    const int current = std::stoi(list.GetItemText(row, 3));
    ASSERT_LE(direction * (current - previous), 0) << row;
  }
  const std::vector<std::uint32_t> shown = RowsPixels(list);
  list.RenderRows(RowsBitmap::kReuse);
  EXPECT_EQ(RowsPixels(list), shown);
}

}  // namespace
