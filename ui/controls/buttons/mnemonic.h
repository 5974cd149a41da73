#pragma once
// Keyboard mnemonics taken from a caption: "&S" marks S as the key that,
// with Alt, clicks the control (the string format underlines it).
#include <string_view>

// The character after the first "&" that is not part of a "&&" pair (which
// stands for a literal ampersand); 0 when there is none or the "&" ends the
// caption.
int MnemonicKey(std::wstring_view caption);
