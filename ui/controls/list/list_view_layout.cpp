// Ex_ListView: layout, the two scroll bars, scrolling, row geometry, hit
// testing and the list messages. Host window's thread only.
#include <algorithm>
#include <climits>
#include <cmath>

#include "ui/controls/list/list_view.h"

namespace {

constexpr float kTolerance = 1e-7f;
constexpr float kMargin = 2;  // between the control's edge and its content
constexpr int kBar = kScrollBarThickness;

int IconHeight(HIMAGELIST list) {
  int w = 0, h = 0;
  if (!list || !ImageList_GetIconSize(list, &w, &h)) return 0;
  return h;
}

}  // namespace

// --- Layout ---

void Ex_ListView::UpdateLayout() {
  contentRect = RectF{kMargin, kMargin, rect.width - 2 * kMargin, rect.height - 2 * kMargin};
  headerRect = itemsRect = contentRect;
  lineHeight_ = 0;
  if (font && graphics) GdipGetFontHeight(font, graphics.Get(), &lineHeight_);
  rowHeight = static_cast<int>(lineHeight_ + 3);

  int headerHeight = 0;
  if (headerHidden == 0) {
    const int iconHeight = IconHeight(imageListHeader);
    headerHeight = (iconHeight != 0 && iconHeight >= rowHeight) ? iconHeight + 6 : rowHeight + 6;
  }
  headerRect.height = static_cast<float>(headerHeight);
  itemsRect.y += static_cast<float>(headerHeight);
  itemsRect.height -= static_cast<float>(headerHeight);
  viewRect = itemsRect;

  const int iconHeight = IconHeight(imageListSmall);
  if (viewMode == kListIconView) {
    rowHeight = rowHeight + iconHeight + 8;
    cellWidth = rowHeight + 20;
    itemsPerRow = std::max(1, static_cast<int>(viewRect.width / static_cast<float>(cellWidth)));
  } else {
    rowHeight = (iconHeight != 0 && iconHeight >= rowHeight) ? iconHeight + 6 : rowHeight + 3;
    itemsPerRow = 1;
  }
  rowHeight = std::max(1, rowHeight);
  SyncMetrics();
  LayoutHook(contentRect, headerRect, itemsRect);
}

void Ex_ListView::SyncMetrics() {
  ListMetrics metrics;
  metrics.viewMode = viewMode;
  metrics.rowHeight = rowHeight;
  metrics.itemsPerRow = itemsPerRow;
  metrics.itemsWidth = itemsRect.width;
  metrics.itemsHeight = itemsRect.height;
  metrics.viewWidth = viewRect.width;
  metrics.viewHeight = viewRect.height;
  model.SetMetrics(metrics);
}

// --- Scroll bars ---

void Ex_ListView::CreateScrollBars() {
  ScrollBarOptions horizontal;
  horizontal.orientation = kScrollHorizontal;
  horizontal.arrowStep = 5;
  horizontal.visible = false;
  hScrollBar.Create(this, rect.x, rect.y, kBar, kBar, horizontal);
  hScrollBar.SetScrollHandler([this](int position) { SetScrollX(position); });
  ScrollBarOptions vertical;
  vertical.orientation = 2;
  vertical.visible = false;
  vScrollBar.Create(this, rect.x, rect.y, kBar, kBar, vertical);
  vScrollBar.SetScrollHandler([this](int position) { SetScrollY(position); });
  model.SetVisibleRange(1, 1);
}

void Ex_ListView::PlaceScrollBars() {
  const bool rowsOverflow = static_cast<float>(ContentHeight()) - itemsRect.height > kTolerance;
  hScrollBar.Move(std::trunc(rect.x + itemsRect.x + 1), std::trunc(rect.y + itemsRect.y + itemsRect.height - kBar),
                  std::trunc(itemsRect.width - (rowsOverflow ? kBar : 0) - 2), static_cast<float>(kBar), false);
  vScrollBar.Move(std::trunc(rect.x + itemsRect.x + itemsRect.width - kBar), std::trunc(rect.y + itemsRect.y + 1),
                  static_cast<float>(kBar), std::trunc(itemsRect.height - 2), false);
}

// --- Scrolling ---

void Ex_ListView::SetScrollX(int pos) {
  auto hold = model.Acquire();
  scrollX = static_cast<float>(-pos);
  Present();  // the rows bitmap is as wide as the content: nothing to re-render
}

void Ex_ListView::SetScrollY(int pos) {
  auto hold = model.Acquire();
  const float old = scrollY;
  scrollY = static_cast<float>(-pos);
  ScrollRenderedRows(old);
  Present();
}

void Ex_ListView::ScrollRowsTo(float newScrollY) {
  const float lowest = -std::max(0.0f, static_cast<float>(ContentHeight()) - viewRect.height);
  const float old = scrollY;
  scrollY = std::clamp(newScrollY, lowest, 0.0f);
  // The bar redraws its bitmap only: the list's own push below recomposes
  // its area with the bar in it, so the screen is updated once.
  vScrollBar.SuspendRedraw();
  vScrollBar.Position(static_cast<int>(-scrollY));
  vScrollBar.ResumeRedraw();
  ScrollRenderedRows(old);
  Present();
}

// --- Geometry ---

int Ex_ListView::RowFromContentY(float, float y) const {
  if (rowHeight <= 0) return 1;
  switch (viewMode) {
    case kListReportView:
    case kListListView:
      return y > 0 ? static_cast<int>(y / static_cast<float>(rowHeight)) + 1 : 1;
    case kListIconView:
      return y > 0 ? static_cast<int>(y / static_cast<float>(rowHeight)) * itemsPerRow + 1 : 1;
    default:
      return 0;
  }
}

RectF Ex_ListView::GetItemRect(int row) const {
  const float top = static_cast<float>(row - 1) * static_cast<float>(rowHeight) + scrollY;
  switch (viewMode) {
    case kListReportView:
      return RectF{0, top, ContentWidth(), static_cast<float>(rowHeight)};
    case kListListView:
      return RectF{0, top, viewRect.width, static_cast<float>(rowHeight)};
    case kListIconView: {
      const int r = row - 1;
      const int perRow = std::max(1, itemsPerRow);
      return RectF{static_cast<float>((r % perRow) * cellWidth),
                   static_cast<float>((r / perRow) * rowHeight) + scrollY, static_cast<float>(cellWidth),
                   static_cast<float>(rowHeight)};
    }
    default:
      return RectF{};
  }
}

bool Ex_ListView::HitTest(int x, int y, int* row, int* column, bool wantColumn) const {
  if (row) *row = 0;
  if (column) *column = 1;
  const float lx = static_cast<float>(x) - rect.x;
  const float ly = static_cast<float>(y) - rect.y;
  if (lx < viewRect.x || ly < viewRect.y || lx >= viewRect.x + viewRect.width || ly >= viewRect.y + viewRect.height) {
    return false;
  }
  const float px = lx - viewRect.x;
  const float py = ly - viewRect.y;
  const int last = model.LastVisible();
  int hit = 0;
  for (int r = model.FirstVisible(); r >= 1 && r <= last; ++r) {
    if (!model.IsValidIndex(r)) break;
    const RectF item = GetItemRect(r);
    if (px >= item.x && px < item.x + item.width && py >= item.y && py < item.y + item.height) {
      hit = r;
      break;
    }
  }
  if (hit == 0) return false;
  if (row) *row = hit;
  if (wantColumn && column && viewMode == kListReportView) {
    const float cx = px - scrollX;
    float sum = 0;
    const std::vector<ListColumn> columns = model.CopyColumns();
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const float width = static_cast<float>(columns[c].width);
      if (width > 0 && cx >= sum && cx <= sum + width) {
        *column = static_cast<int>(c) + 1;
        break;
      }
      sum += width;
    }
  }
  return true;
}

// --- Re-rendering rows ---

bool Ex_ListView::RedrawRowsFrom(int row) {
  const int first = model.FirstVisible();
  const int last = model.LastVisible();
  if (row < first || row > last) return false;
  for (int r = row; r <= last; ++r) RenderRow(r, RowOutput::kPresent);
  return true;
}

bool Ex_ListView::RedrawRowIfVisible(int row) {
  if (!model.IsRowVisible(row)) return false;
  RenderRow(row, RowOutput::kPresent);
  return true;
}

// --- List messages ---

void Ex_ListView::RenderQueuedRows() {
  queuedRowsPosted_ = false;  // before the queue is taken: a later change posts anew
  std::vector<int> rows;
  bool more = false;
  {
    std::lock_guard<std::mutex> guard(queuedRowsMutex_);
    rows.swap(queuedRows_);
    // A long queue is drawn over several turns, so the thread never stays
    // away from its message loop for long; the rest waits for the next turn.
    if (rows.size() > kRowsPerTurn) {
      queuedRows_.assign(rows.begin() + kRowsPerTurn, rows.end());
      rows.resize(kRowsPerTurn);
      more = true;
    }
  }
  if (more && !queuedRowsPosted_.exchange(true)) {
    PostEvent(list_message::kRowsChanged, list_message::kRowsQueued, 0);
  }
  std::erase_if(rows, [this](int row) { return !model.IsRowVisible(row); });
  if (rows.size() <= 2) {
    for (int row : rows) RenderRow(row, RowOutput::kPresent);
    return;
  }
  // Many rows: drawn into the rows bitmap, then composed and pushed once.
  for (int row : rows) RenderRow(row, RowOutput::kRowsBitmap);
  Present();
}

void Ex_ListView::OnRowsChanged(WPARAM kind, int row) {
  if (kind == list_message::kRowsQueued) {
    RenderQueuedRows();
    return;
  }
  if (kind == list_message::kRowChanged) {
    RedrawRowIfVisible(row);
    return;
  }
  if (kind == list_message::kRowsReordered) {
    if (row != 0) RenderHeader(HeaderRender::kIfChanged);  // the sort arrow changed too
    RenderRows(RowsBitmap::kReuse);
    Present();
    return;
  }
  if (RedrawRowsFrom(row)) return;
  // A row inserted or deleted above the view moves every visible row.
  if (row < model.FirstVisible() && vScrollBar.visible) {
    if (kind == list_message::kRowDeleted) {
      scrollY = std::max(scrollY, -std::max(0.0f, static_cast<float>(ContentHeight()) - viewRect.height));
    }
    RenderRows(RowsBitmap::kReuse);
    Present();
  }
}

void Ex_ListView::OnAllDeleted() {
  knownRowCount_ = 0;
  lowestInserted_ = INT_MAX;
  hScrollBar.Position(0);
  scrollX = 0;
  scrollY = 0;
  OnContentHeightChanged();
  RenderRows(RowsBitmap::kReuse);
  Present();
}

void Ex_ListView::OnContentHeightChanged() {
  // Cleared before the height is read: an append after this point posts anew.
  contentHeightPosted_ = false;
  const float overflow = static_cast<float>(ContentHeight()) - viewRect.height;
  const bool show = overflow > kTolerance;
  vScrollBar.Visible(show);
  bool rerender = false;  // the rows must be drawn again
  bool widthChanged = false;  // the view's clip changed
  if (show) {
    const int range = static_cast<int>(overflow);
    if (vScrollBar.Maximum() != range) vScrollBar.Maximum(range);
    if (-scrollY > static_cast<float>(range)) {  // rows were removed below the view
      scrollY = -static_cast<float>(range);
      vScrollBar.Position(range);
      rerender = true;
    }
    if (DiffersBeyondTolerance(viewRect.width, itemsRect.width - kBar)) {
      viewRect.width = itemsRect.width - kBar;
      widthChanged = true;
    }
    hScrollBar.Width(std::trunc(viewRect.width - 2));
  } else {
    if (scrollY != 0) {
      scrollY = 0;
      vScrollBar.Position(0);
      rerender = true;
    }
    if (DiffersBeyondTolerance(viewRect.width, itemsRect.width)) {
      viewRect.width = itemsRect.width;
      widthChanged = true;
    }
    hScrollBar.Width(std::trunc(itemsRect.width - 2));
  }
  if (widthChanged) {
    SyncMetrics();
    // Report rows are rendered as wide as the content: only the clip moves.
    // Rows of the other modes take the view's width.
    if (viewMode != kListReportView) rerender = true;
  }
  const int count = model.GetItemCount();
  const int lowestInserted = lowestInserted_.exchange(INT_MAX);
  if (rerender) {
    RenderRows(RowsBitmap::kReuse);
    Present();
  } else if (count > knownRowCount_ || lowestInserted <= count) {
    // Rows inserted into the visible range since the last update, and the
    // rows they pushed down, are drawn too, even when they were inserted
    // without a redraw of their own; they join the queue of changed rows, so
    // none is drawn twice.
    const int first = std::max(std::min(knownRowCount_ + 1, lowestInserted), model.FirstVisible());
    const int last = std::min(model.LastVisible(), count);
    {
      std::lock_guard<std::mutex> guard(queuedRowsMutex_);
      for (int row = first; row <= last; ++row) {
        if (std::find(queuedRows_.begin(), queuedRows_.end(), row) == queuedRows_.end()) queuedRows_.push_back(row);
      }
    }
    RenderQueuedRows();
    if (widthChanged) Present();
  } else if (widthChanged) {
    Present();
  }
  knownRowCount_ = count;
}

void Ex_ListView::OnColumnsChanged(bool rowsToo) {
  RenderHeader(HeaderRender::kIfChanged);
  if (rowsToo) RenderRows(RowsBitmap::kRecreate);
  Present();
}

void Ex_ListView::OnResized() {
  UpdateLayout();
  RenderBackground();
  RenderHeader(HeaderRender::kRemake);
  RenderRows(RowsBitmap::kRecreate);
  PlaceScrollBars();
  OnContentHeightChanged();
}
