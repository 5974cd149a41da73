#pragma once
// Turning control bitmaps into pixels on the screen: recomposition of an
// area of a window from its background surface and its controls, and
// presentation of the composition surface.
#include <windows.h>

#include "base/gdiplus_api.h"
#include "ui/gfx/rect_f.h"

class Ex_Control;
class Ex_Window;
struct WindowSize;

// What the drawing of one transition step works on. A pointer to it is the
// lparam of the transition-draw event (10248), valid during that call.
struct CompositionRecord {
  HDC composeDC = nullptr;
  GpGraphics* composeGraphics = nullptr;
  HDC sharedDC = nullptr;
  GpGraphics* sharedGraphics = nullptr;
  GpBitmap* controlBitmap = nullptr;
  GpBitmap* controlSnapshot = nullptr;
  RectF controlRect;
  RectF clipBounds;  // visible clip bounds of the composition graphics
  int transitionFrame = 0;
  int transitionFrames = 0;
};

// The composition surface holds device pixels and its graphics has no
// transform; areas and control rectangles are logical and are converted here.
//
// Recomposes `area` (logical client coordinates) of `window` and, when
// `present` is true, pushes it to the screen. Does nothing while the
// window's composition is suspended.
void RenderArea(HWND hwnd, const RectF& area, Ex_Window& window, bool present);

// Draws a chain of controls (and their descendants) that overlap the logical `area`.
void ComposeChildren(Ex_Window& window, Ex_Control* control, const RectF& area, GpGraphics* graphics);

// Draws every visible control of a chain, for a full window render; with
// `notify` each control first hears the window-rendered event (10262).
void ComposeAll(Ex_Control* control, GpGraphics* graphics, bool notify);

// The fast path of DrawImageAlpha (an unscaled bitmap at full opacity is
// blended by GDI through one reused scratch DIB instead of GDI+'s own
// drawing) is on by default. The composition benchmark turns it off to
// measure the plain GDI+ path in the same run; nothing else should.
void UseFastBlend(bool enabled);

// Draws `image` into `rect` with a constant opacity 0..255.
void DrawImageAlpha(GpGraphics* graphics, GpImage* image, const RectF& rect, int alpha);

// Draws `image` at its natural size at rect's origin, or centred on rect.
void DrawImageFit(GpGraphics* graphics, GpImage* image, const RectF& rect, bool centre);

// Pushes the logical `area` of the composition surface to the screen (the
// whole window for a layered window). Does nothing while composition is suspended.
void PresentArea(HWND hwnd, Ex_Window& window, const RectF& area);
// The same for an area already in device pixels.
void PresentDeviceArea(HWND hwnd, Ex_Window& window, const RectF& area);

// True when the two rectangles share more than the geometry tolerance in both directions.
bool RectsOverlap(const RectF& a, const RectF& b);
