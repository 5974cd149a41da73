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

#include "tests/support/colour.h"
#include "tests/support/host/host_window.h"
#include "ui/core/window.h"
#include "ui/core/window_animations.h"

namespace window_host_tests {

inline constexpr int kWidth = 438;
inline constexpr int kHeight = 328;

using testing_support::ColourNear;
using testing_support::HostWindowTest;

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
