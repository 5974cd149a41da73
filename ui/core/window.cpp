// Ex_Window: attaching to and detaching from the native host window, and
// the window-level services controls call.
#include "ui/core/window.h"

#include "ui/core/compose.h"
#include "ui/core/control.h"
#include "ui/core/toolkit_messages.h"
#include "ui/core/window_properties.h"

namespace {

bool TreeContains(const Ex_Control* chain, const Ex_Control* control) {
  for (const Ex_Control* c = chain; c; c = c->nextSibling) {
    if (c == control || TreeContains(c->firstChild, control)) return true;
  }
  return false;
}

}  // namespace

Ex_Window::~Ex_Window() {
  if (hwnd) Detach(hwnd);
}

bool Ex_Window::Create(HWND hostHwnd) {
  // One toolkit window per native window, and one native window per toolkit window.
  if (!hostHwnd || !IsWindow(hostHwnd) || hwnd || WindowOfHwnd(hostHwnd)) return false;
  composeSuspended = true;
  hwnd = hostHwnd;
  handle = this;
  SetWindowProperty(hwnd, window_property::kWindowControl, this);

  RECT bounds{};
  GetWindowRect(hwnd, &bounds);
  windowSize = WindowSize{bounds.right - bounds.left, bounds.bottom - bounds.top};
  windowDC = UniqueWindowDc(hwnd);
  CreateGraphicsSurface(hwnd, windowSize.width, windowSize.height, composeSurface);
  CreateMemorySurface(hwnd, windowSize.width, windowSize.height, backgroundSurface);
  EnsureSharedComposeBuffer(windowSize.width, windowSize.height);

  toolInfo = TOOLINFOA{};
  toolInfo.cbSize = TTTOOLINFOA_V2_SIZE;
  toolInfo.uFlags = TTF_SUBCLASS;
  toolInfo.hwnd = hwnd;

  redrawQueue.Init(hwnd, this, composeSurface.graphics.Get());
  procBinding = BindNativeCallback<&Ex_Window::WindowProc>(hwnd, this);
  previousProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procBinding.Procedure())));
  composeSuspended = false;
  return true;
}

void Ex_Window::Detach(HWND hostHwnd) {
  if (!hwnd || hostHwnd != hwnd) return;
  composeSuspended = true;
  // The previous procedure comes back only if nobody subclassed the window
  // after us; otherwise the shared procedure keeps answering for it.
  if (previousProc && reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC)) == procBinding.Procedure()) {
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc));
  }
  redrawQueue.Clear();
  while (Ex_Control* control = firstChild) {
    control->Destroy();
    if (firstChild == control) {  // not created, yet linked: take it out by hand
      firstChild = control->nextSibling;
      if (firstChild) firstChild->prevSibling = nullptr;
      control->nextSibling = nullptr;
    }
  }
  lastChild = nullptr;
  windowRegion.Reset();
  if (tooltipHwnd) {
    SendMessageW(tooltipHwnd.Get(), TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&toolInfo));
    tooltipHwnd.Reset();
  }
  if (pressActive) ReleaseCapture();
  pressActive = false;
  pressedControl = nullptr;
  focusControl = nullptr;
  hoverControl = nullptr;
  keyboardFocus = nullptr;
  composeSurface.Release();
  backgroundSurface.Release();
  windowDC.Reset();
  RemoveWindowProperty(hwnd, window_property::kWindowControl);
  DiscardQueuedBlocks();
  procBinding.Reset();
  previousProc = nullptr;
  redrawQueue.Init(nullptr, nullptr, nullptr);
  hwnd = nullptr;
  handle = nullptr;
  composeSuspended = false;
}

void Ex_Window::DiscardQueuedBlocks() {
  // Posted invalidations and events own heap blocks; a window that goes
  // away frees them instead of leaving them to the system's queue purge.
  MSG msg;
  while (PeekMessageW(&msg, hwnd, toolkit_message::kRecompose, toolkit_message::kRecompose, PM_REMOVE)) {
    AdoptBlock<RectF>(msg.lParam);
  }
  while (PeekMessageW(&msg, hwnd, toolkit_message::kDeliverEvent, toolkit_message::kDeliverEvent, PM_REMOVE)) {
    AdoptBlock<EventBlock>(msg.lParam);
  }
}

void Ex_Window::OnInvalidate(const RectF& area, int kind) { redrawQueue.Enqueue(area, kind); }

void Ex_Window::SetControlTooltip(Ex_Control* control, std::optional<std::string> text) {
  if (!control || !tooltipHwnd) return;
  SendMessageW(tooltipHwnd.Get(), TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&toolInfo));
  std::string shown = text ? *text : control->tooltipText;
  if (shown.empty()) return;
  toolInfo.rect = RECT{static_cast<LONG>(control->rect.x), static_cast<LONG>(control->rect.y),
                       static_cast<LONG>(control->rect.x + control->rect.width),
                       static_cast<LONG>(control->rect.y + control->rect.height)};
  toolInfo.lpszText = shown.data();
  SendMessageW(tooltipHwnd.Get(), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&toolInfo));
  SendMessageW(tooltipHwnd.Get(), TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&toolInfo));
  SendMessageW(tooltipHwnd.Get(), TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&toolInfo));
  toolInfo.lpszText = nullptr;  // the tooltip keeps its own copy
}

void Ex_Window::PresentAll(std::optional<RectF> area) {
  if (!hwnd) return;
  PresentArea(hwnd, *this, area.value_or(MakeRectF(0, 0, windowSize.width, windowSize.height)));
}

bool Ex_Window::ContainsControl(const Ex_Control* control) const {
  return control && TreeContains(firstChild, control);
}
