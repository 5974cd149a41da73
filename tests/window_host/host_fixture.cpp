/*
 * Implements the shared window-host helpers. Premultiplied scales each colour byte of an opaque
 * COLORREF by alpha with rounding and puts alpha in the top byte. StepLog's observer appends every
 * AnimationStep it receives, and its two readers project the alphas and step numbers in order.
 * FixtureBytes reads a whole file from EX_FIXTURE_DIR. BmpBytes turns a row-major COLORREF grid
 * into 0x00RRGGBB values for testing_support::MakeBmp; the header's MakeBmp template builds that
 * grid.
 */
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

std::uint32_t Premultiplied(COLORREF colour, int alpha) {
  // Rounds to nearest: a channel of 200 at alpha 125 gives (25000 + 127) / 255 = 98.
  auto scale = [alpha](int channel) { return static_cast<std::uint32_t>((channel * alpha + 127) / 255); };
  return (static_cast<std::uint32_t>(alpha) << 24) | (scale(GetRValue(colour)) << 16) |
         (scale(GetGValue(colour)) << 8) | scale(GetBValue(colour));
}

AnimationStepObserver StepLog::Observer() {
  // Captures `this`, so the StepLog must outlive every window that holds this observer.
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
  // A file that fails to open yields an empty vector rather than an error, which is why callers
  // assert on emptiness.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::uint8_t> BmpBytes(int width, int height, const std::vector<COLORREF>& pixels) {
  return testing_support::MakeBmp(width, height, [&](int x, int y) -> std::uint32_t {
    // `pixels` must hold width * height entries in row-major order. The bytes are reordered from
    // COLORREF's 0x00BBGGRR into 0x00RRGGBB.
    const COLORREF c = pixels[static_cast<size_t>(y) * width + x];
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
           GetBValue(c);
  });
}

}  // namespace window_host_tests
