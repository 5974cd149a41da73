/*
 * Shared helpers for the control tests: a fixture that shows an attached host filled with
 * kBackground, a copy of a GDI+ bitmap into row-major ARGB, the blend arithmetic used to predict
 * composed and faded pixels, a recorder of transition events, a polling pump, Wine detection and
 * fixture file loading.
 */
#include "tests/controls/control_window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/support/pump.h"
#include "ui/gfx/bitmap_lock.h"
#include "ui/core/compose.h"
#include "ui/core/toolkit.h"
#include "ui/host/toolkit_startup.h"

namespace control_tests {

void ControlWindowTest::SetUp() {
  ASSERT_TRUE(AttachShown(kHostWidth, kHostHeight, kBackground));
  // RGB reorders the packed 0xAARRGGBB value into a COLORREF, e.g. 0xFF336699 gives RGB(0x33,
  // 0x66, 0x99).
  window->backgroundColour = RGB((kBackground >> 16) & 255, (kBackground >> 8) & 255, kBackground & 255);
}

RECT Pixels::InkBounds(int minAlpha) const {
  // The box starts inverted and keeps right and bottom at -1 when no pixel reaches minAlpha. Its
  // bounds are inclusive, so one inked pixel at (3, 5) gives {3, 5, 3, 5}.
  RECT box{width, height, -1, -1};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (static_cast<int>(At(x, y) >> 24) < minAlpha) continue;
      box.left = std::min<LONG>(box.left, x);
      box.top = std::min<LONG>(box.top, y);
      box.right = std::max<LONG>(box.right, x);
      box.bottom = std::max<LONG>(box.bottom, y);
    }
  }
  return box;
}

Pixels ReadPixels(GpImage* image) {
  Pixels pixels;
  BitmapBitsLock lock(static_cast<GpBitmap*>(image), Gdiplus::ImageLockModeRead);
  // A bitmap that cannot be locked yields 0 x 0 and no pixels.
  if (!lock.Locked()) return pixels;
  pixels.width = static_cast<int>(lock.Width());
  pixels.height = static_cast<int>(lock.Height());
  for (UINT y = 0; y < lock.Height(); ++y) {
    pixels.argb.insert(pixels.argb.end(), lock.Row(y), lock.Row(y) + lock.Width());
  }
  return pixels;
}

std::uint32_t Over(std::uint32_t top, std::uint32_t bottom) {
  const double alpha = static_cast<double>(top >> 24) / 255.0;
  std::uint32_t out = 0xFF000000;
  for (int shift : {16, 8, 0}) {
    const double t = (top >> shift) & 255;
    const double b = (bottom >> shift) & 255;
    // Only the top's alpha counts and the result is opaque: 0x80FF0000 over black gives red 255 ×
    // 128/255 + 0.5 → 128.
    out |= static_cast<std::uint32_t>(t * alpha + b * (1 - alpha) + 0.5) << shift;
  }
  return out;
}

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double weight) {
  std::uint32_t out = 0xFF000000;
  for (int shift : {16, 8, 0}) {
    const double x = (a >> shift) & 255;
    const double y = (b >> shift) & 255;
    out |= static_cast<std::uint32_t>(x * (1 - weight) + y * weight + 0.5) << shift;
  }
  return out;
}

void TransitionLog::Attach(Ex_Control& control) {
  // These handlers capture this, so the log must keep its address while the control can raise
  // these events.
  control.BindEvent(control_event::kTransitionStarted, [this](Ex_Control* c, UINT, WPARAM, LPARAM) {
    ++started;
    framesAtStart.push_back(c->transitionFrames);
    intervalAtStart.push_back(c->transitionInterval);
  });
  control.BindEvent(control_event::kTransitionDraw,
                    [this](Ex_Control* c, UINT, WPARAM, LPARAM) { stepsDrawn.push_back(c->transitionFrame); });
  control.BindEvent(control_event::kTransitionFinished, [this] { ++finished; });
}

bool PumpPolling(const std::function<bool()>& done, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (!done() && GetTickCount64() < deadline) testing_support::PumpFor(5);
  // done is checked once more after the deadline, so a condition met in the last slice still
  // counts.
  return done();
}

bool RunningOnWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::vector<std::uint8_t> FixtureBytes(const std::string& name) {
  // No drive prefix: under Wine a rooted path is on the current drive.
  std::ifstream file(std::string(EX_FIXTURE_DIR) + "/" + name, std::ios::binary);
  // A file that cannot be opened gives an empty vector.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace control_tests
