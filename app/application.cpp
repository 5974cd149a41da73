#include "app/application.h"

#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "app/main_window_layout.h"
#include "base/text_codec.h"
#include "ui/controls/edit/edit_context_menu.h"
#include "ui/core/screen_dpi.h"
#include "ui/core/toolkit.h"
#include "ui/gfx/dpi_scale.h"
#include "ui/host/toolkit_startup.h"

namespace {

// The exit routine, registered by constructing it: it runs once, when asked
// or when the run leaves its scope by any way, while the window's objects
// and the toolkit's process-wide resources still exist.
class ExitRoutine {
 public:
  explicit ExitRoutine(MainWindow& window) : window_(window) {}
  ~ExitRoutine() { Run(); }
  ExitRoutine(const ExitRoutine&) = delete;
  ExitRoutine& operator=(const ExitRoutine&) = delete;

  void Run() {
    if (done_) return;
    done_ = true;
    window_.DestroyObjects();
    ReleaseEditContextMenu();
    window_.Note("edit-context-menu-destroyed");
  }

 private:
  MainWindow& window_;
  bool done_ = false;
};

// Start-up failed at `step`: the clean-up first, then the message, then the code.
int Fail(MainWindow& window, ExitRoutine& cleanup, std::string_view step, StartupFailure failure) {
  window.Note(std::string(step) + "-failed");
  cleanup.Run();
  ShowStartupFailure(failure);
  window.Note("failure-reported");
  return static_cast<int>(failure);
}

}  // namespace

int RunApplication(ApplicationOptions options) {
  // Step 1, run-time support, is done by the C++ start-up code before main.
  std::optional<MainWindow> window;
  std::optional<ExitRoutine> cleanup;
  try {
    window.emplace(std::move(options.engine), std::move(options.observer));
    window->Note("construct");
    cleanup.emplace(*window);
    window->Note("register-cleanup");

    const bool toolkitStarted = options.startToolkit ? options.startToolkit() : ToolkitStartup(kProgramIconId);
    if (!toolkitStarted) return Fail(*window, *cleanup, "toolkit-startup", StartupFailure::Toolkit);
    window->Note("toolkit-startup");

    UniqueWindow host = options.createHostWindow ? options.createHostWindow() : CreateHostWindow();
    if (!host) return Fail(*window, *cleanup, "host-window", StartupFailure::Window);
    window->Note("host-window-created");
    if (!window->Open(std::move(host))) return Fail(*window, *cleanup, "window", StartupFailure::Window);
  } catch (const std::bad_alloc&) {
    if (cleanup) cleanup->Run();
    ShowStartupFailure(StartupFailure::NoMemory);
    return static_cast<int>(StartupFailure::NoMemory);
  }

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  window->Note("message-loop-ended");
  cleanup->Run();
  return 0;
}

UniqueWindow CreateHostWindow() {
  using namespace window_layout;
  const std::wstring title = ToWide(kProductTitle);
  // The layout is in logical pixels; the window opens at the density of the
  // screen it opens on (the toolkit draws it without a native frame, so the
  // window is its client area).
  const float scale = ScaleForDpi(DpiAtPoint(POINT{kHostX, kHostY}));
  return UniqueWindow(CreateWindowExW(0, kToolkitWindowClass, title.c_str(),
                                      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                      ToDevice(kHostX, scale), ToDevice(kHostY, scale), ToDevice(kHostWidth, scale),
                                      ToDevice(kHostHeight, scale), nullptr, nullptr, GetModuleHandleW(nullptr),
                                      nullptr));
}

void ShowStartupFailure(StartupFailure failure) {
  const wchar_t* text = L"网盘资源搜索无法启动：内存不足。";
  switch (failure) {
    case StartupFailure::Toolkit:
      text = L"网盘资源搜索无法启动：无法初始化图形界面（GDI+）。";
      break;
    case StartupFailure::Window:
      text = L"网盘资源搜索无法启动：无法创建主窗口。";
      break;
    case StartupFailure::NoMemory:
      break;
  }
  MessageBoxW(nullptr, text, ToWide(kProductTitle).c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}
