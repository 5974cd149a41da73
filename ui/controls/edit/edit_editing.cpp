// Ex_Edit editing: inserting at the caret, deleting the selection, select
// all, and the clipboard commands.
#include <algorithm>
#include <cstdlib>

#include "ui/controls/edit/edit.h"
#include "ui/controls/edit/edit_clipboard.h"
#include "ui/controls/edit/edit_input_filter.h"

void Ex_Edit::InsertAtCaret(const std::string& text) {
  if (inputMode == edit_input_mode::kReadOnly || text.empty()) return;
  const LayoutState before = CurrentLayout();
  std::string piece(text);
  if (!multiLine) {
    // A single line takes the first line of the text; the rest of the box's own line stays.
    piece = piece.substr(0, piece.find("\r\n"));
  }
  DeleteSelection(DeletionReport::kQuiet);
  piece = edit_input_filter::LimitToCapacity(piece, static_cast<size_t>(buffer.GetLength()), Capacity());
  if (piece.empty()) return;
  const int position = ByteIndexFromColumn(caretLine, caretColumn);
  const int lengthBefore = buffer.GetLength();
  buffer.InsertText(position, piece, multiLine ? 1 : 0);
  // The buffer may drop bytes it never keeps (NUL, a lone LF): count what it took.
  const int inserted = buffer.GetLength() - lengthBefore;
  buffer.ColumnFromPosition(position + inserted, caretLine, caretColumn);
  anchorLine = caretLine;
  anchorColumn = caretColumn;
  MeasureLines();
  int index = caretColumn - 1;
  caretRect = GetCaretRect(caretLine, index, CaretScroll::kIntoView);
  previousCaretRect = caretRect;
  UpdateScrollBars(ScrollBarUpdate::kRanges);
  RenderAfterEdit(before);
  UpdateCaret(HasFocus() ? CaretUpdate::kRestart : CaretUpdate::kHide);
  RaiseChangeEvent();
}

bool Ex_Edit::DeleteSelection(DeletionReport report) {
  if (inputMode == edit_input_mode::kReadOnly) return true;
  if (!HasSelection()) return false;
  LayoutState before = CurrentLayout();
  const bool withinOneLine = anchorLine == caretLine;
  const int anchorAt = ByteIndexFromColumn(anchorLine, anchorColumn);
  const int caretAt = ByteIndexFromColumn(caretLine, caretColumn);
  if (anchorAt < caretAt) {
    caretLine = anchorLine;
    caretColumn = anchorColumn;
  } else {
    anchorLine = caretLine;
    anchorColumn = caretColumn;
  }
  buffer.DeleteRange(anchorAt, caretAt, multiLine ? 1 : 0);
  KeepCaretLineValid();
  MeasureLines();
  if (!buffer.IsValidLine(firstVisibleLine)) firstVisibleLine = 0;
  if (!buffer.IsValidLine(lastDrawnLine)) lastDrawnLine = 0;
  int index = caretColumn - 1;
  caretRect = GetCaretRect(caretLine, index, CaretScroll::kIntoView);
  previousCaretRect = caretRect;
  UpdateScrollBars(ScrollBarUpdate::kRanges);
  // A quiet deletion is part of an insertion, which paints and reports once.
  if (report == DeletionReport::kQuiet) return true;
  // A deletion within the caret's line (Backspace, Delete) repaints that line only.
  before.selection = false;  // its highlight was on this line only, which is repainted
  if (!withinOneLine) before.caretLine = -1;
  RenderAfterEdit(before);
  UpdateCaret(HasFocus() ? CaretUpdate::kRestart : CaretUpdate::kHide);
  RaiseChangeEvent();
  return true;
}

void Ex_Edit::SelectAll() {
  anchorLine = 1;
  anchorColumn = 0;
  caretLine = buffer.GetLineCount();
  caretColumn = buffer.LineColumns(caretLine);
  scrollY = static_cast<int>(textRect.y) - (buffer.GetTotalHeight() - static_cast<int>(textRect.height));
  int index = caretColumn - 1;
  caretRect = GetCaretRect(caretLine, index, CaretScroll::kIntoView);
  previousCaretRect = caretRect;
  Render(EditLayout::kKept);
  UpdateCaret(HasFocus() ? CaretUpdate::kRestart : CaretUpdate::kHide);
}

void Ex_Edit::CopySelection() {
  // A masked box never gives its plain text away.
  if (inputMode == edit_input_mode::kMasked || !HasSelection()) return;
  edit_clipboard::WriteText(hostWindow, GetSelectedText());
}

void Ex_Edit::Paste() {
  if (inputMode == edit_input_mode::kReadOnly) return;
  // The clipboard is cut to the room the box has once the selection is
  // replaced before anything is converted or filtered: a clipboard of any
  // size costs what the box can take, not what the clipboard holds.
  const size_t selected = static_cast<size_t>(std::abs(ByteIndexFromColumn(caretLine, caretColumn) -
                                                       ByteIndexFromColumn(anchorLine, anchorColumn)));
  const size_t length = static_cast<size_t>(buffer.GetLength());
  const size_t kept = length - std::min(selected, length);
  const size_t room = Capacity() - std::min(kept, Capacity());
  const std::optional<std::string> clip = edit_clipboard::ReadText(hostWindow, room);
  if (!clip || clip->empty()) return;
  const std::string piece = edit_input_filter::LimitToCapacity(*clip, 0, room);
  const std::string prepared = edit_input_filter::PrepareForInsert(inputMode, piece, buffer.GetText());
  if (!prepared.empty()) InsertAtCaret(prepared);
}
