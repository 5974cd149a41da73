#pragma once
// Cell matching for the list view's FindItem, on code page 936 texts.
#include <string>

namespace list_view {

// exact: byte-for-byte equality. Not exact: `cell` contains `text`, with
// single-byte ASCII letters compared without case; a two-byte character is
// compared whole and a match starts only at a character boundary, so the
// trail byte of a Chinese character never matches an ASCII letter.
bool CellMatches(const std::string& cell, const std::string& text, bool exact);

}  // namespace list_view
