#include "ui/core/window_animations.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "base/handles.h"
#include "ui/gfx/surface.h"
#include "ui/core/message_pump.h"
#include "ui/core/window_background.h"

namespace {

// Blends `from` of `source` into `to` of `target` with a constant alpha on
// top of the source's per-pixel alpha (stretching when the sizes differ).
void Blend(HDC target, const RECT& to, HDC source, const RECT& from, int alpha) {
  alpha = std::min(alpha, 255);
  if (alpha <= 0 || to.right <= to.left || to.bottom <= to.top || from.right <= from.left || from.bottom <= from.top)
    return;
  BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(alpha), AC_SRC_ALPHA};
  GdiAlphaBlend(target, to.left, to.top, to.right - to.left, to.bottom - to.top, source, from.left, from.top,
                from.right - from.left, from.bottom - from.top, blend);
}

// Copies the same rectangle of `source` into `target` at `alpha`.
void BlendInPlace(HDC target, HDC source, const RECT& area, int alpha) { Blend(target, area, source, area, alpha); }

// Animations process messages between steps; a message that closes or shows
// the same window again must not start a second animation inside the first.
class AnimationGuard {
 public:
  explicit AnimationGuard(HWND hwnd) : hwnd_(hwnd) {
    entered_ = std::find(Active().begin(), Active().end(), hwnd) == Active().end();
    if (entered_) Active().push_back(hwnd);
  }
  ~AnimationGuard() {
    if (entered_) Active().erase(std::find(Active().begin(), Active().end(), hwnd_));
  }
  AnimationGuard(const AnimationGuard&) = delete;
  AnimationGuard& operator=(const AnimationGuard&) = delete;
  bool Entered() const { return entered_; }

 private:
  static std::vector<HWND>& Active() {
    thread_local std::vector<HWND> active;
    return active;
  }
  HWND hwnd_;
  bool entered_ = false;
};

// Presents the step, reports it, lets the window's own messages run and
// pauses. False when the window did not survive its messages.
bool FinishStep(HWND hwnd, const MemorySurface& surface, int width, int height, const AnimationStep& step,
                const AnimationStepObserver& observer) {
  PresentLayered(hwnd, surface.dc.Get(), width, height);
  if (observer) observer(step);
  ProcessPendingMessages();
  if (!IsWindow(hwnd)) return false;
  Sleep(step.pauseMs);
  return true;
}

// A fading band along one axis. `line(p)` is the rectangle of line p (a column
// or a row); the band's k-th line (k = 1..100, from the fully drawn side)
// gets alpha trunc(alpha / 100 * (101 - k)), computed in integers so that
// 255 / 100 does not lose a step to rounding.
template <typename LineAt, typename Position>
void BlendFadingBand(HDC target, HDC source, int alpha, int extent, LineAt line, Position position) {
  for (int k = 1; k <= 100; ++k) {
    const int p = position(k);
    if (p < 0 || p >= extent) continue;
    BlendInPlace(target, source, line(p), alpha * (101 - k) / 100);
  }
}

RECT Columns(int from, int to, int height) { return RECT{from, 0, to, height}; }
RECT Rows(int from, int to, int width) { return RECT{0, from, width, to}; }

// One step of the show reveal (types 2..6): the first e lines from the start
// edge at full step alpha, then 100 lines fading out.
RECT DrawReveal(HDC target, HDC source, int type, int width, int height, int i, int alpha) {
  const bool horizontal = type == 3 || type == 4;
  const bool fromEnd = type == 4 || type == 2 || type == 6;
  const int extent = horizontal ? width : height;
  const int e = std::min(extent, (extent / 10) * (i - 1));
  const int solidFrom = fromEnd ? extent - e : 0;
  const int solidTo = fromEnd ? extent : e;
  auto span = [&](int from, int to) { return horizontal ? Columns(from, to, height) : Rows(from, to, width); };
  const RECT solid = span(solidFrom, solidTo);
  BlendInPlace(target, source, solid, alpha);
  BlendFadingBand(
      target, source, alpha, extent, [&](int p) { return span(p, p + 1); },
      [&](int k) { return fromEnd ? extent - e - k : e + k - 1; });
  return solid;
}

// Draws show step i (1..10) of `type` into `target`: the step alpha is
// 25 (i - 1) and the pause trunc(duration / 10), except for the zoom.
AnimationStep DrawShowStep(HDC target, HDC composition, int type, int width, int height, int i, DWORD pause) {
  AnimationStep step;
  step.step = i;
  step.alpha = 25 * (i - 1);
  step.pauseMs = pause;
  step.surface = target;
  const RECT whole{0, 0, width, height};
  if (type == 1) {
    BlendInPlace(target, composition, whole, step.alpha);
    step.area = whole;
  } else if (type == 7) {
    const int sx = width / 100;  // trunc(width * 0.1 / 10)
    const int sy = height / 100;
    const int k = 10 - i;
    step.area = RECT{sx * k, sy * k, width - sx * k, height - sy * k};
    Blend(target, step.area, composition, whole, step.alpha);
    step.pauseMs = static_cast<DWORD>(std::min(11 - i, 10));
  } else {
    step.area = DrawReveal(target, composition, type, width, height, i, step.alpha);
  }
  return step;
}

int CloseStepCount(int type) { return (type >= 2 && type <= 6) ? 20 : 15; }

// Draws close step i of `type` from `picture` into `target`.
AnimationStep DrawCloseStep(HDC target, HDC picture, int type, int width, int height, int i) {
  AnimationStep step;
  step.step = i;
  step.surface = target;
  const RECT whole{0, 0, width, height};
  switch (type) {
    case 1:
      step.alpha = 255 - 17 * i;
      step.area = whole;
      step.pauseMs = 10;
      BlendInPlace(target, picture, whole, step.alpha);
      break;
    case 2: {
      // Offset of each side: outwards while growing, then inwards.
      const double offset = 1.5 * i <= 5 ? -1.5 * i : -4.5 + 2.0 * (i - 3);
      const int left = static_cast<int>(offset);
      step.alpha = 255 - 12 * i;
      step.area = RECT{left, left, left + static_cast<int>(width - 2 * offset), left + static_cast<int>(height - 2 * offset)};
      step.pauseMs = static_cast<DWORD>(std::max(16 - i, 10));
      Blend(target, step.area, picture, whole, step.alpha);
      break;
    }
    case 7: {
      const int dx = width * i / 40;
      const int dy = height * i / 40;
      step.alpha = 255 - 17 * i;
      step.area = RECT{dx, dy, width - dx, height - dy};
      step.pauseMs = 10;
      Blend(target, step.area, picture, whole, step.alpha);
      break;
    }
    default: {  // 3..6: wipes
      const int steps = CloseStepCount(type);
      const bool horizontal = type == 3 || type == 4;
      const bool keepsEnd = type == 3 || type == 5;  // the remaining part lies at the right or bottom
      const int extent = horizontal ? width : height;
      const int remaining = extent * (steps - i) / steps;
      const int from = keepsEnd ? extent - remaining : 0;
      const int to = keepsEnd ? extent : remaining;
      auto span = [&](int a, int b) { return horizontal ? Columns(a, b, height) : Rows(a, b, width); };
      // Fully drawn except the 100 lines at the moving edge.
      step.area = keepsEnd ? span(std::min(to, from + 100), to) : span(from, std::max(from, to - 100));
      step.alpha = 255;
      step.pauseMs = 8;
      BlendInPlace(target, picture, step.area, 255);
      BlendFadingBand(
          target, picture, 255, extent, [&](int p) { return span(p, p + 1); },
          [&](int k) {
            const int p = keepsEnd ? from + 100 - k : to - 101 + k;
            return (p >= from && p < to) ? p : -1;
          });
      break;
    }
  }
  return step;
}

bool IsAnimationType(int type) { return type >= 1 && type <= 7; }

}  // namespace

void AnimateShow(HWND hwnd, HDC composeDC, int layeredAlpha, int type, bool blurBehind, int frameStyle,
                 int durationMs, const AnimationStepObserver& observer, float scale) {
  if (!IsWindow(hwnd)) return;
  AnimationGuard guard(hwnd);
  if (!guard.Entered()) return;
  RECT bounds{};
  GetWindowRect(hwnd, &bounds);
  const int width = bounds.right - bounds.left;
  const int height = bounds.bottom - bounds.top;
  if (!IsAnimationType(type) || width <= 0 || height <= 0) {
    ShowWindow(hwnd, SW_SHOWNORMAL);
    return;
  }
  MemorySurface surface(nullptr, width, height);
  if (!surface.Valid()) {
    ShowWindow(hwnd, SW_SHOWNORMAL);
    return;
  }

  const LONG exStyle = GetWindowLongW(hwnd, GWL_EXSTYLE);
  const bool wasLayered = (exStyle & WS_EX_LAYERED) != 0;
  if (layeredAlpha == -1) ApplyNativeWindowRegion(hwnd, width, height, frameStyle, IsZoomed(hwnd) != FALSE, scale);
  if (!wasLayered) SetWindowLongW(hwnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
  surface.Clear();
  PresentLayered(hwnd, surface.dc.Get(), width, height);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  if (blurBehind) ApplyBlurBehind(hwnd, 0, 0, 0, 0, frameStyle, layeredAlpha);

  const DWORD pause = durationMs > 0 ? static_cast<DWORD>(durationMs / 10) : 0;
  for (int i = 1; i <= 10; ++i) {
    surface.Clear();
    const AnimationStep step = DrawShowStep(surface.dc.Get(), composeDC, type, width, height, i, pause);
    if (!FinishStep(hwnd, surface, width, height, step, observer)) return;
  }

  PresentLayered(hwnd, composeDC, width, height);
  if (observer) observer(AnimationStep{0, 255, RECT{0, 0, width, height}, 0, composeDC});
  if (blurBehind) ApplyBlurBehind(hwnd, 6, 6, width - 5, height - 5, frameStyle, layeredAlpha);
  if (!wasLayered) SetWindowLongW(hwnd, GWL_EXSTYLE, GetWindowLongW(hwnd, GWL_EXSTYLE) & ~WS_EX_LAYERED);
}

void AnimateClose(HWND hwnd, HDC composeDC, int layeredAlpha, int type, bool blurBehind, int frameStyle,
                  const AnimationStepObserver& observer) {
  if (!IsAnimationType(type) || !IsWindow(hwnd)) return;
  AnimationGuard guard(hwnd);
  if (!guard.Entered()) return;
  RECT bounds{};
  GetWindowRect(hwnd, &bounds);
  const int width = bounds.right - bounds.left;
  const int height = bounds.bottom - bounds.top;
  if (width <= 0 || height <= 0) return;
  MemorySurface snapshot(nullptr, width, height);
  MemorySurface surface(nullptr, width, height);
  if (!snapshot.Valid() || !surface.Valid()) return;

  // From here on the picture comes from the snapshot: the composition may
  // change or go away while the window's messages run between steps.
  BitBlt(snapshot.dc.Get(), 0, 0, width, height, composeDC, 0, 0, SRCCOPY);
  const LONG exStyle = GetWindowLongW(hwnd, GWL_EXSTYLE);
  if (!(exStyle & WS_EX_LAYERED)) SetWindowLongW(hwnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
  if (blurBehind) ApplyBlurBehind(hwnd, 0, 0, 0, 0, frameStyle, layeredAlpha);
  PresentLayered(hwnd, snapshot.dc.Get(), width, height);

  for (int i = 1; i <= CloseStepCount(type); ++i) {
    surface.Clear();
    const AnimationStep step = DrawCloseStep(surface.dc.Get(), snapshot.dc.Get(), type, width, height, i);
    if (!FinishStep(hwnd, surface, width, height, step, observer)) return;
  }
}
