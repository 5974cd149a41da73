#pragma once
// Colours: COLORREF (0x00BBGGRR) values turned into GDI+ colours
// (0xAARRGGBB), and the light/dark decisions controls make with them.
#include <windows.h>

#include <cstdint>
#include <optional>

#include "base/gdiplus_api.h"
#include "ui/gfx/rect_f.h"

using ArgbColor = std::uint32_t;

inline constexpr COLORREF kWhite = 0xFFFFFF;
inline constexpr COLORREF kBlack = 0x000000;

namespace draw {

// An absent alpha and an alpha of exactly 255 both give 254; other values
// keep their low byte.
ArgbColor MakeArgb(COLORREF rgb, std::optional<int> alpha = std::nullopt);

struct ArgbParts {
  int a = 0;
  int r = 0;
  int g = 0;
  int b = 0;
};
ArgbParts SplitArgb(ArgbColor color);

// Luminance 0.299 R + 0.587 G + 0.114 B below 192; alpha is ignored.
bool IsColorDark(ArgbColor color);

// Whether a background under `rect` is dark: five or more of nine samples
// of `image`, or `backgroundColour` when there is no image. A sample the
// image does not cover counts as the background colour.
bool IsBackgroundDark(GpBitmap* image, COLORREF backgroundColour, const RectF& rect);

// Adds the given deltas to x, y, width and height; absent ones add nothing.
void AdjustRect(std::optional<float> dx, std::optional<float> dy, std::optional<float> dw, std::optional<float> dh,
                RectF& rect);

}  // namespace draw
