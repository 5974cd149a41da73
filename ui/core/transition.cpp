#include "ui/core/transition.h"

#include "ui/gfx/rect_f.h"
#include "ui/core/native_glue.h"

#include "ui/gfx/clip_scope.h"
#include "ui/core/control.h"
#include "ui/gfx/surface.h"
#include "ui/core/toolkit_messages.h"
#include "ui/core/window.h"
#include "ui/core/window_properties.h"

namespace {

UINT_PTR TransitionTimerId(const Ex_Control& control) { return reinterpret_cast<UINT_PTR>(control.handle) + 1; }


// Recomposes and presents the control's area at once through the window.
void SendRecompose(Ex_Control& control) {
  SendMessageW(control.hostWindow, toolkit_message::kRecompose, redraw_kind::kAppend,
               HandOverBlock(std::make_unique<RectF>(control.rect)));
}

void CrossFadeStep(Ex_Control& control, const CompositionRecord& record) {
  const int x = Trunc(record.clipBounds.x);
  const int y = Trunc(record.clipBounds.y);
  const int width = Trunc(record.clipBounds.width);
  const int height = Trunc(record.clipBounds.height);
  // The shared buffer gets what lies under the control, then the new look;
  // the composition gets the old look; the step blends the two.
  GdipFlush(record.composeGraphics, Gdiplus::FlushIntentionSync);
  BitBlt(record.sharedDC, x, y, width, height, record.composeDC, x, y, SRCCOPY);
  DrawImageAlpha(record.composeGraphics, record.controlSnapshot, record.controlRect, control.alpha);
  DrawImageAlpha(record.sharedGraphics, record.controlBitmap, record.controlRect, control.alpha);
  GdipFlush(record.composeGraphics, Gdiplus::FlushIntentionSync);
  GdipFlush(record.sharedGraphics, Gdiplus::FlushIntentionSync);
  // The blend runs to full strength, so the last step equals the plain
  // drawing that follows the transition (the control's alpha is already in both looks).
  const int strength = 255 * record.transitionFrame / record.transitionFrames;
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(strength), 0};
  GdiAlphaBlend(record.composeDC, x, y, width, height, record.sharedDC, x, y, width, height, blend);
}

void SlideStep(int kind, const CompositionRecord& record) {
  const RectF& r = record.controlRect;
  const int n = record.transitionFrame;
  const int frames = record.transitionFrames;
  RectF oldAt = r;
  RectF newAt = r;
  switch (kind) {
    case transition_kind::kSlideDown: {
      const float d = static_cast<float>(n * Trunc(r.height / static_cast<float>(frames)));
      oldAt.y = r.y + d;
      newAt.y = r.y + d - r.height;
      break;
    }
    case transition_kind::kSlideUp: {
      const float d = static_cast<float>(n * Trunc(r.height / static_cast<float>(frames)));
      oldAt.y = r.y - d;
      newAt.y = r.y - d + r.height;
      break;
    }
    case transition_kind::kSlideRight: {
      const float d = static_cast<float>(Trunc(r.width / static_cast<float>(frames)) * n);
      oldAt.x = r.x + d;
      newAt.x = r.x + d - r.width;
      break;
    }
    default: {  // slide left
      const float d = static_cast<float>(Trunc(r.width / static_cast<float>(frames)) * n);
      oldAt.x = r.x - d;
      newAt.x = r.x - d + r.width;
      break;
    }
  }
  // The sliding pictures never leave the control's own rectangle, even when
  // a larger area is being recomposed.
  ClipScope clip(record.composeGraphics);
  GdipSetClipRect(record.composeGraphics, r.x, r.y, r.width, r.height, Gdiplus::CombineModeIntersect);
  DrawImageFit(record.composeGraphics, record.controlSnapshot, oldAt, true);
  DrawImageFit(record.composeGraphics, record.controlBitmap, newAt, true);
}

}  // namespace

void StartTransition(Ex_Control& control, bool push) {
  if (!push || !control.redrawEnabled || !control.visible || !control.handle || !control.hostWindow) return;
  if (control.transitionInterval == 0 || control.transitionFrames == 0) {
    SendRecompose(control);
    return;
  }
  control.transitionFrame = 0;
  control.SendEvent(control_event::kTransitionStarted, 0, 0);
  if (!SetTimer(control.hostWindow, TransitionTimerId(control), static_cast<UINT>(control.transitionInterval),
                Ex_Control::TransitionTimerProc)) {
    // Only the window's own thread can run its timers: without one the new
    // appearance is shown at once instead of being left half-way.
    control.transitionFrame = control.transitionFrames;
    control.transitionSnapshot.Reset();
    SendRecompose(control);
  }
}

void ShowTransitionEndState(Ex_Control& control) {
  if (!control.handle || !control.window) return;
  KillTimer(control.hostWindow, TransitionTimerId(control));
  control.transitionFrame = control.transitionFrames;
  if (OnWindowThread(control.hostWindow)) {
    RenderArea(control.hostWindow, control.rect, *control.window, true);
  } else {
    // The window's surfaces belong to its thread; let it do the composing.
    SendRecompose(control);
  }
}

void TransitionStep(Ex_Control& control, const CompositionRecord& record) {
  if (record.transitionFrames <= 0) return;
  switch (control.transitionKind) {
    case transition_kind::kCrossFade:
      CrossFadeStep(control, record);
      break;
    case transition_kind::kSlideDown:
    case transition_kind::kSlideUp:
    case transition_kind::kSlideRight:
    case transition_kind::kSlideLeft:
      SlideStep(control.transitionKind, record);
      break;
    default:  // an unknown kind animates nothing: the new look is drawn as it is
      DrawImageAlpha(record.composeGraphics, record.controlBitmap, record.controlRect, control.alpha);
      break;
  }
}

void CALLBACK Ex_Control::TransitionTimerProc(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  auto* control = reinterpret_cast<Ex_Control*>(id - 1);
  Ex_Window* window = WindowOfHwnd(hwnd);
  // The id only names a control while that control lives in this window.
  if (!window || !window->ContainsControl(control)) {
    KillTimer(hwnd, id);
    return;
  }
  control->transitionFrame += 1;
  RenderArea(hwnd, control->rect, *window, true);
  if (control->transitionFrame >= control->transitionFrames) {
    KillTimer(hwnd, id);
    control->transitionSnapshot.Reset();
    // The frame stays at the end: a later recomposition of this area draws
    // the control plainly instead of replaying step 0.
    control->transitionFrame = control->transitionFrames;
    DispatchEvent(control, control_event::kTransitionFinished, 0, 0);
  }
}
