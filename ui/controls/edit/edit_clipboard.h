#pragma once
// The system clipboard as the edit box uses it: text in, text out, in the
// toolkit's code page 936. Text goes out as CF_UNICODETEXT and CF_TEXT and
// is read back from CF_UNICODETEXT, or CF_TEXT when that is all there is.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace edit_clipboard {

// True when the clipboard holds text in either format.
bool HasText();

// The clipboard's text (up to its first NUL), or nothing when it holds no
// text or cannot be opened.
std::optional<std::string> ReadText(HWND owner);

// Replaces the clipboard's content with `text`. False when the clipboard
// cannot be opened or memory runs out; the clipboard is then left as it was
// or empty, never half written.
bool WriteText(HWND owner, std::string_view text);

}  // namespace edit_clipboard
