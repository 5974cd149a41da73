#pragma once
// What the window-host suites share: real native host windows of the
// toolkit class that an Ex_Window is created on, pixel readers for the
// window's surfaces, an animation-step recorder and the test pictures.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/core/window.h"
#include "ui/core/window_animations.h"

namespace window_host_tests {

inline constexpr int kWidth = 438;
inline constexpr int kHeight = 328;

// A native popup window of the toolkit class; destroyed with the fixture.
class HostWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void TearDown() override;

  // Creates the host window (not shown) with `style` and `title` (UTF-8).
  HWND MakeHost(DWORD style = WS_POPUP, int width = kWidth, int height = kHeight,
                const std::string& title = "window host");
  // Creates the host and the toolkit window on it; false when either fails.
  bool CreateWindowOn(const WindowCreateOptions& options, DWORD style = WS_POPUP, int width = kWidth,
                      int height = kHeight, const std::string& title = "window host");

  // Composed and background pixels as stored (premultiplied 0xAARRGGBB).
  std::uint32_t ComposedPixel(int x, int y) const;
  std::uint32_t BackgroundPixel(int x, int y) const;

  HWND host = nullptr;
  std::unique_ptr<Ex_Window> window = std::make_unique<Ex_Window>();
};

// Per-channel comparison of two 0xAARRGGBB colours.
::testing::AssertionResult ColourNear(std::uint32_t actual, std::uint32_t expected, int tolerance = 3);

// An opaque colour COLORREF 0x00BBGGRR as the premultiplied pixel a surface holds at `alpha`.
std::uint32_t Premultiplied(COLORREF colour, int alpha);

// Every frame an animation presented, as its observer saw it.
struct StepLog {
  std::vector<AnimationStep> steps;
  AnimationStepObserver Observer();
  std::vector<int> Alphas() const;
  std::vector<int> StepNumbers() const;
};

// Bytes of a file in the fixture folder.
std::vector<std::uint8_t> FixtureBytes(const std::string& name);

// An uncompressed 24-bit BMP; `colourAt(x, y)` gives each pixel as COLORREF.
template <typename ColourAt>
std::vector<std::uint8_t> MakeBmp(int width, int height, ColourAt colourAt);

// The mean colour a picture gives, computed here from its pixel function
// over every pixel but the last row and column.
template <typename ColourAt>
COLORREF ExpectedMean(int width, int height, ColourAt colourAt);

// ---- template definitions ----

std::vector<std::uint8_t> BmpBytes(int width, int height, const std::vector<COLORREF>& pixels);

template <typename ColourAt>
std::vector<std::uint8_t> MakeBmp(int width, int height, ColourAt colourAt) {
  std::vector<COLORREF> pixels;
  pixels.reserve(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back(colourAt(x, y));
  }
  return BmpBytes(width, height, pixels);
}

template <typename ColourAt>
COLORREF ExpectedMean(int width, int height, ColourAt colourAt) {
  double r = 0, g = 0, b = 0;
  int n = 0;
  for (int y = 0; y < height - 1; ++y) {
    for (int x = 0; x < width - 1; ++x) {
      const COLORREF c = colourAt(x, y);
      r += GetRValue(c);
      g += GetGValue(c);
      b += GetBValue(c);
      ++n;
    }
  }
  return RGB(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n));
}

}  // namespace window_host_tests
