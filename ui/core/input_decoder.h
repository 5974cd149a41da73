#pragma once
// The window's decoder: the one place that reads the packed parameters of
// native input messages (points, key data, wheel deltas, command ids). The
// window decodes each message once and routes the typed event
// (input_events.h); code outside the toolkit core that still meets a native
// message (a message hook, a bound handler) asks the helpers at the end.
#include <windows.h>

#include <optional>

#include "ui/core/input_events.h"

class Ex_Control;

// A native input message as the system sends it: mouse (WM_MOUSEMOVE, left
// and right presses and releases, WM_LBUTTONDBLCLK as the second press),
// keys and characters, the wheel, the input method's composition and
// WM_COMMAND. nullopt for any other message. The numbered form of a double
// click is WM_LBUTTONDOWN with wparam 10086.
// The window's pixels are device pixels `scale` times the logical ones the
// controls live in: a mouse message's client point is converted here, once,
// and the event's numbered form carries the logical point too.
std::optional<InputEvent> DecodeInput(UINT msg, WPARAM wparam, LPARAM lparam, float scale = 1.0f);

// A client point in device pixels as the logical point that holds it.
POINT LogicalPoint(POINT device, float scale);

// The numbered form delivered to `control` (DispatchEvent, SendEvent): as
// DecodeInput, except that wparam 10086 marks a second press and a wparam
// equal to the control's handle marks an event of the press it holds. The
// modifier keys of those two come from the keyboard state.
std::optional<InputEvent> DecodeDeliveredInput(const Ex_Control* control, UINT msg, WPARAM wparam, LPARAM lparam);

// The same mouse event as the window hands it to the control that holds the
// press: captured, with that control's handle as the numbered wparam.
MouseEvent AsCaptured(MouseEvent event, const Ex_Control* holder);

// --- For code that meets a native message ---

// The client point of a mouse message's lparam (also of the numbered form).
POINT MessagePoint(LPARAM lparam);
// WM_ACTIVATE: true when the window becomes active, false when it goes inactive.
bool ActivationActivates(WPARAM wparam);
// WM_COMMAND: the command id.
int CommandId(WPARAM wparam);
