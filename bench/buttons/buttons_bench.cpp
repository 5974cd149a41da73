// Two figures of the buttons and the message box, each with its reference
// measured in the same run:
//  1. The push button's hover fade on a 438 x 328 window (the search
//     button's place): for every fade step the area it recomposed (pixels
//     of the composition surface it rewrote, found with a marker colour)
//     and its median time, as a ratio to one BitBlt of the whole window.
//  2. The message box: the time from the call to the first frame of the box
//     on screen, next to creating, showing and painting a plain native popup
//     window of the same size.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ui/controls/buttons/button.h"
#include "ui/controls/msg_box/msg_box.h"
#include "ui/core/compose.h"
#include "ui/core/toolkit.h"
#include "ui/core/window.h"
#include "ui/host/toolkit_startup.h"
#include "bench/support/median_time.h"
#include "bench/support/rewritten_pixels.h"
#include "bench/support/table_row.h"

namespace {

using bench_support::Median;
using bench_support::NowMilliseconds;
using bench_support::RewrittenArea;
using bench_support::RewrittenBy;

constexpr int kWidth = 438;
constexpr int kHeight = 328;

void PumpPending() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Enter and leave, each followed by its fade steps (the transition timer
// procedure is called directly instead of waiting 60 ms per step).
void HoverCycle(HWND host, Ex_Button& button, const std::function<void(const std::function<void()>&, bool)>& run) {
  const UINT_PTR timerId = reinterpret_cast<UINT_PTR>(button.GetHandle()) + 1;
  const POINT on{static_cast<int>(button.rect.x + 10), static_cast<int>(button.rect.y + 10)};
  const POINT off{kWidth / 2, kHeight / 2};
  for (POINT p : {on, off}) {
    run([&] { SendMessageW(host, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y)); }, false);
    const int steps = button.transitionFrames;
    for (int i = 0; i < steps; ++i) run([&] { Ex_Control::TransitionTimerProc(host, WM_TIMER, timerId, 0); }, true);
  }
}

void BenchHoverFade() {
  HWND host = CreateWindowExW(0, kToolkitWindowClass, L"buttons bench", WS_POPUP, 40, 40, kWidth, kHeight, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  Ex_Window window;
  WindowCreateOptions options;
  options.captionFlags = 1328;
  options.backgroundColour = RGB(120, 170, 220);
  if (!host || !window.Create(host, options)) {
    std::printf("hover fade: no window\n");
    return;
  }
  Ex_Button button;
  button.Create(host, 368, 32, 56, 20, "\xCB\xD1\xCB\xF7");  // 搜索
  ShowWindow(host, SW_SHOWNOACTIVATE);
  PumpPending();
  window.TreatLeaveTrackingAsRequested();  // every mouse message comes from here

  int stepsSeen = 0;
  int maxStepPixels = 0;
  RECT stepBounds{kWidth, kHeight, -1, -1};
  for (int cycle = 0; cycle < 3; ++cycle) {
    HoverCycle(host, button, [&](const std::function<void()>& work, bool isStep) {
      const RewrittenArea a = RewrittenBy(window, work);
      if (!isStep) return;
      ++stepsSeen;
      if (a.pixels >= maxStepPixels) {
        maxStepPixels = a.pixels;
        stepBounds = a.bounds;
      }
    });
  }
  RenderArea(host, MakeRectF(0, 0, kWidth, kHeight), window, true);

  std::vector<double> steps;
  for (int cycle = 0; cycle < 65; ++cycle) {
    HoverCycle(host, button, [&](const std::function<void()>& work, bool isStep) {
      const double start = NowMilliseconds();
      work();
      GdiFlush();
      if (isStep && cycle >= 5) steps.push_back(NowMilliseconds() - start);
    });
  }
  std::vector<double> blits;
  for (int i = 0; i < 400; ++i) {
    const double start = NowMilliseconds();
    BitBlt(window.windowDC.Get(), 0, 0, kWidth, kHeight, window.composeSurface.dc.Get(), 0, 0, SRCCOPY);
    GdiFlush();
    if (i >= 20) blits.push_back(NowMilliseconds() - start);
  }
  const double stepMs = Median(steps);
  const double blitMs = Median(blits);
  std::printf("hover fade of a 56 x 20 push button on a %d x %d window (%d steps measured)\n", kWidth, kHeight,
              stepsSeen);
  std::printf("  area recomposed per step: at most %d pixels, bounds (%ld, %ld)-(%ld, %ld); button (368, 32)-(424, 52)\n",
              maxStepPixels, stepBounds.left, stepBounds.top, stepBounds.right, stepBounds.bottom);
  std::printf("  one step: %.4f ms   one BitBlt of the window: %.4f ms   ratio step / BitBlt: %.2f\n", stepMs,
              blitMs, blitMs > 0 ? stepMs / blitMs : 0.0);
  bench_support::PrintTableRow("hover-fade step of a button",
                               bench_support::Cell("%.4f ms = %.1f x BitBlt", stepMs, stepMs / blitMs),
                               bench_support::Cell("BitBlt of the window %.4f ms", blitMs), "<= 10 x BitBlt",
                               stepMs <= 10 * blitMs);
  DestroyWindow(host);
  PumpPending();
}

// --- 2. Message box to first frame ------------------------------------------------

double g_firstFrameAt = 0;
HWND g_openBox = nullptr;

// Sees every message the box's loop takes from the queue: the box's first
// WM_PAINT is its first frame reaching the screen (the paint only copies
// the finished composition). Then the box is closed with Esc.
LRESULT CALLBACK WatchFirstPaint(int code, WPARAM wparam, LPARAM lparam) {
  const auto* msg = reinterpret_cast<const MSG*>(lparam);
  if (code >= 0 && wparam == PM_REMOVE && msg->message == WM_PAINT && g_openBox && msg->hwnd == g_openBox &&
      g_firstFrameAt == 0) {
    g_firstFrameAt = NowMilliseconds();
    PostMessageW(g_openBox, WM_KEYDOWN, VK_ESCAPE, 1);
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

// The native message box: its dialog's first WM_PAINT is taken from the
// queue; a message posted then is taken right after that paint has run
// (posted messages come before further paints), which is the moment taken.
double g_nativePaintedAt = 0;
HWND g_nativeBox = nullptr;
constexpr UINT kAfterPaint = WM_APP + 7;

LRESULT CALLBACK WatchNativePaint(int code, WPARAM wparam, LPARAM lparam) {
  auto* msg = reinterpret_cast<MSG*>(lparam);
  if (code >= 0 && wparam == PM_REMOVE) {
    wchar_t className[16] = {};
    if (msg->message == WM_PAINT && !g_nativeBox && GetClassNameW(msg->hwnd, className, 16) &&
        std::wstring(className) == L"#32770") {
      g_nativeBox = msg->hwnd;
      PostMessageW(g_nativeBox, kAfterPaint, 0, 0);
    } else if (msg->message == kAfterPaint && msg->hwnd == g_nativeBox && g_nativePaintedAt == 0) {
      g_nativePaintedAt = NowMilliseconds();
      msg->message = WM_NULL;
      PostMessageW(g_nativeBox, WM_COMMAND, IDOK, 0);
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

// MessageBoxW with an icon and one button over `owner`: call to first paint.
double NativeMessageBoxMs(HWND owner) {
  std::vector<double> times;
  HHOOK watch = SetWindowsHookExW(WH_GETMESSAGE, WatchNativePaint, nullptr, GetCurrentThreadId());
  for (int i = 0; i < 25; ++i) {
    g_nativeBox = nullptr;
    g_nativePaintedAt = 0;
    const double start = NowMilliseconds();
    MessageBoxW(owner, L"\x8BF7\x5148\x8F93\x5165\x6B32\x67E5\x8BE2\x8D44\x6599\x7684\x540D\x79F0\xFF01", L"\x63D0\x793A",
                MB_OK | MB_ICONINFORMATION);
    if (i >= 3 && g_nativePaintedAt > 0) times.push_back(g_nativePaintedAt - start);
    PumpPending();
  }
  UnhookWindowsHookEx(watch);
  return Median(times);
}

void BenchMessageBox() {
  HWND owner = CreateWindowExW(0, kToolkitWindowClass, L"owner", WS_POPUP, 40, 40, kWidth, kHeight, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  Ex_Window ownerWindow;
  WindowCreateOptions options;
  options.captionFlags = 1328;
  options.backgroundColour = RGB(120, 170, 220);
  if (!owner || !ownerWindow.Create(owner, options)) {
    std::printf("message box: no owner window\n");
    return;
  }
  ShowWindow(owner, SW_SHOWNOACTIVATE);
  PumpPending();

  std::vector<double> boxTimes;
  HHOOK watch = SetWindowsHookExW(WH_GETMESSAGE, WatchFirstPaint, nullptr, GetCurrentThreadId());
  for (int i = 0; i < 25; ++i) {
    MsgBoxOptions box;
    box.beep = false;
    box.iconType = msg_box_icon::kInformation;
    box.shownHook = [](HWND hwnd, int, int) { g_openBox = hwnd; };
    g_firstFrameAt = 0;
    const double start = NowMilliseconds();
    Ex_MsgBox(owner, "\xC7\xEB\xCF\xC8\xCA\xE4\xC8\xEB\xD3\xFB\xB2\xE9\xD1\xAF\xD7\xCA\xC1\xCF\xB5\xC4\xC3\xFB\xB3\xC6\xA3\xA1",
              box);
    g_openBox = nullptr;
    if (i >= 3 && g_firstFrameAt > 0) boxTimes.push_back(g_firstFrameAt - start);
    PumpPending();
  }
  UnhookWindowsHookEx(watch);

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = PlainProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"PlainPopupBench";
  RegisterClassExW(&wc);
  std::vector<double> plainTimes;
  for (int i = 0; i < 25; ++i) {
    const double start = NowMilliseconds();
    HWND popup = CreateWindowExW(0, wc.lpszClassName, L"plain", WS_POPUP, 480, 300, 320, 150, owner, nullptr,
                                 wc.hInstance, nullptr);
    ShowWindow(popup, SW_SHOWNORMAL);
    UpdateWindow(popup);
    GdiFlush();
    if (i >= 3) plainTimes.push_back(NowMilliseconds() - start);
    DestroyWindow(popup);
    PumpPending();
  }
  const double nativeMs = NativeMessageBoxMs(owner);
  const double boxMs = Median(boxTimes);
  const double plainMs = Median(plainTimes);
  std::printf("message box (icon, one button, over a toolkit owner), %zu runs\n", boxTimes.size());
  std::printf("  call to first frame: %.2f ms   plain native popup created, shown and painted: %.2f ms   ratio: %.2f\n",
              boxMs, plainMs, plainMs > 0 ? boxMs / plainMs : 0.0);
  std::printf("  native MessageBoxW (icon, one button) to its first paint: %.2f ms   ratio ours / native: %.2f\n",
              nativeMs, nativeMs > 0 ? boxMs / nativeMs : 0.0);
  bench_support::PrintTableRow(
      "message box: call to first presented frame", bench_support::Cell("%.2f ms (%.2f x popup)", boxMs, boxMs / plainMs),
      bench_support::Cell("plain popup %.2f ms; MessageBoxW %.2f ms", plainMs, nativeMs),
      "<= 2 x popup and <= MessageBoxW", nativeMs > 0 && boxMs <= 2 * plainMs && boxMs <= nativeMs);
  DestroyWindow(owner);
  PumpPending();
}

}  // namespace

int main() {
  ToolkitStartup();
  BenchHoverFade();
  BenchMessageBox();
  return 0;
}
