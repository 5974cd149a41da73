// Ex_ListView: a cell's own text colour and tooltip. Stored in the model
// (any thread); a colour change re-renders its row like any cell change.
#include "ui/controls/list/list_view.h"

void Ex_ListView::SetCellTextColour(int row, int column, ArgbColor colour, std::optional<bool> redraw) {
  if (!model.SetCellTextColour(row, column, colour)) return;
  if (redraw.value_or(true)) NotifyRowChanged(row);
}

ArgbColor Ex_ListView::GetCellTextColour(int row, int column) const { return model.GetCellTextColour(row, column); }

void Ex_ListView::SetCellTooltip(int row, int column, const std::string& text) {
  model.SetCellTooltip(row, column, text);
}

std::string Ex_ListView::GetCellTooltip(int row, int column) const { return model.GetCellTooltip(row, column); }
