// Ex_Control: the event table and the delivery of events.
#include "ui/core/control.h"
#include "ui/core/input_decoder.h"
#include "ui/core/toolkit_messages.h"

namespace {

// A 515 binding stands for the second press of a double click.
bool BindingMatches(UINT code, UINT msg, WPARAM wparam) {
  if (code == msg) return true;
  return code == control_event::kDoubleClick && msg == WM_LBUTTONDOWN && wparam == control_event::kSecondPress;
}

// The class's typed handler of one input event.
LRESULT ClassInput(Ex_Control& control, const InputEvent& event) {
  struct Visitor {
    Ex_Control& control;
    LRESULT operator()(const MouseEvent& e) const { return control.OnMouse(e); }
    LRESULT operator()(const KeyEvent& e) const { return control.OnKey(e); }
    LRESULT operator()(const WheelEvent& e) const { return control.OnWheel(e); }
    LRESULT operator()(const ImeEvent& e) const { return control.OnIme(e); }
    LRESULT operator()(const CommandEvent& e) const { return control.OnCommand(e); }
  };
  return std::visit(Visitor{control}, event);
}

}  // namespace

LRESULT Ex_Control::OnMouse(const MouseEvent&) { return -1; }
LRESULT Ex_Control::OnKey(const KeyEvent&) { return -1; }
LRESULT Ex_Control::OnWheel(const WheelEvent&) { return -1; }
LRESULT Ex_Control::OnIme(const ImeEvent&) { return -1; }
LRESULT Ex_Control::OnCommand(const CommandEvent&) { return -1; }

void Ex_Control::BindEvent(UINT code, Ex_EventHandler eventHandler) {
  for (EventBinding& binding : eventTable) {
    if (binding.code == code) {
      binding.handler = std::move(eventHandler);
      return;
    }
  }
  eventTable.push_back(EventBinding{code, std::move(eventHandler)});
}

LRESULT Ex_Control::SendEvent(UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!handle || !hostWindow || !window) return 0;
  // The block stays here: a send that fails (the window or its thread went
  // away meanwhile) or lands in a procedure that is not the toolkit's
  // leaves nothing behind.
  EventBlock block{msg, wparam, lparam, true};
  return SendMessageW(hostWindow, toolkit_message::kDeliverEvent, reinterpret_cast<WPARAM>(handle),
                      reinterpret_cast<LPARAM>(&block));
}

bool Ex_Control::PostEvent(UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!handle || !hostWindow || !window) return false;
  const LPARAM block = HandOverBlock(std::make_unique<EventBlock>(EventBlock{msg, wparam, lparam}));
  if (PostMessageW(hostWindow, toolkit_message::kDeliverEvent, reinterpret_cast<WPARAM>(handle), block)) return true;
  AdoptBlock<EventBlock>(block);
  return false;
}

void NotifyBoundHandler(Ex_Control* control, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!control) return;
  for (const EventBinding& binding : control->eventTable) {
    if (!BindingMatches(binding.code, msg, wparam)) continue;
    // The handler may rebind events or destroy the control (a modal loop can
    // run inside it), so it runs from copies, not from the table.
    const Ex_EventHandler handler = binding.handler;
    Ex_Control* const parent = control->parent;
    handler.Invoke(parent, control, msg, wparam, lparam);
    break;
  }
}

LRESULT DispatchEvent(Ex_Control* control, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!control) return 0;
  // Input in its numbered form (sent by a caller, or posted) reaches the
  // class's typed handler like routed input.
  if (const std::optional<InputEvent> input = DecodeDeliveredInput(control, msg, wparam, lparam)) {
    return DispatchInput(control, *input);
  }
  const LRESULT result = control->HandleMessage(msg, wparam, lparam);
  NotifyBoundHandler(control, msg, wparam, lparam);
  return result;
}

LRESULT DispatchInput(Ex_Control* control, const InputEvent& event) {
  if (!control) return 0;
  const LRESULT result = ClassInput(*control, event);
  const EventMessage& message = MessageOf(event);
  NotifyBoundHandler(control, message.msg, message.wparam, message.lparam);
  return result;
}
