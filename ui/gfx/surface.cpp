/*
 * Manages 32-bit memory surfaces: a DIB section selected into a memory DC, with direct access to
 * its bottom-up pixels. GraphicsSurface adds a GDI+ graphics object on that DC, set to antialiased
 * drawing and text. One process-wide compose buffer is kept in a function-local static. It only
 * ever grows, to the largest width and height requested so far. Release undoes creation in reverse
 * order, and each Create call releases the surface's previous contents first.
 */
#include "ui/gfx/surface.h"

#include <algorithm>

namespace {

struct SharedBuffer {
  GraphicsSurface surface;
  int width = 0;
  int height = 0;
};

SharedBuffer& Shared() {
  static SharedBuffer buffer;
  return buffer;
}

}  // namespace

MemorySurface::MemorySurface(HWND hwnd, int width, int height) { CreateMemorySurface(hwnd, width, height, *this); }

void MemorySurface::Clear() {
  if (!bits) return;
  GdiFlush();  // pending GDI drawing must land before the bits are touched
  // The pixel count is computed in size_t, so that width * height does not overflow int.
  std::fill(bits, bits + static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
}

void PresentLayered(HWND hwnd, HDC source, int width, int height) {
  SIZE size{width, height};
  POINT origin{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // AC_SRC_ALPHA with constant alpha 255 composites using each pixel's own alpha. The pixels must
  // therefore hold premultiplied alpha.
  UpdateLayeredWindow(hwnd, nullptr, nullptr, &size, source, &origin, 0, &blend, ULW_ALPHA);
}

void MemorySurface::Release() {
  // The DIB is swapped out of the DC before both are deleted, because a bitmap cannot be deleted
  // while it is selected into a DC.
  if (dc && previousBitmap) SelectObject(dc.Get(), previousBitmap);
  previousBitmap = nullptr;
  bitmap.Reset();
  dc.Reset();
  bits = nullptr;
  width = 0;
  height = 0;
}

std::uint32_t MemorySurface::PixelAt(int x, int y) const {
  if (!bits || x < 0 || y < 0 || x >= width || y >= height) return 0;
  GdiFlush();  // GDI may still hold batched drawing for this DIB
  // The rows are stored bottom-up: with height 10, y 0 is row 9 in memory.
  return bits[static_cast<size_t>(height - 1 - y) * width + x];
}

void GraphicsSurface::Release() {
  // The graphics object draws into the DC, so it goes before the DC and the bitmap are released.
  graphics.Reset();
  MemorySurface::Release();
}

bool CreateMemorySurface(HWND hwnd, int width, int height, MemorySurface& surface) {
  surface.Release();
  if (width <= 0 || height <= 0) return false;
  WindowDc screen(hwnd);
  UniqueMemoryDc dc(CreateCompatibleDC(screen.Get()));
  if (!dc) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  UniqueBitmapHandle dib(CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!dib) return false;
  surface.previousBitmap = SelectObject(dc.Get(), dib.Get());
  surface.dc = std::move(dc);
  surface.bitmap = std::move(dib);
  surface.bits = static_cast<std::uint32_t*>(bits);
  surface.width = width;
  surface.height = height;
  return true;
}

bool CreateGraphicsSurface(HWND hwnd, int width, int height, GraphicsSurface& surface) {
  surface.graphics.Reset();
  if (!CreateMemorySurface(hwnd, width, height, surface)) return false;
  if (GdipCreateFromHDC(surface.dc.Get(), surface.graphics.Put()) != Gdiplus::Ok) {
    surface.graphics.Reset();
    return false;
  }
  ApplyToolkitGraphicsSettings(surface.graphics.Get());
  return true;
}

void ApplyToolkitGraphicsSettings(GpGraphics* graphics) {
  GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias);
  GdipSetTextRenderingHint(graphics, Gdiplus::TextRenderingHintAntiAliasGridFit);
}

GraphicsSurface& SharedComposeBuffer() { return Shared().surface; }

void EnsureSharedComposeBuffer(int width, int height) {
  SharedBuffer& shared = Shared();
  const int newWidth = std::max(shared.width, width);
  const int newHeight = std::max(shared.height, height);
  // Each dimension only grows. A buffer of 800 x 600 asked for 1024 x 300 becomes 1024 x 600. If
  // creation fails, the recorded size is kept.
  if (newWidth == shared.width && newHeight == shared.height && shared.surface.dc) return;
  // Skips creation when no buffer exists yet and the requested width or height is zero or
  // negative.
  if (newWidth <= 0 || newHeight <= 0) return;
  if (CreateGraphicsSurface(nullptr, newWidth, newHeight, shared.surface)) {
    shared.width = newWidth;
    shared.height = newHeight;
  }
}
