// Ex_ListView: the data operations. Each stores its change in the model
// (any thread) and then asks for the repaint it needs with a list message.
#include "ui/controls/list/list_view.h"

using list_message::kColumnsChanged;
using list_message::kContentHeightChanged;
using list_message::kRowsChanged;

// --- Columns ---

int Ex_ListView::InsertColumn(int index, const std::string& text, std::optional<int> width,
                              std::optional<int> alignment, std::optional<int> icon) {
  // The model returns 0 when it inserts nothing, so the column message goes out only for a real
  // insertion.
  const int column = model.InsertColumn(index, text, width, alignment, icon);
  if (column != 0) Notify(kColumnsChanged, 0, 1);
  return column;
}

bool Ex_ListView::DeleteColumn(int column) {
  // A refused deletion returns false with no message.
  if (!model.DeleteColumn(column)) return false;
  Notify(kColumnsChanged, 0, 1);
  return true;
}

std::string Ex_ListView::GetColumnText(int column) const { return model.GetColumnText(column); }

void Ex_ListView::SetColumnText(int column, const std::string& text) {
  // The header is repainted only when the model reports that the text was stored.
  if (model.SetColumnText(column, text)) Notify(kColumnsChanged, 0, 0);
}

int Ex_ListView::GetColumnWidth(int column) const { return model.GetColumnWidth(column); }

bool Ex_ListView::SetColumnWidth(int column, int width) {
  if (!model.SetColumnWidth(column, width)) return false;
  // The true argument marks the message as posted, the same way NoteRowsMovedFrom's update is
  // posted.
  Notify(kColumnsChanged, 0, 1, true);
  return true;
}

int Ex_ListView::GetColumnIcon(int column) const { return model.GetColumnIcon(column); }

bool Ex_ListView::SetColumnIcon(int column, int icon) {
  if (!model.SetColumnIcon(column, icon)) return false;
  Notify(kColumnsChanged, 0, 0);
  return true;
}

int Ex_ListView::GetColumnCount() const { return model.GetColumnCount(); }

std::vector<std::uint8_t> Ex_ListView::GetRowsBlock(std::optional<int> flag) const {
  // Any value in `flag`, zero included, gives an empty block; only a call without it reads the
  // model.
  if (flag) return {};
  return model.GetRowsBlock();
}

// --- Rows ---

int Ex_ListView::GetItemCount() const { return model.GetItemCount(); }

int Ex_ListView::InsertItem(std::optional<int> index, const std::string& text, std::optional<int> image, int data,
                            int indent, std::optional<ArgbColor> rowTextColour, std::optional<bool> redraw) {
  // With no image given the row gets -1, and with no colour it takes the view's current
  // textColour.
  const int row = model.InsertItem(index, text, image.value_or(-1), data, indent, rowTextColour.value_or(textColour));
  if (row == 0) return 0;
  // This is called even without a redraw, so the content height still follows the new row.
  NoteRowsMovedFrom(row);
  // The row is repainted only when redraw is asked for (it defaults to false) and the row is in
  // view.
  if (redraw.value_or(false) && model.IsRowVisible(row)) Notify(kRowsChanged, list_message::kRowInserted, row);
  return row;
}

void Ex_ListView::NoteRowsMovedFrom(int row) {
  // The lowest row that moved, kept as an atomic minimum.
  int lowest = lowestInserted_.load();
  // A failed compare_exchange_weak reloads `lowest`, so the loop ends once the stored minimum is
  // already at or below `row`. For example, with 10 stored and row 4, it stores 4; if another
  // thread stores 2 first, the reload gives 2 and the loop stops.
  while (row < lowest && !lowestInserted_.compare_exchange_weak(lowest, row)) {
  }
  // Thousands of appends share one posted update: it reads the height when it runs.
  // (Before creation there is nothing to update: creation lays the rows out.)
  if (handle && !contentHeightPosted_.exchange(true)) Notify(kContentHeightChanged, 0, 0, true);
}

bool Ex_ListView::DeleteItem(int row) {
  if (!model.DeleteItem(row)) return false;
  // The height is updated before the deleted row is repainted.
  Notify(kContentHeightChanged, 0, 0);
  Notify(kRowsChanged, list_message::kRowDeleted, row);
  return true;
}

void Ex_ListView::DeleteAllItems() {
  model.DeleteAllItems();
  Notify(list_message::kAllDeleted, 0, 0);
}

void Ex_ListView::SetItemText(int row, std::optional<int> column, const std::string& text,
                              std::optional<bool> redraw) {
  // Columns count from 1; text goes to column 1 when none is given, and redraw defaults to true.
  if (!model.SetItemText(row, column.value_or(1), text)) return;
  if (redraw.value_or(true)) NotifyRowChanged(row);
}

std::string Ex_ListView::GetItemText(int row, std::optional<int> column) const {
  return model.GetItemText(row, column.value_or(1));
}

bool Ex_ListView::SetItemData(int row, int data) { return model.SetItemData(row, data); }

int Ex_ListView::GetItemData(int row) const { return model.GetItemData(row); }

void Ex_ListView::SetItemTextColour(int row, ArgbColor colour, std::optional<bool> redraw) {
  if (!model.SetItemTextColour(row, colour)) return;
  if (redraw.value_or(true)) NotifyRowChanged(row);
}

int Ex_ListView::SelectedItem(std::optional<int> row) {
  if (!row) return model.SelectedItem();
  RowChanges changes;
  // The model lists in `changes.rows` every row whose selection changed, for example the old and
  // the new selected row, and each of them is repainted.
  const int current = model.SelectedItem(row, &changes);
  for (int changed : changes.rows) NotifyRowChanged(changed);
  return current;
}

int Ex_ListView::FindItem(const std::string& text, std::optional<int> start, std::optional<bool> exact,
                          std::optional<int> column) const {
  // By default the search starts at row 1, matches exactly and looks in column 1.
  return model.FindItem(text, start.value_or(1), exact.value_or(true), column.value_or(1));
}

int Ex_ListView::FindItemByData(int data, std::optional<int> start) const {
  return model.FindItemByData(data, start.value_or(1));
}

bool Ex_ListView::EnsureVisible(int row) {
  if (!model.IsValidIndex(row)) return false;
  // An empty target sends no scroll, yet the call still returns true for a valid row.
  const std::optional<int> target = model.ScrollTargetFor(row);
  if (target) Notify(list_message::kScrollTo, 0, *target);
  return true;
}

bool Ex_ListView::SetCellImage(int row, int column, int image, std::optional<bool> redraw) {
  if (!model.SetCellImage(row, column, image)) return false;
  // Unlike SetItemText, a cell image is not repainted unless redraw is asked for.
  if (redraw.value_or(false)) NotifyRowChanged(row);
  return true;
}

int Ex_ListView::GetCellImage(int row, int column) const { return model.GetCellImage(row, column); }

bool Ex_ListView::AddToSelection(int row) {
  if (!model.AddToSelection(row)) return false;
  NotifyRowChanged(row);
  return true;
}

std::vector<int> Ex_ListView::GetSelectedItems(std::vector<int>* array) const {
  std::vector<int> selection = model.GetSelectedItems();
  // The caller's vector, when given, receives a copy of the same selection.
  if (array) *array = selection;
  return selection;
}

bool Ex_ListView::RemoveFromSelection(int row) {
  // This is read before the removal, which would hide it; only a row that was selected needs
  // repainting.
  const bool wasSelected = model.FindInSelection(row) != 0;
  if (!model.RemoveFromSelection(row)) return false;
  if (wasSelected) NotifyRowChanged(row);
  return true;
}

int Ex_ListView::GetSelectedCount() const { return model.GetSelectedCount(); }

bool Ex_ListView::IsItemSelected(int row) const { return model.IsItemSelected(row); }

int Ex_ListView::ItemState(int row, std::optional<int> state) { return model.ItemState(row, state); }

int Ex_ListView::GetItemChecked(int row) const { return model.GetItemChecked(row); }

int Ex_ListView::SetItemChecked(int row, int value) {
  if (model.SetItemChecked(row, value != 0)) Notify(kRowsChanged, list_message::kRowChanged, row);
  // The check state is read back whether or not it changed, so the caller always gets the state
  // the model holds.
  return model.GetItemChecked(row);
}

bool Ex_ListView::IsValidIndex(std::optional<int> row, std::optional<int> column) const {
  return model.IsValidIndex(row, column);
}

bool Ex_ListView::FindInSelection(int row, int* position) const {
  const int found = model.FindInSelection(row);
  // A `found` of 0 means the row is not selected.
  if (position) *position = found;
  return found != 0;
}
