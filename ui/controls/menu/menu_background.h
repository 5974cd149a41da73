#pragma once
// The default menu background (a white rounded face with a soft shadow and a
// strip behind the icons), drawn directly or copied from a kept picture.
#include <windows.h>

#include "base/gdiplus_api.h"

namespace menu_background {

// Draws the background of a width x height menu whose icon strip has the
// colour `strip`, with GDI+ primitives.
void Draw(GpGraphics* graphics, int width, int height, COLORREF strip);

// The same picture: drawn once per size and strip colour into a kept
// surface, then copied into `graphics` when that is a whole-surface device
// context graphics without a transform (the window's composition surface);
// drawn directly otherwise. A few pictures are kept, the oldest dropped.
void DrawCached(GpGraphics* graphics, int width, int height, COLORREF strip);

// Forgets every kept picture.
void DropCache();

}  // namespace menu_background
