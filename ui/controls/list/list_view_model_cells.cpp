// ListViewModel: a cell's own look, its text colour and its tooltip. Rows
// carry looks only once one of their cells has one.
#include "ui/controls/list/list_view_model.h"

// Callers hold the lock and have checked the row and column. A row's first look sizes cellLooks to
// the current column count, and InsertColumn and DeleteColumn keep it in step from then on.
ListCellLook& ListViewModel::MutableCellLook(int row, int column) {
  ListRow& r = RowAt(row);
  if (r.cellLooks.empty()) r.cellLooks.resize(columns_.size());
  return r.cellLooks[static_cast<std::size_t>(column - 1)];
}

bool ListViewModel::SetCellTextColour(int row, int column, std::uint32_t colour) {
  Lock lock(mutex_);
  if (!ValidRow(row) || !ValidColumn(column)) return false;
  MutableCellLook(row, column).textColour = colour;
  return true;
}

std::uint32_t ListViewModel::GetCellTextColour(int row, int column) const {
  Lock lock(mutex_);
  if (!ValidRow(row) || !ValidColumn(column)) return 0;
  const ListRow& r = RowAt(row);
  // A row without looks reads as colour 0, the same as a cell set back to the row's colour.
  return r.cellLooks.empty() ? 0 : r.cellLooks[static_cast<std::size_t>(column - 1)].textColour;
}

bool ListViewModel::SetCellTooltip(int row, int column, const std::string& text) {
  Lock lock(mutex_);
  if (!ValidRow(row) || !ValidColumn(column)) return false;
  MutableCellLook(row, column).tooltip = text;
  return true;
}

std::string ListViewModel::GetCellTooltip(int row, int column) const {
  Lock lock(mutex_);
  if (!ValidRow(row) || !ValidColumn(column)) return {};
  const ListRow& r = RowAt(row);
  const auto cell = static_cast<std::size_t>(column - 1);
  // Falls back to the cell's text both when the row has no looks and when this cell's tooltip is
  // empty.
  if (!r.cellLooks.empty() && !r.cellLooks[cell].tooltip.empty()) return r.cellLooks[cell].tooltip;
  return r.cellTexts[cell];
}
