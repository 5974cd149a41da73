#include "tests/support/screen.h"

namespace testing_support {
namespace {

std::uint32_t PixelOf(HWND source, int x, int y) {
  HDC dc = GetDC(source);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(source, dc);
  return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

}  // namespace

std::uint32_t ScreenPixel(POINT screenPoint) { return PixelOf(nullptr, screenPoint.x, screenPoint.y); }

std::uint32_t ScreenPixel(HWND window, int x, int y) {
  if ((GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_LAYERED) == 0) return PixelOf(window, x, y);
  POINT at{x, y};
  ClientToScreen(window, &at);
  return ScreenPixel(at);
}

}  // namespace testing_support
