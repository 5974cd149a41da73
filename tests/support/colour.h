#pragma once
// The one colour comparison of the test suites.
#include <gtest/gtest.h>

#include <cstdint>

namespace testing_support {

// Per-channel comparison of two 0xAARRGGBB colours within `tolerance`.
// Alpha is compared too unless `withAlpha` is false (for pixels read from
// the screen or a GDI surface that keeps no alpha).
::testing::AssertionResult ColourNear(std::uint32_t actual, std::uint32_t expected, int tolerance = 3,
                                      bool withAlpha = true);

}  // namespace testing_support
