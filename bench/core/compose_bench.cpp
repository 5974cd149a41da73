// Measures, in one run on one 438 x 328 window with fifteen controls laid
// out like the main window: the median time of a full-window RenderArea with
// presentation, of recomposing one 56 x 20 control area and of a button
// repaint, each with the plain GDI+ drawing and with the fast blend side by
// side, and of one BitBlt of the whole window (the floor to compare with).
//
//   compose_bench            both paths, with the ratio plain / fast
//   compose_bench --plain    the plain GDI+ path only
//   compose_bench --fast     the fast path only
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "bench/support/median_time.h"
#include "bench/support/table_row.h"
#include "ui/gfx/argb_color.h"
#include "ui/core/paint_context.h"
#include "ui/gfx/shapes.h"
#include "ui/gfx/text_drawing.h"
#include "ui/core/compose.h"
#include "ui/core/control.h"
#include "ui/core/toolkit.h"
#include "ui/host/toolkit_startup.h"
#include "ui/core/window.h"

namespace {

// The window size is also hard-coded as "438 x 328" in the header printed at the end, so a change
// here needs that string changed too.
constexpr int kWidth = 438;
constexpr int kHeight = 328;
// Every figure passes these same counts to MedianMilliseconds, and kRuns is printed in the header,
// so all medians are comparable.
constexpr int kWarmUp = 30;
constexpr int kRuns = 400;

// A control that paints a face, a frame and a caption, like the real ones.
class BenchControl : public Ex_Control {
 public:
  BenchControl(ArgbColor face, const wchar_t* caption) : face_(face), caption_(caption) {}
  // Every message returns -1, whether or not it is WM_PAINT.
  LRESULT HandleMessage(UINT msg, WPARAM, LPARAM) override {
    if (msg == WM_PAINT) Draw();
    return -1;
  }
  // Public so the benchmark can time a repaint by calling it directly. Drawing is bracketed by
  // BeginControlPaint and EndControlPaint, and the layers go in order: rounded face, gradient
  // overlay, frame, then the caption on top.
  void Draw() {
    PaintContext context;
    RectF r;
    BeginControlPaint(*this, context, r, PaintRegion::kWholeControl, PaintErase::kClear);
    draw::FillRoundRect(context.graphics, r, 3, face_);
    draw::FillGradientRect(context.graphics, r, draw::MakeArgb(0xFFFFFF, 120), draw::MakeArgb(0x000000, 20));
    draw::DrawFrame(context.graphics, r, draw::MakeArgb(0x808080, 200));
    RectF text = r;
    draw::DrawTextWithEffect(context.graphics, text, caption_, DefaultFont(), draw::MakeArgb(0, 210), nullptr, 0);
    EndControlPaint(*this, context);
  }

 private:
  ArgbColor face_;
  // Not owned: every caption passed in is a string literal from the layout table, which outlives
  // the controls.
  const wchar_t* caption_;
};

double Median(const std::function<void()>& work) {
  return bench_support::MedianMilliseconds(work, kWarmUp, kRuns);
}

// Draws the gradient once into the window's background surface before it is shown, so every
// composition blends over the same backdrop. The graphics object is released when it leaves scope.
void PaintBackground(Ex_Window& window) {
  UniqueGpGraphics graphics;
  GdipCreateFromHDC(window.backgroundSurface.dc.Get(), graphics.Put());
  // The rectangle reaches one pixel past the right and bottom edges.
  draw::FillGradientRect(graphics.Get(), RectF{0, 0, kWidth + 1, kHeight + 1}, 0xFFBFE3FF, 0xFF6FA8DC);
}

// Dispatches everything queued until the queue is empty, so window creation and the first paints
// finish before any timing starts.
void PumpPending() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace

enum class Mode { kBoth, kPlainOnly, kFastOnly };

int main(int argc, char** argv) {
  Mode mode = Mode::kBoth;
  // Unknown arguments are ignored, and if both flags are given, the later one wins.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--plain") == 0) mode = Mode::kPlainOnly;
    if (std::strcmp(argv[i], "--fast") == 0) mode = Mode::kFastOnly;
  }
  ToolkitStartup();
  HWND host = CreateWindowExW(0, kToolkitWindowClass, L"compose bench", WS_POPUP, 50, 50, kWidth, kHeight, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!host) {
    std::printf("compose bench: no window (is DISPLAY set?)\n");
    return 1;
  }
  Ex_Window window;
  window.Attach(host);
  PaintBackground(window);
  ShowWindow(host, SW_SHOWNOACTIVATE);

  struct Layout {
    int x, y, w, h;
    ArgbColor face;
    const wchar_t* caption;
  };
  // The main window's controls and caption bar.
  const Layout layout[] = {
      {10, 76, 416, 216, 0xE0FFFFFF, L""},       {12, 32, 80, 20, 0x00000000, L"keyword"},
      {264, 32, 56, 20, 0x00000000, L"count"},   {8, 54, 76, 20, 0x40FFFFFF, L"site 1"},
      {84, 54, 76, 20, 0x40FFFFFF, L"site 2"},   {160, 54, 76, 20, 0x40FFFFFF, L"site 3"},
      {236, 54, 64, 20, 0x40FFFFFF, L"custom"},  {300, 54, 124, 20, 0xF0FFFFFF, L""},
      {88, 32, 176, 20, 0xF0FFFFFF, L""},        {320, 32, 40, 20, 0xF0FFFFFF, L"100"},
      {368, 32, 56, 20, 0xCCECECEC, L"search"},  {10, 300, 310, 20, 0x00000000, L"promotional text"},
      {330, 300, 90, 20, 0x00000000, L"hits: 0"}, {387, 7, 39, 19, 0x30FF0000, L""},
      {359, 7, 28, 19, 0x30FFFFFF, L""},
  };
  std::vector<std::unique_ptr<BenchControl>> controls;
  for (const Layout& l : layout) {
    controls.push_back(std::make_unique<BenchControl>(l.face, l.caption));
    controls.back()->Create(host, MakeRectF(l.x, l.y, l.w, l.h));
  }
  PumpPending();

  const RectF whole = MakeRectF(0, 0, kWidth, kHeight);
  const RectF button = MakeRectF(368, 32, 56, 20);
  // Relies on the layout order: moving the search entry out of index 10 would time a different
  // control than the 56 x 20 area.
  BenchControl& searchButton = *controls[10];
  // Copies the finished compose surface straight to the window, with no drawing or blending, as
  // the lower bound for every other figure.
  const double blit = Median([&] {
    BitBlt(window.windowDC.Get(), 0, 0, kWidth, kHeight, window.composeSurface.dc.Get(), 0, 0, SRCCOPY);
  });

  struct Figures {
    double full = 0;
    double area = 0;
    double repaint = 0;
  };
  // The blend mode is switched before any timed work, so all three figures for one path use the
  // same mode.
  auto measure = [&](bool fast) {
    UseFastBlend(fast);
    Figures f;
    f.full = Median([&] { RenderArea(host, whole, window, true); });
    f.area = Median([&] { RenderArea(host, button, window, true); });
    f.repaint = Median([&] { searchButton.Draw(); });
    return f;
  };
  const bool runPlain = mode != Mode::kFastOnly;
  const bool runFast = mode != Mode::kPlainOnly;
  // A path that is not run keeps zeros, which the row printer shows as "-".
  const Figures plain = runPlain ? measure(false) : Figures{};
  const Figures fast = runFast ? measure(true) : Figures{};
  // Fast blending is left on after measuring, whichever mode was chosen.
  UseFastBlend(true);

  std::printf("compose bench: 438 x 328 window, %zu controls, median of %d runs\n", controls.size(), kRuns);
  std::printf("  one BitBlt of the whole window        %8.4f ms\n", blit);
  std::printf("                                        plain GDI+     fast blend   plain / fast\n");
  auto row = [&](const char* name, double p, double f) {
    std::printf("  %-36s", name);
    if (runPlain) std::printf("  %8.4f ms", p); else std::printf("  %11s", "-");
    if (runFast) std::printf("  %8.4f ms", f); else std::printf("  %11s", "-");
    // The ratio is printed only when both paths ran and the fast figure is above zero, which
    // avoids dividing by zero.
    if (runPlain && runFast && f > 0) std::printf("  %8.2f x", p / f);
    std::printf("\n");
  };
  row("full-window RenderArea + present", plain.full, fast.full);
  row("one 56 x 20 control area + present", plain.area, fast.area);
  row("button repaint (draw + compose)", plain.repaint, fast.repaint);

  // Only the fast path is held to targets. For example, with a BitBlt of 0.2 ms, a repaint passes
  // up to 2 ms and a full recomposition up to 5 ms.
  if (runFast) {
    using bench_support::Cell;
    const std::string floor = Cell("BitBlt of the window %.4f ms", blit);
    bench_support::PrintTableRow("button repaint (draw + compose)",
                                 Cell("%.4f ms = %.1f x BitBlt", fast.repaint, fast.repaint / blit), floor,
                                 "<= 10 x BitBlt", fast.repaint <= 10 * blit);
    bench_support::PrintTableRow("full-window recomposition + present",
                                 Cell("%.4f ms = %.1f x BitBlt", fast.full, fast.full / blit), floor,
                                 "<= 25 x BitBlt", fast.full <= 25 * blit);
  }
  // The controls are released while their host window still exists, and the window is destroyed
  // afterwards.
  controls.clear();
  DestroyWindow(host);
  return 0;
}
