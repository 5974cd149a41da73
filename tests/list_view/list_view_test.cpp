// Ex_ListView on a real host window: layout, the scroll bars, hover and
// tooltip, mouse and keyboard selection, the double click reaching the bound
// handler, the wheel, check boxes, the other view modes, and rows appended
// from two worker threads while the UI thread scrolls and hovers.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/list_view/list_view_fixture.h"
#include "tests/support/pump.h"
#include "tests/support/resource_counts.h"
#include "tests/support/text.h"
#include "ui/gfx/bitmap_lock.h"
#include "ui/gfx/image_drawing.h"

using list_view_tests::AddResultColumns;
using list_view_tests::AppendResultRow;
using list_view_tests::ListViewTest;
using testing_support::Gbk;
using testing_support::PumpPending;

namespace {

// Pixels of one row of the rows bitmap, for comparing two renderings.
std::vector<std::uint32_t> RowPixels(const Ex_ListView& list, int row) {
  const RectF r = list.GetItemRect(row);
  std::vector<std::uint32_t> pixels;
  BitmapBitsLock lock(list.rowsBitmap.Get(), Gdiplus::ImageLockModeRead);
  if (!lock.Locked()) return pixels;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
    if (y < 0 || y >= static_cast<int>(lock.Height())) continue;
    pixels.insert(pixels.end(), lock.Row(static_cast<UINT>(y)), lock.Row(static_cast<UINT>(y)) + lock.Width());
  }
  return pixels;
}

TEST_F(ListViewTest, LayoutHeaderIsThreePixelsTallerThanARow) {
  CreateList(list);
  float lineHeight = 0;
  GdipGetFontHeight(list.font, list.graphics.Get(), &lineHeight);
  EXPECT_EQ(list.rowHeight, static_cast<int>(lineHeight + 3) + 3);
  EXPECT_EQ(list.headerRect.height, static_cast<float>(list.rowHeight + 3));
  EXPECT_EQ(list.contentRect, (RectF{2, 2, 412, 212}));
  EXPECT_EQ(list.itemsRect, (RectF{2, 2 + list.headerRect.height, 412, 212 - list.headerRect.height}));
  EXPECT_EQ(list.viewRect, list.itemsRect);
  // No rows: no vertical bar, and the first slots render as empty.
  EXPECT_FALSE(list.vScrollBar.visible);
  EXPECT_FALSE(list.hScrollBar.visible);
  EXPECT_EQ(list.FirstVisible(), 1);
  EXPECT_GE(list.LastVisible(), static_cast<int>(list.viewRect.height) / list.rowHeight);
  // Columns 50, 200, 70, 0, 70 fit: the content is the items area's width.
  EXPECT_FLOAT_EQ(list.ContentWidth(), 412);
  EXPECT_EQ(list.GetColumnCount(), 5);
}

TEST_F(ListViewTest, RowsAddedBeforeCreationAreLaidOutByIt) {
  AddResultColumns(list);
  for (int i = 0; i < 30; ++i) AppendResultRow(list, "early");
  CreateList(list, {}, false);
  EXPECT_TRUE(list.vScrollBar.visible);
  EXPECT_EQ(list.vScrollBar.Maximum(), list.ContentHeight() - static_cast<int>(list.viewRect.height));
  AppendResultRow(list, "late");  // later appends still update the bar
  PumpPending();
  EXPECT_EQ(list.vScrollBar.Maximum(), list.ContentHeight() - static_cast<int>(list.viewRect.height));
  EXPECT_EQ(list.GetItemText(31, 1), "31");
}

TEST_F(ListViewTest, HiddenUrlColumnIsNeitherDrawnNorHit) {
  CreateList(list);
  const int row = list.InsertItem(std::nullopt, "");
  PumpPending();  // the appended row is drawn by the content-height update
  const std::vector<std::uint32_t> empty = RowPixels(list, row);
  list.SetItemText(row, 4, "http://pan.example.com/s/a-very-long-link-that-would-show");
  PumpPending();
  EXPECT_EQ(RowPixels(list, row), empty);
  list.SetItemText(row, 3, "9M");  // a visible column does draw
  PumpPending();
  EXPECT_NE(RowPixels(list, row), empty);

  // Content x 321 lies in the fifth column; no x ever gives the fourth.
  struct Case {
    int x;
    int column;
  };
  for (const Case& c : {Case{10, 1}, Case{60, 2}, Case{300, 3}, Case{321, 5}, Case{389, 5}}) {
    int hitRow = 0, column = 0;
    const POINT at = RowPoint(row, c.x);
    ASSERT_TRUE(list.HitTest(at.x, at.y, &hitRow, &column, true));
    EXPECT_EQ(hitRow, row);
    EXPECT_EQ(column, c.column) << c.x;
  }
}

TEST_F(ListViewTest, RowsInsertedAboveOthersMoveThemDownOnScreen) {
  CreateList(list);
  AppendRows(6);
  // Inserted without a redraw of its own, as an append would be.
  EXPECT_EQ(list.InsertItem(2, "new"), 2);
  PumpPending();
  std::vector<std::vector<std::uint32_t>> shown;
  for (int row = 1; row <= 7; ++row) shown.push_back(RowPixels(list, row));
  list.RenderRows(RowsBitmap::kReuse);  // what a full render draws
  for (int row = 1; row <= 7; ++row) EXPECT_EQ(RowPixels(list, row), shown[static_cast<size_t>(row - 1)]) << row;
  EXPECT_EQ(list.GetItemText(3, 2), "file 2");
}

TEST_F(ListViewTest, DeletingRowsAtTheBottomPullsTheViewBackIntoRange) {
  CreateList(list);
  AppendRows(30);
  Click(RowPoint(1));
  for (int i = 0; i < 10; ++i) Wheel(-1);  // to the end
  const int range = list.ContentHeight() - static_cast<int>(list.viewRect.height);
  ASSERT_FLOAT_EQ(list.scrollY, static_cast<float>(-range));
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(list.DeleteItem(list.GetItemCount()));
  PumpPending();
  const int shorter = list.ContentHeight() - static_cast<int>(list.viewRect.height);
  EXPECT_EQ(list.vScrollBar.Maximum(), shorter);
  EXPECT_FLOAT_EQ(list.scrollY, static_cast<float>(-shorter));
  EXPECT_EQ(list.LastVisible(), 25);
  std::vector<std::vector<std::uint32_t>> shown;
  for (int row = list.FirstVisible(); row <= 25; ++row) shown.push_back(RowPixels(list, row));
  list.RenderRows(RowsBitmap::kReuse);
  for (int row = list.FirstVisible(); row <= 25; ++row) {
    EXPECT_EQ(RowPixels(list, row), shown[static_cast<size_t>(row - list.FirstVisible())]) << row;
  }
  // A deletion above the view moves the rows up: row 20 now holds what row 21 held.
  EXPECT_TRUE(list.DeleteItem(2));
  PumpPending();
  EXPECT_EQ(list.GetItemText(20, 2), "file 21");
  const int first = list.FirstVisible();
  const std::vector<std::uint32_t> moved = RowPixels(list, first + 1);
  list.RenderRows(RowsBitmap::kReuse);
  EXPECT_EQ(RowPixels(list, first + 1), moved);
}

TEST_F(ListViewTest, VerticalBarAppearsWhenRowsOverflowAndTheViewNarrows) {
  CreateList(list);
  const int fit = static_cast<int>(list.viewRect.height) / list.rowHeight;
  AppendRows(fit);
  EXPECT_FALSE(list.vScrollBar.visible);
  EXPECT_FLOAT_EQ(list.viewRect.width, list.itemsRect.width);
  AppendRows(1);
  EXPECT_TRUE(list.vScrollBar.visible);
  EXPECT_FLOAT_EQ(list.viewRect.width, list.itemsRect.width - 10);
  EXPECT_EQ(list.vScrollBar.Maximum(), static_cast<int>((fit + 1) * list.rowHeight - list.viewRect.height));
  EXPECT_EQ(list.vScrollBar.rect.x, list.rect.x + list.itemsRect.x + list.itemsRect.width - 10);

  // Clearing the list hides the bar again; numbering starts over.
  list.DeleteAllItems();
  PumpPending();
  EXPECT_FALSE(list.vScrollBar.visible);
  EXPECT_FLOAT_EQ(list.viewRect.width, list.itemsRect.width);
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_EQ(AppendResultRow(list, "again"), 1);
  EXPECT_EQ(list.GetItemText(1, 1), "1");
}

TEST_F(ListViewTest, WideColumnsShowTheHorizontalBarAndScrollWithoutRerendering) {
  CreateList(list);
  AppendRows(5);
  EXPECT_TRUE(list.SetColumnWidth(2, 400));  // 590 pixels of columns in a 412-pixel area
  PumpPending();
  EXPECT_FLOAT_EQ(list.ContentWidth(), 50 + 400 + 70 + 0 + 70 + 12);
  EXPECT_TRUE(list.hScrollBar.visible);
  EXPECT_FLOAT_EQ(list.viewRect.height, list.itemsRect.height - 10);
  EXPECT_EQ(list.hScrollBar.Maximum(), static_cast<int>(list.ContentWidth() - list.viewRect.width - 2));

  GpBitmap* const rows = list.rowsBitmap.Get();
  const std::vector<std::uint32_t> row2 = RowPixels(list, 2);
  const int x = static_cast<int>(list.itemsRect.x) + 120;
  const int y = static_cast<int>(list.itemsRect.y + list.GetItemRect(2).y) + list.rowHeight / 2;
  std::vector<std::uint32_t> before;
  for (int dx = 0; dx < 60; ++dx) before.push_back(ListPixel(x + dx, y));
  list.SetScrollX(100);  // what the horizontal bar's handler does
  EXPECT_EQ(list.rowsBitmap.Get(), rows);
  EXPECT_EQ(RowPixels(list, 2), row2);
  // The content moved 100 pixels left: what was at x + 100 now shows at x.
  std::vector<std::uint32_t> shifted;
  for (int dx = 0; dx < 60; ++dx) shifted.push_back(ListPixel(x + dx, y));
  list.SetScrollX(0);
  std::vector<std::uint32_t> back;
  for (int dx = 100; dx < 160; ++dx) back.push_back(ListPixel(x + dx, y));
  EXPECT_EQ(shifted, back);
  EXPECT_NE(shifted, before);
}

TEST_F(ListViewTest, HoverFollowsThePointerAndTheTooltipShowsTheCell) {
  CreateList(list);
  AppendRows(6);
  Move(RowPoint(2, 100));
  EXPECT_EQ(list.ItemState(2), kRowHovered);
  EXPECT_EQ(list.HoverRow(), 2);
  EXPECT_EQ(list.HoverColumn(), 2);
  EXPECT_EQ(TooltipText(), "file 2");
  Move(RowPoint(3, 100));
  EXPECT_EQ(list.ItemState(2), kRowNormal);
  EXPECT_EQ(list.ItemState(3), kRowHovered);
  EXPECT_EQ(TooltipText(), "file 3");
  Move(RowPoint(3, 10));  // same row, another cell
  EXPECT_EQ(TooltipText(), "3");

  // The hovered row is drawn with the window colour at alpha 51 over the list's white.
  const RectF r = list.GetItemRect(3);
  const std::uint32_t hovered = ListPixel(static_cast<int>(list.itemsRect.x + 30),
                                          static_cast<int>(list.itemsRect.y + r.y + 3));
  const std::uint32_t plain = ListPixel(static_cast<int>(list.itemsRect.x + 30),
                                        static_cast<int>(list.itemsRect.y + list.GetItemRect(5).y + 3));
  EXPECT_NE(hovered, plain);

  // Leaving the rows clears the hover.
  Move(POINT{5, 5});
  EXPECT_EQ(list.ItemState(3), kRowNormal);
  EXPECT_EQ(list.HoverRow(), 0);
}

// A cell with a tooltip of its own shows it instead of its text, and a cell
// with a text colour of its own is drawn in it while the rest of the row
// keeps the row's colour.
TEST_F(ListViewTest, ACellsOwnTooltipAndTextColourShow) {
  CreateList(list);
  AppendRows(4);
  list.SetCellTooltip(3, 2, "the reason");
  list.SetCellTextColour(3, 2, 0xFFE00000);
  PumpPending();
  Move(RowPoint(3, 100));
  EXPECT_EQ(TooltipText(), "the reason");
  Move(RowPoint(3, 10));
  EXPECT_EQ(TooltipText(), "3");
  Move(RowPoint(2, 100));
  EXPECT_EQ(TooltipText(), "file 2");

  // Red text in row 3's title cell and nowhere else of the row; row 2's title has none.
  const auto redIn = [this](int row, float fromX, float toX) {
    const RectF r = list.GetItemRect(row);
    for (int y = static_cast<int>(r.y) + 2; y < static_cast<int>(r.y + r.height) - 2; ++y) {
      for (int x = static_cast<int>(fromX); x < static_cast<int>(toX); ++x) {
        const std::uint32_t p = ListPixel(static_cast<int>(list.itemsRect.x) + x, static_cast<int>(list.itemsRect.y) + y);
        if (((p >> 16) & 0xFF) > 0xB0 && ((p >> 8) & 0xFF) < 0x50 && (p & 0xFF) < 0x50) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(redIn(3, 52, 248));
  EXPECT_FALSE(redIn(3, 2, 48));
  EXPECT_FALSE(redIn(2, 52, 248));
}

TEST_F(ListViewTest, SingleSelectionAndTheDoubleClickReachTheBoundHandler) {
  CreateList(list);
  AppendRows(8);
  EXPECT_EQ(list.SelectedItem(), 0);
  std::vector<int> clicks;
  list.SetClickHandler([&](Ex_Control*, int row, int, int) { clicks.push_back(row); });
  std::vector<int> doubleClicked;
  list.BindEvent(control_event::kDoubleClick, [&](Ex_Control* control, UINT, WPARAM, LPARAM) {
    doubleClicked.push_back(static_cast<Ex_ListView*>(control)->SelectedItem());
  });

  Click(RowPoint(3));
  EXPECT_EQ(list.SelectedItem(), 3);
  Click(RowPoint(5));
  EXPECT_EQ(list.SelectedItem(), 5);
  EXPECT_EQ(list.ItemState(3), kRowNormal);
  EXPECT_EQ(list.ItemState(5), kRowSelected);
  EXPECT_EQ(clicks, (std::vector<int>{3, 5}));

  DoubleClick(RowPoint(6));
  EXPECT_EQ(doubleClicked, std::vector<int>{6});
  EXPECT_EQ(list.GetItemText(list.SelectedItem(), 4), "http://pan.example.com/s/6");
  EXPECT_TRUE(list.IsItemSelected(6));
  EXPECT_FALSE(list.IsItemSelected(5));
}

TEST_F(ListViewTest, HotTrackSelectsUnderThePointerAndRowEventsReachTheirHandlers) {
  CreateList(list);
  AppendRows(8);
  std::vector<int> presses, rightClicks;
  list.SetPressHandler([&](Ex_Control*, int row, int, int) { presses.push_back(row); });
  list.SetRightClickHandler([&](Ex_Control*, int row, int, int) { rightClicks.push_back(row); });
  EXPECT_EQ(list.HotTrack(1), 1);
  Move(RowPoint(3));
  EXPECT_EQ(list.SelectedItem(), 3);
  EXPECT_EQ(list.ItemState(3), kRowSelected);
  Move(RowPoint(3, 200));  // the same row: no new press
  Move(RowPoint(5));
  EXPECT_EQ(list.ItemState(3), kRowNormal);
  EXPECT_EQ(list.SelectedItem(), 5);
  EXPECT_EQ(presses, (std::vector<int>{3, 5}));

  list.HotTrack(0);
  const POINT six = RowPoint(6);
  Move(six);
  Mouse(WM_RBUTTONDOWN, six);
  Mouse(WM_RBUTTONUP, six);
  EXPECT_EQ(rightClicks, std::vector<int>{6});
  EXPECT_EQ(list.SelectedItem(), 6);
  // Released over another row than the pressed one: no click.
  Mouse(WM_RBUTTONDOWN, RowPoint(2));
  Mouse(WM_RBUTTONUP, RowPoint(4));
  EXPECT_EQ(rightClicks, std::vector<int>{6});
}

TEST_F(ListViewTest, FocusFromTheKeyboardFramesTheCurrentRowOnce) {
  CreateList(list);
  AppendRows(4);
  list.SelectedItem(2);
  PumpPending();
  const std::vector<std::uint32_t> plain = RowPixels(list, 2);
  ASSERT_TRUE(window.RequestFocus(&list, FocusCause::kKeyboard));  // as Tab would
  PumpPending();
  EXPECT_NE(RowPixels(list, 2), plain);  // the dashed focus frame
  // Shown once: the next paint of the row has no frame, though the list
  // keeps the keyboard focus (painting changes no routing state).
  EXPECT_EQ(window.KeyboardFocus(), &list);
  list.RenderRow(2, RowOutput::kPresent);
  EXPECT_EQ(RowPixels(list, 2), plain);
  EXPECT_EQ(window.KeyboardFocus(), &list);
}

TEST_F(ListViewTest, CtrlAndShiftExtendTheSelectionInMultipleMode) {
  ListViewOptions options;
  options.singleSelect = 0;
  CreateList(list, options);
  AppendRows(10);
  Click(RowPoint(4));
  Click(RowPoint(7), MK_SHIFT);
  EXPECT_EQ(list.GetSelectedItems(), (std::vector<int>{4, 5, 6, 7}));
  EXPECT_EQ(list.SelectedItem(), 4);  // the anchor stays current
  Click(RowPoint(5), MK_CONTROL);
  EXPECT_EQ(list.GetSelectedItems(), (std::vector<int>{4, 6, 7}));
  EXPECT_FALSE(list.IsItemSelected(5));
  Click(RowPoint(9), MK_CONTROL);
  EXPECT_EQ(list.GetSelectedCount(), 4);

  // A right click on a selected row keeps the selection; a plain click replaces it.
  const POINT seven = RowPoint(7);
  Mouse(WM_RBUTTONDOWN, seven);
  Mouse(WM_RBUTTONUP, seven);
  EXPECT_EQ(list.GetSelectedCount(), 4);
  Click(RowPoint(2));
  EXPECT_EQ(list.GetSelectedItems(), std::vector<int>{2});
  for (int row : {4, 6, 7, 9}) EXPECT_EQ(list.ItemState(row), kRowNormal) << row;
}

TEST_F(ListViewTest, WheelScrollsThreeRowsANotchAndNeverPastTheEnds) {
  CreateList(list);
  AppendRows(40);
  Click(RowPoint(1));  // the wheel goes to the focus control
  Wheel(-1);
  EXPECT_FLOAT_EQ(list.scrollY, static_cast<float>(-3 * list.rowHeight));
  EXPECT_EQ(list.FirstVisible(), 4);
  EXPECT_EQ(list.vScrollBar.Position(), 3 * list.rowHeight);
  Wheel(2);
  EXPECT_FLOAT_EQ(list.scrollY, 0);
  const int range = list.ContentHeight() - static_cast<int>(list.viewRect.height);
  for (int i = 0; i < 30; ++i) Wheel(-1);
  EXPECT_FLOAT_EQ(list.scrollY, static_cast<float>(-range));
  EXPECT_EQ(list.LastVisible(), 40);
  // The bottom row sits at the bottom edge of the view.
  const RectF last = list.GetItemRect(40);
  EXPECT_FLOAT_EQ(last.y + last.height, list.viewRect.height);
}

TEST_F(ListViewTest, ScrolledRowsLookLikeAFullRenderAlsoUnderTheHorizontalBar) {
  CreateList(list);
  AppendRows(40);
  for (bool wide : {false, true}) {
    if (wide) {
      list.SetColumnWidth(2, 400);
      PumpPending();
      ASSERT_TRUE(list.hScrollBar.visible);
    }
    Click(RowPoint(list.FirstVisible()));
    for (int notches : {-1, -1, -2, 1, -1, 2}) Wheel(notches);
    PumpPending();
    std::vector<std::vector<std::uint32_t>> shown;
    std::vector<int> rows;
    for (int row = list.FirstVisible(); row <= list.LastVisible(); ++row) {
      const RectF r = list.GetItemRect(row);
      if (r.y < 0 || r.y + r.height > list.viewRect.height) continue;  // only whole rows in view
      rows.push_back(row);
      shown.push_back(RowPixels(list, row));
    }
    ASSERT_GE(rows.size(), 8u);
    list.RenderRows(RowsBitmap::kReuse);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(RowPixels(list, rows[i]), shown[i]) << rows[i] << " wide " << wide;
  }
}

TEST_F(ListViewTest, RowsDrawnWithTheirShortcutsLookLikeRowsDrawnDirectly) {
  // Rows in every state, with and without grid lines, checked and not: the
  // written clear and the kept grid pictures give GDI+'s own pixels.
  for (int grid : {3, 1, 2, 0}) {
    for (bool checks : {false, true}) {
      SCOPED_TRACE(testing::Message() << "grid " << grid << (checks ? " with check boxes" : ""));
      Ex_ListView rows;
      ListViewOptions options;
      options.gridLines = grid;
      options.checkBoxes = checks ? 1 : 0;
      CreateList(rows, options);
      for (int i = 0; i < 12; ++i) AppendResultRow(rows, i % 2 ? "\xD6\xD0\xCE\xC4 gjpqy.epub" : "file.txt");
      PumpPending();
      rows.ItemState(2, kRowSelected);
      rows.ItemState(3, kRowHovered);
      rows.SetItemTextColour(4, 0xFFC00000);
      rows.SetCellTextColour(5, 2, 0xFF00A000);
      rows.RenderRows(RowsBitmap::kReuse);
      std::vector<std::vector<std::uint32_t>> kept;
      for (int row = 1; row <= 8; ++row) kept.push_back(RowPixels(rows, row));
      rows.rowShortcuts = false;
      rows.RenderRows(RowsBitmap::kReuse);
      for (int row = 1; row <= 8; ++row) EXPECT_EQ(RowPixels(rows, row), kept[static_cast<size_t>(row - 1)]) << row;
      rows.Destroy();
    }
  }
}

TEST_F(ListViewTest, KeyboardMovesTheCurrentRowAndKeepsItVisible) {
  ListViewOptions options;
  options.singleSelect = 0;
  CreateList(list, options);
  AppendRows(50);
  std::vector<WPARAM> keys;
  list.BindEvent(WM_KEYDOWN, [&](Ex_Control*, UINT, WPARAM key, LPARAM) { keys.push_back(key); });
  Click(RowPoint(2));
  Key(VK_DOWN);
  EXPECT_EQ(list.SelectedItem(), 3);
  EXPECT_EQ(list.GetSelectedItems(), std::vector<int>{3});
  Key(VK_END);
  EXPECT_EQ(list.SelectedItem(), 50);
  EXPECT_EQ(list.LastVisible(), 50);
  const RectF bottom = list.GetItemRect(50);
  EXPECT_LE(bottom.y + bottom.height, list.viewRect.height);
  Key(VK_HOME);
  EXPECT_EQ(list.SelectedItem(), 1);
  EXPECT_FLOAT_EQ(list.scrollY, 0);
  const int page = static_cast<int>(list.viewRect.height) / list.rowHeight;
  Key(VK_NEXT);
  EXPECT_EQ(list.SelectedItem(), 1 + page);
  const RectF paged = list.GetItemRect(1 + page);
  EXPECT_GE(paged.y, 0);
  EXPECT_LE(paged.y + paged.height, list.viewRect.height);
  Key(VK_PRIOR);
  EXPECT_EQ(list.SelectedItem(), 1);

  // Shift extends from the anchor.
  BYTE state[256] = {};
  GetKeyboardState(state);
  state[VK_SHIFT] = 0x80;
  SetKeyboardState(state);
  Key(VK_DOWN);
  Key(VK_DOWN);
  state[VK_SHIFT] = 0;
  SetKeyboardState(state);
  EXPECT_EQ(list.GetSelectedItems(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(list.SelectedItem(), 3);
  EXPECT_EQ(keys.size(), 7u);  // every key still reaches the bound handler
}

TEST_F(ListViewTest, EnsureVisibleScrollsUpToARowAboveTheView) {
  CreateList(list);
  AppendRows(60);
  EXPECT_TRUE(list.EnsureVisible(45));
  EXPECT_EQ(list.LastVisible(), 45);
  const float below = list.scrollY;
  EXPECT_LT(below, 0);
  EXPECT_TRUE(list.EnsureVisible(10));
  EXPECT_FLOAT_EQ(list.scrollY, static_cast<float>(-9 * list.rowHeight));
  EXPECT_EQ(list.FirstVisible(), 10);
  EXPECT_EQ(list.vScrollBar.Position(), 9 * list.rowHeight);
  EXPECT_TRUE(list.EnsureVisible(11));  // already visible: nothing moves
  EXPECT_FLOAT_EQ(list.scrollY, static_cast<float>(-9 * list.rowHeight));
  EXPECT_FALSE(list.EnsureVisible(61));
  // A scroll target past the end stops at the end.
  list.SendEvent(list_message::kScrollTo, 0, 1000000);
  EXPECT_FLOAT_EQ(list.scrollY, -static_cast<float>(list.ContentHeight() - static_cast<int>(list.viewRect.height)));
  EXPECT_EQ(list.LastVisible(), 60);
}

TEST_F(ListViewTest, CheckBoxTogglesOnItsBoxAndReportsTheNewValue) {
  ListViewOptions options;
  options.checkBoxes = true;
  CreateList(list, options);
  AppendRows(3);
  std::vector<std::pair<int, int>> checks;
  list.SetCheckHandler([&](Ex_Control*, int row, int value, int) { checks.emplace_back(row, value); });
  const ListRow row2 = *list.model.CopyRow(2);
  const POINT box{row2.checkBoxX + 8, row2.checkBoxY + 8};
  const auto blueAt = [&] {
    const std::uint32_t p = ListPixel(box.x - static_cast<int>(list.rect.x), box.y - static_cast<int>(list.rect.y));
    return (p & 0xFF) > ((p >> 16) & 0xFF) + 60;
  };
  EXPECT_FALSE(blueAt());
  Click(box);
  EXPECT_EQ(list.GetItemChecked(2), 1);
  EXPECT_TRUE(blueAt());  // the checked cell of the sprite
  EXPECT_EQ(list.SelectedItem(), 0);  // a click on the box selects nothing
  Click(box);
  EXPECT_EQ(list.GetItemChecked(2), 0);
  EXPECT_EQ(checks, (std::vector<std::pair<int, int>>{{2, 1}, {2, 0}}));
  EXPECT_EQ(list.SetItemChecked(3, 1), 1);
}

TEST_F(ListViewTest, ImageListsPutIconsInCellsAndTheHeader) {
  CreateList(list);
  AppendRows(3);
  // A 24-pixel icon, taller than a text row: rows and header grow to fit it.
  HIMAGELIST images = ImageList_Create(24, 24, ILC_COLOR32 | ILC_MASK, 1, 1);
  ASSERT_NE(images, nullptr);
  ASSERT_EQ(ImageList_AddIcon(images, LoadIconW(nullptr, IDI_APPLICATION)), 0);
  const int textRow = list.rowHeight;
  list.SetImageLists(std::nullopt, images, images);
  EXPECT_EQ(list.rowHeight, std::max(24 + 6, textRow));
  EXPECT_EQ(list.headerRect.height, 24 + 6);
  EXPECT_TRUE(list.SetCellImage(2, 2, 0, true));
  EXPECT_TRUE(list.SetColumnIcon(1, 0));
  PumpPending();
  // Ink where the icons sit: the start of cell (2, 2) and of the first header cell.
  auto inkIn = [&](int x0, int y0, int w, int h) {
    int ink = 0;
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) ink += (ListPixel(x, y) >> 24) > 0xE0 && (ListPixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    }
    return ink;
  };
  const RectF cell = list.GetItemRect(2);
  EXPECT_GT(inkIn(static_cast<int>(list.itemsRect.x) + 52, static_cast<int>(list.itemsRect.y + cell.y) + 3, 24, 24), 20);
  EXPECT_GT(inkIn(static_cast<int>(list.headerRect.x) + 2, static_cast<int>(list.headerRect.y) + 3, 24, 24), 20);
  EXPECT_EQ(inkIn(static_cast<int>(list.itemsRect.x) + 52,
                  static_cast<int>(list.itemsRect.y + list.GetItemRect(3).y) + 3, 24, 24), 0);  // no image there
  list.Destroy();
  ImageList_Destroy(images);
}

TEST_F(ListViewTest, IconModeLaysRowsInAGridAndFollowsDeletions) {
  ListViewOptions options;
  options.viewMode = kListIconView;
  CreateList(list, options, false);
  list.InsertColumn(0, "name");
  EXPECT_EQ(list.headerHidden, 1);
  EXPECT_EQ(list.headerRect.height, 0);
  ASSERT_GE(list.itemsPerRow, 2);
  const int perRow = list.itemsPerRow;
  for (int i = 0; i < 3 * perRow; ++i) list.InsertItem(std::nullopt, "item " + std::to_string(i + 1));
  PumpPending();
  EXPECT_EQ(list.ContentHeight(), 3 * list.rowHeight);
  EXPECT_EQ(list.GetItemRect(perRow + 2), (RectF{static_cast<float>(list.cellWidth), static_cast<float>(list.rowHeight),
                                                  static_cast<float>(list.cellWidth), static_cast<float>(list.rowHeight)}));
  for (int i = 0; i < perRow; ++i) list.DeleteItem(list.GetItemCount());
  PumpPending();
  EXPECT_EQ(list.ContentHeight(), 2 * list.rowHeight);
  int row = 0;
  const RectF second = list.GetItemRect(2);
  ASSERT_TRUE(list.HitTest(static_cast<int>(list.rect.x + list.viewRect.x + second.x + 5),
                           static_cast<int>(list.rect.y + list.viewRect.y + second.y + 5), &row, nullptr, false));
  EXPECT_EQ(row, 2);
}

TEST_F(ListViewTest, ListModeShowsOneColumnWithoutHeader) {
  ListViewOptions options;
  options.viewMode = kListListView;
  CreateList(list, options, false);
  list.InsertColumn(0, "name");
  for (int i = 0; i < 4; ++i) list.InsertItem(std::nullopt, "entry " + std::to_string(i + 1));
  PumpPending();
  EXPECT_EQ(list.headerHidden, 1);
  EXPECT_EQ(list.GetItemRect(3), (RectF{0, static_cast<float>(2 * list.rowHeight), list.viewRect.width,
                                        static_cast<float>(list.rowHeight)}));
  Click(RowPoint(3));
  EXPECT_EQ(list.SelectedItem(), 3);
}

// Two workers fill the list the way the search worker does while the UI
// thread keeps scrolling with the wheel and moving the pointer over rows.
TEST_F(ListViewTest, TwoWorkersAppendWhileTheUiThreadScrollsAndHovers) {
  CreateList(list);
  Click(RowPoint(1));  // focus, so the wheel reaches the list
  constexpr int kPerThread = 2000;
  std::atomic<int> finished{0};
  auto worker = [&](const char* tag) {
    for (int i = 0; i < kPerThread; ++i) {
      AppendResultRow(list, std::string(tag) + " result");
      // A pause now and then, so that the fill spans many UI-thread steps.
      if (i % 10 == 9) Sleep(1);
    }
    ++finished;
  };
  std::thread first(worker, "A");
  std::thread second(worker, "B");
  int step = 0;
  const ULONGLONG deadline = GetTickCount64() + 60000;
  while (finished.load() != 2 && GetTickCount64() < deadline) {
    // Between messages: scroll and hover like a user watching the list fill.
    PumpPending();
    Wheel(step % 7 < 4 ? -1 : 1);
    Move(RowPoint(list.FirstVisible() + (step % 5)));
    ++step;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
  }
  const bool done = finished.load() == 2;
  first.join();
  second.join();
  ASSERT_TRUE(done);
  PumpPending();

  ASSERT_EQ(list.GetItemCount(), 2 * kPerThread);
  int fromA = 0;
  for (int row = 1; row <= 2 * kPerThread; ++row) {
    ASSERT_EQ(list.GetItemText(row, 1), std::to_string(row)) << row;
    const std::string title = list.GetItemText(row, 2);
    ASSERT_TRUE(title == "A result" || title == "B result") << row;
    fromA += title[0] == 'A';
    ASSERT_EQ(list.GetItemText(row, 3), "1.5M");
    ASSERT_EQ(list.GetItemText(row, 4), "http://pan.example.com/s/" + std::to_string(row));
    ASSERT_EQ(list.GetItemText(row, 5), Gbk("双击打开"));
  }
  EXPECT_EQ(fromA, kPerThread);
  EXPECT_GT(step, 5);  // the UI thread kept working during the fill
  EXPECT_TRUE(list.vScrollBar.visible);
  EXPECT_EQ(list.vScrollBar.Maximum(), list.ContentHeight() - static_cast<int>(list.viewRect.height));
}

TEST_F(ListViewTest, CreatingAndDestroyingListsLeaksNoGdiObjects) {
  auto cycle = [&] {
    Ex_ListView temporary;
    ListViewOptions options;
    options.checkBoxes = true;
    options.fontSize = 14;  // an own font, released at destruction
    CreateList(temporary, options);
    for (int i = 0; i < 30; ++i) AppendResultRow(temporary, "row");
    PumpPending();
    temporary.Destroy();
    PumpPending();
  };
  cycle();
  const auto before = testing_support::ReadGuiObjectCounts();
  for (int i = 0; i < 15; ++i) cycle();
  const auto after = testing_support::ReadGuiObjectCounts();
  EXPECT_LE(after.gdi, before.gdi + 2);
  EXPECT_LE(after.user, before.user);
}

}  // namespace
