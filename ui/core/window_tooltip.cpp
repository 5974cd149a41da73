// Ex_Window: the tooltip window. The window has one tool at a time, which
// follows the hovered control. Its texts are code page 936; they travel as
// UTF-16 with the W tool messages, so any system code page shows them alike.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "base/text_codec.h"
#include "ui/core/control.h"
#include "ui/core/window.h"
#include "ui/gfx/dpi_scale.h"

namespace {

void RegisterTooltipClass() {
  static const bool registered = [] {
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    return InitCommonControlsEx(&init) != FALSE;
  }();
  (void)registered;
}

}  // namespace

void Ex_Window::CreateTooltipWindow() {
  RegisterTooltipClass();
  // Top-most from its creation: one call to the system fewer than moving it there.
  tooltipHwnd.Reset(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, L"", WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0,
                                    0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
  if (!tooltipHwnd) return;
  SendMessageW(tooltipHwnd.Get(), TTM_SETMAXTIPWIDTH, 0, 1024);
}

void Ex_Window::ReleaseTooltipWindow() {
  if (!tooltipHwnd) return;
  SendMessageW(tooltipHwnd.Get(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&toolInfo));
  tooltipHwnd.Reset();
}

void Ex_Window::SetControlTooltip(Ex_Control* control, std::optional<std::string> text) {
  if (!control || !hwnd) return;
  if (tooltipHwnd) SendMessageW(tooltipHwnd.Get(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&toolInfo));
  std::wstring shown = ToWide(text ? *text : control->tooltipText);
  if (shown.empty()) return;
  // A window that makes its tooltip on demand makes it for the first text.
  if (!tooltipHwnd) CreateTooltipWindow();
  if (!tooltipHwnd) return;
  // The native tooltip tracks the window's device pixels.
  const RectF device = IsUnitScale(dpiScale) ? control->rect : ToDeviceRect(control->rect, dpiScale);
  toolInfo.rect = RECT{static_cast<LONG>(device.x), static_cast<LONG>(device.y),
                       static_cast<LONG>(device.x + device.width), static_cast<LONG>(device.y + device.height)};
  toolInfo.lpszText = shown.data();
  SendMessageW(tooltipHwnd.Get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&toolInfo));
  SendMessageW(tooltipHwnd.Get(), TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&toolInfo));
  SendMessageW(tooltipHwnd.Get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&toolInfo));
  toolInfo.lpszText = nullptr;  // the tooltip keeps its own copy
}
