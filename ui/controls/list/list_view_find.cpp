/*
 * Matches a list cell against search text. Exact mode compares the bytes. Otherwise CellMatches
 * tries each character start in the cell in turn, and MatchesAt compares from there, with two-byte
 * characters compared whole and ASCII letters compared without case.
 */
#include "ui/controls/list/list_view_find.h"

#include <cstddef>

namespace list_view {
namespace {

// Lead bytes of a two-byte character in code page 936.
bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

unsigned char FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

// Whether `text` matches `cell` at byte `at`, walking both by character.
bool MatchesAt(const std::string& cell, std::size_t at, const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (at + i >= cell.size()) return false;
    const auto t = static_cast<unsigned char>(text[i]);
    const auto c = static_cast<unsigned char>(cell[at + i]);
    // A lead byte that is the text's last byte has no trail byte, so it falls through and is
    // compared alone.
    if (IsLeadByte(t) && i + 1 < text.size()) {
      if (c != t || at + i + 1 >= cell.size() || cell[at + i + 1] != text[i + 1]) return false;
      i += 2;
      continue;
    }
    if (FoldAscii(c) != FoldAscii(t)) return false;
    ++i;
  }
  return true;
}

}  // namespace

bool CellMatches(const std::string& cell, const std::string& text, bool exact) {
  if (exact) return cell == text;
  // Empty text is contained in any cell, even an empty one.
  if (text.empty()) return true;
  for (std::size_t at = 0; at < cell.size();) {
    if (MatchesAt(cell, at, text)) return true;
    at += (IsLeadByte(static_cast<unsigned char>(cell[at])) && at + 1 < cell.size()) ? 2 : 1;
  }
  return false;
}

}  // namespace list_view
