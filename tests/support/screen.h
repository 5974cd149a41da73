#pragma once
// The one screen sampler of the test suites. Under Xvfb no compositor runs:
// Wine puts a layered window's premultiplied pixels on the screen as they
// are, and GetDC(hwnd) does not return a layered window's picture, so a
// layered window is read from the screen; any other window from its own DC
// (the screen DC does not see into Wine's other top-level windows).
#include <windows.h>

#include <cstdint>
#include <vector>

namespace testing_support {

// What the screen shows at a screen point, as opaque 0xFFRRGGBB.
std::uint32_t ScreenPixel(POINT screenPoint);
// What `window` shows at its client point (x, y), as opaque 0xFFRRGGBB.
std::uint32_t ScreenPixel(HWND window, int x, int y);
// What `window` shows in a client rectangle, row by row from the top, as
// opaque 0xFFRRGGBB: one read for many pixels.
std::vector<std::uint32_t> ScreenPixels(HWND window, const RECT& area);

}  // namespace testing_support
