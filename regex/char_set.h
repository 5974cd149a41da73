#pragma once
// Sets of UTF-16 code units and the character classes of the pattern syntax.
// The classes follow the platform engine exactly: "\w" and "\d" are ASCII,
// "\s" is the engine's 25 blank characters, "." refuses the four line
// terminators, and letter case is folded for ASCII letters only.
#include <cstdint>
#include <vector>

namespace ex_regex {

// A bitmap over all 65536 units, kept on the heap: sets travel through
// recursive code that must stay light on the stack of a worker thread.
class CharSet {
 public:
  bool Contains(wchar_t c) const { return (bits_[c >> 6] >> (c & 63)) & 1; }
  void Add(wchar_t c) { bits_[c >> 6] |= uint64_t{1} << (c & 63); }
  void AddRange(wchar_t first, wchar_t last);
  void AddSet(const CharSet& other);
  void Invert();

  static CharSet Digits();
  static CharSet WordChars();
  static CharSet Blanks();
  static CharSet AnyButLineTerminator();
  static CharSet Complement(const CharSet& set);

 private:
  std::vector<uint64_t> bits_ = std::vector<uint64_t>(1024);
};

bool IsWordChar(wchar_t c);
bool IsLineTerminator(wchar_t c);
// ASCII-only case mapping, as the platform engine does it.
wchar_t FoldUpper(wchar_t c);
wchar_t FoldLower(wchar_t c);

}  // namespace ex_regex
