/*
 * Asks the system about screen DPI through functions looked up by name at run time. Each query
 * checks its answer with ValidDpi and, when it gets none, falls back to an older call, ending at
 * the system DPI. The awareness setter tries the newest API first.
 */
#include "ui/core/screen_dpi.h"

#include "ui/gfx/dpi_scale.h"

namespace {

// DPI_AWARENESS_CONTEXT values and shcore's enums, spelled out so that the
// code builds against headers that predate them.
using AwarenessContext = HANDLE;
const AwarenessContext kPerMonitorAwareV2 = reinterpret_cast<AwarenessContext>(static_cast<INT_PTR>(-4));
const AwarenessContext kPerMonitorAware = reinterpret_cast<AwarenessContext>(static_cast<INT_PTR>(-3));
constexpr int kProcessPerMonitorDpiAware = 2;  // PROCESS_PER_MONITOR_DPI_AWARE
constexpr int kEffectiveDpi = 0;               // MDT_EFFECTIVE_DPI

template <typename Function>
Function Lookup(const wchar_t* module, const char* name) {
  HMODULE handle = GetModuleHandleW(module);
  if (!handle) handle = LoadLibraryW(module);  // shcore is not loaded by default; it stays for the process
  // GetProcAddress's result is cast through void* to the function type. A missing module or export
  // yields nullptr, which every caller checks.
  return handle ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(handle, name))) : nullptr;
}

// Answers outside 24..2400 count as no answer, and 0 makes the caller fall back. For example, a 0
// from GetDpiForSystem leads on to the screen DC.
UINT ValidDpi(UINT dpi) { return dpi >= 24 && dpi <= 2400 ? dpi : 0; }

}  // namespace

bool EnablePerMonitorDpiAwareness() {
  using SetContext = BOOL(WINAPI*)(AwarenessContext);
  if (auto set = Lookup<SetContext>(L"user32.dll", "SetProcessDpiAwarenessContext")) {
    // Version 2 is tried first; a system that rejects it gets version 1.
    if (set(kPerMonitorAwareV2) || set(kPerMonitorAware)) return true;
    // Already set (by the manifest or an earlier call) is not a failure.
    if (GetLastError() == ERROR_ACCESS_DENIED) return true;
  }
  using SetAwareness = HRESULT(WINAPI*)(int);
  if (auto set = Lookup<SetAwareness>(L"shcore.dll", "SetProcessDpiAwareness")) {
    const HRESULT result = set(kProcessPerMonitorDpiAware);
    if (SUCCEEDED(result) || result == E_ACCESSDENIED) return true;
  }
  using SetAware = BOOL(WINAPI*)();
  // The last resort is system awareness, which still counts as aware.
  if (auto set = Lookup<SetAware>(L"user32.dll", "SetProcessDPIAware")) return set() != FALSE;
  return false;
}

UINT SystemDpi() {
  using ForSystem = UINT(WINAPI*)();
  if (auto get = Lookup<ForSystem>(L"user32.dll", "GetDpiForSystem")) {
    if (const UINT dpi = ValidDpi(get())) return dpi;
  }
  HDC screen = GetDC(nullptr);
  const UINT dpi = screen ? ValidDpi(static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSX))) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi ? dpi : kLogicalDpi;
}

UINT DpiOfWindow(HWND hwnd) {
  using ForWindow = UINT(WINAPI*)(HWND);
  // A null window skips the per-window query and takes the system DPI.
  if (hwnd) {
    if (auto get = Lookup<ForWindow>(L"user32.dll", "GetDpiForWindow")) {
      if (const UINT dpi = ValidDpi(get(hwnd))) return dpi;
    }
  }
  return SystemDpi();
}

UINT DpiAtPoint(POINT point) {
  using ForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  if (auto get = Lookup<ForMonitor>(L"shcore.dll", "GetDpiForMonitor")) {
    UINT x = 0;
    UINT y = 0;
    // A point off every monitor uses the nearest one, and only the horizontal DPI is kept.
    if (SUCCEEDED(get(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), kEffectiveDpi, &x, &y))) {
      if (const UINT dpi = ValidDpi(x)) return dpi;
    }
  }
  return SystemDpi();
}

RECT WindowRectForClient(int width, int height, DWORD style, DWORD exStyle, UINT dpi) {
  RECT rect{0, 0, width, height};
  using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  if (auto adjust = Lookup<AdjustForDpi>(L"user32.dll", "AdjustWindowRectExForDpi")) {
    if (adjust(&rect, style, FALSE, exStyle, dpi)) return rect;
    // A failed adjust may have changed rect, so it is reset before the older call.
    rect = RECT{0, 0, width, height};
  }
  // The older call takes no DPI, so `dpi` has no effect here.
  AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  return rect;
}
