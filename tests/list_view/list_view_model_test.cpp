// The list's data model on its own: columns, rows, cells, selection, find,
// derived sizes and safety under several threads.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/text.h"
#include "ui/controls/list/list_view_model.h"

using testing_support::Gbk;

namespace {

// The application's result list: five columns, the fourth ("URL") hidden.
void AddResultColumns(ListViewModel& model) {
  model.InsertColumn(0, Gbk("序号"), std::nullopt, 1);
  model.InsertColumn(0, Gbk("文件标题"), 200, 1);
  model.InsertColumn(0, Gbk("文件大小"), 70, 1);
  model.InsertColumn(0, "URL", 0, 1);
  model.InsertColumn(0, Gbk("地址"), 70, 1);
}

ListMetrics ReportMetrics() {
  ListMetrics metrics;
  metrics.rowHeight = 18;
  metrics.itemsWidth = 412;
  metrics.itemsHeight = 190;
  metrics.viewWidth = 412;
  metrics.viewHeight = 190;
  return metrics;
}

TEST(ListViewModel, ResultColumnsFirstNearOthersCentredUrlHidden) {
  ListViewModel model;
  model.SetMetrics(ReportMetrics());
  AddResultColumns(model);
  ASSERT_EQ(model.GetColumnCount(), 5);
  const int widths[] = {50, 200, 70, 0, 70};
  const int alignments[] = {0, 1, 1, 1, 1};
  for (int c = 1; c <= 5; ++c) {
    EXPECT_EQ(model.GetColumnWidth(c), widths[c - 1]) << c;
    EXPECT_EQ(model.GetColumnAlignment(c), alignments[c - 1]) << c;
  }
  EXPECT_EQ(model.GetColumnText(4), "URL");
  // 390 fits in the 412-pixel items area: the content is as wide as the area.
  EXPECT_FLOAT_EQ(model.ContentWidth(), 412);
  model.SetColumnWidth(2, 300);  // 490 overflows: 12 more for the scroll margin
  EXPECT_FLOAT_EQ(model.ContentWidth(), 502);
  model.DeleteColumn(2);
  EXPECT_FLOAT_EQ(model.ContentWidth(), 412);
}

TEST(ListViewModel, AppendedRowHasOneCellPerColumnFirstSet) {
  ListViewModel model;
  AddResultColumns(model);
  const int row = model.InsertItem(std::nullopt, "1");
  ASSERT_EQ(row, 1);
  EXPECT_EQ(model.GetItemText(row, 1), "1");
  for (int c = 2; c <= 5; ++c) EXPECT_EQ(model.GetItemText(row, c), "") << c;
  const auto copy = model.CopyRow(row);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->cellTexts.size(), 5u);
  EXPECT_EQ(copy->cellImages, (std::vector<int>{-1, -1, -1, -1, -1}));
  model.SetItemText(row, 4, "http://example.com/s/1");
  EXPECT_EQ(model.GetItemText(row, 4), "http://example.com/s/1");

  // A column added later gives every row an empty cell without an image.
  EXPECT_EQ(model.InsertColumn(2, "x"), 2);
  EXPECT_EQ(model.CopyRow(row)->cellTexts, (std::vector<std::string>{"1", "", "", "", "http://example.com/s/1", ""}));
  EXPECT_EQ(model.GetCellImage(row, 2), -1);
  EXPECT_TRUE(model.DeleteColumn(2));
  EXPECT_EQ(model.GetItemText(row, 4), "http://example.com/s/1");
}

TEST(ListViewModel, InvalidIndicesAreHarmless) {
  ListViewModel model;
  AddResultColumns(model);
  model.InsertItem(std::nullopt, "a");
  struct Case {
    int row;
    int column;
  };
  for (const Case& c : {Case{0, 1}, Case{2, 1}, Case{-1, 1}, Case{1, 0}, Case{1, 6}}) {
    EXPECT_FALSE(model.IsValidIndex(c.row, c.column));
    EXPECT_EQ(model.GetItemText(c.row, c.column), "");
    EXPECT_FALSE(model.SetItemText(c.row, c.column, "z"));
    EXPECT_FALSE(model.SetCellImage(c.row, c.column, 3));
  }
  EXPECT_EQ(model.GetItemData(9), 0);
  EXPECT_EQ(model.ItemState(9, kRowSelected), 0);
  EXPECT_FALSE(model.DeleteItem(2));
  EXPECT_FALSE(model.DeleteColumn(6));
  EXPECT_EQ(model.InsertItem(5, "beyond"), 0);  // only 1..count + 1 are places
  EXPECT_EQ(model.InsertColumn(9, "beyond"), 0);
  EXPECT_EQ(model.GetItemCount(), 1);
  EXPECT_EQ(model.GetItemText(1, 1), "a");
}

TEST(ListViewModel, DeleteAllItemsThenNumberingRestartsAtOne) {
  ListViewModel model;
  AddResultColumns(model);
  model.SetMetrics(ReportMetrics());
  for (int i = 0; i < 5; ++i) model.InsertItem(std::nullopt, std::to_string(i + 1));
  model.SelectedItem(3);
  model.SetVisibleRange(1, 11);
  EXPECT_EQ(model.ContentHeight(), 5 * 18);
  model.DeleteAllItems();
  EXPECT_EQ(model.GetItemCount(), 0);
  EXPECT_EQ(model.SelectedItem(), 0);
  EXPECT_EQ(model.ContentHeight(), 0);
  EXPECT_EQ(model.FirstVisible(), 0);
  EXPECT_EQ(model.InsertItem(std::nullopt, "1"), 1);
}

TEST(ListViewModel, SelectedItemClearsTheSelectionList) {
  ListViewModel model;
  AddResultColumns(model);
  for (int i = 0; i < 6; ++i) model.InsertItem(std::nullopt, std::to_string(i + 1));
  EXPECT_EQ(model.SelectedItem(), 0);
  EXPECT_FALSE(model.AddToSelection(2));  // single selection refuses lists
  model.SingleSelect(0);
  EXPECT_TRUE(model.AddToSelection(2));
  EXPECT_TRUE(model.AddToSelection(3));
  EXPECT_TRUE(model.AddToSelection(3));  // already there: no second entry
  EXPECT_EQ(model.GetSelectedItems(), (std::vector<int>{2, 3}));
  EXPECT_EQ(model.FindInSelection(3), 2);

  RowChanges changes;
  EXPECT_EQ(model.SelectedItem(5, &changes), 5);
  EXPECT_EQ(model.ItemState(2), kRowNormal);
  EXPECT_EQ(model.ItemState(3), kRowNormal);
  EXPECT_EQ(model.ItemState(5), kRowSelected);
  EXPECT_EQ(model.GetSelectedCount(), 0);
  EXPECT_EQ(changes.rows, std::vector<int>{5});  // rows 2 and 3 are not repainted
  EXPECT_TRUE(model.IsItemSelected(5));

  changes.rows.clear();
  EXPECT_EQ(model.SelectedItem(99, &changes), 0);  // an invalid row clears the current row
  EXPECT_EQ(changes.rows, std::vector<int>{5});
  EXPECT_EQ(model.ItemState(5), kRowNormal);
}

TEST(ListViewModel, SelectionEntriesFollowInsertAndDelete) {
  ListViewModel model;
  AddResultColumns(model);
  for (int i = 0; i < 8; ++i) model.InsertItem(std::nullopt, std::to_string(i + 1));
  model.SingleSelect(0);
  model.AddToSelection(2);
  model.AddToSelection(4);
  model.AddToSelection(7);
  model.SetCurrentRow(4);
  model.SetHover(7, 2);

  EXPECT_EQ(model.InsertItem(4, "new"), 4);  // before the selected row 4
  EXPECT_EQ(model.GetSelectedItems(), (std::vector<int>{2, 5, 8}));
  EXPECT_EQ(model.CurrentRow(), 5);
  EXPECT_EQ(model.HoverRow(), 8);
  EXPECT_EQ(model.GetItemText(5, 1), "4");
  EXPECT_TRUE(model.IsItemSelected(5));
  EXPECT_FALSE(model.IsItemSelected(4));

  EXPECT_TRUE(model.DeleteItem(5));  // a selected, current row
  EXPECT_EQ(model.GetSelectedItems(), (std::vector<int>{2, 7}));
  EXPECT_EQ(model.CurrentRow(), 0);
  EXPECT_EQ(model.HoverRow(), 7);
  EXPECT_EQ(model.GetItemText(7, 1), "7");
  EXPECT_TRUE(model.IsItemSelected(7));

  EXPECT_TRUE(model.RemoveFromSelection(2));
  EXPECT_TRUE(model.RemoveFromSelection(2));
  EXPECT_EQ(model.GetSelectedItems(), std::vector<int>{7});
  EXPECT_EQ(model.ItemState(2), kRowNormal);
}

// Orders by the number in the third cell; rows with the same number are equal.
int ByThirdCell(const ListRow& a, const ListRow& b) {
  const int x = std::stoi(a.cellTexts[2]);
  const int y = std::stoi(b.cellTexts[2]);
  return (x > y) - (x < y);
}

TEST(ListViewModel, SortingIsStableAndStatesFollowTheirRows) {
  ListViewModel model;
  AddResultColumns(model);
  // Rows 1..8 with keys 5, 3, 5, 1, 3, 9, 5, 0.
  const int keys[] = {5, 3, 5, 1, 3, 9, 5, 0};
  for (int i = 0; i < 8; ++i) {
    const int row = model.InsertItem(std::nullopt, std::to_string(i + 1));
    model.SetItemText(row, 3, std::to_string(keys[i]));
  }
  model.SingleSelect(0);
  model.AddToSelection(3);
  model.AddToSelection(6);
  model.SetCurrentRow(6);
  model.SetHover(2, 3);

  const std::vector<int> moved = model.SortRows(ByThirdCell);
  // Equal keys keep their order: 5s stay 1, 3, 7; 3s stay 2, 5.
  std::vector<std::string> order;
  for (int row = 1; row <= 8; ++row) order.push_back(model.GetItemText(row, 1));
  EXPECT_EQ(order, (std::vector<std::string>{"8", "4", "2", "5", "1", "3", "7", "6"}));
  EXPECT_EQ(moved, (std::vector<int>{0, 5, 3, 6, 2, 4, 8, 7, 1}));
  // Rows "3" and "6" are still the selected ones, "6" is current, "2" hovered.
  EXPECT_EQ(model.GetSelectedItems(), (std::vector<int>{6, 8}));
  EXPECT_TRUE(model.IsItemSelected(6));
  EXPECT_TRUE(model.IsItemSelected(8));
  EXPECT_EQ(model.GetItemText(model.CurrentRow(), 1), "6");
  EXPECT_EQ(model.GetItemText(model.HoverRow(), 1), "2");
  EXPECT_EQ(model.HoverColumn(), 3);

  // Reversed: equal keys still keep the order they had.
  model.SortRows([](const ListRow& a, const ListRow& b) { return -ByThirdCell(a, b); });
  order.clear();
  for (int row = 1; row <= 8; ++row) order.push_back(model.GetItemText(row, 1));
  EXPECT_EQ(order, (std::vector<std::string>{"6", "1", "3", "7", "2", "5", "4", "8"}));
  EXPECT_EQ(model.GetItemText(model.CurrentRow(), 1), "6");

  ListViewModel empty;
  EXPECT_TRUE(empty.SortRows(ByThirdCell).empty());
  EXPECT_TRUE(model.SortRows(nullptr).empty());
}

TEST(ListViewModel, SortingByKeyPutsRowsWithoutAKeyLastBothWays) {
  ListViewModel model;
  AddResultColumns(model);
  // Keys: 2, none, 1, 2, NaN, 0.5 ("-" has no key, "nan" reads as NaN).
  const char* const keys[] = {"2", "-", "1", "2", "nan", "0.5"};
  for (int i = 0; i < 6; ++i) {
    const int row = model.InsertItem(std::nullopt, std::to_string(i + 1));
    model.SetItemText(row, 3, keys[i]);
  }
  model.SelectedItem(2);
  const ListRowKey key = [](const ListRow& row) -> std::optional<double> {
    if (row.cellTexts[2] == "-") return std::nullopt;
    return row.cellTexts[2] == "nan" ? std::nan("") : std::stod(row.cellTexts[2]);
  };
  const auto order = [&] {
    std::string numbers;
    for (int row = 1; row <= model.GetItemCount(); ++row) numbers += model.GetItemText(row, 1);
    return numbers;
  };
  EXPECT_EQ(model.SortRowsByKey(key, false), (std::vector<int>{0, 3, 5, 2, 4, 6, 1}));
  EXPECT_EQ(order(), "631425");
  EXPECT_EQ(model.GetItemText(model.CurrentRow(), 1), "2");
  model.SortRowsByKey(key, true);
  EXPECT_EQ(order(), "143625");  // the two 2s keep their order, keyless rows stay last
  EXPECT_TRUE(model.SortRowsByKey(nullptr, false).empty());
}

TEST(ListViewModel, ARowMovesToItsSortedPlaceAfterItsEquals) {
  ListViewModel model;
  AddResultColumns(model);
  const int keys[] = {1, 3, 3, 7};  // sorted already
  for (int i = 0; i < 4; ++i) {
    const int row = model.InsertItem(std::nullopt, std::to_string(i + 1));
    model.SetItemText(row, 3, std::to_string(keys[i]));
  }
  model.SingleSelect(0);
  model.AddToSelection(4);
  model.SetCurrentRow(3);
  model.SetHover(4, 1);
  struct Case {
    int key;
    int placed;  // the new row's number after the move
  };
  // Each appended as the last row, then placed.
  for (const Case& c : {Case{3, 4}, Case{0, 1}, Case{9, 7}, Case{7, 7}}) {
    const std::string key = std::to_string(c.key);
    const std::string name = std::string("k").append(key);
    const int row = model.InsertItem(std::nullopt, name);
    model.SetItemText(row, 3, key);
    EXPECT_EQ(model.MoveRowToSortedPlace(row, ByThirdCell), c.placed) << c.key;
    EXPECT_EQ(model.GetItemText(c.placed, 1), name);
  }
  std::vector<std::string> order;
  for (int row = 1; row <= model.GetItemCount(); ++row) order.push_back(model.GetItemText(row, 1));
  EXPECT_EQ(order, (std::vector<std::string>{"k0", "1", "2", "3", "k3", "4", "k7", "k9"}));
  // The selected, current and hovered rows are the same rows as before.
  ASSERT_EQ(model.GetSelectedItems().size(), 1u);
  EXPECT_EQ(model.GetItemText(model.GetSelectedItems()[0], 1), "4");
  EXPECT_EQ(model.GetItemText(model.CurrentRow(), 1), "3");
  EXPECT_EQ(model.GetItemText(model.HoverRow(), 1), "4");
  EXPECT_EQ(model.MoveRowToSortedPlace(99, ByThirdCell), 0);
}

// A cell's own colour and tooltip stay with their cell when columns come
// and go and when the rows are sorted; an empty tooltip means the text.
TEST(ListViewModel, CellLooksFollowTheirCells) {
  ListViewModel model;
  AddResultColumns(model);
  for (const char* number : {"3", "1", "2"}) model.InsertItem(std::nullopt, number);
  model.SetItemText(1, 5, "state");
  EXPECT_EQ(model.GetCellTooltip(1, 5), "state");
  ASSERT_TRUE(model.SetCellTextColour(1, 5, 0xFFC00000));
  ASSERT_TRUE(model.SetCellTooltip(1, 5, "why"));
  EXPECT_EQ(model.GetCellTooltip(1, 5), "why");
  EXPECT_EQ(model.GetCellTooltip(1, 4), "");
  EXPECT_EQ(model.GetCellTextColour(2, 5), 0u);

  model.InsertColumn(1, "first");
  EXPECT_EQ(model.GetCellTextColour(1, 6), 0xFFC00000u);
  EXPECT_EQ(model.GetCellTooltip(1, 6), "why");
  EXPECT_EQ(model.GetCellTextColour(1, 5), 0u);
  model.DeleteColumn(1);
  EXPECT_EQ(model.GetCellTextColour(1, 5), 0xFFC00000u);

  // Row "3" sorts last and takes its looks along.
  model.SortRows([](const ListRow& a, const ListRow& b) { return a.cellTexts[0].compare(b.cellTexts[0]); });
  EXPECT_EQ(model.GetItemText(3, 1), "3");
  EXPECT_EQ(model.GetCellTooltip(3, 5), "why");
  EXPECT_EQ(model.GetCellTextColour(3, 5), 0xFFC00000u);
  EXPECT_EQ(model.GetCellTextColour(1, 5), 0u);

  // Back to the row's own: no colour, the text as the tooltip.
  model.SetCellTooltip(3, 5, "");
  model.SetCellTextColour(3, 5, 0);
  EXPECT_EQ(model.GetCellTooltip(3, 5), "state");
  EXPECT_EQ(model.GetCellTextColour(3, 5), 0u);

  EXPECT_FALSE(model.SetCellTextColour(4, 1, 1));
  EXPECT_FALSE(model.SetCellTooltip(1, 6, "x"));
  EXPECT_EQ(model.GetCellTooltip(0, 1), "");
}

TEST(ListViewModel, FindItemExactAndInexact) {
  ListViewModel model;
  AddResultColumns(model);
  const std::string cells[] = {"Report.PDF", Gbk("资料汇总"), "report", "notes"};
  for (const std::string& text : cells) model.SetItemText(model.InsertItem(std::nullopt, text), 2, "t-" + text);
  struct Case {
    std::string text;
    int start;
    std::optional<bool> exact;
    int column;
    int expected;
  };
  const Case cases[] = {
      {"report", 1, std::nullopt, 1, 3},  // exact by default: byte for byte, case-sensitive
      {"report", 1, false, 1, 1},  // inexact: contained, any letter case
      {"PORT", 2, false, 1, 3},
      {Gbk("汇总"), 1, false, 1, 2},
      {Gbk("资料汇总"), 1, true, 1, 2},
      {"t-notes", 1, true, -1, 4},  // -1 searches every cell in report mode
      {"t-notes", 1, true, 1, 0},
      {"missing", 1, false, 1, 0},
      {"notes", 9, true, 1, 0},  // start beyond the rows
  };
  for (const Case& c : cases) {
    EXPECT_EQ(model.FindItem(c.text, c.start, c.exact.value_or(true), c.column), c.expected)
        << testing_support::GbkToUtf8(c.text) << " from " << c.start;
  }
  model.SetItemData(3, 77);
  EXPECT_EQ(model.FindItemByData(77), 3);
  EXPECT_EQ(model.FindItemByData(77, 4), 0);
}

TEST(ListViewModel, InexactFindNeverMatchesInsideATwoByteCharacter) {
  ListViewModel model;
  model.InsertColumn(0, "c");
  // 0xB1 0x61 and 0xB1 0x41 end in the bytes of 'a' and 'A'.
  model.InsertItem(std::nullopt, "\xB1\x61\xB1\x41");
  EXPECT_EQ(model.FindItem("a", 1, false), 0);
  EXPECT_EQ(model.FindItem("\xB1\x61", 1, false), 1);
  EXPECT_EQ(model.FindItem("\xB1\x41", 1, false), 1);
  EXPECT_EQ(model.FindItem("\xB1\x41\xB1", 1, false), 0);  // a cut character is no match
  model.InsertItem(std::nullopt, "xA\xB1\x61");
  EXPECT_EQ(model.FindItem("a\xB1\x61", 1, false), 2);
}

TEST(ListViewModel, RowsBlockSizeRule) {
  ListViewModel model;
  model.SetMetrics(ReportMetrics());
  EXPECT_TRUE(model.GetRowsBlock().empty());  // no columns
  for (int c = 0; c < 100; ++c) model.InsertColumn(0, "c", 10);
  for (int r = 0; r < 10000; ++r) model.InsertItem(std::nullopt, "r");
  const auto block = model.GetRowsBlock();
  ASSERT_EQ(block.size(), static_cast<std::size_t>((99 * 8 + 36) * 10000));
  EXPECT_EQ(block.front(), 0);
  EXPECT_EQ(block.back(), 0);
  ListMetrics icon = ReportMetrics();
  icon.viewMode = kListIconView;
  model.SetMetrics(icon);
  EXPECT_TRUE(model.GetRowsBlock().empty());
}

TEST(ListViewModel, IconModeContentHeightFollowsTheRowCount) {
  ListViewModel model;
  ListMetrics metrics = ReportMetrics();
  metrics.viewMode = kListIconView;
  metrics.rowHeight = 60;
  metrics.itemsPerRow = 4;
  model.SetMetrics(metrics);
  model.InsertColumn(0, "c");
  for (int i = 0; i < 9; ++i) model.InsertItem(std::nullopt, "i");
  EXPECT_EQ(model.ContentHeight(), 3 * 60);
  model.DeleteItem(9);
  EXPECT_EQ(model.ContentHeight(), 2 * 60);
  model.DeleteItem(1);
  EXPECT_EQ(model.ContentHeight(), 2 * 60);
}

TEST(ListViewModel, ScrollTargetStaysInRangeAboveAndBelowTheView) {
  ListViewModel model;
  model.SetMetrics(ReportMetrics());  // rows of 18 in a 190-pixel view
  model.InsertColumn(0, "c");
  for (int i = 0; i < 100; ++i) model.InsertItem(std::nullopt, "r");
  model.SetVisibleRange(40, 51);
  EXPECT_EQ(model.ScrollTargetFor(45), std::nullopt);
  EXPECT_EQ(model.ScrollTargetFor(60), 60 * 18 - 190);  // bottom edge
  EXPECT_EQ(model.ScrollTargetFor(10), 9 * 18);  // a row above: its top edge, never negative
  EXPECT_EQ(model.ScrollTargetFor(1), 0);
  EXPECT_EQ(model.ScrollTargetFor(100), 100 * 18 - 190);  // the end of the range
}

// Two workers append rows the way the search worker does, each row under one
// hold of the model; a third thread reads rows the whole time.
TEST(ListViewModel, TwoThreadsAppendingNumberOneSequenceAndReadersSeeWholeRows) {
  ListViewModel model;
  AddResultColumns(model);
  constexpr int kPerThread = 2000;
  std::atomic<bool> done{false};
  std::atomic<int> incompleteSeen{0};
  std::atomic<int> reads{0};

  auto append = [&](const std::string& tag) {
    for (int i = 0; i < kPerThread; ++i) {
      auto hold = model.Acquire();
      const std::string number = std::to_string(model.GetItemCount() + 1);
      const int row = model.InsertItem(std::nullopt, number);
      model.SetItemText(row, 2, tag + " title " + number);
      model.SetItemText(row, 3, "1.2M");
      model.SetItemText(row, 4, "http://example.com/s/" + number);
      model.SetItemText(row, 5, Gbk("双击打开"));
    }
  };
  std::thread reader([&] {
    // A reader started late (a loaded machine) still reads once the rows are there.
    while (!done.load() || reads.load() == 0) {
      const int count = model.GetItemCount();
      for (int row = std::max(1, count - 20); row <= count; ++row) {
        const auto copy = model.CopyRow(row);
        if (!copy) continue;
        bool whole = copy->cellTexts.size() == 5;
        for (std::size_t c = 0; whole && c < copy->cellTexts.size(); ++c) whole = !copy->cellTexts[c].empty();
        if (!whole) ++incompleteSeen;
        ++reads;
      }
    }
  });
  std::thread first(append, "A");
  std::thread second(append, "B");
  first.join();
  second.join();
  done = true;
  reader.join();

  ASSERT_EQ(model.GetItemCount(), 2 * kPerThread);
  int fromA = 0;
  for (int row = 1; row <= 2 * kPerThread; ++row) {
    ASSERT_EQ(model.GetItemText(row, 1), std::to_string(row)) << row;
    const std::string title = model.GetItemText(row, 2);
    ASSERT_EQ(title.substr(1), " title " + std::to_string(row));
    fromA += title[0] == 'A';
    ASSERT_EQ(model.GetItemText(row, 4), "http://example.com/s/" + std::to_string(row));
    ASSERT_EQ(model.GetItemText(row, 5), Gbk("双击打开"));
  }
  EXPECT_EQ(fromA, kPerThread);
  EXPECT_EQ(incompleteSeen.load(), 0);
  EXPECT_GT(reads.load(), 0);
}

}  // namespace
