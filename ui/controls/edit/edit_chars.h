#pragma once
// Character steps through code page 936 text for the edit box and its
// buffer. A character is one byte, or a lead byte 0x81-0xFE followed by a
// trail byte 0x40-0xFE other than 0x7F. Every such character is one UTF-16
// unit, so a character count is also a column count.
#include <string_view>

namespace edit_chars {

// Bytes (1 or 2) of the character starting at byte index `index` (0-based).
// A lead byte without a valid trail byte is a character of its own.
inline int CharBytesAt(std::string_view text, size_t index) {
  if (index >= text.size()) return 0;
  const auto lead = static_cast<unsigned char>(text[index]);
  if (lead < 0x81 || lead > 0xFE || index + 1 >= text.size()) return 1;
  const auto trail = static_cast<unsigned char>(text[index + 1]);
  return (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) ? 2 : 1;
}

// Number of characters (= UTF-16 units) of the text.
inline int CountChars(std::string_view text) {
  int count = 0;
  for (size_t i = 0; i < text.size(); i += CharBytesAt(text, i)) ++count;
  return count;
}

// Byte length of the first `chars` characters (all of the text when it is shorter).
inline size_t BytesOfChars(std::string_view text, int chars) {
  size_t i = 0;
  for (int c = 0; c < chars && i < text.size(); ++c) i += CharBytesAt(text, i);
  return i;
}

// The character boundary at or before byte index `index`: an index that
// falls on the trail byte of a two-byte character moves to its lead byte.
inline size_t BoundaryAtOrBefore(std::string_view text, size_t index) {
  if (index >= text.size()) return text.size();
  size_t i = 0;
  while (i < text.size()) {
    const size_t next = i + CharBytesAt(text, i);
    if (next > index) return i;
    i = next;
  }
  return text.size();
}

// The character boundary at or after byte index `index`.
inline size_t BoundaryAtOrAfter(std::string_view text, size_t index) {
  const size_t before = BoundaryAtOrBefore(text, index);
  if (before == index || before >= text.size()) return before == index ? index : text.size();
  return before + CharBytesAt(text, before);
}

}  // namespace edit_chars
