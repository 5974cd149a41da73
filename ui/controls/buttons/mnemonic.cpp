/*
 * Finds a caption's Alt mnemonic: "a&&b&c" skips the "&&" pair and gives 'c', while "abc&" gives
 * 0.
 */
#include "ui/controls/buttons/mnemonic.h"

int MnemonicKey(std::wstring_view caption) {
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != L'&') continue;
    if (i + 1 >= caption.size()) return 0;
    if (caption[i + 1] == L'&') {
      ++i;  // "&&" draws one ampersand and marks nothing
      continue;
    }
    return static_cast<int>(caption[i + 1]);
  }
  return 0;
}
