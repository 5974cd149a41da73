// Ex_Control: the event table and the delivery of events.
#include "ui/core/control.h"
#include "ui/core/toolkit_messages.h"

namespace {

// A 515 binding stands for the second press of a double click.
bool BindingMatches(UINT code, UINT msg, WPARAM wparam) {
  if (code == msg) return true;
  return code == control_event::kDoubleClick && msg == WM_LBUTTONDOWN && wparam == control_event::kSecondPress;
}

}  // namespace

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
    const Ex_EventHandler handler = binding.handler;  // see DispatchEvent
    Ex_Control* const parent = control->parent;
    handler.Invoke(parent, control, msg, wparam, lparam);
    break;
  }
}

LRESULT DispatchEvent(Ex_Control* control, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!control) return 0;
  const LRESULT result = control->HandleMessage(msg, wparam, lparam);
  for (const EventBinding& binding : control->eventTable) {
    if (!BindingMatches(binding.code, msg, wparam)) continue;
    // The handler may rebind events or destroy the control (a modal loop can
    // run inside it), so it runs from copies, not from the table.
    const Ex_EventHandler handler = binding.handler;
    Ex_Control* const parent = control->parent;
    handler.Invoke(parent, control, msg, wparam, lparam);
    break;
  }
  return result;
}
