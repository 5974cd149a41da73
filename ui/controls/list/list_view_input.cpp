// Ex_ListView: hover and tooltip, mouse selection (single, Ctrl, Shift),
// check boxes, row events, the wheel and keyboard navigation. Host window's
// thread only. State changes are made under the model's lock and the rows
// re-rendered after it; row handlers run with no lock held, since they may
// open a nested message loop.
#include <algorithm>
#include <vector>

#include "ui/controls/list/list_view.h"

// TrackHeaderClick sees every mouse event before it is routed, and every path returns -1.
LRESULT Ex_ListView::OnMouse(const MouseEvent& event) {
  TrackHeaderClick(event);
  switch (event.action) {
    case MouseAction::kMove:
      OnPointerMove(event);
      break;
    case MouseAction::kLeftDown:
    case MouseAction::kRightDown:
      OnButtonDown(event);
      break;
    case MouseAction::kLeftUp:
    case MouseAction::kRightUp:
      OnButtonUp(event);
      break;
  }
  return -1;
}

// Only key-down events get through, and KeyHook runs before the current row moves.
LRESULT Ex_ListView::OnKey(const KeyEvent& event) {
  if (event.action != KeyAction::kDown) return -1;
  KeyHook(event);
  OnNavigationKey(event);
  return -1;
}

void Ex_ListView::OnPointerMove(const MouseEvent& event) {
  // Row 0 means no row here, as it does for the current and hover rows; HitTest writes 0 and 1 on
  // a miss too.
  int row = 0;
  int column = 1;
  const bool hit = HitTest(event.point.x, event.point.y, &row, &column, true);
  std::vector<int> rerender;
  std::optional<std::string> tooltip;
  bool pressed = false;
  {
    auto hold = model.Acquire();
    const int hoverRow = model.HoverRow();
    // With hot tracking, moving onto a row selects it and raises onPress, as a press would;
    // without it the row is only marked hovered.
    if (hit && model.HotTrack() != 0) {
      const int current = model.CurrentRow();
      if (row != current) {
        pressed = true;
        if (current != 0) {
          model.ItemState(current, kRowNormal);
          rerender.push_back(current);
        }
        model.ItemState(row, kRowSelected);
        model.SetCurrentRow(row);
        rerender.push_back(row);
      }
    } else if (hit) {
      // The tooltip is looked up only when the pointer enters a new cell, so moving within one
      // cell doesn't apply it again.
      if (row != hoverRow || column != model.HoverColumn()) tooltip = model.GetCellTooltip(row, column);
      if (row != hoverRow) {
        // A selected row keeps its state as the pointer enters or leaves it; only normal and
        // hovered rows switch.
        if (hoverRow != 0 && model.ItemState(hoverRow) != kRowSelected) {
          model.ItemState(hoverRow, kRowNormal);
          rerender.push_back(hoverRow);
        }
        if (model.ItemState(row) != kRowSelected) {
          model.ItemState(row, kRowHovered);
          rerender.push_back(row);
        }
      }
      model.SetHover(row, column);
    } else {
      if (hoverRow != 0) {
        // An empty string clears the tooltip when the pointer leaves the rows; an unset optional
        // means no tooltip change.
        tooltip = std::string();
        if (model.ItemState(hoverRow) != kRowSelected) {
          model.ItemState(hoverRow, kRowNormal);
          rerender.push_back(hoverRow);
        }
      }
      model.SetHover(0, 0);
    }
  }
  // The event, the tooltip and the renders come after the lock is released, so a handler can take
  // the model's lock itself.
  if (pressed) RaiseRowEvent(onPress, row);
  if (tooltip) ApplyTooltip(*tooltip);
  for (int r : rerender) RenderRow(r, RowOutput::kPresent);
}

void Ex_ListView::OnMouseLeave() { ClearHover(); }

// Unhovers like the miss branch of OnPointerMove, but leaves the tooltip alone.
void Ex_ListView::ClearHover() {
  int rerender = 0;
  {
    auto hold = model.Acquire();
    const int hoverRow = model.HoverRow();
    if (hoverRow != 0 && model.ItemState(hoverRow) != kRowSelected) {
      model.ItemState(hoverRow, kRowNormal);
      rerender = hoverRow;
    }
    model.SetHover(0, 0);
  }
  if (rerender != 0) RenderRow(rerender, RowOutput::kPresent);
}

void Ex_ListView::OnButtonDown(const MouseEvent& event) {
  const int x = event.point.x;
  const int y = event.point.y;
  int row = 0;
  if (!HitTest(x, y, &row, nullptr, false)) return;

  if (checkBoxes != 0) {
    // If the row can't be copied, data stays empty and the box test is skipped.
    const std::optional<ListRow> data = model.CopyRow(row);
    const float boxX = static_cast<float>(data ? data->checkBoxX : 0) + scrollX;
    const float boxY = static_cast<float>(data ? data->checkBoxY : 0);
    // A press inside the check box toggles it and raises onCheck with 1 or 0, and neither onPress
    // nor a selection change follows.
    if (data && x >= boxX && x < boxX + kCheckBoxSize && y >= boxY && y < boxY + kCheckBoxSize) {
      const bool checked = !data->checked;
      model.SetItemChecked(row, checked);
      RenderRow(row, RowOutput::kPresent);
      RaiseRowEvent(onCheck, row, checked ? 1 : 0);
      return;
    }
  }

  // onPress runs before any selection change and with no lock held, so the handler may delete
  // rows; the index is checked again below.
  RaiseRowEvent(onPress, row);

  std::vector<int> rerender;
  bool whole = false;
  {
    auto hold = model.Acquire();
    if (!model.IsValidIndex(row)) return;  // the press handler removed the row
    const int current = model.CurrentRow();
    if (model.SingleSelect() != 0) {
      // The pressed row is selected even when no move made it the hover row first.
      if (current != 0 && current != row) {
        model.ItemState(current, kRowNormal);
        rerender.push_back(current);
      }
      model.ItemState(row, kRowSelected);
      rerender.push_back(row);
      model.SetCurrentRow(row);
      selectionAnchor_ = row;
    } else if (event.modifiers.control) {
      // Ctrl toggles whether the pressed row is in the selection, and makes it both current and
      // the anchor.
      if (model.FindInSelection(row) != 0) {
        model.RemoveFromSelection(row);
      } else {
        model.AddToSelection(row);
      }
      rerender.push_back(row);
      model.SetCurrentRow(row);
      selectionAnchor_ = row;
    } else if (event.modifiers.shift) {
      // Rows from the anchor to the pressed row, in either direction; the anchor stays current.
      const int anchor = model.IsValidIndex(selectionAnchor_) ? selectionAnchor_ : (current != 0 ? current : row);
      model.ClearSelection();
      const int step = row >= anchor ? 1 : -1;
      for (int r = anchor;; r += step) {
        model.AddToSelection(r);
        if (r == row) break;
      }
      model.SetCurrentRow(anchor);
      // A range can touch many rows, so the whole rows bitmap is redrawn once instead of row by
      // row.
      whole = true;
    } else if (event.action == MouseAction::kLeftDown || model.FindInSelection(row) == 0) {
      const bool wasSelected = model.ItemState(row) == kRowSelected;
      RowChanges cleared;
      model.ClearSelection(&cleared);
      for (int r : cleared.rows) {
        // The pressed row is rendered once below, and only if it wasn't already selected, since
        // re-selecting it changes nothing visible.
        if (r != row) rerender.push_back(r);
      }
      if (current != 0 && current != row) {
        model.ItemState(current, kRowNormal);
        rerender.push_back(current);
      }
      model.AddToSelection(row);
      if (!wasSelected) rerender.push_back(row);
      model.SetCurrentRow(row);
      selectionAnchor_ = row;
    } else {
      model.SetCurrentRow(row);  // a right click on a selected row keeps the selection
    }
  }
  if (whole) {
    RenderRows(RowsBitmap::kReuse);
    Present();
    return;
  }
  for (int r : rerender) RenderRow(r, RowOutput::kPresent);
}

void Ex_ListView::OnButtonUp(const MouseEvent& event) {
  int row = 0;
  HitTest(event.point.x, event.point.y, &row, nullptr, false);
  const int current = model.CurrentRow();
  // A click fires only when the release is over the current row. A press on one row and a release
  // on another raises nothing, and so does a Shift press, which leaves the anchor as the current
  // row.
  if (row == 0 || row != current) return;
  RaiseRowEvent(event.action == MouseAction::kLeftUp ? onClick : onRightClick, current);
}

LRESULT Ex_ListView::OnWheel(const WheelEvent& event) {
  // Scrolling renders: the model is held once for the whole pass.
  auto hold = model.Acquire();
  if (!vScrollBar.visible) return -1;
  // Report view scrolls three rows per notch and other views one; for example, a rowHeight of 20
  // in report view gives 60 px.
  const float step = static_cast<float>(viewMode == kListReportView ? 3 * rowHeight : rowHeight);
  // A delta below 1 lowers scrollY, which moves further down the content; ScrollRowsTo clamps the
  // result to the content.
  ScrollRowsTo(event.delta < 1 ? scrollY - step : scrollY + step);
  return -1;
}

// Up/Down/PageUp/PageDown/Home/End move the current row and keep it in view;
// with Shift in multiple selection they extend the selection from its anchor.
// Left and Right step one item in icon mode.
void Ex_ListView::OnNavigationKey(const KeyEvent& event) {
  const int key = event.virtualKey;
  const int count = model.GetItemCount();
  // Stops in an empty list or before layout has given rows a height, which also protects the
  // division below.
  if (count == 0 || rowHeight <= 0) return;
  const int perRow = viewMode == kListIconView ? std::max(1, itemsPerRow) : 1;
  // A page is the number of whole lines that fit in the view times the items per line; for
  // example, a 205 px view with rowHeight 20 and 4 per line gives 10 × 4 = 40 items.
  const int page = std::max(1, static_cast<int>(viewRect.height / static_cast<float>(rowHeight))) * perRow;
  const int current = model.CurrentRow();
  int target = 0;
  switch (key) {
    case VK_UP:
      // With no current row, any movement key starts at row 1, except PageDown, which goes to the
      // end of the first page.
      target = current == 0 ? 1 : current - perRow;
      break;
    case VK_DOWN:
      target = current == 0 ? 1 : current + perRow;
      break;
    case VK_LEFT:
    case VK_RIGHT:
      if (viewMode != kListIconView) return;
      target = current == 0 ? 1 : current + (key == VK_LEFT ? -1 : 1);
      break;
    case VK_PRIOR:
      target = current == 0 ? 1 : current - page;
      break;
    case VK_NEXT:
      target = current == 0 ? std::min(count, page) : current + page;
      break;
    case VK_HOME:
      target = 1;
      break;
    case VK_END:
      target = count;
      break;
    default:
      return;
  }
  // The clamp keeps the target within 1..count, so Up on row 1 stays on row 1.
  target = std::clamp(target, 1, count);
  // Returns early only when the target is already current and selected; a current row that isn't
  // selected is selected again.
  if (target == current && model.ItemState(target) == kRowSelected) return;

  RowChanges changes;
  {
    auto hold = model.Acquire();
    if (model.SingleSelect() != 0) {
      model.SelectedItem(target, &changes);
      selectionAnchor_ = target;
    } else {
      model.ClearSelection(&changes);
      // The current row's selected state is reset here as well, and it joins the rows to
      // re-render.
      if (current != 0 && model.ItemState(current) == kRowSelected) {
        model.ItemState(current, kRowNormal);
        changes.rows.push_back(current);
      }
      // Shift extends from the anchor and keeps it; without Shift the target becomes the new
      // anchor.
      if (event.modifiers.shift && model.IsValidIndex(selectionAnchor_)) {
        const int step = target >= selectionAnchor_ ? 1 : -1;
        for (int r = selectionAnchor_;; r += step) {
          model.AddToSelection(r);
          changes.rows.push_back(r);
          if (r == target) break;
        }
      } else {
        model.AddToSelection(target);
        changes.rows.push_back(target);
        selectionAnchor_ = target;
      }
      model.SetCurrentRow(target);
    }
  }
  // Scrolled just far enough to show the whole row.
  const float top = static_cast<float>(((target - 1) / perRow) * rowHeight);
  float newScrollY = scrollY;
  // A row above the view is scrolled to the top edge, and a row below it is scrolled until its
  // bottom meets the view's bottom.
  if (top + scrollY < 0) {
    newScrollY = -top;
  } else if (top + static_cast<float>(rowHeight) + scrollY > viewRect.height) {
    newScrollY = viewRect.height - top - static_cast<float>(rowHeight);
  }
  if (newScrollY != scrollY) {
    ScrollRowsTo(newScrollY);  // re-renders every visible row
    return;
  }
  // No scroll was needed, so only the rows whose state changed are rendered.
  for (int r : changes.rows) RenderRow(r, RowOutput::kPresent);
}
