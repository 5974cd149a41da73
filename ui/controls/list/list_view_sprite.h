#pragma once
// The list view's check-box sprite: 68 x 17 pixels, four 17 x 17 cells
// (unchecked at x 0, checked at x 34), with its 1.5x and 2x renderings,
// decoded on first use and kept for the life of the process.
#include "base/gdiplus_api.h"
#include "ui/gfx/rect_f.h"
#include "ui/gfx/scaled_art.h"

// The sprite in all its renderings.
draw::Ex_ScaledArt& ListCheckBoxArt();

// The 1x rendering; null when the artwork cannot be decoded (the list then
// draws no box).
GpBitmap* ListCheckBoxSprite();

// Draws the check box of a row into `box` (logical, 17 x 17) on a graphics
// that maps logical pixels to device pixels at `scale`.
void DrawListCheckBox(GpGraphics* graphics, float scale, const RectF& box, bool checked);
