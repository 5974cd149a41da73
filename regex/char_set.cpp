/*
 * Builds and combines the 1024-word bitmaps declared in char_set.h: ranges, unions, inversions and
 * the fixed classes. It also provides the per-character word, line-terminator and ASCII case tests
 * used alongside them.
 */
#include "regex/char_set.h"

namespace ex_regex {

void CharSet::AddRange(wchar_t first, wchar_t last) {
  // The counter is unsigned, so last = 0xFFFF ends the loop at 0x10000 instead of wrapping. When
  // first > last, nothing is added.
  for (unsigned c = first; c <= last; ++c) Add(static_cast<wchar_t>(c));
}

void CharSet::AddSet(const CharSet& other) {
  // Both sets always hold 1024 words, so index i names the same 64 units in each.
  for (size_t i = 0; i < bits_.size(); ++i) bits_[i] |= other.bits_[i];
}

// Flips all 65536 bits. An empty set becomes the set of every unit.
void CharSet::Invert() {
  for (uint64_t& word : bits_) word = ~word;
}

CharSet CharSet::Digits() {
  CharSet set;
  set.AddRange(L'0', L'9');
  return set;
}

CharSet CharSet::WordChars() {
  CharSet set;
  set.AddRange(L'0', L'9');
  set.AddRange(L'A', L'Z');
  set.AddRange(L'a', L'z');
  set.Add(L'_');
  return set;
}

CharSet CharSet::Blanks() {
  // The engine's blank characters, measured over all 65536 code units.
  static constexpr wchar_t kBlanks[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,
                                        0xA0,   0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004,
                                        0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028,
                                        0x2029, 0x202F, 0x205F, 0x3000};
  CharSet set;
  for (wchar_t c : kBlanks) set.Add(c);
  return set;
}

CharSet CharSet::AnyButLineTerminator() {
  CharSet set;
  set.Invert();
  for (wchar_t c : {L'\n', L'\r', wchar_t{0x2028}, wchar_t{0x2029}}) {
    // Word c >> 6, bit c & 63. For example, 0x2028 clears bit 40 of word 128.
    set.bits_[c >> 6] &= ~(uint64_t{1} << (c & 63));
  }
  return set;
}

CharSet CharSet::Complement(const CharSet& set) {
  CharSet result = set;
  result.Invert();
  return result;
}

bool IsWordChar(wchar_t c) {
  return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') ||
         c == L'_';
}

bool IsLineTerminator(wchar_t c) { return c == L'\n' || c == L'\r' || c == 0x2028 || c == 0x2029; }

// Subtracting 32 maps 'a' (0x61) to 'A' (0x41). Every unit outside a-z is returned unchanged.
wchar_t FoldUpper(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c; }

wchar_t FoldLower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c; }

}  // namespace ex_regex
