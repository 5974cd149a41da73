#pragma once
// The system clipboard as the edit box uses it: text in, text out, in the
// toolkit's code page 936. CF_UNICODETEXT is the only format read or
// written: the system makes CF_TEXT from it for programs that ask for that
// (in their own code page), and makes it from CF_TEXT offered by programs
// that write only that, so no text depends on the system's code page here.
#include <windows.h>

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace edit_clipboard {

// True when the clipboard holds text (as CF_UNICODETEXT, which the system
// also makes from the other text formats).
bool HasText();

// The clipboard's text (up to its first NUL), or nothing when it holds no
// text or cannot be opened. Only the first `maxBytes` UTF-16 units are
// looked at and converted: every unit becomes at least one byte of code
// page 936 (one the code page lacks becomes "?"), so they hold every byte a
// cut of the text to `maxBytes` keeps, and a huge clipboard costs no more
// than the caller has room for. The result may be longer than `maxBytes`
// (two bytes for a Chinese character); the caller cuts it.
std::optional<std::string> ReadText(HWND owner,
                                    std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// UTF-16 units the last ReadText of this process converted, for tests that
// hold a paste's work to the box's capacity.
std::size_t LastReadUnits();

// Replaces the clipboard's content with `text`. False when the clipboard
// cannot be opened or memory runs out; the clipboard is then left as it was
// or empty, never half written.
bool WriteText(HWND owner, std::string_view text);

}  // namespace edit_clipboard
