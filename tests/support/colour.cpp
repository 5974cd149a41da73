/*
 * Compares two packed colours one 8-bit channel at a time, from alpha down to blue, and fails on
 * the first channel off by more than the tolerance, reporting both colours in hex.
 */
#include "tests/support/colour.h"

#include <cstdio>
#include <cstdlib>

namespace testing_support {

::testing::AssertionResult ColourNear(std::uint32_t actual, std::uint32_t expected, int tolerance, bool withAlpha) {
  for (int shift : {24, 16, 8, 0}) {
    // Skipping the top byte makes 0x00112233 and 0xFF112233 match when alpha is not compared.
    if (shift == 24 && !withAlpha) continue;
    const int a = static_cast<int>((actual >> shift) & 255);
    const int e = static_cast<int>((expected >> shift) & 255);
    if (std::abs(a - e) > tolerance) {
      char text[112];
      std::snprintf(text, sizeof(text), "colour %#010x, expected %#010x (+-%d per channel%s)", actual, expected,
                    tolerance, withAlpha ? "" : ", alpha not compared");
      return ::testing::AssertionFailure() << text;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace testing_support
