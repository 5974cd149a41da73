// Ex_Window: keyboard routing and the focus requests. The focus control
// sees every key first; the window then handles Tab (focus order), Enter
// and Space (click the focus control) and Alt + character accelerators.
#include <algorithm>

#include "ui/core/control.h"
#include "ui/core/window.h"

namespace {

// Tab moves among top-level controls only, and only onto classes that take Tab stops.
bool IsTabStop(const Ex_Control& control) {
  return control.visible && control.focusable && !control.disabled && control.TakesTabStop();
}

Ex_Control* TopLevelAncestor(Ex_Control* control) {
  while (control->parent) control = control->parent;
  return control;
}

// Upper case of one character, as the system's text services see it.
WPARAM UpperCase(WPARAM character) {
  const auto code = static_cast<WORD>(character);
  // With a high word of zero CharUpperW converts the single character it is given.
  return static_cast<WPARAM>(reinterpret_cast<ULONG_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(code))) & 0xFFFF);
}

}  // namespace

void Ex_Window::RouteKeyDown(const KeyEvent& event) {
  if (Ex_Control* const focus = focusControl_) {
    if (DeliverInputIfAlive(focus, event) != -1 || Gone()) return;
  }
  const int key = event.virtualKey;
  if (key == VK_TAB) {
    Ex_Control* start = focusControl_ ? focusControl_ : firstChild;
    if (!start || !ContainsControl(start)) return;
    start = TopLevelAncestor(start);
    // One full round of the chain, the start itself last; there is no backward Tab.
    int remaining = 0;
    for (Ex_Control* c = firstChild; c; c = c->nextSibling) ++remaining;
    Ex_Control* c = start;
    while (remaining-- > 0) {
      c = c->nextSibling ? c->nextSibling : firstChild;
      if (!c) return;
      if (IsTabStop(*c)) {
        if (c != focusControl_) RequestFocus(c, FocusCause::kKeyboard);
        return;
      }
      if (c == start) return;
    }
    return;
  }
  if (key == VK_RETURN || key == VK_SPACE) {
    Ex_Control* const focus = focusControl_;
    if (!focus || !ContainsControl(focus) || !focus->visible || focus->disabled) return;
    const int classId = focus->classId;
    DeliverIfAlive(focus, control_event::kClick, 0, 0);
    if (ContainsControl(focus)) CallHook(clickHook, focus, 0, 0, classId);
  }
}

bool Ex_Window::RouteSystemCharacter(const KeyEvent& event) {
  DeliverInputIfAlive(focusControl_, event);
  if (Gone()) return true;
  const WPARAM wanted = UpperCase(static_cast<WPARAM>(event.character));
  Ex_Control* match = nullptr;
  for (const Accelerator& entry : accelerators) {
    if (UpperCase(static_cast<WPARAM>(entry.key)) != wanted) continue;
    // An entry may outlive its control; only a live one is read.
    Ex_Control* const control = entry.control;
    if (!ContainsControl(control) || !control->visible || control->disabled) continue;
    match = control;
    break;
  }
  if (!match) return false;
  const int classId = match->classId;
  DeliverIfAlive(match, control_event::kClick, 0, 0);
  if (ContainsControl(match)) CallHook(clickHook, match, event.message.wparam, event.message.lparam, classId);
  return true;
}

int Ex_Window::SetAccelerator(int key, Ex_Control* control) {
  // Keys match regardless of case, as Alt + letter does.
  const WPARAM wanted = UpperCase(static_cast<WPARAM>(key));
  const auto sameKey = [wanted](const Accelerator& a) { return UpperCase(static_cast<WPARAM>(a.key)) == wanted; };
  if (!control) {
    if (key != 0) std::erase_if(accelerators, sameKey);
    return 1;
  }
  // One accelerator per control: its old key goes, and a key that another
  // control held moves to this one.
  std::erase_if(accelerators, [control](const Accelerator& a) { return a.control == control; });
  if (key == 0) return 1;
  std::erase_if(accelerators, sameKey);
  accelerators.push_back(Accelerator{key, control});
  return 1;
}

bool Ex_Window::RequestFocus(Ex_Control* control, FocusCause cause) {
  if (!control || !ContainsControl(control)) return false;
  if (control->disabled || !control->visible || !control->focusable) return false;
  if (cause != FocusCause::kControl && !control->TakesTabStop()) return false;
  if (control == focusControl_) return false;
  Ex_Control* const old = focusControl_;
  focusControl_ = control;
  keyboardFocus_ = nullptr;
  // Both notifications go through the synchronous event message.
  if (old && ContainsControl(old)) old->SendEvent(control_event::kFocusLost, 0, reinterpret_cast<LPARAM>(control));
  // The old control's handler may have moved the focus on, or destroyed the
  // new one, or ended the window.
  if (Gone() || focusControl_ != control) return true;
  if (cause == FocusCause::kKeyboard) keyboardFocus_ = control;
  control->SendEvent(control_event::kFocusGained, 0, reinterpret_cast<LPARAM>(old));
  return true;
}

void Ex_Window::ReleaseFocus(const Ex_Control* control) {
  if (!control) return;
  if (focusControl_ == control) focusControl_ = nullptr;
  if (keyboardFocus_ == control) keyboardFocus_ = nullptr;
}
