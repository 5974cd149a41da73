#include "app/application.h"

#include <cstdlib>

#include "app/main_window.h"
#include "app/search/search_session.h"
#include "base/text_codec.h"
#include "ui/core/input_decoder.h"
#include "ui/core/toolkit.h"
#include "ui/host/toolkit_startup.h"

HWND hostWindowHandle = nullptr;
std::function<void(std::string_view step)> lifecycleObserver;

namespace {

constexpr int kHostX = 50;
constexpr int kHostY = 50;
constexpr int kHostWidth = 438;
constexpr int kHostHeight = 328;

void Note(std::string_view step) {
  if (lifecycleObserver) lifecycleObserver(step);
}

bool firstActivationSeen = false;
WNDPROC hostDefaultProc = nullptr;

// Until the toolkit window takes the host over, this procedure gives the host
// window its application-level events: first activation and the end of the loop.
LRESULT CALLBACK HostWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_ACTIVATE:
      if (ActivationActivates(wparam) && !firstActivationSeen) {
        firstActivationSeen = true;
        OnFirstActivated();
      }
      break;
    case WM_CLOSE:
      // Searches end while the window's controls still exist: the default
      // handling that follows destroys the window.
      EndSearches();
      break;
    case WM_DESTROY:
      EndSearches();
      hostWindowHandle = nullptr;
      PostQuitMessage(0);
      break;
    default:
      break;
  }
  return CallWindowProcW(hostDefaultProc, hwnd, msg, wparam, lparam);
}

void RegisterCleanupOnce() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  std::atexit(ApplicationCleanup);
}

HWND CreateHostWindow() {
  const std::wstring title = ToWide(kProductTitle);
  HWND hwnd = CreateWindowExW(0, kToolkitWindowClass, title.c_str(), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                              kHostX, kHostY, kHostWidth, kHostHeight, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!hwnd) return nullptr;
  hostDefaultProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HostWindowProc)));
  return hwnd;
}

}  // namespace

int RunApplication() {
  // Step 1, run-time support, is done by the C++ start-up code before main.
  ConstructApplicationObjects();
  Note("construct");
  RegisterCleanupOnce();
  Note("register-cleanup");
  ToolkitStartup(kProgramIconId);
  Note("toolkit-startup");

  if (!OpenMainWindow()) return 1;

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  Note("message-loop-ended");
  EndSearches();
  // The exit routine runs here, while everything the toolkit set up after it
  // was registered still exists: at exit, static objects constructed after
  // the registration would be destroyed before it runs. Its run at exit then
  // does nothing.
  ApplicationCleanup();
  return 0;
}

HWND OpenMainWindow() {
  firstActivationSeen = false;
  const HWND host = CreateHostWindow();
  hostWindowHandle = host;
  Note("host-window-created");
  if (!host) return nullptr;
  // The class's own procedure has no creation event of the application's, so
  // the creation handler runs here, still before the window is first shown.
  OnWindowCreated();
  // The first activation's animation runs messages: the window may even be
  // closed before ShowWindow returns.
  ShowWindow(host, SW_SHOWNORMAL);
  if (IsWindow(host)) UpdateWindow(host);
  return host;
}

void OnWindowCreated() {
  BuildMainWindow();
  // Observers hear of the window once it is built, still hidden.
  Note("window-created");
}

void OnFirstActivated() {
  Note("first-activated");
  PlayMainWindowShowAnimation();
}

void ApplicationCleanup() {
  static bool done = false;
  if (done) return;
  done = true;
  // No search may still write to the objects released below.
  EndSearches();
  DestroyApplicationObjects([](std::string_view name) { Note(name); });
}
