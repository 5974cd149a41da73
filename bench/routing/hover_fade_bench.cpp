// A caption button's hover fade, driven by real WM_MOUSEMOVE messages on a
// 438 x 328 window with the main window's caption bar (captionFlags 1328),
// for a non-layered and a layered window. For the mouse move that starts a
// fade and for every fade step it reports
//   - the area recomposed: the composition surface is filled with a marker
//     colour before the step, and every pixel the step rewrote is counted
//     (with its bounding box), so nothing but the surface itself is observed;
//   - the median time, and its ratio to one BitBlt of the whole window
//     measured in the same run.
// A step must not recompose more than the button's own area.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "ui/controls/buttons/caption_button.h"
#include "ui/core/compose.h"
#include "ui/core/control.h"
#include "ui/core/toolkit.h"
#include "ui/host/toolkit_startup.h"
#include "ui/core/window.h"
#include "ui/host/caption_bar.h"
#include "bench/support/median_time.h"
#include "bench/support/rewritten_pixels.h"

namespace {

using bench_support::Median;
using bench_support::NowMilliseconds;
using bench_support::RewrittenArea;
using bench_support::RewrittenBy;

constexpr int kWidth = 438;
constexpr int kHeight = 328;
constexpr int kMainCaptionFlags = 1328;
constexpr int kWarmUpCycles = 5;
constexpr int kCycles = 60;

void PumpPending() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

bool Inside(const RECT& inner, const RectF& outer) {
  if (inner.right < inner.left) return true;  // nothing touched
  return inner.left >= static_cast<LONG>(outer.x) && inner.top >= static_cast<LONG>(outer.y) &&
         inner.right <= static_cast<LONG>(outer.x + outer.width) &&
         inner.bottom <= static_cast<LONG>(outer.y + outer.height);
}

struct Figures {
  RectF button;
  int moveMaxPixels = 0;
  int stepMaxPixels = 0;
  RECT stepBounds{kWidth, kHeight, -1, -1};
  bool withinButton = true;
  int stepsMeasured = 0;
  double moveMs = 0;
  double stepMs = 0;
  double presentMs = 0;  // one whole-window presentation of this kind of window
};

// One hover cycle: enter (fade in), its steps, leave (fade out), its steps.
// The transition timer procedure is called directly, step by step, instead
// of waiting for the 60 ms timer.
void HoverCycle(HWND host, Ex_CaptionButton& button, POINT on, POINT off,
                const std::function<void(const std::function<void()>&, bool isStep)>& run) {
  const UINT_PTR timerId = reinterpret_cast<UINT_PTR>(button.GetHandle()) + 1;
  for (POINT p : {on, off}) {
    run([&] { SendMessageW(host, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y)); }, false);
    const int steps = button.transitionFrames;
    for (int i = 0; i < steps; ++i) {
      run([&] { Ex_Control::TransitionTimerProc(host, WM_TIMER, timerId, 0); }, true);
    }
  }
}

std::optional<Figures> Measure(bool layered) {
  HWND host = CreateWindowExW(0, kToolkitWindowClass, L"hover bench", WS_POPUP | WS_MINIMIZEBOX, 40, 40, kWidth,
                              kHeight, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!host) return std::nullopt;
  Ex_Window window;
  WindowCreateOptions options;
  options.captionFlags = kMainCaptionFlags;
  options.backgroundColour = RGB(60, 120, 180);
  if (layered) options.layeredAlpha = 255;
  if (!window.Create(host, options) || CaptionBarOf(window)->captionButtons.empty()) {
    DestroyWindow(host);
    return std::nullopt;
  }
  ShowWindow(host, SW_SHOWNOACTIVATE);
  PumpPending();
  // The benchmark sends every mouse message itself; no leave request is made.
  window.TreatLeaveTrackingAsRequested();

  Ex_CaptionButton& button = *CaptionBarOf(window)->captionButtons.front();
  Figures figures;
  figures.button = button.rect;
  const POINT on{static_cast<int>(button.rect.x + button.rect.width / 2),
                 static_cast<int>(button.rect.y + button.rect.height / 2)};
  const POINT off{kWidth / 2, kHeight / 2};

  // Areas, on a few cycles.
  for (int cycle = 0; cycle < 3; ++cycle) {
    HoverCycle(host, button, on, off, [&](const std::function<void()>& work, bool isStep) {
      const RewrittenArea t = RewrittenBy(window, work);
      figures.withinButton = figures.withinButton && Inside(t.bounds, figures.button);
      if (!isStep) {
        figures.moveMaxPixels = std::max(figures.moveMaxPixels, t.pixels);
        return;
      }
      ++figures.stepsMeasured;
      if (t.pixels >= figures.stepMaxPixels) {
        figures.stepMaxPixels = t.pixels;
        figures.stepBounds = t.bounds;
      }
    });
  }
  RenderArea(host, MakeRectF(0, 0, kWidth, kHeight), window, true);

  // Times.
  std::vector<double> moves;
  std::vector<double> steps;
  for (int cycle = 0; cycle < kWarmUpCycles + kCycles; ++cycle) {
    const bool keep = cycle >= kWarmUpCycles;
    HoverCycle(host, button, on, off, [&](const std::function<void()>& work, bool isStep) {
      const double start = NowMilliseconds();
      work();
      GdiFlush();
      const double elapsed = NowMilliseconds() - start;
      if (keep) (isStep ? steps : moves).push_back(elapsed);
    });
  }
  // The reference: one whole-window presentation as this kind of window
  // gets it (a BitBlt into the window DC; UpdateLayeredWindow when layered).
  std::vector<double> presents;
  for (int i = 0; i < kWarmUpCycles * 7 + kCycles * 7; ++i) {
    const double start = NowMilliseconds();
    if (layered) {
      PresentLayered(host, window.composeSurface.dc.Get(), window.deviceSize.width, window.deviceSize.height);
    } else {
      BitBlt(window.windowDC.Get(), 0, 0, kWidth, kHeight, window.composeSurface.dc.Get(), 0, 0, SRCCOPY);
    }
    GdiFlush();
    if (i >= kWarmUpCycles * 7) presents.push_back(NowMilliseconds() - start);
  }
  figures.moveMs = Median(moves);
  figures.stepMs = Median(steps);
  figures.presentMs = Median(presents);

  DestroyWindow(host);
  PumpPending();
  return figures;
}

void Print(bool layered, const Figures& f, double blitMs) {
  const char* kind = layered ? "layered" : "non-layered";
  const int buttonPixels = static_cast<int>(f.button.width) * static_cast<int>(f.button.height);
  std::printf("  %s window; button %.0f,%.0f %.0f x %.0f = %d px\n", kind, f.button.x, f.button.y, f.button.width,
              f.button.height, buttonPixels);
  std::printf("    mouse move that starts a fade   %8.4f ms  %8.2f x BitBlt   recomposed at most %d px\n", f.moveMs,
              f.moveMs / blitMs, f.moveMaxPixels);
  std::printf("    one fade step (%d measured)     %8.4f ms  %8.2f x BitBlt   recomposed at most %d px"
              " (%ld,%ld %ld x %ld) = %.2f of the button\n",
              f.stepsMeasured, f.stepMs, f.stepMs / blitMs, f.stepMaxPixels, f.stepBounds.left, f.stepBounds.top,
              f.stepBounds.right - f.stepBounds.left, f.stepBounds.bottom - f.stepBounds.top,
              static_cast<double>(f.stepMaxPixels) / buttonPixels);
  if (layered) {
    std::printf("    whole-window UpdateLayeredWindow %8.4f ms (a layered window presents whole); step = %.2f x that\n",
                f.presentMs, f.stepMs / f.presentMs);
  }
  std::printf("    every recomposition within the button's area: %s\n", f.withinButton ? "yes" : "NO");
}

}  // namespace

int main() {
  ToolkitStartup();
  std::printf("routing hover bench: close-button hover fade (3 steps in, 4 out) on a %d x %d window, "
              "captionFlags %d; medians of %d cycles\n",
              kWidth, kHeight, kMainCaptionFlags, kCycles);
  // Both windows first, so that the BitBlt reference (from the non-layered
  // window) is printed before the figures that are divided by it.
  const std::optional<Figures> plain = Measure(false);
  const std::optional<Figures> layered = Measure(true);
  if (!plain || !layered) {
    std::printf("  a window could not be created (is DISPLAY set?)\n");
    return 1;
  }
  const double blitMs = plain->presentMs;
  std::printf("  one BitBlt of the whole window    %8.4f ms\n", blitMs);
  Print(false, *plain, blitMs);
  Print(true, *layered, blitMs);
  const bool ok = plain->withinButton && layered->withinButton;
  return ok ? 0 : 2;
}
