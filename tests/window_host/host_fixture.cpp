#include "tests/window_host/host_fixture.h"

#include "tests/support/bmp_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tests/support/pump.h"
#include "tests/support/text.h"
#include "ui/core/toolkit.h"
#include "ui/host/toolkit_startup.h"

namespace window_host_tests {

void HostWindowTest::SetUpTestSuite() { ToolkitStartup(); }

void HostWindowTest::TearDown() {
  if (host && IsWindow(host)) DestroyWindow(host);
  testing_support::PumpPending();
  window.reset();
}

HWND HostWindowTest::MakeHost(DWORD style, int width, int height, const std::string& title) {
  host = CreateWindowExW(0, kToolkitWindowClass, testing_support::Wide(title).c_str(), style, 60, 60, width, height,
                         nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  return host;
}

bool HostWindowTest::CreateWindowOn(const WindowCreateOptions& options, DWORD style, int width, int height,
                                    const std::string& title) {
  if (!MakeHost(style, width, height, title)) return false;
  return window->Create(host, options);
}

std::uint32_t HostWindowTest::ComposedPixel(int x, int y) const {
  GdipFlush(window->composeSurface.graphics.Get(), Gdiplus::FlushIntentionSync);
  GdiFlush();
  return window->composeSurface.PixelAt(x, y);
}

std::uint32_t HostWindowTest::BackgroundPixel(int x, int y) const {
  GdiFlush();
  return window->backgroundSurface.PixelAt(x, y);
}

::testing::AssertionResult ColourNear(std::uint32_t actual, std::uint32_t expected, int tolerance) {
  for (int shift : {24, 16, 8, 0}) {
    const int a = static_cast<int>((actual >> shift) & 255);
    const int e = static_cast<int>((expected >> shift) & 255);
    if (std::abs(a - e) > tolerance) {
      char text[96];
      std::snprintf(text, sizeof(text), "pixel %#010x, expected %#010x (+-%d per channel)", actual, expected,
                    tolerance);
      return ::testing::AssertionFailure() << text;
    }
  }
  return ::testing::AssertionSuccess();
}

std::uint32_t Premultiplied(COLORREF colour, int alpha) {
  auto scale = [alpha](int channel) { return static_cast<std::uint32_t>((channel * alpha + 127) / 255); };
  return (static_cast<std::uint32_t>(alpha) << 24) | (scale(GetRValue(colour)) << 16) |
         (scale(GetGValue(colour)) << 8) | scale(GetBValue(colour));
}

AnimationStepObserver StepLog::Observer() {
  return [this](const AnimationStep& step) { steps.push_back(step); };
}

std::vector<int> StepLog::Alphas() const {
  std::vector<int> alphas;
  for (const AnimationStep& s : steps) alphas.push_back(s.alpha);
  return alphas;
}

std::vector<int> StepLog::StepNumbers() const {
  std::vector<int> numbers;
  for (const AnimationStep& s : steps) numbers.push_back(s.step);
  return numbers;
}

std::vector<std::uint8_t> FixtureBytes(const std::string& name) {
  std::ifstream file(std::string(EX_FIXTURE_DIR) + "/" + name, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::uint8_t> BmpBytes(int width, int height, const std::vector<COLORREF>& pixels) {
  return testing_support::MakeBmp(width, height, [&](int x, int y) -> std::uint32_t {
    const COLORREF c = pixels[static_cast<size_t>(y) * width + x];
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
           GetBValue(c);
  });
}

}  // namespace window_host_tests
