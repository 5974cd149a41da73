// The window's decoder: native input messages to typed events.
#include "ui/core/input_decoder.h"

#include <windowsx.h>
#include <imm.h>

#include <cmath>

#include "ui/core/control.h"
#include "ui/core/toolkit_messages.h"
#include "ui/gfx/dpi_scale.h"

namespace {

// A negative GetKeyState result means the high bit is set, i.e. the key was down when the message
// being handled was generated.
bool Held(int virtualKey) { return GetKeyState(virtualKey) < 0; }

ModifierKeys KeyboardModifiers() { return ModifierKeys{Held(VK_SHIFT), Held(VK_CONTROL), Held(VK_MENU)}; }

// A mouse message's key flags name Shift and Ctrl; Alt only the keyboard knows.
ModifierKeys MouseModifiers(WPARAM flags) {
  return ModifierKeys{(flags & MK_SHIFT) != 0, (flags & MK_CONTROL) != 0, Held(VK_MENU)};
}

// Middle is read from the flags even though no middle-button action is decoded.
MouseButtons ButtonsOf(WPARAM flags) {
  return MouseButtons{(flags & MK_LBUTTON) != 0, (flags & MK_RBUTTON) != 0, (flags & MK_MBUTTON) != 0};
}

// A left double click counts as a left press. Right double clicks and middle-button messages are
// not listed, so they give nullopt.
std::optional<MouseAction> MouseActionOf(UINT msg) {
  switch (msg) {
    case WM_MOUSEMOVE:
      return MouseAction::kMove;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return MouseAction::kLeftDown;
    case WM_LBUTTONUP:
      return MouseAction::kLeftUp;
    case WM_RBUTTONDOWN:
      return MouseAction::kRightDown;
    case WM_RBUTTONUP:
      return MouseAction::kRightUp;
    default:
      return std::nullopt;
  }
}

std::optional<KeyAction> KeyActionOf(UINT msg) {
  switch (msg) {
    case WM_KEYDOWN:
      return KeyAction::kDown;
    case WM_KEYUP:
      return KeyAction::kUp;
    case WM_CHAR:
      return KeyAction::kCharacter;
    case WM_SYSKEYDOWN:
      return KeyAction::kSystemDown;
    case WM_SYSKEYUP:
      return KeyAction::kSystemUp;
    case WM_SYSCHAR:
      return KeyAction::kSystemCharacter;
    default:
      return std::nullopt;
  }
}

MouseEvent DecodeMouse(MouseAction action, UINT msg, WPARAM wparam, LPARAM lparam) {
  MouseEvent event;
  event.action = action;
  event.point = MessagePoint(lparam);
  event.buttons = ButtonsOf(wparam);
  event.modifiers = MouseModifiers(wparam);
  // Presses count 1 and moves and releases 0, until the double-click case below raises it.
  event.clickCount = event.IsPress() ? 1 : 0;
  event.message = EventMessage{msg, wparam, lparam};
  if (msg == WM_LBUTTONDBLCLK) {
    // Controls and bound handlers know the second press as a press.
    event.clickCount = 2;
    // The lparam is kept, so the rewritten numbered form still carries the point.
    event.message = EventMessage{WM_LBUTTONDOWN, control_event::kSecondPress, lparam};
  }
  return event;
}

KeyEvent DecodeKey(KeyAction action, UINT msg, WPARAM wparam, LPARAM lparam) {
  KeyEvent event;
  event.action = action;
  // Characters arrive in wparam as UTF-16 units and keys as virtual-key codes; the other field
  // stays 0.
  if (event.IsCharacter()) {
    event.character = static_cast<wchar_t>(wparam);
  } else {
    event.virtualKey = static_cast<int>(wparam);
  }
  // The low word of lparam is the repeat count and bit 30 the previous key state.
  event.repeat = static_cast<int>(LOWORD(lparam));
  event.wasDown = (lparam & (LPARAM{1} << 30)) != 0;
  event.modifiers = KeyboardModifiers();
  // The system messages say in their context bit whether Alt is down.
  if (msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP || msg == WM_SYSCHAR) {
    // Bit 29, the context code, replaces the Alt state read from GetKeyState.
    event.modifiers.alt = (lparam & (LPARAM{1} << 29)) != 0;
  }
  event.message = EventMessage{msg, wparam, lparam};
  return event;
}

}  // namespace

POINT LogicalPoint(POINT device, float scale) {
  // At unit scale the point is returned unchanged. Otherwise each axis is divided and floored:
  // device (301, 451) at 1.5 gives (200, 300), and -1 gives -1, since floor(-0.67) is -1.
  if (IsUnitScale(scale)) return device;
  return POINT{static_cast<LONG>(std::floor(static_cast<float>(device.x) / scale)),
               static_cast<LONG>(std::floor(static_cast<float>(device.y) / scale))};
}

std::optional<InputEvent> DecodeInput(UINT msg, WPARAM wparam, LPARAM lparam, float scale) {
  if (const std::optional<MouseAction> action = MouseActionOf(msg)) {
    if (!IsUnitScale(scale)) {
      const POINT logical = LogicalPoint(MessagePoint(lparam), scale);
      // The logical point is packed back as signed 16-bit values, so negative coordinates keep
      // their sign. The event's point and its numbered lparam then both hold the logical point.
      lparam = MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(logical.x)), static_cast<WORD>(static_cast<SHORT>(logical.y)));
    }
    return DecodeMouse(*action, msg, wparam, lparam);
  }
  if (const std::optional<KeyAction> action = KeyActionOf(msg)) return DecodeKey(*action, msg, wparam, lparam);
  switch (msg) {
    case WM_MOUSEWHEEL: {
      WheelEvent event;
      event.delta = GET_WHEEL_DELTA_WPARAM(wparam);
      // Wheel points are screen coordinates and are not scaled.
      event.point = MessagePoint(lparam);
      // GET_KEYSTATE_WPARAM takes the low word, which holds the same MK_ flags as other mouse
      // messages.
      event.modifiers = MouseModifiers(GET_KEYSTATE_WPARAM(wparam));
      event.message = EventMessage{msg, wparam, lparam};
      return event;
    }
    case WM_IME_STARTCOMPOSITION:
      return ImeEvent{ImeAction::kStartComposition, false, EventMessage{msg, wparam, lparam}};
    case WM_IME_COMPOSITION:
      return ImeEvent{ImeAction::kComposition, (lparam & GCS_RESULTSTR) != 0, EventMessage{msg, wparam, lparam}};
    case WM_COMMAND:
      return CommandEvent{CommandId(wparam), EventMessage{msg, wparam, lparam}};
    default:
      return std::nullopt;
  }
}

std::optional<InputEvent> DecodeDeliveredInput(const Ex_Control* control, UINT msg, WPARAM wparam, LPARAM lparam) {
  // A double click, like every non-mouse message, goes through DecodeInput, which turns it into
  // the second-press form. Unit scale is used there because delivered points are already logical.
  const std::optional<MouseAction> action = msg == WM_LBUTTONDBLCLK ? std::nullopt : MouseActionOf(msg);
  if (!action) return DecodeInput(msg, wparam, lparam);
  const bool secondPress = msg == WM_LBUTTONDOWN && wparam == control_event::kSecondPress;
  // A captured event is recognised by wparam holding the control's address, as AsCaptured writes
  // it. A null control or a zero wparam never matches.
  const bool captured = control && wparam != 0 && wparam == reinterpret_cast<WPARAM>(control);
  // In these two forms wparam holds no key flags, so it is zeroed before DecodeMouse would read
  // buttons and modifiers from it.
  MouseEvent event = DecodeMouse(*action, msg, (secondPress || captured) ? 0 : wparam, lparam);
  if (secondPress || captured) {
    // These forms carry no key flags: the keyboard is asked instead.
    event.modifiers = KeyboardModifiers();
    event.buttons = MouseButtons{Held(VK_LBUTTON), Held(VK_RBUTTON), Held(VK_MBUTTON)};
  }
  if (secondPress) event.clickCount = 2;
  event.captured = captured;
  // The numbered form is restored to the delivered wparam, so bound handlers see exactly what was
  // sent, not the zeroed copy.
  event.message = EventMessage{msg, wparam, lparam};
  return event;
}

MouseEvent AsCaptured(MouseEvent event, const Ex_Control* holder) {
  event.captured = true;
  // This is the inverse of the captured check in DecodeDeliveredInput: a round trip through both
  // marks the event captured again.
  event.message.wparam = reinterpret_cast<WPARAM>(holder);
  return event;
}

POINT MessagePoint(LPARAM lparam) { return POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}; }

// WA_ACTIVE and WA_CLICKACTIVE both count as activating.
bool ActivationActivates(WPARAM wparam) { return LOWORD(wparam) != WA_INACTIVE; }

int CommandId(WPARAM wparam) { return static_cast<int>(LOWORD(wparam)); }
