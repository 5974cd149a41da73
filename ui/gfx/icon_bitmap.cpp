#include "ui/gfx/icon_bitmap.h"

#include <algorithm>
#include <cstdint>

namespace {

struct IconSize {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
};

IconSize SizeOf(HBITMAP colour, HBITMAP mask) {
  BITMAP info{};
  if (colour && GetObjectW(colour, sizeof(info), &info)) return IconSize{info.bmWidth, info.bmHeight, info.bmBitsPixel};
  // A monochrome icon has only a mask: the AND half above the XOR half.
  if (mask && GetObjectW(mask, sizeof(info), &info)) return IconSize{info.bmWidth, info.bmHeight / 2, 1};
  return {};
}

// The colour bitmap as a top-down DIB section of at least 24 bits per pixel.
UniqueBitmapHandle ColourAsDib(HBITMAP colour, const IconSize& size, int& bitsPerPixel, void*& bits) {
  bitsPerPixel = std::max(size.bitsPerPixel, 24);
  BITMAPINFO layout{};
  layout.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  layout.bmiHeader.biWidth = size.width;
  layout.bmiHeader.biHeight = -size.height;
  layout.bmiHeader.biPlanes = 1;
  layout.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
  layout.bmiHeader.biCompression = BI_RGB;
  WindowDc screen(nullptr);
  UniqueBitmapHandle dib(CreateDIBSection(screen.Get(), &layout, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!dib || !bits) return {};
  if (GetDIBits(screen.Get(), colour, 0, static_cast<UINT>(size.height), bits, &layout, DIB_RGB_COLORS) == 0) return {};
  GdiFlush();
  return dib;
}

bool AnyAlpha(const void* bits, const IconSize& size) {
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  const size_t count = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
  return std::any_of(pixels, pixels + count, [](std::uint32_t pixel) { return (pixel >> 24) != 0; });
}

}  // namespace

UniqueGpBitmap BitmapFromIcon(HICON icon) {
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return {};
  // GetIconInfo hands over copies of both bitmaps; they go when this returns.
  UniqueBitmapHandle colour(info.hbmColor);
  UniqueBitmapHandle mask(info.hbmMask);
  const IconSize size = SizeOf(colour.Get(), mask.Get());
  if (size.width <= 0 || size.height <= 0) return {};

  // Declared before the intermediate bitmap, which may read its bits.
  UniqueBitmapHandle dib;
  UniqueGpBitmap intermediate;
  if (colour) {
    int bitsPerPixel = 0;
    void* bits = nullptr;
    dib = ColourAsDib(colour.Get(), size, bitsPerPixel, bits);
    // Per-pixel alpha is kept as it is; without any, the mask decides.
    if (dib && bitsPerPixel == 32 && AnyAlpha(bits, size) &&
        GdipCreateBitmapFromScan0(size.width, size.height, size.width * 4, kPixelFormatArgb, static_cast<BYTE*>(bits),
                                  intermediate.Put()) != Gdiplus::Ok) {
      intermediate.Reset();
    }
  }
  if (!intermediate && GdipCreateBitmapFromHICON(icon, intermediate.Put()) != Gdiplus::Ok) return {};

  UniqueGpBitmap result;
  if (GdipCreateBitmapFromScan0(size.width, size.height, 0, kPixelFormatArgb, nullptr, result.Put()) != Gdiplus::Ok) {
    return {};
  }
  GpGraphics* created = nullptr;
  if (GdipGetImageGraphicsContext(result.Get(), &created) != Gdiplus::Ok) return {};
  UniqueGpGraphics target(created);
  GdipSetInterpolationMode(created, Gdiplus::InterpolationModeHighQualityBilinear);
  GdipDrawImageRect(created, intermediate.Get(), 0, 0, static_cast<float>(size.width), static_cast<float>(size.height));
  return result;
}
