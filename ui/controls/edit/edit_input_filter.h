#pragma once
// What each input mode of the edit box lets in, for typed characters and for
// pasted text, and how pasted line breaks are read.
#include <string>
#include <string_view>

namespace edit_input_filter {

// A typed character (WM_CHAR code): only codes 28..126 are taken; integer
// mode takes 0..9 and "-"; decimal mode takes "-", ".", "/", 0..9 and a "."
// only while `currentText` has none.
bool AcceptsCharacter(int inputMode, int code, std::string_view currentText);

// Pasted text as the box will insert it. Line breaks of any kind (CR LF, a
// lone CR, a lone LF) become CR LF, so lines pasted from any source stay
// lines; NUL bytes are dropped. Integer and decimal boxes keep only the
// characters they would accept typed (and no line breaks), so letters never
// reach them.
std::string PrepareForInsert(int inputMode, std::string_view text, std::string_view currentText);

// Cuts `text` so that a box holding `currentBytes` bytes stays within
// `limitBytes`, never inside a two-byte character or a CR LF pair.
std::string LimitToCapacity(std::string_view text, size_t currentBytes, size_t limitBytes);

}  // namespace edit_input_filter
