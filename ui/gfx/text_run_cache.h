#pragma once
// Kept pictures of drawn text runs. GDI+ takes a fraction of a millisecond
// for one short string; a run drawn once into a transparent bitmap is blended
// afterwards, which puts the same pixels down (each text pixel is laid over
// the target the same way in both cases).
//
// A run is known by everything that shapes its pixels: the text, the font's
// family, size, style and unit, the colour, the string format's settings,
// the layout size and the text rendering hint. Keys hold no handles, so a
// font or format deleted and another created at its address never meet an
// old picture. The cache is bounded in entries and pixels; the least
// recently used runs go first.
#include <string>

#include "base/gdiplus_api.h"
#include "ui/gfx/argb_color.h"
#include "ui/gfx/rect_f.h"

namespace draw {

// Draws `text` in the integral `rect` like GdipDrawString with a solid brush
// of `color`, from a kept picture. The graphics may scale uniformly (a
// window's device scale): the picture is then drawn at device resolution
// and kept per scale. False (nothing drawn) when the graphics has any other
// transform, a run that does not start on a whole device pixel, a page
// scale, a compositing mode other than source-over, or the run is too large
// to keep: the caller then draws directly.
bool DrawKeptTextRun(GpGraphics* graphics, const RectF& rect, const std::wstring& text, GpFont* font,
                     ArgbColor color, GpStringFormat* format);

// Switches the kept runs on or off (on by default); off also empties the cache.
void UseTextRunCache(bool enabled);
bool TextRunCacheEnabled();

// Number of runs kept now.
int KeptTextRunCount();

}  // namespace draw
