// Ex_Window: mouse routing. Hit testing, hover enter and leave, press with
// capture, click, double click, window drag and the maximise toggle, for
// mouse events the decoder made of the native messages.
//
// Handlers may re-enter (a message box or a menu runs a nested message
// loop inside them) and may destroy the control they run for. So the
// window's identities are updated before any handler runs, what a later
// step needs is copied first, and every further event goes only to a
// control that is still in the tree.
#include <vector>

#include "ui/core/control.h"
#include "ui/core/input_decoder.h"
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

LRESULT Ex_Window::DeliverInputIfAlive(Ex_Control* control, const InputEvent& event) {
  if (!control || !ContainsControl(control)) return 0;
  return DispatchInput(control, event);
}

void Ex_Window::CallHook(const WindowControlHook& hook, Ex_Control* control, WPARAM wparam, LPARAM lparam,
                         int classId) {
  if (Gone() || !hook) return;
  // Copied: the hook may replace itself while it runs.
  const WindowControlHook call = hook;
  call(hwnd, control, wparam, lparam, classId);
}

// What one mouse event does (after the resize border had its say); the
// numbered form of each event is what bound handlers and hooks receive:
//
//   state      event           effect
//   pressed    any             delivered captured to the pressed control (wparam = its handle)
//   pressed    left up         + mouse-up hook, capture released; click when released
//                                over the pressed control, else leave it and enter the new one
//   idle       any             leave for the old hover control when the hover changes
//   idle       left down       press (capture) when the control takes it; focus; double click;
//                                else maximise toggle or window drag
//   idle       right down/up   right hooks
//   idle       move            enter for the new hover control
//   idle       any             delivered unchanged to the control under the pointer
void Ex_Window::RouteMouse(const MouseEvent& event) {
  if (composeSuspended || OnResizeBorder(event)) return;
  const int x = event.point.x;
  const int y = event.point.y;
  const WPARAM wparam = event.message.wparam;
  const LPARAM lparam = event.message.lparam;

  if (pressActive_) {
    Ex_Control* const pressed = pressedControl_;
    const MouseEvent captured = AsCaptured(event, pressed);
    if (event.action != MouseAction::kLeftUp) {
      DeliverInputIfAlive(pressed, captured);
      return;
    }
    // The press ends before anything runs, so that nested input is not
    // taken for part of it.
    pressActive_ = false;
    pressedControl_ = nullptr;
    DeliverInputIfAlive(pressed, captured);
    CallHook(mouseUpHook, nullptr, wparam, lparam, 0);
    ReleaseCapture();
    if (Gone()) return;
    Ex_Control* const target = ControlAtPoint(lastChild, x, y);
    hoverControl_ = target;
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
    if (target && hoverControl_ == target) EnterSequence(target, pressed, event);
    return;
  }

  Ex_Control* const target = ControlAtPoint(lastChild, x, y);
  Ex_Control* const previous = hoverControl_;
  // Set first: a handler that destroys the target clears it again.
  hoverControl_ = target;
  if (previous && previous != target && ContainsControl(previous) && previous->visible) {
    const int classId = previous->classId;
    DeliverIfAlive(previous, control_event::kMouseLeave, wparam, AsLparam(target));
    if (ContainsControl(previous)) CallHook(mouseLeaveHook, previous, wparam, lparam, classId);
    if (Gone()) return;
  }
  const int targetClassId = target ? target->classId : 0;
  bool pressStarted = false;

  switch (event.action) {
    case MouseAction::kLeftDown: {
      const bool secondPress = event.clickCount == 2;
      const HWND focused = GetFocus();
      if (focused && focused != hwnd) {
        SendMessageW(focused, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
        SetFocus(hwnd);
      }
      if (target) {
        const bool pressed = PressControl(target, event);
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
    case MouseAction::kRightDown:
      CallHook(rightDownHook, target, wparam, lparam, targetClassId);
      break;
    case MouseAction::kRightUp:
      CallHook(rightUpHook, target, wparam, lparam, targetClassId);
      break;
    case MouseAction::kMove:
      if (target && target != previous) EnterSequence(target, previous, event);
      break;
    default:
      break;
  }
  if (Gone()) return;
  DeliverInputIfAlive(target, event);
  if (Gone()) return;
  // A handler that destroyed the pressed control ended the press; the
  // capture taken for it must not outlive it.
  if (pressStarted && !pressActive_ && GetCapture() == hwnd) ReleaseCapture();
}

bool Ex_Window::PressControl(Ex_Control* target, const MouseEvent& event) {
  const int classId = target->classId;
  if (!target->CapturesWhenPressed() && !target->focusable) return false;
  const WPARAM wparam = event.message.wparam;
  const LPARAM lparam = event.message.lparam;

  pressActive_ = true;
  pressedControl_ = target;
  CallHook(mouseDownHook, target, wparam, lparam, classId);
  if (Gone()) return true;
  if (target->focusable && target != focusControl_ && ContainsControl(target)) {
    Ex_Control* const old = focusControl_;
    focusControl_ = target;
    keyboardFocus_ = nullptr;
    if (old && ContainsControl(old)) {
      const int oldClassId = old->classId;
      DeliverIfAlive(old, control_event::kFocusLost, wparam, AsLparam(target));
      if (ContainsControl(old)) CallHook(focusLostHook, old, wparam, lparam, oldClassId);
    }
    DeliverIfAlive(target, control_event::kFocusGained, wparam, AsLparam(old));
    if (ContainsControl(target)) CallHook(focusGainedHook, target, wparam, lparam, classId);
  }
  if (event.clickCount == 2 && ContainsControl(target)) CallHook(doubleClickHook, target, wparam, lparam, classId);
  if (Gone()) return true;
  // A handler may have ended the press already (by destroying the control).
  if (pressActive_ && pressedControl_ == target) SetCapture(hwnd);
  return true;
}

void Ex_Window::EnterSequence(Ex_Control* target, Ex_Control* previous, const MouseEvent& event) {
  const int classId = target->classId;
  DeliverIfAlive(target, control_event::kMouseEnter, event.message.wparam, AsLparam(previous));
  if (!ContainsControl(target)) return;
  CallHook(mouseEnterHook, target, event.message.wparam, event.message.lparam, classId);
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

void Ex_Window::ForgetControl(const Ex_Control* control) {
  if (!control || ContainsControl(control)) return;
  if (pressedControl_ == control) {
    pressedControl_ = nullptr;
    pressActive_ = false;
  }
  if (focusControl_ == control) focusControl_ = nullptr;
  if (hoverControl_ == control) hoverControl_ = nullptr;
  if (keyboardFocus_ == control) keyboardFocus_ = nullptr;
  // A later control at the same address must not inherit the key.
  std::erase_if(accelerators, [control](const Accelerator& a) { return a.control == control; });
}
