#include "app/progress_line.h"

#include <algorithm>

#include "ui/core/paint_context.h"
#include "ui/core/window.h"
#include "ui/gfx/argb_color.h"
#include "ui/gfx/shapes.h"

namespace {

constexpr int kTrackAlpha = 60;

}  // namespace

Ex_Control* SearchProgressLine::Create(HWND host, const RectF& place) {
  ControlOptions options;
  options.visible = false;
  options.focusable = false;
  Ex_Control* created = Ex_Control::Create(host, place, options);
  if (created) Disabled(true);
  return created;
}

LRESULT SearchProgressLine::HandleMessage(UINT msg, WPARAM, LPARAM) {
  switch (msg) {
    case WM_CREATE:
    case WM_PAINT:
    case control_event::kWindowRendered:
      Draw();
      break;
    default:
      break;
  }
  return -1;
}

void SearchProgressLine::SetProgress(long long done, long long pages) {
  done_ = std::clamp(done, 0LL, std::max(pages, 0LL));
  pages_ = std::max(pages, 0LL);
  if (!handle) return;
  if (pages_ == 0) {
    Visible(false);
    return;
  }
  Draw();
  if (!visible) Visible(true);
}

void SearchProgressLine::Draw() {
  ControlPaintScope paint(*this);
  if (!paint) return;
  const COLORREF theme = window ? window->backgroundColour : RGB(90, 150, 220);
  const RectF whole{0, 0, rect.width, rect.height};
  GpGraphics* graphics = paint.Graphics();
  draw::FillGradientRect(graphics, whole, draw::MakeArgb(theme, kTrackAlpha), draw::MakeArgb(theme, kTrackAlpha), 0);
  if (pages_ > 0 && done_ > 0) {
    const float share = static_cast<float>(static_cast<double>(done_) / static_cast<double>(pages_));
    const RectF part{0, 0, rect.width * share, rect.height};
    draw::FillGradientRect(graphics, part, draw::MakeArgb(theme, 255), draw::MakeArgb(theme, 255), 0);
  }
}
