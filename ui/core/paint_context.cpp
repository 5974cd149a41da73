/*
 * Brackets a control's paint pass. BeginControlPaint fills a PaintContext from the control and its
 * window. When erasing, it snapshots the bitmap for a transition and clears the painted area. It
 * then calls OnBeginPaint. EndControlPaint calls OnEndPaint, flushes the graphics and passes the
 * erase flag to StartTransition. ControlPaintScope pairs the two so that End runs only after a
 * Begin that returned true.
 */
#include "ui/core/paint_context.h"

#include "ui/gfx/image_drawing.h"
#include "ui/core/control.h"
#include "ui/core/transition.h"
#include "ui/core/window.h"

bool BeginControlPaint(Ex_Control& control, PaintContext& context, RectF& rect, PaintRegion region,
                       PaintErase eraseMode) {
  // The caller's rect is overwritten here, so it receives the whole-control area; with kGivenRect
  // it is read as given.
  if (region == PaintRegion::kWholeControl) rect = RectF{0, 0, control.rect.width, control.rect.height};
  const bool erase = eraseMode == PaintErase::kClear;
  // A control without both handles gets an empty context, so no pointer from an earlier pass
  // survives in it.
  if (!control.hostWindow || !control.window) {
    context = PaintContext{};
    return false;
  }
  Ex_Window& window = *control.window;
  context.hostWindow = control.hostWindow;
  context.graphics = control.graphics.Get();
  context.rect = rect;
  context.window = &window;
  context.windowDC = window.windowDC.Get();
  context.composeDC = window.composeSurface.dc.Get();
  context.composeGraphics = window.composeSurface.graphics.Get();
  context.controlBitmap = control.bitmap.Get();
  context.erase = erase;
  if (erase) {
    control.transitionSnapshot.Reset();
    // The old snapshot is dropped on every erasing paint. A new one is taken only while
    // composition runs and both the frame count and the interval are nonzero.
    if (!window.composeSuspended && control.transitionFrames != 0 && control.transitionInterval != 0) {
      ShowTransitionEndState(control);
      // The whole bitmap is the picture the transition starts from: the
      // part outside a partial repaint keeps its look anyway.
      control.transitionSnapshot = draw::CloneBitmapArea(
          control.bitmap.Get(), RectF{0, 0, static_cast<float>(draw::GetImageWidth(control.bitmap.Get())),
                                      static_cast<float>(draw::GetImageHeight(control.bitmap.Get()))});
    }
    // The clip limits the clear to the painted area, and clearing to 0 leaves those pixels fully
    // transparent. The reset lets the control draw anywhere afterwards.
    GdipSetClipRect(context.graphics, rect.x, rect.y, rect.width, rect.height, Gdiplus::CombineModeReplace);
    GdipGraphicsClear(context.graphics, 0);
    GdipResetClip(context.graphics);
  }
  control.OnBeginPaint(context);
  return true;
}

bool BeginControlPaint(Ex_Control& control, PaintContext& context, PaintErase erase) {
  RectF rect;
  return BeginControlPaint(control, context, rect, PaintRegion::kWholeControl, erase);
}

void EndControlPaint(Ex_Control& control, PaintContext& context) {
  control.OnEndPaint(context);
  // A synchronous flush completes all drawing in the bitmap before StartTransition runs.
  if (context.graphics) GdipFlush(context.graphics, Gdiplus::FlushIntentionSync);
  StartTransition(control, context.erase);
}

Ex_Control* GetKeyboardFocus(const Ex_Window* window) { return window ? window->KeyboardFocus() : nullptr; }

GpGraphics* GetControlGraphics(const Ex_Control& control) { return control.graphics.Get(); }

void StartTimer(HWND hwnd, UINT_PTR id, UINT milliseconds) { SetTimer(hwnd, id, milliseconds, nullptr); }

ControlPaintScope::ControlPaintScope(Ex_Control& control, PaintErase erase) : control_(control) {
  open_ = BeginControlPaint(control_, context_, erase);
}

ControlPaintScope::ControlPaintScope(Ex_Control& control, RectF& rect, PaintRegion region, PaintErase erase)
    : control_(control) {
  open_ = BeginControlPaint(control_, context_, rect, region, erase);
}

ControlPaintScope::~ControlPaintScope() {
  // A paint that failed to open gets no OnEndPaint.
  if (open_) EndControlPaint(control_, context_);
}
