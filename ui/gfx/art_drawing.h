#pragma once
// Drawing the program's artwork (Ex_ScaledArt) at a device scale.
//
// Callers speak in logical pixels throughout: `source` rectangles are in the
// 1x picture's pixels and destinations are logical rectangles on a graphics
// whose world transform maps them to device pixels (ScaleTransform(scale),
// possibly with a shift). The helpers pick the rendering nearest `scale`,
// multiply the source by the rendering's scale and snap both sides to whole
// pixels:
//   - a part drawn at its own size from a rendering of exactly `scale` is a
//     one-to-one copy (nearest neighbour, pixel centres on pixel centres);
//   - anything stretched, or drawn from a rendering of another scale, goes
//     through a high-quality filter that mirrors the source at its edges, so
//     no neighbouring pixel of the picture (or its transparent outside)
//     bleeds in.
// At scale 1 with the 1x rendering they draw exactly as the plain image
// draws of image_drawing.h do, with the graphics' own interpolation.
#include <optional>

#include "base/gdiplus_api.h"
#include "ui/gfx/rect_f.h"
#include "ui/gfx/scaled_art.h"

namespace draw {

// Draws `source` of the art into `destination`.
void DrawArt(GpGraphics* graphics, Ex_ScaledArt& art, float scale, const RectF& destination, const RectF& source);

// Nine-slice draw of the art's `cell` (1x pixels) into `destination`:
// `centre` (relative to the cell) stretches, the margins around it keep
// their size. Each slice lands on whole device pixels; from a rendering of
// exactly `scale` the corners are one-to-one copies, so the corners and
// edges stay sharp to the device pixel. Alpha as in DrawNineSlice.
void DrawArtNineSlice(GpGraphics* graphics, Ex_ScaledArt& art, float scale, const RectF& destination,
                      const RectF& cell, const RectF& centre, std::optional<int> alpha = std::nullopt);

}  // namespace draw
