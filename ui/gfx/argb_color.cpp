/*
 * Turns COLORREF values into packed 0xAARRGGBB colours, splits them back into parts, and judges
 * darkness by luminance. IsColorDark works on one colour. IsBackgroundDark applies it to a 3x3
 * grid of samples from a bitmap, falling back on the background colour where a sample cannot be
 * read.
 */
#include "ui/gfx/argb_color.h"

#include "base/gdiplus_api.h"

namespace draw {

ArgbColor MakeArgb(COLORREF rgb, std::optional<int> alpha) {
  // An alpha of 128 gives 0x80, and an alpha of 300 keeps only its low byte, 44.
  const ArgbColor a = (!alpha || *alpha == 255) ? 254u : static_cast<ArgbColor>(*alpha) & 0xFFu;
  const ArgbColor r = GetRValue(rgb);
  const ArgbColor g = GetGValue(rgb);
  const ArgbColor b = GetBValue(rgb);
  return (a << 24) | (r << 16) | (g << 8) | b;
}

ArgbParts SplitArgb(ArgbColor color) {
  return ArgbParts{static_cast<int>((color >> 24) & 255), static_cast<int>((color >> 16) & 255),
                   static_cast<int>((color >> 8) & 255), static_cast<int>(color & 255)};
}

bool IsColorDark(ArgbColor color) {
  const ArgbParts parts = SplitArgb(color);
  const double luminance = 0.299 * parts.r + 0.587 * parts.g + 0.114 * parts.b;
  // A luminance must fall below 192 by more than 1e-7 to count as dark; mid grey 128 is dark,
  // white 255 is not.
  return luminance - 192.0 < -1e-7;
}

bool IsBackgroundDark(GpBitmap* image, COLORREF backgroundColour, const RectF& rect) {
  const bool colourIsDark = IsColorDark(MakeArgb(backgroundColour));
  if (!image) return colourIsDark;
  int dark = 0;
  for (const float fy : {0.2f, 0.5f, 0.8f}) {
    for (const float fx : {0.2f, 0.5f, 0.8f}) {
      // Samples sit at 20, 50 and 80 percent across and down, truncated to whole pixels.
      const int x = static_cast<int>(rect.x + fx * rect.width);
      const int y = static_cast<int>(rect.y + fy * rect.height);
      ARGB sample = 0;
      // A point the image does not cover shows the background colour there.
      if (GdipBitmapGetPixel(image, x, y, &sample) == Gdiplus::Ok) {
        dark += IsColorDark(sample) ? 1 : 0;
      } else {
        dark += colourIsDark ? 1 : 0;
      }
    }
  }
  return dark > 4;
}

void AdjustRect(std::optional<float> dx, std::optional<float> dy, std::optional<float> dw, std::optional<float> dh,
                RectF& rect) {
  rect.x += dx.value_or(0);
  rect.y += dy.value_or(0);
  rect.width += dw.value_or(0);
  rect.height += dh.value_or(0);
}

}  // namespace draw
