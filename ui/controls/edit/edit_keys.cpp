// Ex_Edit keyboard input: navigation and editing keys, the clipboard
// shortcuts and menu commands, typed characters and input-method results.
#include <algorithm>

#include "ui/controls/edit/edit.h"
#include "ui/controls/edit/edit_clipboard.h"
#include "ui/controls/edit/edit_input_filter.h"
#include "base/text_codec.h"
#include "ui/gfx/dpi_scale.h"

LRESULT Ex_Edit::OnKey(const KeyEvent& event) {
  switch (event.action) {
    case KeyAction::kDown:
      return HandleKey(event);
    case KeyAction::kCharacter:
      OnCharacter(static_cast<int>(event.character));
      return -1;
    default:
      return -1;
  }
}

LRESULT Ex_Edit::OnCommand(const CommandEvent& event) { return RunCommand(event.id); }

LRESULT Ex_Edit::OnIme(const ImeEvent& event) {
  if (event.action == ImeAction::kStartComposition) {
    OnImeStart();
  } else if (event.hasResult) {
    OnImeResult();
  }
  return -1;
}

int Ex_Edit::RunCommand(int command) {
  const bool masked = inputMode == edit_input_mode::kMasked;
  switch (command) {
    case edit_command::kSelectAll:
      if (masked) return -1;
      SelectAll();
      return 0;
    case edit_command::kCopy:
      if (masked) return -1;
      CopySelection();
      return 0;
    case edit_command::kPaste:
      if (masked) return -1;
      Paste();
      return 0;
    case edit_command::kCut:
      if (masked || inputMode == edit_input_mode::kReadOnly) return -1;
      if (HasSelection() && edit_clipboard::WriteText(hostWindow, GetSelectedText())) DeleteSelection(DeletionReport::kReport);
      return 0;
    default:
      return -1;
  }
}

int Ex_Edit::HandleKey(const KeyEvent& event) {
  const int key = event.virtualKey;
  const bool masked = inputMode == edit_input_mode::kMasked;
  const bool shift = event.modifiers.shift && !masked;
  if (event.modifiers.control) {
    // Ctrl + the letter of a command runs it; Ctrl+Home and Ctrl+End go to
    // the start and the end of the whole text.
    if (key != VK_HOME && key != VK_END) return RunCommand(key);
    caretLine = key == VK_HOME ? 1 : buffer.GetLineCount();
    caretColumn = key == VK_HOME ? 0 : buffer.LineColumns(caretLine);
  } else {
    switch (key) {
      case VK_BACK:
        if (DeleteSelection(DeletionReport::kReport)) return 0;
        if (caretColumn > 0) {
          --caretColumn;
        } else if (caretLine > 1) {
          --caretLine;
          caretColumn = buffer.LineColumns(caretLine);
        } else {
          return 0;
        }
        DeleteSelection(DeletionReport::kReport);
        return 0;
      case VK_DELETE:
        if (DeleteSelection(DeletionReport::kReport)) return 0;
        // Without a selection Delete takes the character after the caret.
        if (caretColumn < buffer.LineColumns(caretLine)) {
          ++caretColumn;
        } else if (caretLine < buffer.GetLineCount()) {
          ++caretLine;
          caretColumn = 0;
        } else {
          return 0;
        }
        DeleteSelection(DeletionReport::kReport);
        return 0;
      case VK_RETURN:
        if (!multiLine) return -1;  // a single-line box leaves Enter to the window (a click on the box)
        InsertAtCaret("\r\n");
        return 0;
      case VK_END:
        caretColumn = buffer.LineColumns(caretLine);
        break;
      case VK_HOME:
        caretColumn = 0;
        break;
      case VK_LEFT:
        if (caretColumn > 0) {
          --caretColumn;
        } else if (multiLine && caretLine > 1) {
          --caretLine;
          caretColumn = buffer.LineColumns(caretLine);
        }
        break;
      case VK_RIGHT:
        if (caretColumn < buffer.LineColumns(caretLine)) {
          ++caretColumn;
        } else if (caretLine < buffer.GetLineCount()) {
          ++caretLine;
          caretColumn = 0;
        }
        break;
      case VK_UP:
        if (!multiLine) return -1;
        if (caretLine > 1) {
          --caretLine;
          caretColumn = std::min(caretColumn, buffer.LineColumns(caretLine));
        } else {
          // Up on the first line goes to its start; there is no line 0.
          caretColumn = 0;
        }
        break;
      case VK_DOWN:
        if (!multiLine) return -1;
        if (caretLine < buffer.GetLineCount()) {
          ++caretLine;
          caretColumn = std::min(caretColumn, buffer.LineColumns(caretLine));
        }
        break;
      case VK_SPACE:
        return 0;  // the character arrives as WM_CHAR
      default:
        return -1;
    }
  }
  if (!shift) {
    anchorLine = caretLine;
    anchorColumn = caretColumn;
  }
  AfterCaretMove();
  return 0;
}

void Ex_Edit::AfterCaretMove() {
  int index = caretColumn - 1;
  caretRect = GetCaretRect(caretLine, index, CaretScroll::kIntoView);
  previousCaretRect = caretRect;
  UpdateScrollBars(ScrollBarUpdate::kRanges);
  Render(EditLayout::kKept);
  UpdateCaret(HasFocus() ? CaretUpdate::kRestart : CaretUpdate::kHide);
}

void Ex_Edit::OnCharacter(int code) {
  // The input method's result was inserted whole; its characters come back
  // as WM_CHAR afterwards and must not be typed a second time.
  if (!pendingImeEcho_.empty()) {
    if (static_cast<wchar_t>(code) == pendingImeEcho_.front()) {
      pendingImeEcho_.erase(0, 1);
      return;
    }
    pendingImeEcho_.clear();
  }
  if (code > 126) {
    // A character beyond ASCII typed without the input method (on-screen
    // keyboards, SendInput of Unicode text) arrives as one UTF-16 unit. It
    // goes in as its code page 936 bytes; one the code page cannot hold, or
    // a surrogate half, is dropped rather than typed as a wrong byte.
    if (code >= 0xD800 && code <= 0xDFFF) return;
    const std::wstring unit(1, static_cast<wchar_t>(code));
    const std::string bytes = EncodeCp936(unit);
    if (bytes.empty() || DecodeCp936(bytes) != unit) return;
    const std::string prepared = edit_input_filter::PrepareForInsert(inputMode, bytes, buffer.GetText());
    if (!prepared.empty()) InsertAtCaret(prepared);
    return;
  }
  if (!edit_input_filter::AcceptsCharacter(inputMode, code, buffer.GetText())) return;
  InsertAtCaret(std::string(1, static_cast<char>(code)));
}

void Ex_Edit::OnImeStart() {
  // The composition window opens at the caret, in window coordinates.
  HIMC context = ImmGetContext(hostWindow);
  if (!context) return;
  COMPOSITIONFORM form{};
  form.dwStyle = CFS_POINT;
  // The input method places its window in the host's device pixels.
  form.ptCurrentPos.x = DevicePixel(rect.x + caretRect.x, DeviceScale());
  form.ptCurrentPos.y = DevicePixel(rect.y + caretRect.y, DeviceScale());
  ImmSetCompositionWindow(context, &form);
  ImmReleaseContext(hostWindow, context);
}

void Ex_Edit::OnImeResult() {
  HIMC context = ImmGetContext(hostWindow);
  if (!context) return;
  std::wstring result;
  const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
  if (bytes > 0) {
    result.resize(static_cast<size_t>(bytes) / sizeof(wchar_t));
    ImmGetCompositionStringW(context, GCS_RESULTSTR, result.data(), static_cast<DWORD>(bytes));
  }
  ImmReleaseContext(hostWindow, context);
  // Read as UTF-16 and converted to the toolkit's code page, whatever the system's is.
  const std::string text = ToNarrow(result);
  const bool wide = std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (!wide) return;  // plain ASCII arrives as WM_CHAR
  const std::string prepared = edit_input_filter::PrepareForInsert(inputMode, text, buffer.GetText());
  if (prepared.empty()) return;
  InsertAtCaret(prepared);
  pendingImeEcho_ = result;
}
