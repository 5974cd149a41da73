#pragma once
// The control paint pass: every paint of a control's bitmap is bracketed by
// BeginControlPaint and EndControlPaint. The end of a paint pushes the new
// appearance to the screen, or starts the control's transition.
#include <windows.h>

#include "base/gdiplus_api.h"
#include "ui/gfx/rect_f.h"

class Ex_Control;
class Ex_Window;

struct PaintContext {
  HWND hostWindow = nullptr;
  GpGraphics* graphics = nullptr;  // the control's own graphics: all drawing goes here
  RectF rect;  // the area being painted, control-local
  bool erase = false;  // the paint replaces the whole appearance of the area
  Ex_Window* window = nullptr;
  HDC windowDC = nullptr;
  HDC composeDC = nullptr;
  GpGraphics* composeGraphics = nullptr;
  GpBitmap* controlBitmap = nullptr;
};

// Which part of the control a paint covers.
enum class PaintRegion {
  kWholeControl,  // (0, 0, width, height); a rect argument receives it
  kGivenRect,     // the rect given, control-local
};

// Whether a paint replaces the appearance of its area.
enum class PaintErase {
  kClear,  // cleared to transparent first; a transition starts from the old look
  kKeep,   // drawn over what is there
};

// Opens a paint of `region` (`rect` holds or receives it). With kClear the
// area is cleared to transparent first, and a control with a transition
// keeps its current look as the transition's starting picture. False (and
// an empty context) for a control that is not created.
bool BeginControlPaint(Ex_Control& control, PaintContext& context, RectF& rect, PaintRegion region, PaintErase erase);
// The whole control.
bool BeginControlPaint(Ex_Control& control, PaintContext& context, PaintErase erase = PaintErase::kClear);

// Closes a paint: OnEndPaint, then (for an erasing paint of a visible
// control with redraw enabled) recomposition or the transition.
void EndControlPaint(Ex_Control& control, PaintContext& context);

Ex_Control* GetKeyboardFocus(const Ex_Window* window);
GpGraphics* GetControlGraphics(const Ex_Control& control);
// A plain timer on the host window; its ticks reach the control whose handle is `id`.
void StartTimer(HWND hwnd, UINT_PTR id, UINT milliseconds);

// One paint pass of a control as a scope: opens the paint on construction
// and closes it (pushing the new look to the screen) when the scope ends.
//
//   ControlPaintScope paint(*this);
//   if (!paint) return;
//   GdipFillRectangle(paint.Graphics(), ...);
class ControlPaintScope {
 public:
  // The whole control.
  explicit ControlPaintScope(Ex_Control& control, PaintErase erase = PaintErase::kClear);
  // `region` of the control; `rect` holds or receives it (control-local).
  ControlPaintScope(Ex_Control& control, RectF& rect, PaintRegion region, PaintErase erase);
  ~ControlPaintScope();
  ControlPaintScope(const ControlPaintScope&) = delete;
  ControlPaintScope& operator=(const ControlPaintScope&) = delete;

  // False when the control is not created: there is nothing to draw on.
  explicit operator bool() const { return open_; }
  PaintContext& Context() { return context_; }
  GpGraphics* Graphics() const { return context_.graphics; }
  const RectF& Rect() const { return context_.rect; }

 private:
  Ex_Control& control_;
  PaintContext context_;
  bool open_ = false;
};
