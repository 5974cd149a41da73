/*
 * Paints the dialog button from a shared nine-slice skin and runs its focus light spot. WM_CREATE
 * makes the first button decode the 1x skin; gaining focus restarts the spot and starts a 100 ms
 * timer whose id is the control's handle pointer, and each tick steps the spot and repaints. A
 * hover fade pauses that timer, and DrawTransitionFrame steps the spot once per fade frame
 * instead. The background hook draws the state's skin cell and then the spot, clipped to a thin
 * rounded ring, while the content hook shifts caption and icon onto the skin's body.
 */
#include "ui/controls/buttons/dialog_button.h"

#include <embedded_resources.h>

#include "ui/core/paint_context.h"
#include "ui/gfx/art_drawing.h"
#include "ui/gfx/shapes.h"

namespace {

// Converts the float rectangle to ints by truncation (x = 10.7 becomes 10), builds a GDI
// round-rect region with 5 x 5 corner ellipses and returns it as a GDI+ region.
UniqueGpRegion RoundRectRegion(const RectF& r) {
  const int left = static_cast<int>(r.x);
  const int top = static_cast<int>(r.y);
  UniqueRegion native(CreateRoundRectRgn(left, top, left + static_cast<int>(r.width), top + static_cast<int>(r.height),
                                         5, 5));
  return draw::CreateRegionFromHrgn(native.Get());
}

}  // namespace

// A function-local static, so the three renderings (1x, 1.5x, 2x) are set up on the first call and
// shared by every dialog button afterwards.
draw::Ex_ScaledArt& Ex_DialogButton::SkinArt() {
  static draw::Ex_ScaledArt art({{1.0f, {embedded::DialogButtonSkinPng, embedded::DialogButtonSkinPngSize}},
                                 {1.5f, {embedded::DialogButtonSkinPng15, embedded::DialogButtonSkinPng15Size}},
                                 {2.0f, {embedded::DialogButtonSkinPng20, embedded::DialogButtonSkinPng20Size}}},
                                false);
  return art;
}

// If Pick answers with a rendering of any scale other than 1, the result is nullptr rather than
// that bitmap.
GpImage* Ex_DialogButton::SharedSkin() {
  const draw::PickedArt picked = SkinArt().Pick(1.0f);
  return picked.scale == 1.0f ? picked.bitmap : nullptr;
}

// The handle pointer doubles as the timer id, which is how WM_TIMER tells this button's ticks from
// others sent to the same host window.
void Ex_DialogButton::StartSpotTimer() { StartTimer(hostWindow, reinterpret_cast<UINT_PTR>(handle), kSpotTickMs); }

// Also reached from WM_DESTROY and focus lost, so it does nothing without a host window or handle.
void Ex_DialogButton::StopSpotTimer() {
  if (hostWindow && handle) KillTimer(hostWindow, reinterpret_cast<UINT_PTR>(handle));
}

// Focus changes return 0; every other message, handled or not, returns -1.
LRESULT Ex_DialogButton::MessageHook(UINT msg, WPARAM wparam, LPARAM) {
  switch (msg) {
    case WM_CREATE:
      // The result is ignored: the call only makes sure the 1x skin is decoded when the button is
      // created.
      SharedSkin();
      highlight.Restart();
      return -1;
    case WM_DESTROY:
      highlightActive = false;
      StopSpotTimer();
      return -1;
    case control_event::kFocusGained:
      // The running spot is the focused look; the focused face is not painted.
      highlightActive = true;
      StartSpotTimer();
      highlight.Restart();
      return 0;
    case control_event::kFocusLost:
      highlightActive = false;
      StopSpotTimer();
      Paint();  // once more, without the spot
      return 0;
    case WM_TIMER:
      // A tick whose id is not this handle belongs to another timer on the host window and is
      // passed on untouched.
      if (wparam != reinterpret_cast<WPARAM>(handle)) return -1;
      // A tick that arrives after the spot was switched off stops the timer, yet still steps and
      // paints this once.
      if (!highlightActive) StopSpotTimer();
      AnimateStep();
      Paint();
      return -1;
    case control_event::kTransitionStarted:
      if (highlightActive) StopSpotTimer();  // the spot pauses during the fade
      return -1;
    case control_event::kTransitionFinished:
      // Resumes only if focus did not leave while the fade ran.
      if (highlightActive) StartSpotTimer();
      return -1;
    default:
      return -1;
  }
}

bool Ex_DialogButton::DrawTransitionFrame(CompositionRecord&) {
  if (highlightActive) {
    // While the spot runs, the frame is cleared to transparent and the current state redrawn with
    // the spot one step on; otherwise the existing look is left as it is.
    GdipGraphicsClear(graphics.Get(), 0);
    AnimateStep();
    Draw(state, false);
  }
  return false;  // the standard cross-fade frame, from the redrawn look
}

// Width and height are truncated to whole pixels, so a 75.6-wide button turns its spot at x = 73.
void Ex_DialogButton::AnimateStep() { highlight.Step(static_cast<int>(Width()), static_cast<int>(Height())); }

// Returns true even without a graphics object. The cell's left edge comes from DialogSkinCellX: 0,
// 14 or 28 for normal, hot or focused, and pressed.
bool Ex_DialogButton::PaintBackgroundHook(PaintContext& context, int faceState) {
  GpGraphics* g = context.graphics;
  if (!g) return true;
  draw::DrawArtNineSlice(g, SkinArt(), DeviceScale(), context.rect,
                         RectF{static_cast<float>(DialogSkinCellX(faceState)), 0, kDialogSkinCellWidth,
                               kDialogSkinCellHeight},
                         kDialogSkinCentre);
  if (highlightActive) {
    // Only the part of the spot on a one-pixel rounded ring shows.
    RectF r = context.rect;
    // Outer and inner rounded regions are made from the same rectangle, the inner after shrinking
    // it further; replacing the clip with the outer one and then excluding the inner one leaves
    // only the ring between them.
    draw::AdjustRect(1, std::nullopt, -1, -3, r);
    UniqueGpRegion outer = RoundRectRegion(r);
    draw::AdjustRect(1, 1, -2, -2, r);
    UniqueGpRegion inner = RoundRectRegion(r);
    GdipSetClipRegion(g, outer.Get(), Gdiplus::CombineModeReplace);
    GdipSetClipRegion(g, inner.Get(), Gdiplus::CombineModeExclude);
    draw::FillHighlightSpot(g, highlight.x, highlight.y);
    // Cleared so that the caption drawn afterwards is not clipped to the ring.
    GdipResetClip(g);
  }
  return true;
}

bool Ex_DialogButton::PaintContentHook(PaintContext&, int, RectF& textRect, RectF& imageRect) {
  NudgeDialogButtonLayout(imageLayout, textRect, imageRect);
  return true;  // never the dashed focus rectangle: the spot is the focus cue
}
