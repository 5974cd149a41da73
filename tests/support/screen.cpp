/*
 * Samples displayed pixels, reading a layered window through the screen DC at its screen
 * coordinates and any other window through its own DC at client coordinates. Single pixels come
 * from GetPixel; a rectangle is copied once with BitBlt into a top-down 32-bit DIB section whose
 * bits are read after GdiFlush. Every result has its alpha byte forced to 0xFF.
 */
#include "tests/support/screen.h"

#include "base/handles.h"

namespace testing_support {
namespace {

std::uint32_t PixelOf(HWND source, int x, int y) {
  HDC dc = GetDC(source);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(source, dc);
  // A COLORREF keeps red in the low byte, so the channels are swapped: pure red 0x000000FF becomes
  // 0xFFFF0000.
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

std::vector<std::uint32_t> ScreenPixels(HWND window, const RECT& area) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  // An empty or inverted rectangle yields no pixels, as does a failed DIB section below.
  if (width <= 0 || height <= 0) return {};
  const bool layered = (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
  POINT origin{area.left, area.top};
  if (layered) ClientToScreen(window, &origin);
  // A layered window is read from the screen DC, matching the screen-coordinate origin computed
  // above.
  const WindowDc source(layered ? nullptr : window);
  const UniqueMemoryDc memory(CreateCompatibleDC(source.Get()));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  const UniqueBitmapHandle bitmap(CreateDIBSection(memory.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) return {};
  std::vector<std::uint32_t> pixels;
  {
    const SelectionScope selected(memory.Get(), bitmap.Get());
    BitBlt(memory.Get(), 0, 0, width, height, source.Get(), origin.x, origin.y, SRCCOPY);
    GdiFlush();
    const auto* data = static_cast<const std::uint32_t*>(bits);
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int i = 0; i < width * height; ++i) pixels.push_back(0xFF000000u | (data[i] & 0xFFFFFFu));
  }
  return pixels;
}

}  // namespace testing_support
