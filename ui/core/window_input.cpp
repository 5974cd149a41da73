// Ex_Window: mouse routing. Hit testing, hover enter and leave, press with
// capture, click, double click, window drag and the maximise toggle.
//
// Handlers may re-enter (a message box or a menu runs a nested message
// loop inside them) and may destroy the control they run for. So the
// window's identities are updated before any handler runs, what a later
// step needs is copied first, and every further event goes only to a
// control that is still in the tree.
#include <windowsx.h>

#include "ui/core/control.h"
#include "ui/core/window.h"

namespace {

// Only a second press this close to the top toggles the maximised state
// when no control is under the pointer.
constexpr int kCaptionBandHeight = 30;

bool ContainsPoint(const RectF& r, int x, int y) {
  const auto px = static_cast<float>(x);
  const auto py = static_cast<float>(y);
  return px - r.x > -kGeometryTolerance && py - r.y > -kGeometryTolerance && r.x + r.width - px > kGeometryTolerance &&
         r.y + r.height - py > kGeometryTolerance;
}

LPARAM AsLparam(Ex_Control* control) { return reinterpret_cast<LPARAM>(control); }
WPARAM AsWparam(Ex_Control* control) { return reinterpret_cast<WPARAM>(control); }

}  // namespace

Ex_Control* Ex_Window::ControlAtPoint(Ex_Control* control, int x, int y) {
  // Later siblings are drawn over earlier ones, so they are hit first.
  for (Ex_Control* c = control; c; c = c->prevSibling) {
    if (!c->visible || c->disabled || !ContainsPoint(c->rect, x, y)) continue;
    if (Ex_Control* child = ControlAtPoint(c->lastChild, x, y)) return child;
    return c;
  }
  return nullptr;
}

LRESULT Ex_Window::DeliverIfAlive(Ex_Control* control, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!control || !ContainsControl(control)) return 0;
  return DispatchEvent(control, msg, wparam, lparam);
}

void Ex_Window::CallHook(const WindowControlHook& hook, Ex_Control* control, WPARAM wparam, LPARAM lparam,
                         int classId) {
  if (Gone() || !hook) return;
  // Copied: the hook may replace itself while it runs.
  const WindowControlHook call = hook;
  call(hwnd, control, wparam, lparam, classId);
}

// What one mouse message does (after the resize border had its say):
//
//   state      message         effect
//   pressed    any             delivered to the pressed control (wparam = its handle)
//   pressed    left up         + mouse-up hook, capture released; click when released
//                                over the pressed control, else leave it and enter the new one
//   idle       any             leave for the old hover control when the hover changes
//   idle       left down       press (capture) when the control takes it; focus; double click;
//                                else maximise toggle or window drag
//   idle       right down/up   right hooks
//   idle       move            enter for the new hover control
//   idle       any             delivered unchanged to the control under the pointer
void Ex_Window::OnMouse(UINT msg, WPARAM wparam, LPARAM lparam) {
  if (composeSuspended || OnResizeBorder(msg, lparam)) return;
  const int x = GET_X_LPARAM(lparam);
  const int y = GET_Y_LPARAM(lparam);

  if (pressActive) {
    Ex_Control* const pressed = pressedControl;
    if (msg != WM_LBUTTONUP) {
      DeliverIfAlive(pressed, msg, AsWparam(pressed), lparam);
      return;
    }
    // The press ends before anything runs, so that nested input is not
    // taken for part of it.
    pressActive = false;
    pressedControl = nullptr;
    DeliverIfAlive(pressed, msg, AsWparam(pressed), lparam);
    CallHook(mouseUpHook, nullptr, wparam, lparam, 0);
    ReleaseCapture();
    if (Gone()) return;
    Ex_Control* const target = ControlAtPoint(lastChild, x, y);
    hoverControl = target;
    const bool pressedAlive = pressed && ContainsControl(pressed);
    if (target && target == pressed) {
      const int classId = target->classId;
      DeliverIfAlive(target, control_event::kClick, AsWparam(target), lparam);
      if (ContainsControl(target)) CallHook(clickHook, target, wparam, lparam, classId);
      return;
    }
    if (pressedAlive && pressed->visible) {
      const int classId = pressed->classId;
      DeliverIfAlive(pressed, control_event::kMouseLeave, wparam, AsLparam(target));
      if (ContainsControl(pressed)) CallHook(mouseLeaveHook, pressed, wparam, lparam, classId);
    }
    if (Gone()) return;
    if (target && hoverControl == target) EnterSequence(target, pressed, wparam, lparam);
    return;
  }

  Ex_Control* const target = ControlAtPoint(lastChild, x, y);
  Ex_Control* const previous = hoverControl;
  // Set first: a handler that destroys the target clears it again.
  hoverControl = target;
  if (previous && previous != target && ContainsControl(previous) && previous->visible) {
    const int classId = previous->classId;
    DeliverIfAlive(previous, control_event::kMouseLeave, wparam, AsLparam(target));
    if (ContainsControl(previous)) CallHook(mouseLeaveHook, previous, wparam, lparam, classId);
    if (Gone()) return;
  }
  const int targetClassId = target ? target->classId : 0;
  bool pressStarted = false;

  switch (msg) {
    case WM_LBUTTONDOWN: {
      const bool secondPress = wparam == control_event::kSecondPress;
      const HWND focused = GetFocus();
      if (focused && focused != hwnd) {
        SendMessageW(focused, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
        SetFocus(hwnd);
      }
      if (target) {
        const bool pressed = PressControl(target, wparam, lparam, secondPress);
        if (Gone()) return;
        pressStarted = pressed;
        const bool onTitle = decoration && decoration->DragsWindow(target);
        if (!pressed && secondPress && (captionFlags & caption_flag::kTitle) &&
            (captionFlags & caption_flag::kMaximize) && onTitle) {
          ToggleMaximise();
        }
        if (!pressed && draggable) StartWindowDrag();
      } else if (secondPress) {
        if (y < kCaptionBandHeight && (captionFlags & caption_flag::kMaximize)) ToggleMaximise();
      } else if (draggable) {
        StartWindowDrag();
      }
      break;
    }
    case WM_RBUTTONDOWN:
      CallHook(rightDownHook, target, wparam, lparam, targetClassId);
      break;
    case WM_RBUTTONUP:
      CallHook(rightUpHook, target, wparam, lparam, targetClassId);
      break;
    case WM_MOUSEMOVE:
      if (target && target != previous) EnterSequence(target, previous, wparam, lparam);
      break;
    default:
      break;
  }
  if (Gone()) return;
  DeliverIfAlive(target, msg, wparam, lparam);
  if (Gone()) return;
  // A handler that destroyed the pressed control ended the press; the
  // capture taken for it must not outlive it.
  if (pressStarted && !pressActive && GetCapture() == hwnd) ReleaseCapture();
}

bool Ex_Window::PressControl(Ex_Control* target, WPARAM wparam, LPARAM lparam, bool secondPress) {
  const int classId = target->classId;
  if (!target->CapturesWhenPressed() && !target->focusable) return false;

  pressActive = true;
  pressedControl = target;
  CallHook(mouseDownHook, target, wparam, lparam, classId);
  if (Gone()) return true;
  if (target->focusable && target != focusControl && ContainsControl(target)) {
    Ex_Control* const old = focusControl;
    focusControl = target;
    keyboardFocus = nullptr;
    if (old && ContainsControl(old)) {
      const int oldClassId = old->classId;
      DeliverIfAlive(old, control_event::kFocusLost, wparam, AsLparam(target));
      if (ContainsControl(old)) CallHook(focusLostHook, old, wparam, lparam, oldClassId);
    }
    DeliverIfAlive(target, control_event::kFocusGained, wparam, AsLparam(old));
    if (ContainsControl(target)) CallHook(focusGainedHook, target, wparam, lparam, classId);
  }
  if (secondPress && ContainsControl(target)) CallHook(doubleClickHook, target, wparam, lparam, classId);
  if (Gone()) return true;
  // A handler may have ended the press already (by destroying the control).
  if (pressActive && pressedControl == target) SetCapture(hwnd);
  return true;
}

void Ex_Window::EnterSequence(Ex_Control* target, Ex_Control* previous, WPARAM wparam, LPARAM lparam) {
  const int classId = target->classId;
  DeliverIfAlive(target, control_event::kMouseEnter, wparam, AsLparam(previous));
  if (!ContainsControl(target)) return;
  CallHook(mouseEnterHook, target, wparam, lparam, classId);
  if (ContainsControl(target)) SetControlTooltip(target);
}

void Ex_Window::ToggleMaximise() {
  if (!hwnd) return;  // a handler destroyed the window
  PostMessageW(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, 0);
  StartWindowDrag();
}

void Ex_Window::StartWindowDrag() {
  // The native move loop runs inside this call until the button is released.
  if (hwnd) SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}
