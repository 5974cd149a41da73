// Ex_Edit mouse input: placing the caret, drag and word/line selection,
// the wheel, and the right-click menu.
#include <algorithm>

#include "ui/controls/edit/edit.h"
#include "ui/controls/edit/edit_chars.h"
#include "ui/controls/edit/edit_clipboard.h"
#include "ui/controls/edit/edit_context_menu.h"

namespace {

constexpr DWORD kLineClickWindowMs = 500;

// Word characters of a double click: ASCII digits and letters of either
// case (compared as bytes, whatever the C runtime's locale); a two-byte
// character (Chinese included) ends a word.
bool IsWordChar(std::string_view character) {
  if (character.size() != 1) return false;
  const char c = character[0];
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The character at `column` of a line's bytes, or empty past its end.
std::string_view CharAtColumn(std::string_view line, int column) {
  if (column < 0) return {};
  const size_t at = edit_chars::BytesOfChars(line, column);
  if (at >= line.size()) return {};
  return line.substr(at, static_cast<size_t>(edit_chars::CharBytesAt(line, at)));
}

}  // namespace

LRESULT Ex_Edit::OnMouse(const MouseEvent& event) {
  switch (event.action) {
    case MouseAction::kMove:
      OnPointerMove(event);
      break;
    case MouseAction::kLeftDown:
      OnPress(event);
      break;
    case MouseAction::kLeftUp:
      UpdateCaret(CaretUpdate::kRestart);
      break;
    case MouseAction::kRightUp:
      OnContextMenu();
      break;
    default:
      break;
  }
  return -1;
}

void Ex_Edit::OnPress(const MouseEvent& event) {
  const int x = event.point.x;
  const int y = event.point.y;
  const bool masked = inputMode == edit_input_mode::kMasked;
  if (event.clickCount == 2 && !masked) {
    doubleClicked = true;
    doubleClickTime = GetTickCount();
    const std::string line = buffer.GetLineText(caretLine);
    int left = std::min(anchorColumn, caretColumn);
    int right = std::max(anchorColumn, caretColumn);
    const int start = left;
    const int end = right;
    while (left > 0 && IsWordChar(CharAtColumn(line, left - 1))) --left;
    while (IsWordChar(CharAtColumn(line, right))) ++right;
    if (left == start && right == end) right = std::min(right + 1, buffer.LineColumns(caretLine));
    anchorLine = caretLine;
    anchorColumn = left;
    caretColumn = right;
  } else {
    const RectF text{rect.x + textRect.x, rect.y + textRect.y, textRect.width, textRect.height};
    if (doubleClicked && !masked && GetTickCount() - doubleClickTime < kLineClickWindowMs) {
      // A click soon after a double click takes the whole line.
      anchorLine = caretLine;
      anchorColumn = 0;
      caretColumn = buffer.LineColumns(caretLine);
    } else if (x >= text.x && y >= text.y && x <= text.x + text.width && y <= text.y + text.height) {
      caretColumn = CharFromPoint(x, y, caretLine);
      anchorLine = caretLine;
      anchorColumn = caretColumn;
    }
    doubleClicked = false;
  }
  int index = caretColumn - 1;
  caretRect = GetCaretRect(caretLine, index, CaretScroll::kIntoView);
  previousCaretRect = caretRect;
  Render(EditLayout::kKept);
  UpdateCaret(CaretUpdate::kRestart);
}

void Ex_Edit::OnPointerMove(const MouseEvent& event) {
  // Only a drag that started on this box selects.
  if (!event.captured || inputMode == edit_input_mode::kMasked) return;
  const int x = event.point.x;
  int y = event.point.y;
  if (!multiLine) y = static_cast<int>(rect.y + textRect.y + 2);
  const int oldScrollX = scrollX;
  if (x < static_cast<int>(rect.x) && scrollX < 0) {
    // Dragging out on the left brings the earlier text into view.
    scrollX = std::min(0, scrollX + (static_cast<int>(rect.x) - x));
  }
  caretColumn = CharFromPoint(x, y, caretLine);
  int index = caretColumn - 1;
  caretRect = GetCaretRect(caretLine, index, CaretScroll::kIntoView);
  if (HasSelection() || scrollX != oldScrollX) Render(EditLayout::kKept);
}

LRESULT Ex_Edit::OnWheel(const WheelEvent& event) {
  if (!multiLine || buffer.GetTotalHeight() - static_cast<int>(textRect.height) < 1) return -1;
  const int step = 3 * buffer.GetLineHeight();
  scrollY += event.delta < 1 ? -step : step;
  ClampScroll();
  int index = caretColumn - 1;
  caretRect = GetCaretRect(caretLine, index, CaretScroll::kStay);
  Render(EditLayout::kKept);
  return -1;
}

void Ex_Edit::OnContextMenu() {
  if (inputMode == edit_input_mode::kMasked) return;
  Ex_MenuModel& menu = contextMenu ? *contextMenu : EditContextMenu();
  if (menu.ItemCount() == 0) return;
  const bool readOnly = inputMode == edit_input_mode::kReadOnly;
  // Items 1 cut, 2 copy, 3 paste, 5 select all.
  menu.ItemKind(1, -1);
  menu.ItemKind(2, -1);
  if (HasSelection()) {
    menu.ItemKind(2, 0);
    if (!readOnly) menu.ItemKind(1, 0);
  }
  menu.ItemKind(3, !readOnly && edit_clipboard::HasText() ? 0 : -1);
  menu.ItemKind(5, buffer.GetLength() > 0 ? 1 : -1);
  // The menu runs a loop of its own; the box may be gone when it returns.
  const HWND host = hostWindow;
  menu.Popup(host, 0, 0);
}
