/*
 * TestSurface creates a memory DC that holds a 32-bit top-down DIB section filled with a single
 * premultiplied ARGB value, so drawing code has a known background to work on. SurfacePixel then
 * reads one pixel back from whatever bitmap is selected into a DC, and returns 0 on any failure.
 */
#include "tests/window_effects/test_surface.h"

#include <vector>

TestSurface::TestSurface(int width, int height, uint32_t premultipliedArgb) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  // A negative height makes the section top-down, so row 0 is the top row and pixel i is at y *
  // width + x.
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  dc_.Reset(CreateCompatibleDC(nullptr));
  bitmap_.Reset(CreateDIBSection(dc_.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  // When the section can't be created, nothing is filled and no bitmap is selected into the DC.
  if (!bits) return;
  auto* pixels = static_cast<uint32_t*>(bits);
  for (int i = 0; i < width * height; ++i) pixels[i] = premultipliedArgb;
  previous_ = SelectObject(dc_.Get(), bitmap_.Get());
}

uint32_t SurfacePixel(HDC dc, int x, int y) {
  // Finishes any pending GDI drawing so that the read sees it.
  GdiFlush();
  // GetObject reports a positive height even for top-down DIB sections, so
  // the rows are fetched through GetDIBits in a known (top-down) order.
  HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
  BITMAP header{};
  if (!bitmap || !GetObjectW(bitmap, sizeof(header), &header)) return 0;
  // Coordinates outside the bitmap give 0, the same result as a failed read.
  if (x < 0 || y < 0 || x >= header.bmWidth || y >= header.bmHeight) return 0;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = header.bmWidth;
  info.bmiHeader.biHeight = -header.bmHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> pixels(static_cast<size_t>(header.bmWidth) * static_cast<size_t>(header.bmHeight));
  if (!GetDIBits(dc, bitmap, 0, static_cast<UINT>(header.bmHeight), pixels.data(), &info, DIB_RGB_COLORS)) return 0;
  return pixels[static_cast<size_t>(y) * static_cast<size_t>(header.bmWidth) + static_cast<size_t>(x)];
}
