/*
 * Three independent helpers that share no state. ImageMeanColour locks a GDI+ bitmap for reading
 * and averages the channel bytes of every pixel except those in the last row and column.
 * ApplyNativeWindowRegion builds an inset rectangular or rounded region in device pixels and hands
 * it to the window. ApplyBlurBehind asks DWM to blur a rounded rectangle behind the window while
 * desktop composition is on.
 */
#include "ui/core/window_background.h"

#include <dwmapi.h>

#include <cstdint>

#include "ui/gfx/bitmap_lock.h"
#include "base/handles.h"
#include "ui/core/toolkit.h"
#include "ui/gfx/dpi_scale.h"

std::optional<COLORREF> ImageMeanColour(GpImage* image) {
  Gdiplus::ImageType type = Gdiplus::ImageTypeUnknown;
  if (!image || GdipGetImageType(image, &type) != Gdiplus::Ok || type != Gdiplus::ImageTypeBitmap) return std::nullopt;
  BitmapBitsLock pixels(static_cast<GpBitmap*>(image), Gdiplus::ImageLockModeRead);
  if (!pixels.Locked()) return std::nullopt;
  // For example, a 3x1 image sums x = 0..1 of row 0: the width drops to 2, the height stays 1, and
  // the count is 2.
  const UINT width = pixels.Width() > 1 ? pixels.Width() - 1 : pixels.Width();
  const UINT height = pixels.Height() > 1 ? pixels.Height() - 1 : pixels.Height();
  // 64-bit sums: a large picture overflows 32 bits long before memory runs out.
  uint64_t red = 0;
  uint64_t green = 0;
  uint64_t blue = 0;
  for (UINT y = 0; y < height; ++y) {
    const uint32_t* row = pixels.Row(y);
    for (UINT x = 0; x < width; ++x) {
      // Each pixel is read as a 32-bit word with red in bits 16..23, green in bits 8..15 and blue
      // in bits 0..7; the top byte is ignored.
      red += (row[x] >> 16) & 0xFF;
      green += (row[x] >> 8) & 0xFF;
      blue += row[x] & 0xFF;
    }
  }
  // Divided by the number of pixels summed, so a uniform picture keeps its colour.
  const uint64_t count = static_cast<uint64_t>(width) * height;
  return RGB(static_cast<BYTE>(red / count), static_cast<BYTE>(green / count), static_cast<BYTE>(blue / count));
}

bool ApplyNativeWindowRegion(HWND hwnd, int width, int height, int frameStyle, bool maximised, float scale) {
  if (frameStyle == 1) return false;
  const int c = ToDevice(maximised ? 5.0f : 6.0f, scale);
  const int corner = ToDevice(5.0f, scale);
  // The right and bottom edges of a region are exclusive, so they reach one scaled pixel further
  // than the inset c.
  const int past = ToDevice(1.0f, scale);  // the frame's own line stays inside
  UniqueRegion region(frameStyle == 0
                          ? CreateRectRgn(c, c, width - c + past, height - c + past)
                          : CreateRoundRectRgn(c, c, width - c + past, height - c + past, corner, corner));
  if (!region) return false;
  // The window owns the region once SetWindowRgn succeeds.
  if (!SetWindowRgn(hwnd, region.Get(), IsWindowVisible(hwnd))) return false;
  (void)region.Release();
  return true;
}

bool ApplyBlurBehind(HWND hwnd, int left, int top, int right, int bottom, int frameStyle, int layeredAlpha) {
  // A layeredAlpha of -1 marks a non-layered window, which gets no blur.
  if (OsMajorVersion() != 6 || frameStyle == 1 || layeredAlpha == -1) return false;
  BOOL enabled = FALSE;
  if (FAILED(DwmIsCompositionEnabled(&enabled)) || !enabled) return false;
  UniqueRegion region(CreateRoundRectRgn(left, top, right, bottom, 6, 6));
  DWM_BLURBEHIND blur{};
  blur.dwFlags = DWM_BB_ENABLE | DWM_BB_BLURREGION;
  blur.fEnable = TRUE;
  blur.hRgnBlur = region.Get();
  // The result of this call is ignored, so the return value reflects only whether composition is
  // enabled.
  DwmEnableBlurBehindWindow(hwnd, &blur);
  return true;
}
