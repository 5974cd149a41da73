#pragma once
// The caption buttons' sprite strip, its 1x rendering decoded at toolkit
// start-up (the 1.5x and 2x ones on first use).
//
// The strip is 729 x 20 pixels and holds a normal, a hover and a pressed cell
// for each caption button kind, left to right; the close button's cells are
// 39 pixels wide, all others 28. A button shows rows 2 to 20 of its cell.
// Coordinates here are the 1x strip's; DrawArt scales them.
#include <optional>

#include "base/gdiplus_api.h"
#include "ui/gfx/rect_f.h"
#include "ui/gfx/scaled_art.h"

inline constexpr int kSkinStripWidth = 729;
inline constexpr int kSkinStripHeight = 20;

// The strip in all its renderings.
draw::Ex_ScaledArt& SkinStripArt();

// The decoded 1x strip (PixelFormat32bppARGB, not bound to any stream);
// nullptr until decoded or when the artwork fails to decode.
GpBitmap* SkinStrip();

// Start-up step: decodes the 1x strip. Calling it again does nothing.
void DecodeSkinStrip();

// Source rectangle (x, 2, width, 19) in SkinStrip of caption kind
// `captionKind` (4 close, 8 maximise/restore, 16 minimise, 32 menu, 64 skin,
// 128 message, 256 settings) in `state` (1 hover, 2 pressed, anything else
// normal). Kind 8 takes the restore cells while the window is `maximised`.
// Empty for any other kind.
std::optional<RectF> SkinCellRect(int captionKind, int state, bool maximised);
