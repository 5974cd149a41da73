#include "ui/controls/buttons/dialog_button.h"

#include <embedded_resources.h>

#include "ui/core/paint_context.h"
#include "ui/gfx/image_drawing.h"
#include "ui/gfx/image_loading.h"
#include "ui/gfx/shapes.h"

namespace {

UniqueGpRegion RoundRectRegion(const RectF& r) {
  const int left = static_cast<int>(r.x);
  const int top = static_cast<int>(r.y);
  UniqueRegion native(CreateRoundRectRgn(left, top, left + static_cast<int>(r.width), top + static_cast<int>(r.height),
                                         5, 5));
  return draw::CreateRegionFromHrgn(native.Get());
}

}  // namespace

GpImage* Ex_DialogButton::SharedSkin() {
  static GpImage* const skin =
      draw::LoadImageFromBytes({embedded::DialogButtonSkinPng, embedded::DialogButtonSkinPngSize}, false).Release();
  return skin;
}

void Ex_DialogButton::StartSpotTimer() { StartTimer(hostWindow, reinterpret_cast<UINT_PTR>(handle), kSpotTickMs); }

void Ex_DialogButton::StopSpotTimer() {
  if (hostWindow && handle) KillTimer(hostWindow, reinterpret_cast<UINT_PTR>(handle));
}

LRESULT Ex_DialogButton::MessageHook(UINT msg, WPARAM wparam, LPARAM) {
  switch (msg) {
    case WM_CREATE:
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
      if (wparam != reinterpret_cast<WPARAM>(handle)) return -1;
      if (!highlightActive) StopSpotTimer();
      AnimateStep();
      Paint();
      return -1;
    case control_event::kTransitionStarted:
      if (highlightActive) StopSpotTimer();  // the spot pauses during the fade
      return -1;
    case control_event::kTransitionFinished:
      if (highlightActive) StartSpotTimer();
      return -1;
    default:
      return -1;
  }
}

bool Ex_DialogButton::DrawTransitionFrame(CompositionRecord&) {
  if (highlightActive) {
    GdipGraphicsClear(graphics.Get(), 0);
    AnimateStep();
    Draw(state, false);
  }
  return false;  // the standard cross-fade frame, from the redrawn look
}

void Ex_DialogButton::AnimateStep() { highlight.Step(static_cast<int>(Width()), static_cast<int>(Height())); }

bool Ex_DialogButton::PaintBackgroundHook(PaintContext& context, int faceState) {
  GpGraphics* g = context.graphics;
  auto* skin = reinterpret_cast<GpBitmap*>(SharedSkin());
  if (!g || !skin) return true;
  UniqueGpBitmap cell = draw::CloneBitmapArea(
      skin, RectF{static_cast<float>(DialogSkinCellX(faceState)), 0, kDialogSkinCellWidth, kDialogSkinCellHeight});
  draw::DrawNineSlice(g, cell.Get(), context.rect, kDialogSkinCentre);
  if (highlightActive) {
    // Only the part of the spot on a one-pixel rounded ring shows.
    RectF r = context.rect;
    draw::AdjustRect(1, std::nullopt, -1, -3, r);
    UniqueGpRegion outer = RoundRectRegion(r);
    draw::AdjustRect(1, 1, -2, -2, r);
    UniqueGpRegion inner = RoundRectRegion(r);
    GdipSetClipRegion(g, outer.Get(), Gdiplus::CombineModeReplace);
    GdipSetClipRegion(g, inner.Get(), Gdiplus::CombineModeExclude);
    draw::FillHighlightSpot(g, highlight.x, highlight.y);
    GdipResetClip(g);
  }
  return true;
}

bool Ex_DialogButton::PaintContentHook(PaintContext&, int, RectF& textRect, RectF& imageRect) {
  NudgeDialogButtonLayout(imageLayout, textRect, imageRect);
  return true;  // never the dashed focus rectangle: the spot is the focus cue
}
