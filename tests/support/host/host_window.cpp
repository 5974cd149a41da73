/*
 * Builds the per-test host: a native window of the toolkit class held by a UniqueWindow, and the
 * fixture's Ex_Window attached to it or created on it. MakeHost replaces any earlier host;
 * AttachShown then fills the background surface, shows the host without activating it, renders and
 * pumps once. The pixel readers flush pending drawing before reading the surfaces directly.
 * TearDown destroys the host first, then dispatches the resulting messages, then frees the
 * Ex_Window.
 */
#include "tests/support/host/host_window.h"

#include <algorithm>

#include "tests/support/pump.h"
#include "tests/support/text.h"
#include "ui/core/compose.h"
#include "ui/core/toolkit.h"
#include "ui/host/toolkit_startup.h"

namespace testing_support {

UniqueWindow MakeHostWindow(int width, int height, DWORD style, const std::string& title, POINT at) {
  return UniqueWindow(CreateWindowExW(0, kToolkitWindowClass, Wide(title).c_str(), style, at.x, at.y, width, height,
                                      nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
}

void HostWindowTest::SetUpTestSuite() { ToolkitStartup(); }

void HostWindowTest::TearDown() {
  // A handle that a test already destroyed is given up with Release, so Reset below is only ever
  // handed a live window.
  if (hostWindow && !IsWindow(hostWindow.Get())) (void)hostWindow.Release();  // a test destroyed it itself
  hostWindow.Reset();
  host = nullptr;
  PumpPending();
  // Freed only after the host's destruction messages are dispatched, since the window is detached
  // from the host by its WM_DESTROY.
  window.reset();
}

HWND HostWindowTest::MakeHost(DWORD style, int width, int height, const std::string& title, POINT at) {
  if (hostWindow && !IsWindow(hostWindow.Get())) (void)hostWindow.Release();
  hostWindow = MakeHostWindow(width, height, style, title, at);
  host = hostWindow.Get();
  return host;
}

bool HostWindowTest::CreateWindowOn(const WindowCreateOptions& options, DWORD style, int width, int height,
                                    const std::string& title) {
  if (!MakeHost(style, width, height, title)) return false;
  return window->Create(host, options);
}

bool HostWindowTest::AttachShown(int width, int height, std::uint32_t background, POINT at) {
  if (!MakeHost(WS_POPUP, width, height, "test host", at) || !window->Attach(host)) return false;
  FillBackground(background);
  ShowWindow(host, SW_SHOWNOACTIVATE);
  RenderAll();
  PumpPending();
  return true;
}

void HostWindowTest::RenderAll() {
  RenderArea(host, MakeRectF(0, 0, window->windowSize.width, window->windowSize.height), *window, true);
}

void HostWindowTest::FillBackground(std::uint32_t argb) {
  MemorySurface& background = window->backgroundSurface;
  GdiFlush();
  std::fill(background.bits, background.bits + background.width * background.height, argb);
}

std::uint32_t HostWindowTest::ComposedPixel(int x, int y) const {
  // The GDI+ flush comes before the GDI flush so that queued GDI+ drawing has reached the surface
  // bits when PixelAt reads them.
  GdipFlush(window->composeSurface.graphics.Get(), Gdiplus::FlushIntentionSync);
  GdiFlush();
  return window->composeSurface.PixelAt(x, y);
}

std::uint32_t HostWindowTest::BackgroundPixel(int x, int y) const {
  GdiFlush();
  return window->backgroundSurface.PixelAt(x, y);
}

}  // namespace testing_support
