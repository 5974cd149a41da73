#pragma once
// Pieces of a toolkit window's background that need no window record: the
// mean colour of a background picture, the native rounded region of a
// non-layered window, and the desktop-composition blur behind a window.
#include <windows.h>

#include <optional>

#include "base/gdiplus_api.h"

// Mean colour (RGB, 0x00BBGGRR) of a bitmap image: the average of the red,
// green and blue bytes of its pixels, leaving out the last row and the last
// column (kept when the image is only one pixel wide or high). Empty for no
// image, a non-bitmap image or one whose pixels cannot be read.
std::optional<COLORREF> ImageMeanColour(GpImage* image);

// Gives a non-layered framed window of `width` x `height` its native region:
// a rectangle inset 6 pixels (5 when `maximised`) with 5-pixel rounded
// corners, or square corners for frameStyle 0. frameStyle 1 (no frame) is
// left alone. True when a region was set.
// `width` and `height` are device pixels; the insets and corners scale by `scale`.
bool ApplyNativeWindowRegion(HWND hwnd, int width, int height, int frameStyle, bool maximised, float scale = 1.0f);

// DWM blur behind a layered, framed window on an OS whose major version is 6:
// blurs the rounded rectangle (left, top, right, bottom) when desktop
// composition is on; an all-zero rectangle empties the blurred region.
// Returns whether composition is enabled (false when the blur does not apply).
bool ApplyBlurBehind(HWND hwnd, int left, int top, int right, int bottom, int frameStyle, int layeredAlpha);
