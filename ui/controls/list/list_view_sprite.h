#pragma once
// The list view's check-box sprite: 68 x 17 pixels, four 17 x 17 cells
// (unchecked at x 0, checked at x 34), loaded once from the embedded artwork
// and kept for the life of the process.
#include "base/gdiplus_api.h"

// Null when the artwork cannot be decoded; the list then draws no box.
GpBitmap* ListCheckBoxSprite();
