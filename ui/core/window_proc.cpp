// Ex_Window: the subclassed window procedure. It decodes each message once
// and hands it to one small method; messages it does not finish go on to
// the procedure the window had before.
#include "ui/core/compose.h"
#include "ui/core/control.h"
#include "ui/core/toolkit_messages.h"
#include "ui/core/window.h"

LRESULT Ex_Window::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_DESTROY:
      return OnDestroyMessage(wparam, lparam);
    case WM_PAINT:
      return OnPaintMessage(wparam, lparam);
    case WM_TIMER:
      return OnTimerMessage(wparam, lparam);
    case toolkit_message::kRecompose:
      return OnRecomposeMessage(wparam, lparam);
    case toolkit_message::kControlMoved:
      return OnControlMovedMessage(wparam, lparam);
    case toolkit_message::kDeliverEvent:
      return OnDeliverEventMessage(wparam, lparam);
    default:
      return PassOn(msg, wparam, lparam);
  }
}

LRESULT Ex_Window::PassOn(UINT msg, WPARAM wparam, LPARAM lparam) {
  // The redraw queue is never busy when a message arrives from outside its
  // own processing, and a message sent from inside it must not wait for
  // it, so the message goes on at once.
  if (!previousProc) return DefWindowProcW(hwnd, msg, wparam, lparam);
  return CallWindowProcW(previousProc, hwnd, msg, wparam, lparam);
}

LRESULT Ex_Window::OnDestroyMessage(WPARAM wparam, LPARAM lparam) {
  const HWND host = hwnd;
  const WNDPROC previous = previousProc;
  Detach(host);
  if (!previous) return DefWindowProcW(host, WM_DESTROY, wparam, lparam);
  return CallWindowProcW(previous, host, WM_DESTROY, wparam, lparam);
}

LRESULT Ex_Window::OnPaintMessage(WPARAM wparam, LPARAM lparam) {
  {
    // Painting only copies what composition already produced.
    PaintScope paint(hwnd);
    const RECT& area = paint.Area();
    GdipFlush(composeSurface.graphics.Get(), Gdiplus::FlushIntentionSync);
    BitBlt(windowDC.Get(), area.left, area.top, area.right - area.left, area.bottom - area.top,
           composeSurface.dc.Get(), area.left, area.top, SRCCOPY);
  }
  return PassOn(WM_PAINT, wparam, lparam);
}

LRESULT Ex_Window::OnTimerMessage(WPARAM wparam, LPARAM lparam) {
  // A control's timer id is its handle; other timers of the host window are
  // not controls and only go on.
  auto* control = reinterpret_cast<Ex_Control*>(wparam);
  if (ContainsControl(control)) DispatchEvent(control, WM_TIMER, wparam, lparam);
  return PassOn(WM_TIMER, wparam, lparam);
}

LRESULT Ex_Window::OnRecomposeMessage(WPARAM wparam, LPARAM lparam) {
  const std::unique_ptr<RectF> area = AdoptBlock<RectF>(lparam);
  if (area) OnInvalidate(*area, static_cast<int>(wparam));
  if (wparam == 1) return 0;
  return PassOn(toolkit_message::kRecompose, wparam, 0);
}

LRESULT Ex_Window::OnControlMovedMessage(WPARAM wparam, LPARAM lparam) {
  auto* control = reinterpret_cast<Ex_Control*>(wparam);
  if (!ContainsControl(control)) return 1;  // nothing to redraw for it; no point in retrying
  DispatchEvent(control, control_event::kMoved, 0, 0);
  if (lparam != 1) return 1;
  if (composeSuspended) return 0;
  RenderArea(hwnd, control->previousRect, *this, true);
  RenderArea(hwnd, control->rect, *this, true);
  return 1;
}

LRESULT Ex_Window::OnDeliverEventMessage(WPARAM wparam, LPARAM lparam) {
  const std::unique_ptr<EventBlock> block = AdoptBlock<EventBlock>(lparam);
  auto* control = reinterpret_cast<Ex_Control*>(wparam);
  // A posted event may arrive after its control was destroyed.
  if (!block || !ContainsControl(control)) return 0;
  return DispatchEvent(control, block->msg, block->wparam, block->lparam);
}
