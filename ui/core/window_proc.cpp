// Ex_Window: the subclassed window procedure. It decodes each message once
// (input through input_decoder.h into typed events) and hands it to one
// small method; messages it does not finish go on to the procedure the
// window had before. What a mouse or key event means for the controls is
// decided in window_input.cpp and window_keyboard.cpp.
#include "ui/core/compose.h"
#include "ui/core/control.h"
#include "ui/core/input_decoder.h"
#include "ui/gfx/dpi_scale.h"
#include "ui/core/message_frames.h"
#include "ui/core/native_glue.h"
#include "base/text_codec.h"
#include "ui/core/toolkit_messages.h"
#include "ui/core/window.h"

namespace {

// Toolkit messages handled here besides the rendering ones of toolkit_message.
constexpr UINT kSetFocusControlMessage = toolkit_message::kSetFocusControl;
constexpr UINT kSetAcceleratorMessage = toolkit_message::kSetAccelerator;
constexpr UINT kPresentLayeredMessage = toolkit_message::kPresentLayered;
constexpr UINT kDpiChangedMessage = 0x02E0;  // WM_DPICHANGED, which older headers lack

// Minimum tracking size of a window with and without a caption bar (the
// bar decides the width when there is one).
constexpr int kCaptionBarMargin = 36;
constexpr int kBareMinWidth = 21;
constexpr int kCaptionMinHeight = 38;
constexpr int kBareMinHeight = 20;
// A maximised window covers the work area with its outer margin outside it.
constexpr int kMaximisedMargin = 7;

}  // namespace

LRESULT Ex_Window::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  // A handler may end this object; the frame keeps what passing the
  // message on still needs, and Gone() tells the code below to stop.
  const MessageFrame frame(this, hwnd, previousProc);
  // Blocks travelling with 10256 and 10258 are adopted before anything else
  // runs: the hook sees these messages but cannot answer for them, so the
  // block is never leaked and the event never dropped.
  if (msg == toolkit_message::kRecompose) {
    std::unique_ptr<RectF> area = AdoptBlock<RectF>(lparam);
    ObserveWithMessageHook(msg, wparam, lparam);
    if (Gone()) return 0;
    return OnRecomposeMessage(wparam, std::move(area));
  }
  if (msg == toolkit_message::kDeliverEvent) {
    std::unique_ptr<EventBlock> block = AdoptBlock<EventBlock>(lparam);
    ObserveWithMessageHook(msg, wparam, lparam);
    if (Gone()) return 0;
    return OnDeliverEventMessage(wparam, std::move(block));
  }
  if (messageHook) {
    // Copied: the hook may replace itself.
    const WindowMessageHook hook = messageHook;
    const LRESULT answer = hook(hwnd, msg, wparam, lparam);
    if (answer != -1 || Gone()) return answer;
  }
  switch (msg) {
    case WM_DESTROY:
      return OnDestroyMessage(wparam, lparam);
    case WM_SIZE:
      return OnSizeMessage(wparam, lparam);
    case WM_ACTIVATE:
      return OnActivateMessage(wparam, lparam);
    case WM_SETTEXT:
      return OnSetTextMessage(wparam, lparam);
    case WM_PAINT:
      return OnPaintMessage(wparam, lparam);
    case WM_CLOSE:
      return OnCloseMessage(wparam, lparam);
    case WM_SETCURSOR:
      return OnSetCursorMessage(wparam, lparam);
    case WM_GETMINMAXINFO:
      return OnGetMinMaxInfoMessage(wparam, lparam);
    case WM_STYLECHANGED:
      return OnStyleChangedMessage(wparam, lparam);
    case WM_NCCALCSIZE:
      return OnNcCalcSizeMessage(wparam, lparam);
    case WM_NCACTIVATE:
      return 1;  // there is no non-client area to redraw
    case kDpiChangedMessage:
      return OnDpiChangedMessage(wparam, lparam);
    case WM_TIMER:
      return OnTimerMessage(wparam, lparam);
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_IME_STARTCOMPOSITION:  // the focus control places the composition window
    case WM_IME_COMPOSITION:
    case WM_COMMAND:
    case WM_MOUSEWHEEL:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_LBUTTONDBLCLK:
      return OnInputMessage(msg, wparam, lparam);
    case WM_MOUSELEAVE:
      return OnMouseLeaveMessage(wparam, lparam);
    case kSetFocusControlMessage:
      return OnFocusRequestMessage(wparam, lparam);
    case kSetAcceleratorMessage:
      return OnSetAcceleratorMessage(wparam, lparam);
    case kPresentLayeredMessage:
      return OnPresentLayeredMessage(wparam, lparam);
    case toolkit_message::kControlMoved:
      return OnControlMovedMessage(wparam, lparam);
    case toolkit_message::kMoveControl:
      return OnMoveControlMessage(wparam, lparam);
    default:
      return PassOn(msg, wparam, lparam);
  }
}

void Ex_Window::ObserveWithMessageHook(UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!messageHook) return;
  const WindowMessageHook hook = messageHook;  // the hook may replace itself
  hook(hwnd, msg, wparam, lparam);
}

bool Ex_Window::Gone() const { return MessageFrame::ObjectGone(this); }

LRESULT Ex_Window::PassOn(UINT msg, WPARAM wparam, LPARAM lparam) {
  if (Gone()) {
    // The object ended inside a handler: only the frame is left to read.
    const MessageFrame* frame = MessageFrame::Innermost(this);
    if (!frame || !IsWindow(frame->Window())) return 0;
    if (!frame->Previous()) return DefWindowProcW(frame->Window(), msg, wparam, lparam);
    return CallWindowProcW(frame->Previous(), frame->Window(), msg, wparam, lparam);
  }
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

LRESULT Ex_Window::OnSizeMessage(WPARAM wparam, LPARAM lparam) {
  OnSize(hwnd, wparam, lparam);
  return PassOn(WM_SIZE, wparam, lparam);
}

LRESULT Ex_Window::OnActivateMessage(WPARAM wparam, LPARAM lparam) {
  if (!ActivationActivates(wparam)) {
    DeliverIfAlive(hoverControl_, control_event::kMouseLeave, wparam, lparam);
    if (!Gone() && pressActive_) {
      // The press ends without a click: the release will go elsewhere.
      pressActive_ = false;
      ReleaseCapture();
      DeliverIfAlive(pressedControl_, control_event::kFocusLost, wparam, lparam);
    }
  } else if (pressedControl_) {
    DeliverIfAlive(pressedControl_, control_event::kFocusGained, wparam, lparam);
  }
  return PassOn(WM_ACTIVATE, wparam, lparam);
}

LRESULT Ex_Window::OnSetTextMessage(WPARAM wparam, LPARAM lparam) {
  const LRESULT result = PassOn(WM_SETTEXT, wparam, lparam);
  if (result == TRUE && !Gone() && decoration && lparam) decoration->SetTitle(reinterpret_cast<const wchar_t*>(lparam));
  return result;
}

LRESULT Ex_Window::OnCloseMessage(WPARAM wparam, LPARAM lparam) {
  CloseWithAnimation();
  return PassOn(WM_CLOSE, wparam, lparam);
}

LRESULT Ex_Window::OnSetCursorMessage(WPARAM wparam, LPARAM lparam) {
  if (reinterpret_cast<HWND>(wparam) != hwnd) return PassOn(WM_SETCURSOR, wparam, lparam);
  HCURSOR shown = defaultCursor;
  if (hoverControl_ && ContainsControl(hoverControl_) && hoverControl_->cursor) shown = hoverControl_->cursor;
  SetCursor(shown);
  return TRUE;
}

LRESULT Ex_Window::OnGetMinMaxInfoMessage(WPARAM, LPARAM lparam) {
  auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
  if (!info) return 0;
  const WorkArea area = GetWorkArea();
  // The work area is in device pixels; the toolkit's sizes are logical.
  const int margin = ToDevice(static_cast<float>(kMaximisedMargin), dpiScale);
  info->ptMaxSize = POINT{area.width + 2 * margin, area.height + 2 * margin};
  info->ptMaxPosition = POINT{area.left - margin, area.top - margin};
  int minWidth = kBareMinWidth;
  int minHeight = kBareMinHeight;
  if (captionFlags != 0) {
    minWidth = decoration ? decoration->MinimumWidth() : kCaptionBarMargin;
    minHeight = kCaptionMinHeight;
  }
  info->ptMinTrackSize.x = ToDevice(static_cast<float>(minWidth), dpiScale);
  info->ptMinTrackSize.y = ToDevice(static_cast<float>(minHeight), dpiScale);
  return 0;
}

LRESULT Ex_Window::OnStyleChangedMessage(WPARAM wparam, LPARAM lparam) {
  // Whoever changes the style, the native frame stays off.
  RemoveWindowStyle(hwnd, WS_DLGFRAME | WS_BORDER);
  return PassOn(WM_STYLECHANGED, wparam, lparam);
}

LRESULT Ex_Window::OnNcCalcSizeMessage(WPARAM wparam, LPARAM lparam) {
  // The client area is the whole window: the toolkit draws its own frame.
  if (wparam == TRUE) return 1;
  return PassOn(WM_NCCALCSIZE, wparam, lparam);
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

LRESULT Ex_Window::OnInputMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  const std::optional<InputEvent> input = DecodeInput(msg, wparam, lparam, dpiScale);
  if (!input) return PassOn(msg, wparam, lparam);
  if (const auto* mouse = std::get_if<MouseEvent>(&*input)) {
    if (msg == WM_LBUTTONDBLCLK) return OnDoubleClickMessage(*mouse);
    if (msg == WM_MOUSEMOVE && !leaveTrackingRequested_) {
      // Ask once for WM_MOUSELEAVE; the request ends when it arrives.
      TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd, 0};
      leaveTrackingRequested_ = TrackMouseEvent(&track) != FALSE;
    }
    RouteMouse(*mouse);
  } else if (const auto* key = std::get_if<KeyEvent>(&*input); key && key->action == KeyAction::kDown) {
    RouteKeyDown(*key);
  } else if (key && key->action == KeyAction::kSystemCharacter) {
    if (RouteSystemCharacter(*key)) return 0;
  } else {
    // Other keys, characters, the wheel, the input method and commands go to the focus control.
    DeliverInputIfAlive(focusControl_, *input);
  }
  return PassOn(msg, wparam, lparam);
}

LRESULT Ex_Window::OnDoubleClickMessage(const MouseEvent& event) {
  // The second press of a double click is a press: the message hook and the
  // previous procedure see it as WM_LBUTTONDOWN with wparam 10086, as bound
  // handlers do, and the double click itself goes no further.
  const EventMessage press = event.message;
  if (messageHook) {
    const WindowMessageHook hook = messageHook;  // the hook may replace itself
    const LRESULT answer = hook(hwnd, press.msg, press.wparam, press.lparam);
    if (answer != -1 || Gone()) return 0;
  }
  RouteMouse(event);
  PassOn(press.msg, press.wparam, press.lparam);
  return 0;
}

LRESULT Ex_Window::OnMouseLeaveMessage(WPARAM wparam, LPARAM lparam) {
  leaveTrackingRequested_ = false;
  ReleaseCapture();
  if (Ex_Control* left = hoverControl_) {
    // The identity is dropped before anything runs that may re-enter.
    hoverControl_ = nullptr;
    const int classId = left->classId;
    DeliverIfAlive(left, control_event::kMouseLeave, wparam, lparam);
    if (!Gone() && ContainsControl(left)) CallHook(mouseLeaveHook, left, 0, 0, classId);
  }
  return PassOn(WM_MOUSELEAVE, wparam, lparam);
}

LRESULT Ex_Window::OnFocusRequestMessage(WPARAM wparam, LPARAM lparam) {
  if (lparam) RequestFocus(reinterpret_cast<Ex_Control*>(lparam), FocusCause::kProgram);
  return PassOn(kSetFocusControlMessage, wparam, lparam);
}

LRESULT Ex_Window::OnSetAcceleratorMessage(WPARAM wparam, LPARAM lparam) {
  return SetAccelerator(static_cast<int>(wparam), reinterpret_cast<Ex_Control*>(lparam));
}

LRESULT Ex_Window::OnPresentLayeredMessage(WPARAM wparam, LPARAM lparam) {
  PresentLayered(hwnd, composeSurface.dc.Get(), deviceSize.width, deviceSize.height);
  return PassOn(kPresentLayeredMessage, wparam, lparam);
}

LRESULT Ex_Window::OnRecomposeMessage(WPARAM wparam, std::unique_ptr<RectF> area) {
  if (area) {
    if (composeSuspended) {
      // A full render or the fade-in is running: the area lands after it.
      deferredAreas.push_back(*area);
    } else {
      FlushDeferredAreas();
      if (Gone()) return 0;
      OnInvalidate(*area, static_cast<int>(wparam));
    }
  }
  if (wparam == 1 || Gone()) return 0;
  return PassOn(toolkit_message::kRecompose, wparam, 0);
}

void Ex_Window::FlushDeferredAreas() {
  std::vector<RectF> areas = std::move(deferredAreas);
  deferredAreas.clear();
  for (const RectF& area : areas) {
    if (composeSuspended || Gone()) return;
    OnInvalidate(area, redraw_kind::kAppend);
  }
}

LRESULT Ex_Window::OnControlMovedMessage(WPARAM wparam, LPARAM lparam) {
  auto* control = reinterpret_cast<Ex_Control*>(wparam);
  if (!ContainsControl(control)) return 1;  // nothing to redraw for it; no point in retrying
  DispatchEvent(control, control_event::kMoved, 0, 0);
  if (lparam != 1 || Gone() || !ContainsControl(control)) return 1;
  if (composeSuspended) {
    deferredAreas.push_back(control->previousRect);
    deferredAreas.push_back(control->rect);
    return 1;
  }
  RenderArea(hwnd, control->previousRect, *this, true);
  RenderArea(hwnd, control->rect, *this, true);
  return 1;
}

LRESULT Ex_Window::OnMoveControlMessage(WPARAM wparam, LPARAM lparam) {
  auto* control = reinterpret_cast<Ex_Control*>(wparam);
  const auto* request = reinterpret_cast<const MoveRequest*>(lparam);
  if (!request || !ContainsControl(control)) return 0;
  control->Move(request->x, request->y, request->width, request->height, request->redraw);
  return 1;
}

LRESULT Ex_Window::OnDeliverEventMessage(WPARAM wparam, std::unique_ptr<EventBlock> block) {
  auto* control = reinterpret_cast<Ex_Control*>(wparam);
  // A posted event may arrive after its control was destroyed.
  if (!block || !ContainsControl(control)) return 0;
  return DispatchEvent(control, block->msg, block->wparam, block->lparam);
}
