// Measures, in one run, the median time of one full RenderWindow (picture
// with feathered edges, frame, region or shadow, caption bar and two labels,
// presented) of a 438 x 328 window, non-layered and layered, the same with
// nothing kept (every window picture dropped first, so background, frame and
// shadow are drawn), the same with the picture decoded anew, and of one
// BitBlt of the whole window (the floor to compare with).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "bench/support/median_time.h"
#include "bench/support/table_row.h"
#include "ui/controls/display/label.h"
#include "ui/core/toolkit.h"
#include "ui/core/window_picture_cache.h"
#include "ui/host/toolkit_startup.h"
#include "ui/core/window.h"

namespace {

// Every window in the run has this size, and the BitBlt floor copies exactly this many pixels.
constexpr int kWidth = 438;
constexpr int kHeight = 328;
constexpr int kWarmUp = 10;
// Each figure comes after 10 unmeasured runs and is the median of 200. With an even count,
// MedianMilliseconds takes element 100 after nth_element, so this is the upper of the two middle
// values.
constexpr int kRuns = 200;

// Every measure goes through this one helper, so all figures use the same warm-up and run count,
// and each timed run includes a GdiFlush.
double Median(const std::function<void()>& work) {
  return bench_support::MedianMilliseconds(work, kWarmUp, kRuns);
}

// Drops what the renders queued for the window (paints, invalidations).
void Drain() {
  // Dispatches every pending message of this thread's queue, not only the host's, so paints and
  // invalidations queued by setup or by the renders are handled and do not pile up.
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

struct BenchWindow {
  HWND host = nullptr;
  Ex_Window window;
  Ex_Label headline;
  Ex_Label status;

  // layeredAlpha is -1 for the plain window and 230 for the layered one. x places the windows side
  // by side without overlap: 40 + 438 = 478, which is less than 500.
  BenchWindow(const std::vector<std::uint8_t>& picture, int layeredAlpha, int x) {
    host = CreateWindowExW(0, kToolkitWindowClass, L"bench", WS_POPUP | WS_MINIMIZEBOX, x, 40, kWidth, kHeight,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    WindowCreateOptions options;
    options.backgroundImage = picture;
    options.captionFlags = 1328;
    options.layeredAlpha = layeredAlpha;
    window.Create(host, options);
    headline.Create(host, 24, 58, kWidth - 48, 36, "headline");
    status.Create(host, 24, 104, kWidth - 48, 26, "status");
    // Showing and then draining means the window's first paints are handled during construction,
    // before anything is timed.
    window.Show(0);
    Drain();
  }
  // Destroying the host and then draining handles the messages its destruction queues before the
  // members are destroyed.
  ~BenchWindow() {
    DestroyWindow(host);
    Drain();
  }
};

}  // namespace

int main() {
  ToolkitStartup();
  // Reads the whole picture file into bytes. A missing or unreadable file leaves the vector empty,
  // and main stops with 1.
  std::ifstream file(EX_BACKGROUND_PICTURE, std::ios::binary);
  const std::vector<std::uint8_t> picture{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (picture.empty()) {
    std::printf("window_render_bench: background picture missing\n");
    return 1;
  }

  BenchWindow plain(picture, -1, 40);
  BenchWindow layered(picture, 230, 500);
  // The floor copies the composition surface's DC to the window's DC as a single SRCCOPY of the
  // full window.
  const double blit = Median([&] {
    BitBlt(plain.window.windowDC.Get(), 0, 0, kWidth, kHeight, plain.window.composeSurface.dc.Get(), 0, 0, SRCCOPY);
  });
  // With no picture passed, the render uses whatever the window keeps from earlier renders.
  const double plainRender =
      Median([&] { plain.window.RenderWindow(std::nullopt, std::nullopt, render_mode::kPresent); });
  const double layeredRender =
      Median([&] { layered.window.RenderWindow(std::nullopt, std::nullopt, render_mode::kPresent); });
  // The clear is inside the timed work. Each run therefore draws background, frame and shadow
  // anew, and the clear's own cost is counted too.
  const double plainDrawn = Median([&] {
    SharedWindowPictures().Clear();
    plain.window.RenderWindow(std::nullopt, std::nullopt, render_mode::kPresent);
  });
  const double layeredDrawn = Median([&] {
    SharedWindowPictures().Clear();
    layered.window.RenderWindow(std::nullopt, std::nullopt, render_mode::kPresent);
  });
  // Passing the picture bytes makes each run decode them again before rendering.
  const double plainDecode = Median([&] { plain.window.RenderWindow(picture, std::nullopt, render_mode::kPresent); });
  const double layeredDecode =
      Median([&] { layered.window.RenderWindow(picture, std::nullopt, render_mode::kPresent); });
  // Handles whatever the timing loops queued before the results are printed.
  Drain();

  std::printf("window_render_bench (%d x %d, median of %d)\n", kWidth, kHeight, kRuns);
  std::printf("  BitBlt of the window:                      %8.3f ms\n", blit);
  std::printf("  RenderWindow, non-layered:                 %8.3f ms  (%6.1f x BitBlt)\n", plainRender,
              plainRender / blit);
  std::printf("  RenderWindow, layered (alpha 230):         %8.3f ms  (%6.1f x BitBlt)\n", layeredRender,
              layeredRender / blit);
  std::printf("  the same, nothing kept, non-layered:        %8.3f ms  (%6.1f x BitBlt)\n", plainDrawn,
              plainDrawn / blit);
  std::printf("  the same, nothing kept, layered:            %8.3f ms  (%6.1f x BitBlt)\n", layeredDrawn,
              layeredDrawn / blit);
  std::printf("  RenderWindow + JPEG decode, non-layered:   %8.3f ms  (%6.1f x BitBlt)\n", plainDecode,
              plainDecode / blit);
  std::printf("  RenderWindow + JPEG decode, layered:       %8.3f ms  (%6.1f x BitBlt)\n", layeredDecode,
              layeredDecode / blit);
  // The aim is met when plainRender <= 100 x blit. For example, a 0.05 ms BitBlt allows up to 5
  // ms.
  bench_support::PrintTableRow("a new window's first full render (RenderWindow, non-layered)",
                               bench_support::Cell("%.3f ms = %.0f x BitBlt", plainRender, plainRender / blit),
                               bench_support::Cell("BitBlt of the window %.4f ms", blit), "<= 100 x BitBlt",
                               plainRender <= 100 * blit);
  return 0;
}
