/*
 * Implements ListViewModel's view figures, columns, rows, search and selection. Each public method
 * holds the fair recursive mutex for its whole body through Lock, so a call made under Acquire(),
 * or one method calling another (ScrollTargetFor into ContentHeight), re-enters the lock instead
 * of deadlocking. Columns and rows live in vectors indexed by number minus 1, and only after
 * ValidRow/ValidColumn checks. Each row keeps one cell text and one image per column, so inserting
 * or deleting a column walks every row. The selection, current and hover fields hold row numbers,
 * and row inserts and deletes shift them so they stay on the same rows.
 */
#include "ui/controls/list/list_view_model.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>

#include "ui/controls/list/list_view_find.h"

namespace {

// Float noise allowance for ContentWidth: a column sum that exceeds the items width by no more
// than this counts as fitting, so rounding alone adds no margin.
constexpr float kTolerance = 1e-7f;
// Added to the content width when the columns overflow the items area, so the
// last column's edge can be scrolled clear of the vertical bar.
constexpr float kOverflowMargin = 12.0f;

}  // namespace

// --- View figures and derived sizes ---

void ListViewModel::SetMetrics(const ListMetrics& metrics) {
  Lock lock(mutex_);
  metrics_ = metrics;
  // Clamped so that icon-mode arithmetic never divides by zero: a count of 0 or a negative count
  // is stored as 1.
  if (metrics_.itemsPerRow < 1) metrics_.itemsPerRow = 1;
}

ListMetrics ListViewModel::Metrics() const {
  Lock lock(mutex_);
  return metrics_;
}

float ListViewModel::ContentWidth() const {
  Lock lock(mutex_);
  if (metrics_.viewMode != kListReportView) return metrics_.viewWidth;
  float sum = 0;
  for (const ListColumn& column : columns_) sum += static_cast<float>(column.width);
  // Example: columns of 200 and 300 against an items width of 480.5 overflow, giving 512. Against
  // 520.9 they fit, and the result is 520, the width truncated toward zero.
  if (sum - metrics_.itemsWidth > kTolerance) return sum + kOverflowMargin;
  return static_cast<float>(static_cast<int>(metrics_.itemsWidth));
}

int ListViewModel::ContentHeight() const {
  Lock lock(mutex_);
  // Computed in 64 bits and capped at INT_MAX, so a huge row count times the row height cannot
  // wrap into a negative height.
  const auto count = static_cast<long long>(rows_.size());
  long long height = 0;
  if (metrics_.viewMode == kListIconView) {
    const long long perRow = std::max(1, metrics_.itemsPerRow);
    // Icon mode rounds up to whole grid rows: 7 rows at 3 per grid row with a row height of 40
    // give 3 x 40 = 120.
    height = ((count + perRow - 1) / perRow) * metrics_.rowHeight;
  } else {
    height = count * metrics_.rowHeight;
  }
  return static_cast<int>(std::min<long long>(height, std::numeric_limits<int>::max()));
}

void ListViewModel::SetVisibleRange(int first, int last) {
  Lock lock(mutex_);
  firstVisible_ = first;
  lastVisible_ = last;
}

int ListViewModel::FirstVisible() const {
  Lock lock(mutex_);
  return firstVisible_;
}

int ListViewModel::LastVisible() const {
  Lock lock(mutex_);
  return lastVisible_;
}

bool ListViewModel::IsRowVisible(int row) const {
  Lock lock(mutex_);
  // Row 0 (none) is never visible, even while the range is 0..0, as it is after DeleteAllItems.
  return row >= 1 && firstVisible_ <= row && row <= lastVisible_;
}

std::optional<int> ListViewModel::ScrollTargetFor(int row) const {
  Lock lock(mutex_);
  // A row inside the rendered range needs no scroll, so the caller keeps its position.
  if (firstVisible_ <= row && row <= lastVisible_) return std::nullopt;
  const int rowHeight = metrics_.rowHeight;
  const int perRow = metrics_.viewMode == kListIconView ? std::max(1, metrics_.itemsPerRow) : 1;
  // Top of the grid row holding the row: in icon mode with 4 per grid row, row 9 is in grid row 2,
  // so slotTop is 2 x rowHeight.
  const int slotTop = ((row - 1) / perRow) * rowHeight;
  int target = 0;
  if (row < firstVisible_) {
    target = slotTop;  // a row above the view comes down to its top edge
  } else {
    // Aligns the row's bottom with the view's bottom: row 25 at height 20 in a 200-high view gives
    // (480 + 20) - 200 = 300.
    target = static_cast<int>(static_cast<float>(slotTop + rowHeight) - metrics_.viewHeight);
  }
  // ContentHeight takes the same lock again, which the recursive mutex allows. With 50 rows of 20
  // the range is 1000 - 200 = 800, so 300 stands. A view taller than the content gives range 0 and
  // target 0.
  const int range = std::max(0, static_cast<int>(static_cast<float>(ContentHeight()) - metrics_.viewHeight));
  return std::clamp(target, 0, range);
}

// --- Columns ---

int ListViewModel::InsertColumn(int index, const std::string& text, std::optional<int> width,
                                std::optional<int> alignment, std::optional<int> icon) {
  Lock lock(mutex_);
  const int count = static_cast<int>(columns_.size());
  // Valid numbers are 0..count+1, where 0 also appends. Anything else returns 0 and leaves the
  // model unchanged.
  if (index < 0 || index > count + 1) return 0;
  ListColumn column;
  column.text = text;
  if (alignment && count > 0) column.alignment = std::clamp(*alignment, 0, 2);
  // An absent width becomes 50 pixels, and a negative width is raised to 0, which hides the
  // column.
  column.width = std::max(0, width.value_or(50));
  column.icon = icon.value_or(-1);
  // Index 0 maps to count + 1, so with 3 columns both index 0 and index 4 create column 4.
  const int number = (index == 0) ? count + 1 : index;
  const auto at = static_cast<std::ptrdiff_t>(number - 1);
  columns_.insert(columns_.begin() + at, std::move(column));
  // Keeps every row at one cell text and one image per column. cellLooks grows only in rows that
  // already have looks, so it stays either empty or one per column.
  for (ListRow& row : rows_) {
    row.cellTexts.insert(row.cellTexts.begin() + at, std::string());
    row.cellImages.insert(row.cellImages.begin() + at, -1);
    if (!row.cellLooks.empty()) row.cellLooks.insert(row.cellLooks.begin() + at, ListCellLook{});
  }
  return number;
}

bool ListViewModel::DeleteColumn(int column) {
  Lock lock(mutex_);
  if (!ValidColumn(column)) return false;
  const auto at = static_cast<std::ptrdiff_t>(column - 1);
  columns_.erase(columns_.begin() + at);
  // Mirrors InsertColumn's per-row bookkeeping, so cell indexes keep matching column numbers.
  for (ListRow& row : rows_) {
    row.cellTexts.erase(row.cellTexts.begin() + at);
    row.cellImages.erase(row.cellImages.begin() + at);
    if (!row.cellLooks.empty()) row.cellLooks.erase(row.cellLooks.begin() + at);
  }
  return true;
}

std::string ListViewModel::GetColumnText(int column) const {
  Lock lock(mutex_);
  return ValidColumn(column) ? columns_[static_cast<std::size_t>(column - 1)].text : std::string();
}

bool ListViewModel::SetColumnText(int column, const std::string& text) {
  Lock lock(mutex_);
  if (!ValidColumn(column)) return false;
  columns_[static_cast<std::size_t>(column - 1)].text = text;
  return true;
}

int ListViewModel::GetColumnWidth(int column) const {
  Lock lock(mutex_);
  return ValidColumn(column) ? columns_[static_cast<std::size_t>(column - 1)].width : 0;
}

bool ListViewModel::SetColumnWidth(int column, int width) {
  Lock lock(mutex_);
  if (!ValidColumn(column)) return false;
  columns_[static_cast<std::size_t>(column - 1)].width = std::max(0, width);
  return true;
}

int ListViewModel::GetColumnIcon(int column) const {
  Lock lock(mutex_);
  return ValidColumn(column) ? columns_[static_cast<std::size_t>(column - 1)].icon : 0;
}

bool ListViewModel::SetColumnIcon(int column, int icon) {
  Lock lock(mutex_);
  if (!ValidColumn(column)) return false;
  columns_[static_cast<std::size_t>(column - 1)].icon = icon;
  return true;
}

int ListViewModel::GetColumnAlignment(int column) const {
  Lock lock(mutex_);
  return ValidColumn(column) ? columns_[static_cast<std::size_t>(column - 1)].alignment : 0;
}

int ListViewModel::GetColumnCount() const {
  Lock lock(mutex_);
  return static_cast<int>(columns_.size());
}

std::vector<ListColumn> ListViewModel::CopyColumns() const {
  Lock lock(mutex_);
  return columns_;
}

std::vector<std::uint8_t> ListViewModel::GetRowsBlock() const {
  Lock lock(mutex_);
  if (columns_.empty() || metrics_.viewMode != kListReportView) return {};
  // 64-bit arithmetic: the product of a large row count and a wide record
  // must not wrap into a small block.
  const std::uint64_t perRow = (static_cast<std::uint64_t>(columns_.size()) - 1) * 8 + 36;
  // Example: 3 columns and 10 rows give (2 x 8 + 36) x 10 = 520 zero bytes.
  const std::uint64_t size = perRow * static_cast<std::uint64_t>(rows_.size());
  // A size beyond 32 bits returns empty, and so does an allocation failure below.
  if (size > std::numeric_limits<std::uint32_t>::max()) return {};
  try {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(size), 0);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

// --- Rows ---

int ListViewModel::GetItemCount() const {
  Lock lock(mutex_);
  return static_cast<int>(rows_.size());
}

int ListViewModel::InsertItem(std::optional<int> index, const std::string& text, int image, int data, int indent,
                              std::uint32_t textColour) {
  // The row is built whole before the lock is taken and linked in at once.
  ListRow row;
  // Only fields that do not depend on the column count are set before the lock. The cell vectors
  // are sized below, under the lock, because the column count can change until the lock is held.
  row.data = data;
  row.indent = indent;
  row.textColour = textColour;
  Lock lock(mutex_);
  const int count = static_cast<int>(rows_.size());
  const int at = index.value_or(0);
  // Same range as InsertColumn: absent or 0 appends, 1..count+1 inserts, and anything else returns
  // 0 before the row is linked in.
  if (at < 0 || at > count + 1) return 0;
  const int number = (at == 0) ? count + 1 : at;
  const std::size_t cells = columns_.size();
  row.cellTexts.assign(cells, std::string());
  row.cellImages.assign(cells, -1);
  // With no columns the row gets no cells, so the given text and image are not stored.
  if (cells > 0) {
    row.cellTexts[0] = text;
    row.cellImages[0] = image;
  }
  rows_.insert(rows_.begin() + (number - 1), std::move(row));
  // An append shifts nothing. Inserting at row 2 of 5 moves numbers 2 and up down by one: a
  // current row of 3 becomes 4.
  if (number <= count) {
    for (int& entry : selection_) {
      if (entry >= number) ++entry;
    }
    if (currentRow_ >= number) ++currentRow_;
    if (hoverRow_ >= number) ++hoverRow_;
  }
  return number;
}

bool ListViewModel::DeleteItem(int row) {
  Lock lock(mutex_);
  if (!ValidRow(row)) return false;
  // The deleted row's own selection entries go first, then the rest are renumbered. In the other
  // order, row+1's entry would become equal to row and be removed with it.
  RemoveSelectionEntry(row);
  for (int& entry : selection_) {
    if (entry > row) --entry;
  }
  // The current and hover rows keep pointing at the same row, or at none.
  if (currentRow_ == row) currentRow_ = 0;
  else if (currentRow_ > row) --currentRow_;
  if (hoverRow_ == row) hoverRow_ = 0, hoverColumn_ = 0;
  else if (hoverRow_ > row) --hoverRow_;
  // The row is erased last, after every kept number has been adjusted against the row's old
  // position.
  rows_.erase(rows_.begin() + (row - 1));
  return true;
}

void ListViewModel::DeleteAllItems() {
  // The swap moves the rows out under the lock. Their strings are freed when `released` goes out
  // of scope after the lock is dropped, so threads queued for the lock do not wait while a large
  // list is destroyed.
  std::vector<ListRow> released;
  {
    Lock lock(mutex_);
    released.swap(rows_);
    selection_.clear();
    // Resetting to 0..0 makes IsRowVisible report nothing visible until the UI thread sets a new
    // range.
    firstVisible_ = lastVisible_ = 0;
    hoverRow_ = hoverColumn_ = 0;
    currentRow_ = 0;
  }
  // `released` frees the rows here, outside the lock.
}

bool ListViewModel::SetItemText(int row, int column, const std::string& text) {
  Lock lock(mutex_);
  if (!ValidRow(row) || !ValidColumn(column)) return false;
  RowAt(row).cellTexts[static_cast<std::size_t>(column - 1)] = text;
  return true;
}

std::string ListViewModel::GetItemText(int row, int column) const {
  Lock lock(mutex_);
  if (!ValidRow(row) || !ValidColumn(column)) return std::string();
  return RowAt(row).cellTexts[static_cast<std::size_t>(column - 1)];
}

bool ListViewModel::SetItemData(int row, int data) {
  Lock lock(mutex_);
  if (!ValidRow(row)) return false;
  RowAt(row).data = data;
  return true;
}

int ListViewModel::GetItemData(int row) const {
  Lock lock(mutex_);
  return ValidRow(row) ? RowAt(row).data : 0;
}

bool ListViewModel::SetItemTextColour(int row, std::uint32_t colour) {
  Lock lock(mutex_);
  if (!ValidRow(row)) return false;
  RowAt(row).textColour = colour;
  return true;
}

bool ListViewModel::SetCellImage(int row, int column, int image) {
  Lock lock(mutex_);
  if (!ValidRow(row) || !ValidColumn(column)) return false;
  RowAt(row).cellImages[static_cast<std::size_t>(column - 1)] = image;
  return true;
}

int ListViewModel::GetCellImage(int row, int column) const {
  Lock lock(mutex_);
  if (!ValidRow(row) || !ValidColumn(column)) return 0;
  return RowAt(row).cellImages[static_cast<std::size_t>(column - 1)];
}

int ListViewModel::GetItemChecked(int row) const {
  Lock lock(mutex_);
  return ValidRow(row) && RowAt(row).checked ? 1 : 0;
}

bool ListViewModel::SetItemChecked(int row, bool checked) {
  Lock lock(mutex_);
  // Returns false both for an invalid row and for a value already stored, so true always means the
  // check mark changed.
  if (!ValidRow(row) || RowAt(row).checked == checked) return false;
  RowAt(row).checked = checked;
  return true;
}

bool ListViewModel::SetCheckBoxPos(int row, int x, int y) {
  Lock lock(mutex_);
  if (!ValidRow(row)) return false;
  RowAt(row).checkBoxX = x;
  RowAt(row).checkBoxY = y;
  return true;
}

std::optional<ListRow> ListViewModel::CopyRow(int row) const {
  Lock lock(mutex_);
  if (!ValidRow(row)) return std::nullopt;
  // Returns a copy, so a painter can use it after the lock is released while other threads change
  // the row.
  return RowAt(row);
}

int ListViewModel::FindItem(const std::string& text, int start, bool exact, int column) const {
  Lock lock(mutex_);
  // Every-cell search applies only to column -1 in report mode; in other modes -1 falls back to
  // column 1 alone.
  const bool everyCell = column == -1 && metrics_.viewMode == kListReportView;
  if (column == -1) column = 1;
  // The start row must exist, so an empty list returns 0. The search then runs from start to the
  // last row without wrapping.
  if (!ValidRow(start) || !ValidColumn(column)) return 0;
  for (int row = start; row <= static_cast<int>(rows_.size()); ++row) {
    const std::vector<std::string>& cells = RowAt(row).cellTexts;
    if (everyCell) {
      for (const std::string& cell : cells) {
        if (list_view::CellMatches(cell, text, exact)) return row;
      }
    } else if (list_view::CellMatches(cells[static_cast<std::size_t>(column - 1)], text, exact)) {
      return row;
    }
  }
  return 0;
}

int ListViewModel::FindItemByData(int data, int start) const {
  Lock lock(mutex_);
  if (!ValidRow(start)) return 0;
  for (int row = start; row <= static_cast<int>(rows_.size()); ++row) {
    if (RowAt(row).data == data) return row;
  }
  return 0;
}

// --- States and selection ---

int ListViewModel::ItemState(int row, std::optional<int> state) {
  Lock lock(mutex_);
  if (!ValidRow(row)) return 0;
  // Writes the state directly: a row set to kRowSelected here is not added to the selection list.
  if (state) RowAt(row).state = *state;
  return RowAt(row).state;
}

int ListViewModel::CurrentRow() const {
  Lock lock(mutex_);
  return currentRow_;
}

void ListViewModel::SetCurrentRow(int row) {
  Lock lock(mutex_);
  // An invalid row clears the current row to 0 rather than storing a number that points nowhere.
  currentRow_ = ValidRow(row) ? row : 0;
}

int ListViewModel::HoverRow() const {
  Lock lock(mutex_);
  return hoverRow_;
}

int ListViewModel::HoverColumn() const {
  Lock lock(mutex_);
  return hoverColumn_;
}

void ListViewModel::SetHover(int row, int column) {
  Lock lock(mutex_);
  hoverRow_ = row;
  hoverColumn_ = column;
}

int ListViewModel::SingleSelect(std::optional<int> value) {
  Lock lock(mutex_);
  if (value) singleSelect_ = *value;
  return singleSelect_;
}

int ListViewModel::HotTrack(std::optional<int> value) {
  Lock lock(mutex_);
  if (value) hotTrack_ = *value;
  return hotTrack_;
}

int ListViewModel::SelectedItem(std::optional<int> row, RowChanges* changes) {
  Lock lock(mutex_);
  // A call without a row only reads and adds nothing to changes.
  if (!row) return currentRow_;
  // The selected rows drop to state 0 without a repaint of their own.
  for (int entry : selection_) {
    if (ValidRow(entry)) RowAt(entry).state = kRowNormal;
  }
  selection_.clear();
  // The old current row is reported in changes so its highlight is redrawn.
  if (currentRow_ != 0 && ValidRow(currentRow_)) {
    RowAt(currentRow_).state = kRowNormal;
    if (changes) changes->rows.push_back(currentRow_);
  }
  // An invalid row leaves no current row, and the earlier selection stays cleared.
  currentRow_ = ValidRow(*row) ? *row : 0;
  if (currentRow_ != 0) {
    RowAt(currentRow_).state = kRowSelected;
    if (changes) changes->rows.push_back(currentRow_);
  }
  return currentRow_;
}

bool ListViewModel::AddToSelection(int row) {
  Lock lock(mutex_);
  // Bit 0 of singleSelect_ refuses multi-selection. It starts at 1, so this returns false until
  // SingleSelect clears that bit.
  if (!ValidRow(row) || (singleSelect_ & 1) != 0) return false;
  // A row already in the list succeeds without a second entry, which keeps the list free of
  // duplicates.
  if (std::find(selection_.begin(), selection_.end(), row) != selection_.end()) return true;
  selection_.push_back(row);
  RowAt(row).state = kRowSelected;
  return true;
}

bool ListViewModel::RemoveFromSelection(int row) {
  Lock lock(mutex_);
  if (!ValidRow(row)) return false;
  // A valid row that is not in the list counts as removed.
  if (std::find(selection_.begin(), selection_.end(), row) == selection_.end()) return true;
  RowAt(row).state = kRowNormal;
  RemoveSelectionEntry(row);
  return true;
}

std::vector<int> ListViewModel::GetSelectedItems() const {
  Lock lock(mutex_);
  return selection_;
}

int ListViewModel::GetSelectedCount() const {
  Lock lock(mutex_);
  return static_cast<int>(selection_.size());
}

bool ListViewModel::IsItemSelected(int row) const {
  Lock lock(mutex_);
  return ValidRow(row) && RowAt(row).state == kRowSelected;
}

int ListViewModel::FindInSelection(int row) const {
  Lock lock(mutex_);
  const auto found = std::find(selection_.begin(), selection_.end(), row);
  // Example: with selection {7, 3}, row 3 gives 2 and row 5 gives 0.
  return found == selection_.end() ? 0 : static_cast<int>(found - selection_.begin()) + 1;
}

void ListViewModel::ClearSelection(RowChanges* changes) {
  Lock lock(mutex_);
  for (int entry : selection_) {
    // Entries for rows that no longer exist are skipped here but still dropped by the clear below.
    if (!ValidRow(entry)) continue;
    RowAt(entry).state = kRowNormal;
    if (changes) changes->rows.push_back(entry);
  }
  selection_.clear();
}

bool ListViewModel::IsValidIndex(std::optional<int> row, std::optional<int> column) const {
  Lock lock(mutex_);
  // A part that is absent is not tested, so a call with both absent returns true.
  if (row && !ValidRow(*row)) return false;
  if (column && !ValidColumn(*column)) return false;
  return true;
}

void ListViewModel::RemoveSelectionEntry(int row) {
  // Removes every entry equal to row. Callers already hold the lock.
  selection_.erase(std::remove(selection_.begin(), selection_.end(), row), selection_.end());
}
