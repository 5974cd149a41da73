// The main window's drawing cost at 192 DPI against 96 DPI, in one run and
// one window: measured at 96, then after the window is told its screen
// changed to 192 DPI (WM_DPICHANGED, as Windows sends it), the same three
// figures again:
//   - full-window recomposition + present (RenderArea of the whole window),
//   - the search button's repaint (draw + compose + present),
//   - one hover-fade step of the search button (the transition timer's
//     step, called directly).
// 192 DPI has four times the pixels; each figure should stay within four
// times its 96-DPI one. The two DPIs are measured in alternating rounds.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/main_window_layout.h"
#include "bench/support/median_time.h"
#include "bench/support/table_row.h"
#include "tests/app/main_window_driver.h"
#include "tests/support/pump.h"
#include "ui/core/compose.h"
#include "ui/core/control.h"
#include "ui/core/window.h"

namespace driver = main_window_driver;

namespace {

using bench_support::Cell;
using bench_support::Median;
using bench_support::MedianMilliseconds;
using bench_support::NowMilliseconds;

constexpr int kWarmUp = 20;
constexpr int kRuns = 200;
constexpr int kHoverCycles = 40;
constexpr int kRounds = 3;

struct Figures {
  double full = 0;
  double repaint = 0;
  double fadeStep = 0;
  std::size_t fadeSteps = 0;  // steps measured
  SIZE client{};
};

int Device(float logical, float scale) { return static_cast<int>(std::lround(logical * scale)); }

// The search button's hover fade: enter, its steps, leave, its steps. Only
// the steps are timed.
std::vector<double> FadeSteps(HWND host, Ex_Window& window, Ex_Control& button) {
  const float s = window.dpiScale;
  const UINT_PTR timerId = reinterpret_cast<UINT_PTR>(button.GetHandle()) + 1;
  const POINT on{Device(button.rect.x + button.rect.width / 2, s), Device(button.rect.y + button.rect.height / 2, s)};
  const POINT off{Device(window_layout::kHostWidth / 2.0f, s), Device(window_layout::kHostHeight - 4.0f, s)};
  std::vector<double> steps;
  for (int cycle = 0; cycle < 5 + kHoverCycles; ++cycle) {
    for (POINT p : {on, off}) {
      SendMessageW(host, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
      for (int i = 0; i < button.transitionFrames; ++i) {
        const double start = NowMilliseconds();
        Ex_Control::TransitionTimerProc(host, WM_TIMER, timerId, 0);
        GdiFlush();
        if (cycle >= 5) steps.push_back(NowMilliseconds() - start);
      }
    }
  }
  return steps;
}

Figures Measure(HWND host, MainWindow& app) {
  Ex_Window& window = *app.mainWindow;
  window.TreatLeaveTrackingAsRequested();  // every mouse message comes from here
  Figures f;
  const RectF whole = MakeRectF(0, 0, window.windowSize.width, window.windowSize.height);
  f.full = MedianMilliseconds([&] { RenderArea(host, whole, window, true); }, kWarmUp, kRuns);
  f.repaint = MedianMilliseconds([&] { app.searchButton->Paint(); }, kWarmUp, kRuns);
  const std::vector<double> steps = FadeSteps(host, window, *app.searchButton);
  f.fadeStep = Median(steps);
  f.fadeSteps = steps.size();
  RECT client{};
  GetClientRect(host, &client);
  f.client = SIZE{client.right, client.bottom};
  return f;
}

void ChangeDpi(HWND host, UINT dpi) {
  RECT now{};
  GetWindowRect(host, &now);
  const float s = static_cast<float>(dpi) / 96.0f;
  RECT suggested{now.left, now.top, now.left + Device(window_layout::kHostWidth, s),
                 now.top + Device(window_layout::kHostHeight, s)};
  SendMessageW(host, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  testing_support::PumpFor(200);
}

}  // namespace

int main() {
  const HWND host = driver::Open("");
  if (!host) {
    std::printf("dpi scale bench: the main window did not open (is DISPLAY set?)\n");
    return 1;
  }
  MainWindow& app = driver::Window();
  testing_support::PumpFor(300);
  // Rounds at 96 and 192 in turn, whatever the prefix's DPI; each figure is
  // the best round's median, so that a burst of load from elsewhere on the
  // machine during one round does not decide the ratio.
  Figures at96;
  Figures at192;
  for (int round = 0; round < kRounds; ++round) {
    for (UINT dpi : {96u, 192u}) {
      ChangeDpi(host, dpi);
      const Figures f = Measure(host, app);
      Figures& best = dpi == 96 ? at96 : at192;
      if (round == 0) {
        best = f;
        continue;
      }
      best.full = std::min(best.full, f.full);
      best.repaint = std::min(best.repaint, f.repaint);
      best.fadeStep = std::min(best.fadeStep, f.fadeStep);
      best.fadeSteps += f.fadeSteps;
    }
  }
  const bool relaid = at192.client.cx >= 2 * window_layout::kHostWidth - 1 &&
                      at192.client.cy >= 2 * window_layout::kHostHeight - 1 && app.mainWindow->dpiScale == 2.0f;

  std::printf("dpi scale bench: the main window at 96 DPI (%ld x %ld) and after WM_DPICHANGED to 192 (%ld x %ld)%s;"
              " best median of %d rounds\n",
              at96.client.cx, at96.client.cy, at192.client.cx, at192.client.cy,
              relaid ? "" : " - the window did NOT re-lay itself at 192", kRounds);
  std::printf("                                          96 DPI       192 DPI     192 / 96\n");
  const auto row = [&](const char* measure, double a, double b) {
    const double ratio = a > 0 ? b / a : 0;
    std::printf("  %-38s %8.4f ms  %8.4f ms  %8.2f x\n", measure, a, b, ratio);
    bench_support::PrintTableRow(std::string(measure) + " at 192 DPI", Cell("%.4f ms = %.2f x 96 DPI", b, ratio),
                                 Cell("96 DPI %.4f ms (same window, same run)", a), "<= 4 x the 96-DPI figure",
                                 relaid && ratio <= 4.0);
  };
  row("full-window recomposition + present", at96.full, at192.full);
  row("button repaint (draw + compose)", at96.repaint, at192.repaint);
  row("hover-fade step of a button", at96.fadeStep, at192.fadeStep);
  std::printf("  (fade steps measured: %zu at 96 DPI, %zu at 192)\n", at96.fadeSteps, at192.fadeSteps);
  driver::Close();
  return relaid ? 0 : 2;
}
