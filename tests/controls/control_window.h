#pragma once
// What the control-class suites share: a real host window with a toolkit
// window attached over a solid background, pixel readers for a control's
// own bitmap and for the window's composition, and a recorder of the
// transition events a control goes through.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/bmp_file.h"
#include "tests/support/colour.h"
#include "tests/support/host/host_window.h"
#include "ui/core/control.h"
#include "base/gdiplus_api.h"
#include "ui/core/window.h"

namespace control_tests {

inline constexpr int kHostWidth = 320;
inline constexpr int kHostHeight = 200;
inline constexpr std::uint32_t kBackground = 0xFF1E5A96;  // opaque steel blue

// A shown popup host window of the toolkit class with an Ex_Window attached
// and its background surface filled with kBackground.
class ControlWindowTest : public testing_support::HostWindowTest {
 protected:
  void SetUp() override;
};

// All pixels of a GDI+ bitmap, row by row (0xAARRGGBB, straight alpha).
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;

  std::uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
  // Bounding box of the pixels whose alpha is at least `minAlpha`; empty
  // (right < left) when there are none.
  RECT InkBounds(int minAlpha = 96) const;
};
Pixels ReadPixels(GpImage* image);
inline Pixels ReadPixels(const Ex_Control& control) { return ReadPixels(control.bitmap.Get()); }

using testing_support::ColourNear;

// Straight-alpha `top` drawn over an opaque `bottom`.
std::uint32_t Over(std::uint32_t top, std::uint32_t bottom);
// A mix of two opaque colours: `weight` of `b`, the rest of `a`.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double weight);

// What a control's event table sees of its state-change transitions.
struct TransitionLog {
  int started = 0;
  int finished = 0;
  std::vector<int> framesAtStart;  // transitionFrames when each transition started
  std::vector<int> intervalAtStart;
  std::vector<int> stepsDrawn;     // transitionFrame of every transition-draw event

  // Binds recorders of events 10263, 10248 and 10264 on `control`.
  void Attach(Ex_Control& control);
};

// Pumps messages until `done` holds, looking again every few milliseconds
// even when no message arrives (for conditions another thread changes).
bool PumpPolling(const std::function<bool()>& done, DWORD timeoutMs = 5000);

// True under Wine, whose GDI+ differs from Windows' in a few known places.
bool RunningOnWine();

// Bytes of a file below the test fixture folder.
std::vector<std::uint8_t> FixtureBytes(const std::string& name);

using testing_support::MakeBmp;

}  // namespace control_tests
