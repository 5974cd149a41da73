/*
 * Draws the search progress line: Create makes it hidden and disabled, SetProgress stores clamped
 * counts and then hides, shows or redraws it, and each paint pass draws a faint track plus a solid
 * part in proportion to done over pages, both in a deepened theme colour.
 */
#include "app/progress_line.h"

#include <algorithm>

#include "ui/core/paint_context.h"
#include "ui/core/window.h"
#include "ui/gfx/argb_color.h"
#include "ui/gfx/shapes.h"

namespace {

constexpr int kTrackAlpha = 70;

// The theme colour of a light window background is too pale for a 2-pixel
// line on the white list: the same hue, deeper.
COLORREF Deepen(COLORREF colour) {
  const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
  const int top = std::max({r, g, b});
  // Each channel is scaled to 85% and then lowered by 1.2 times its gap from the brightest
  // channel; the fallback RGB(150, 190, 235) becomes RGB(25, 107, 199).
  const auto deeper = [top](int c) { return std::clamp(c * 85 / 100 - (top - c) * 6 / 5, 0, 255); };
  return RGB(deeper(r), deeper(g), deeper(b));
}

}  // namespace

COLORREF SearchProgressLine::LineColour() const {
  return Deepen(window ? window->backgroundColour : RGB(150, 190, 235));
}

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
  // Done 7 of pages 5 stores 5; a negative page count stores 0 pages and 0 done, which hides the
  // line.
  done_ = std::clamp(done, 0LL, std::max(pages, 0LL));
  pages_ = std::max(pages, 0LL);
  // Before the control exists only the counts are kept; the next paint uses them.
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
  const COLORREF theme = LineColour();
  GpGraphics* graphics = paint.Graphics();
  const auto fill = [graphics](ArgbColor colour, float width, float height) {
    UniqueGpBrush brush = draw::CreateSolidBrush(colour);
    GdipFillRectangle(graphics, brush.Get(), 0, 0, width, height);
  };
  fill(draw::MakeArgb(theme, kTrackAlpha), rect.width, rect.height);
  if (pages_ > 0 && done_ > 0) {
    const double share = static_cast<double>(done_) / static_cast<double>(pages_);
    // The solid part spans the width times done/pages: on the 414-pixel line, 3 of 6 pages fills
    // 207 pixels.
    fill(draw::MakeArgb(theme, 255), static_cast<float>(rect.width * share), rect.height);
  }
}
