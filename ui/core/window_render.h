#pragma once
// Drawing helpers of a toolkit window's full render that need no window record.
#include <windows.h>

#include <optional>

#include "base/gdiplus_api.h"
#include "ui/gfx/rect_f.h"

// Melts the chosen sides of a picture drawn in `rect` into `colour` (RGB):
// each side gets a gradient from the colour (alpha 254) on the outer side to
// the colour at alpha 0 inwards, `band` pixels deep (100), or half the
// rect's width or height when the rect is not larger than the band. The
// rect is first moved right and down by `offset` (6); the top and left
// bands are drawn back at the unmoved origin, the bottom and right ones at
// the moved rect's far edges.
void FeatherEdges(GpGraphics* graphics, const RectF& rect, COLORREF colour, std::optional<int> band, bool top,
                  bool left, bool bottom, bool right, std::optional<int> offset = std::nullopt);
