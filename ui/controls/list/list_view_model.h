#pragma once
// The list view's data: columns, rows with their cells, row states, the
// selection, and the sizes derived from them. Every operation is safe to call
// from any thread.
//
// One recursive, fair lock (list_view_lock.h) guards everything. Each operation takes it for its own
// duration, so a reader sees a row either not at all or whole (a row is built
// completely before it is linked in). Acquire() holds it across several
// operations: a search worker that reads the row count, appends a row and
// fills its cells under one Acquire() numbers its rows in one sequence with
// every other thread doing the same, and no reader sees the row half-filled.
//
// The model never calls out while it holds the mutex (no messages, no
// painting), so holding it cannot deadlock against the UI thread.
//
// Rows and columns are numbered from 1; 0 means none. Invalid numbers never
// fault: the operation does nothing and returns 0, false or an empty text.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ui/controls/list/list_view_lock.h"

inline constexpr int kListReportView = 0;
inline constexpr int kListIconView = 1;
inline constexpr int kListListView = 2;

inline constexpr int kRowNormal = 0;
inline constexpr int kRowHovered = 1;
inline constexpr int kRowSelected = 4;

struct ListColumn {
  std::string text;  // code page 936
  int alignment = 0;  // GDI+ StringAlignment: 0 near, 1 centre, 2 far
  int width = 50;  // pixels; 0 hides the column
  int icon = -1;  // header image-list index, -1 none
};

// What one cell shows besides its text, for the cells that have a look of their own.
struct ListCellLook {
  std::uint32_t textColour = 0;  // ARGB; 0: the row's
  std::string tooltip;  // code page 936; empty: the cell's text
};

struct ListRow {
  std::vector<std::string> cellTexts;  // exactly one per column
  std::vector<int> cellImages;  // exactly one per column; -1 none
  std::vector<ListCellLook> cellLooks;  // empty until a cell gets a look, then one per column
  int state = kRowNormal;
  int data = 0;
  int indent = 0;  // first-column indent in small-icon widths
  std::uint32_t textColour = 0;  // ARGB
  bool checked = false;
  // Window-client position of the check box as last drawn, without the
  // horizontal scroll offset.
  int checkBoxX = 0;
  int checkBoxY = 0;
};

// How two rows are ordered: negative when `a` goes before `b`, positive when
// after, 0 when they are equal (equal rows keep the order they had). Called
// under the model's lock: it reads the rows it is given and nothing else of
// the list.
using ListRowCompare = std::function<int(const ListRow& a, const ListRow& b)>;

// A row's sort key, for keys that take work to read from the cells (a size
// text, say): read once per row instead of twice per comparison. A row
// without a key (nullopt, or NaN) goes after every row with one.
using ListRowKey = std::function<std::optional<double>(const ListRow& row)>;

// The view's figures that the derived sizes depend on. The layout sets them
// on the UI thread; column and row operations on any thread read them.
struct ListMetrics {
  int viewMode = kListReportView;
  int rowHeight = 0;  // one row (icon mode: one grid row)
  int itemsPerRow = 1;  // icon mode
  float itemsWidth = 0;  // items area (below the header)
  float itemsHeight = 0;
  float viewWidth = 0;  // the part of the items area rows are shown in
  float viewHeight = 0;
};

// What a selection change touched: the rows whose look changed and must be
// re-rendered if visible.
struct RowChanges {
  std::vector<int> rows;
};

class ListViewModel {
 public:
  using Lock = std::unique_lock<FairRecursiveMutex>;

  ListViewModel() = default;
  ListViewModel(const ListViewModel&) = delete;
  ListViewModel& operator=(const ListViewModel&) = delete;

  // Holds the model across several operations (see the top of this file).
  [[nodiscard]] Lock Acquire() const { return Lock(mutex_); }

  // --- View figures and derived sizes ---
  void SetMetrics(const ListMetrics& metrics);
  ListMetrics Metrics() const;
  // Report mode: the sum of the column widths, plus 12 when it exceeds the
  // items area; otherwise (or when it fits) the items width.
  float ContentWidth() const;
  // Follows the row count: count x rowHeight, or whole grid rows in icon mode.
  int ContentHeight() const;
  // The 1-based row slots the view rendered last; the UI thread sets them
  // before it reads the rows to render, so a writer that checks visibility
  // after storing its change never misses a repaint.
  void SetVisibleRange(int first, int last);
  int FirstVisible() const;
  int LastVisible() const;
  bool IsRowVisible(int row) const;
  // The content y that shows `row`: unchanged (nullopt) when the row is in the
  // visible range; a row below the view comes up to the bottom edge, a row
  // above it down to the top edge; always within 0..the scrollable range.
  std::optional<int> ScrollTargetFor(int row) const;

  // --- Columns ---
  // index 0 (or one past the end) appends. The first column is always aligned
  // near; the others take the given alignment. Every row gets an empty cell.
  // Returns the new column's number, 0 when index is out of range.
  int InsertColumn(int index, const std::string& text, std::optional<int> width = std::nullopt,
                   std::optional<int> alignment = std::nullopt, std::optional<int> icon = std::nullopt);
  bool DeleteColumn(int column);
  std::string GetColumnText(int column) const;
  bool SetColumnText(int column, const std::string& text);
  int GetColumnWidth(int column) const;
  bool SetColumnWidth(int column, int width);
  int GetColumnIcon(int column) const;
  bool SetColumnIcon(int column, int icon);
  int GetColumnAlignment(int column) const;
  int GetColumnCount() const;
  std::vector<ListColumn> CopyColumns() const;
  // Report mode with at least one column: ((columns - 1) x 8 + 36) x rows zero
  // bytes; otherwise, or when that size cannot be held, empty.
  std::vector<std::uint8_t> GetRowsBlock() const;

  // --- Rows ---
  int GetItemCount() const;
  // index absent, 0 or one past the end appends. Returns the row's number,
  // 0 for an index beyond that. Selection entries, the current and the hover
  // row at or after the new row move down by one.
  int InsertItem(std::optional<int> index, const std::string& text, int image = -1, int data = 0, int indent = 0,
                 std::uint32_t textColour = 0);
  bool DeleteItem(int row);
  void DeleteAllItems();
  bool SetItemText(int row, int column, const std::string& text);
  std::string GetItemText(int row, int column) const;
  bool SetItemData(int row, int data);
  int GetItemData(int row) const;
  bool SetItemTextColour(int row, std::uint32_t colour);
  bool SetCellImage(int row, int column, int image);
  int GetCellImage(int row, int column) const;
  int GetItemChecked(int row) const;
  // Stores the value; true when it changed.
  bool SetItemChecked(int row, bool checked);
  bool SetCheckBoxPos(int row, int x, int y);
  // A copy for painting; nullopt for an invalid row.
  std::optional<ListRow> CopyRow(int row) const;

  // --- A cell's own look (list_view_model_cells.cpp) ---
  // Stores the cell's text colour (0: the row's again); false for an invalid cell.
  bool SetCellTextColour(int row, int column, std::uint32_t colour);
  std::uint32_t GetCellTextColour(int row, int column) const;
  // Stores what the cell's tooltip says (empty: the cell's text again).
  bool SetCellTooltip(int row, int column, const std::string& text);
  // The tooltip the cell shows: its own, else its text.
  std::string GetCellTooltip(int row, int column) const;

  // --- Order (list_view_model_sort.cpp) ---
  // Sorts the rows by `compare`, stably. The selection, the current and the
  // hover row follow their rows. Returns where each row went: element r
  // (1-based; element 0 is unused) is row r's new number; empty when there
  // was nothing to sort.
  std::vector<int> SortRows(const ListRowCompare& compare);
  // The same by `key`, ascending or descending; rows without a key go last
  // either way, in the order they had.
  std::vector<int> SortRowsByKey(const ListRowKey& key, bool descending);
  // Moves `row` to its place among the other rows, which are taken to be in
  // `compare`'s order: after every row it does not go before, so a row equal
  // to others lands after them. The selection, the current and the hover row
  // follow their rows. Returns the row's new number, 0 for an invalid row.
  int MoveRowToSortedPlace(int row, const ListRowCompare& compare);

  // exact: the cell equals text byte for byte. Not exact: the cell contains
  // text, ASCII letters compared without case, two-byte characters matched
  // whole. column -1 tests every cell in report mode (column 1 otherwise).
  int FindItem(const std::string& text, int start = 1, bool exact = true, int column = 1) const;
  int FindItemByData(int data, int start = 1) const;

  // --- States and selection ---
  // The state without repainting; 0 for an invalid row.
  int ItemState(int row, std::optional<int> state = std::nullopt);
  int CurrentRow() const;
  void SetCurrentRow(int row);
  int HoverRow() const;
  int HoverColumn() const;
  void SetHover(int row, int column);
  int SingleSelect(std::optional<int> value = std::nullopt);
  int HotTrack(std::optional<int> value = std::nullopt);
  // Without row: the current row. With row: clears every selected row and the
  // old current row to state 0, then the row (if valid, else 0) becomes
  // current and selected; it is not added to the selection list.
  int SelectedItem(std::optional<int> row = std::nullopt, RowChanges* changes = nullptr);
  bool AddToSelection(int row);
  bool RemoveFromSelection(int row);
  std::vector<int> GetSelectedItems() const;
  int GetSelectedCount() const;
  bool IsItemSelected(int row) const;
  // 1-based position of row in the selection list, 0 when absent.
  int FindInSelection(int row) const;
  // Every selected row back to state 0 and the list emptied; the rows that
  // changed are added to changes.
  void ClearSelection(RowChanges* changes = nullptr);

  bool IsValidIndex(std::optional<int> row, std::optional<int> column = std::nullopt) const;

 private:
  bool ValidRow(int row) const { return row >= 1 && row <= static_cast<int>(rows_.size()); }
  bool ValidColumn(int column) const { return column >= 1 && column <= static_cast<int>(columns_.size()); }
  ListRow& RowAt(int row) { return rows_[static_cast<std::size_t>(row - 1)]; }
  // The cell's look, giving the row one look per column first.
  ListCellLook& MutableCellLook(int row, int column);
  const ListRow& RowAt(int row) const { return rows_[static_cast<std::size_t>(row - 1)]; }
  void RemoveSelectionEntry(int row);
  // Puts the rows in `order` (old 0-based indexes, new order) and returns
  // where each row went, as SortRows does.
  std::vector<int> ApplyOrder(const std::vector<std::size_t>& order);
  // Row numbers kept by the model follow a reordering: newNumber[r] is row r's new number.
  void RenumberRows(const std::vector<int>& newNumber);

  mutable FairRecursiveMutex mutex_;
  ListMetrics metrics_;
  std::vector<ListColumn> columns_;
  std::vector<ListRow> rows_;
  std::vector<int> selection_;  // row numbers in the order they were added
  int firstVisible_ = 0;
  int lastVisible_ = 0;
  int currentRow_ = 0;
  int hoverRow_ = 0;
  int hoverColumn_ = 0;
  int singleSelect_ = 1;
  int hotTrack_ = 0;
};
