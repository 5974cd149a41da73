#pragma once
// Typed input events. The window's decoder (input_decoder.h) turns each
// native mouse, key, wheel, input-method and command message into one of
// these, once, before routing; routing hands it to the control's typed
// handler (Ex_Control::OnMouse, OnKey, OnWheel, OnIme, OnCommand).
//
// Handlers bound with BindEvent keep receiving the numbered form: the native
// message number with the parameters the toolkit has always given them (the
// pressed control's handle as wparam while a press holds the mouse, wparam
// 10086 for the second press of a double click). Each event carries that
// form in `message`, for bound handlers and the window's hooks; classes read
// the typed fields.
#include <windows.h>

#include <variant>

// The numbered form of an event.
struct EventMessage {
  UINT msg = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
};

// Shift, Ctrl and Alt as they were when the message was sent.
struct ModifierKeys {
  bool shift = false;
  bool control = false;
  bool alt = false;
  bool operator==(const ModifierKeys&) const = default;
};

enum class MouseAction { kMove, kLeftDown, kLeftUp, kRightDown, kRightUp };

// The mouse buttons held while the message was sent.
struct MouseButtons {
  bool left = false;
  bool right = false;
  bool middle = false;
  bool operator==(const MouseButtons&) const = default;
};

struct MouseEvent {
  MouseAction action = MouseAction::kMove;
  POINT point{};  // host-window client coordinates
  MouseButtons buttons;
  ModifierKeys modifiers;
  // Presses: 1, or 2 for the second press of a double click. 0 otherwise.
  int clickCount = 0;
  // The window hands the event to the control that holds the press (the
  // mouse is captured for it), wherever the pointer is.
  bool captured = false;
  EventMessage message;

  bool IsPress() const { return action == MouseAction::kLeftDown || action == MouseAction::kRightDown; }
};

enum class KeyAction {
  kDown,             // WM_KEYDOWN
  kUp,               // WM_KEYUP
  kCharacter,        // WM_CHAR: what the key produced under the keyboard layout
  kSystemDown,       // WM_SYSKEYDOWN (with Alt, or F10)
  kSystemUp,         // WM_SYSKEYUP
  kSystemCharacter,  // WM_SYSCHAR: Alt + a character
};

struct KeyEvent {
  KeyAction action = KeyAction::kDown;
  int virtualKey = 0;     // key actions; 0 for characters
  wchar_t character = 0;  // character actions; 0 for keys
  int repeat = 1;         // how many times the system folded into this message
  bool wasDown = false;  // the key was down before the message (a held key repeating, or any release)
  ModifierKeys modifiers;
  EventMessage message;

  bool IsCharacter() const { return action == KeyAction::kCharacter || action == KeyAction::kSystemCharacter; }
};

struct WheelEvent {
  int delta = 0;  // in WHEEL_DELTA units of 120; positive: turned away from the user
  POINT point{};  // screen coordinates, as the system reports them
  ModifierKeys modifiers;
  EventMessage message;
};

enum class ImeAction { kStartComposition, kComposition };

struct ImeEvent {
  ImeAction action = ImeAction::kStartComposition;
  bool hasResult = false;  // the composition finished a result string (GCS_RESULTSTR)
  EventMessage message;
};

// WM_COMMAND, as a menu delivers it to the focus control.
struct CommandEvent {
  int id = 0;
  EventMessage message;
};

using InputEvent = std::variant<MouseEvent, KeyEvent, WheelEvent, ImeEvent, CommandEvent>;

// The numbered form of any input event.
inline const EventMessage& MessageOf(const InputEvent& event) {
  return std::visit([](const auto& e) -> const EventMessage& { return e.message; }, event);
}
