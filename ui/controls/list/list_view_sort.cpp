// Ex_ListView: sorting the rows, the click on a column header that asks for
// it, and the arrow that shows the sorted column and its direction.
//
// The list does not know what its columns mean: a handler bound to
// control_event::kListHeaderClicked chooses the order, calls SortItems and
// sets the arrow. SortItems may run on any thread: the rows are reordered
// under the model's lock and the repaint is carried to the UI thread like
// every other change.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "ui/controls/list/list_view.h"
#include "ui/gfx/shapes.h"

namespace {

constexpr ArgbColor kArrowColour = 0x99000000;
constexpr float kArrowWidth = 7;  // the triangle's base
constexpr float kArrowHeight = 4;
constexpr float kArrowInset = 6;  // from the column's right edge to the triangle's
// What the arrow takes from the header text's room: the triangle, its inset and a gap.
constexpr float kArrowSpace = kArrowWidth + kArrowInset + 1;

// Where a row numbered `row` went, given the model's renumbering table.
int Renumbered(const std::vector<int>& newNumber, int row) {
  if (row < 1 || static_cast<std::size_t>(row) >= newNumber.size()) return row;
  return newNumber[static_cast<std::size_t>(row)];
}

}  // namespace

// --- Order ---

bool Ex_ListView::SortItems(ListRowCompare compare, std::optional<int> arrowColumn,
                            std::optional<int> arrowDirection) {
  return SortWith(
      std::move(compare), [this](const ListRowCompare& order) { return model.SortRows(order); }, arrowColumn,
      arrowDirection);
}

bool Ex_ListView::SortItemsByKey(ListRowKey key, bool descending, std::optional<int> arrowColumn,
                                 std::optional<int> arrowDirection) {
  // What PlaceSorted keeps to: the same order as a comparison, keys read as it goes.
  ListRowCompare order;
  if (key) {
    order = [key, descending](const ListRow& a, const ListRow& b) {
      const std::optional<double> x = key(a);
      const std::optional<double> y = key(b);
      const bool hasX = x && !std::isnan(*x);
      const bool hasY = y && !std::isnan(*y);
      if (!hasX || !hasY) return (hasX ? -1 : 0) + (hasY ? 1 : 0);
      const int ascending = (*x > *y) - (*x < *y);
      return descending ? -ascending : ascending;
    };
  }
  return SortWith(
      std::move(order), [&](const ListRowCompare&) { return model.SortRowsByKey(key, descending); }, arrowColumn,
      arrowDirection);
}

bool Ex_ListView::SortWith(ListRowCompare order, const std::function<std::vector<int>(const ListRowCompare&)>& sort,
                           std::optional<int> arrowColumn, std::optional<int> arrowDirection) {
  bool arrowChanged = false;
  bool sorted = false;
  {
    auto hold = model.Acquire();
    sortOrder_ = std::move(order);
    if (arrowColumn) arrowChanged = StoreSortArrow(*arrowColumn, arrowDirection.value_or(kListSortAscending));
    const std::vector<int> newNumber = sortOrder_ ? sort(sortOrder_) : std::vector<int>();
    sorted = !newNumber.empty();
    if (sorted) selectionAnchor_ = Renumbered(newNumber, selectionAnchor_);
  }
  // After the lock is released: a send waits for the UI thread, which may be
  // waiting for the lock. One repaint shows the rows and the arrow.
  if (sorted) {
    Notify(list_message::kRowsChanged, list_message::kRowsReordered, arrowChanged ? 1 : 0);
  } else if (arrowChanged) {
    Notify(list_message::kColumnsChanged, 0, 0);
  }
  return sorted;
}

int Ex_ListView::PlaceSorted(int row) {
  int placed = 0;
  {
    auto hold = model.Acquire();
    if (!model.IsValidIndex(row)) return 0;
    if (!sortOrder_) return row;
    placed = model.MoveRowToSortedPlace(row, sortOrder_);
    if (placed == row) return row;
    // The anchor follows its row like the model's row numbers do.
    if (selectionAnchor_ == row) {
      selectionAnchor_ = placed;
    } else if (placed < row && selectionAnchor_ >= placed && selectionAnchor_ < row) {
      ++selectionAnchor_;
    } else if (placed > row && selectionAnchor_ > row && selectionAnchor_ <= placed) {
      --selectionAnchor_;
    }
  }
  // Posted, like an append's update: a writer placing every row it appends
  // never waits for the UI thread.
  NoteRowsMovedFrom(std::min(row, placed));
  return placed;
}

void Ex_ListView::SetSortArrow(int column, int direction) {
  bool changed = false;
  {
    auto hold = model.Acquire();
    changed = StoreSortArrow(column, direction);
  }
  if (changed) Notify(list_message::kColumnsChanged, 0, 0);
}

bool Ex_ListView::StoreSortArrow(int column, int direction) {
  const bool shown = column > 0 && (direction == kListSortAscending || direction == kListSortDescending);
  const int newColumn = shown ? column : 0;
  const int newDirection = shown ? direction : kListSortNone;
  if (newColumn == sortArrowColumn_ && newDirection == sortArrowDirection_) return false;
  sortArrowColumn_ = newColumn;
  sortArrowDirection_ = newDirection;
  return true;
}

int Ex_ListView::SortArrowColumn() const {
  auto hold = model.Acquire();
  return sortArrowColumn_;
}

int Ex_ListView::SortArrowDirection() const {
  auto hold = model.Acquire();
  return sortArrowDirection_;
}

// --- The header click ---

int Ex_ListView::HeaderColumnAt(int x, int y) const {
  if (headerHidden != 0 || headerRect.height < 1) return 0;
  const float lx = static_cast<float>(x) - rect.x;
  const float ly = static_cast<float>(y) - rect.y;
  if (lx < headerRect.x || ly < headerRect.y || lx >= headerRect.x + headerRect.width ||
      ly >= headerRect.y + headerRect.height) {
    return 0;
  }
  // The header scrolls with the content.
  const float cx = lx - headerRect.x - scrollX;
  float left = 0;
  const std::vector<ListColumn> columns = model.CopyColumns();
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const float width = static_cast<float>(columns[c].width);
    if (width > 0 && cx >= left && cx < left + width) return static_cast<int>(c) + 1;
    left += width;
  }
  return 0;
}

// A click is a left press and release on the same column's header with the
// pointer never further than the system's drag distance from the press.
// Nothing here consumes the message: the row input sees it as before (and
// ignores a point outside the rows).
void Ex_ListView::TrackHeaderClick(const MouseEvent& event) {
  if (event.action != MouseAction::kLeftDown && event.action != MouseAction::kMove &&
      event.action != MouseAction::kLeftUp)
    return;
  const int x = event.point.x;
  const int y = event.point.y;
  const bool dragged = std::abs(x - headerPressAt_.x) > GetSystemMetrics(SM_CXDRAG) ||
                       std::abs(y - headerPressAt_.y) > GetSystemMetrics(SM_CYDRAG);
  if (event.action == MouseAction::kLeftDown) {
    headerPressColumn_ = HeaderColumnAt(x, y);
    headerPressAt_ = POINT{x, y};
    return;
  }
  if (headerPressColumn_ == 0) return;
  if (event.action == MouseAction::kMove) {
    if (dragged) headerPressColumn_ = 0;
    return;
  }
  const int pressed = std::exchange(headerPressColumn_, 0);
  if (dragged || HeaderColumnAt(x, y) != pressed) return;
  // No lock is held here: the handler sorts, and may open a message box.
  NotifyBoundHandler(this, control_event::kListHeaderClicked, static_cast<WPARAM>(pressed), 0);
}

// --- The arrow ---

void Ex_ListView::ReserveSortArrowSpace(int column, RectF& textRect) const {
  auto hold = model.Acquire();
  if (column != sortArrowColumn_ || sortArrowDirection_ == kListSortNone) return;
  if (static_cast<float>(model.GetColumnWidth(column)) <= kArrowSpace) return;
  textRect.width = std::max(0.0f, textRect.width - kArrowSpace);
}

// A small filled triangle near the right edge of the sorted column's header,
// pointing up for ascending and down for descending.
void Ex_ListView::DrawSortArrow(GpGraphics* g, const std::vector<ListColumn>& columns, float headerHeight) {
  int column = 0;
  int direction = kListSortNone;
  {
    auto hold = model.Acquire();
    column = sortArrowColumn_;
    direction = sortArrowDirection_;
  }
  if (!g || column < 1 || column > static_cast<int>(columns.size()) || direction == kListSortNone) return;
  float left = 0;
  for (int c = 1; c < column; ++c) left += static_cast<float>(columns[static_cast<std::size_t>(c - 1)].width);
  const float width = static_cast<float>(columns[static_cast<std::size_t>(column - 1)].width);
  if (width <= kArrowSpace) return;  // no room (a hidden column has none)
  const float right = left + width - kArrowInset;
  const float top = std::floor((headerHeight - 2 - kArrowHeight) / 2);
  const float bottom = top + kArrowHeight;
  const float middle = right - kArrowWidth / 2;
  const bool up = direction == kListSortAscending;
  const Gdiplus::PointF points[3] = {
      {right - kArrowWidth, up ? bottom : top},
      {right, up ? bottom : top},
      {middle, up ? top : bottom},
  };
  UniqueGpBrush brush = draw::CreateSolidBrush(kArrowColour);
  if (brush) GdipFillPolygon(g, brush.Get(), points, 3, Gdiplus::FillModeAlternate);
}
