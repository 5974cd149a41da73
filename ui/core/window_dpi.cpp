// Ex_Window: moving to a screen of another density. Layout stays logical;
// what changes is every device-pixel thing: the controls' bitmaps, the
// window's surfaces, its size and outline.
#include <windows.h>

#include "ui/core/control.h"
#include "ui/core/window.h"
#include "ui/gfx/dpi_scale.h"

LRESULT Ex_Window::OnDpiChangedMessage(WPARAM wparam, LPARAM lparam) {
  ChangeDpi(LOWORD(wparam), reinterpret_cast<const RECT*>(lparam));
  return 0;
}

void Ex_Window::ChangeDpi(UINT dpi, const RECT* suggested) {
  if (!hwnd || dpi == 0) return;
  const HWND host = hwnd;
  const float scale = ScaleForDpi(dpi);
  const bool rescaled = scale != dpiScale;
  if (rescaled) {
    // Nothing is composed from half-rescaled controls: the render below draws them all.
    composeSuspended = true;
    dpiScale = scale;
    for (Ex_Control* control = firstChild; control; control = control->nextSibling) control->Rescale(dpi);
    if (Gone() || hwnd != host) return;  // a control's handler ended the window
  }
  const WindowSize before = deviceSize;
  if (suggested) {
    // WM_SIZE follows when the device size changes; it rebuilds and renders.
    SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                 suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (Gone() || hwnd != host) return;
  }
  const bool renderedBySize = deviceSize.width != before.width || deviceSize.height != before.height;
  if (rescaled && !renderedBySize) {
    windowSize = LogicalSizeOf(deviceSize, dpiScale);
    RebuildSurfaces();
    RenderFull(std::nullopt, backgroundColour, render_mode::kPresent, false);
  }
  composeSuspended = false;
}
