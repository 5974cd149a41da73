#include "ui/controls/scroll_bar/scroll_bar.h"

#include <algorithm>
#include <cmath>

#include "ui/gfx/argb_color.h"
#include "ui/core/paint_context.h"
#include "ui/gfx/shapes.h"

namespace {

constexpr float kTolerance = 1e-7f;

// Colours of the two looks, black at these alphas.
constexpr ArgbColor kHeldArrowOutline = 0xA0000000;
constexpr ArgbColor kHeldArrowFill = 0xA0000000;
constexpr ArgbColor kHeldTriangleOutline = 0x8C000000;
constexpr ArgbColor kArrowFill = 0x64000000;
constexpr ArgbColor kArrowOutline = 0x3C000000;
constexpr ArgbColor kTrackFill = 0x28000000;
constexpr ArgbColor kTrackOutline = 0x1E000000;
constexpr ArgbColor kFullThumbFill = 0x6E000000;  // alpha 110
constexpr ArgbColor kFullThumbOutline = 0x50000000;  // alpha 80
constexpr ArgbColor kRestThumbFill = 0x28000000;  // alpha 40
constexpr ArgbColor kRestThumbOutline = 0x1E000000;  // alpha 30

bool Contains(const RectF& r, float x, float y) {
  return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

void DrawTriangle(GpGraphics* graphics, const GpPointF (&points)[3], ArgbColor fill, ArgbColor outline) {
  if (!graphics) return;
  UniqueGpBrush brush = draw::CreateSolidBrush(fill);
  GdipFillPolygon(graphics, brush.Get(), points, 3, Gdiplus::FillModeAlternate);
  UniqueGpPen pen = draw::CreatePen(outline, 1.0f);
  GdipDrawPolygon(graphics, pen.Get(), points, 3);
}

}  // namespace

// Events and what they do; input and timers change the state and then ask
// Render for the look, which only paints:
//
//   WM_DESTROY        position, thumb, handler and range cleared
//   WM_PAINT          the resting look
//   WM_TIMER          one auto-repeat step while an arrow is held, else the timer stops
//   mouse move        the thumb follows a drag; else the part under the pointer
//                     lights up (ignored while an arrow is held)
//   left press        the part under the pointer is held; auto-repeat starts
//   left release      a drag without live tracking reports now; nothing is held
//   mouse enter/leave cross-fade to the full or the resting look
//   resized           parts laid out again
LRESULT Ex_ScrollBar::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_DESTROY:
      if (hostWindow) KillTimer(hostWindow, reinterpret_cast<UINT_PTR>(this));
      position = thumbLength = 0;
      scrollHandler = Ex_ScrollHandler();
      maximum = minimum = 0;
      pressedPart = hoverPart = scroll_part::kNone;
      return -1;
    case WM_PAINT:
      ShowLook(scroll_render::kRest, RestingPart());
      return -1;
    case WM_TIMER:
      OnTimer();
      return -1;
    case control_event::kMouseEnter:
      if (transitionInterval != 0) transitionFrames = kFadeSteps;
      // The part under the pointer lights up with the move that follows.
      ShowLook(scroll_render::kHover, pressedPart);
      return -1;
    case control_event::kMouseLeave:
      if (transitionInterval != 0) transitionFrames = kFadeSteps;
      ShowLook(scroll_render::kRest, RestingPart());
      return -1;
    case control_event::kResized:
      LayoutParts(static_cast<float>(wparam), static_cast<float>(lparam));
      return -1;
    case control_event::kTransitionFinished:
      transitionFrames = 0;
      return -1;
    default:
      return -1;
  }
}

LRESULT Ex_ScrollBar::OnMouse(const MouseEvent& event) {
  const float x = static_cast<float>(event.point.x) - rect.x;
  const float y = static_cast<float>(event.point.y) - rect.y;
  switch (event.action) {
    case MouseAction::kMove:
      if (pressedPart != scroll_part::kFirstArrow && pressedPart != scroll_part::kSecondArrow) {
        OnPointerMove(x, y, event.captured);
      }
      break;
    case MouseAction::kLeftDown:
      OnPress(x, y);
      break;
    case MouseAction::kLeftUp:
      if (liveTracking == 0 && pressedPart == scroll_part::kThumb) RaiseScrollEvent();
      pressedPart = scroll_part::kNone;
      break;
    default:
      break;
  }
  return -1;
}

void Ex_ScrollBar::OnPointerMove(float x, float y, bool captured) {
  if (captured && pressedPart == scroll_part::kThumb) {
    // The bar holds the mouse: the thumb follows it.
    const int value = ValueFromPoint((Horizontal() ? x : y) - static_cast<float>(grabOffset));
    if (value == position) return;
    position = value;
    if (liveTracking != 0) RaiseScrollEvent();
    ShowLook(scroll_render::kHover, pressedPart);
    return;
  }
  PlaceThumb();
  const int part = pressedPart != scroll_part::kNone ? pressedPart : PartAt(x, y);
  if (pressedPart == scroll_part::kNone && part == hoverPart && part != scroll_part::kNone) {
    return;  // nothing changed under the pointer
  }
  ShowLook(scroll_render::kHover, part);
}

void Ex_ScrollBar::OnPress(float x, float y) {
  PlaceThumb();
  if (pressedPart == scroll_part::kNone) {
    pressedPart = PartAt(x, y);
    if (pressedPart == scroll_part::kThumb) {
      grabOffset = static_cast<int>(Horizontal() ? x - thumbRect.x : y - thumbRect.y);
    }
  }
  ShowLook(scroll_render::kPress, pressedPart);
  if (handle) StartTimer(hostWindow, reinterpret_cast<UINT_PTR>(this), kRepeatInterval);
}

void Ex_ScrollBar::OnTimer() {
  const auto id = reinterpret_cast<UINT_PTR>(this);
  if (pressedPart == scroll_part::kFirstArrow) {
    position -= arrowStep;
    if (position <= minimum) {
      KillTimer(hostWindow, id);
      position = minimum;
    }
  } else if (pressedPart == scroll_part::kSecondArrow) {
    position += arrowStep;
    if (position >= maximum) {
      KillTimer(hostWindow, id);
      position = maximum;
    }
  } else {
    KillTimer(hostWindow, id);
    return;
  }
  ShowLook(scroll_render::kHover, pressedPart);
  RaiseScrollEvent();
}

int Ex_ScrollBar::RestingPart() const { return autoHide == 0 ? pressedPart : scroll_part::kNone; }

void Ex_ScrollBar::ShowLook(int look, int part) {
  PlaceThumb();
  // Without a thumb there is nothing to scroll and no part lights up.
  hoverPart = thumbLength < 1 ? scroll_part::kNone : part;
  Render(look);
}

void Ex_ScrollBar::PlaceThumb() {
  thumbRect = trackRect;
  if (Horizontal()) {
    thumbRect.x = static_cast<float>(GetThumbOffset());
    thumbRect.width = static_cast<float>(thumbLength);
  } else {
    thumbRect.y = static_cast<float>(GetThumbOffset());
    thumbRect.height = static_cast<float>(thumbLength);
  }
}

int Ex_ScrollBar::PartAt(float x, float y) const {
  if (Contains(firstArrowRect, x, y)) return scroll_part::kFirstArrow;
  if (Contains(secondArrowRect, x, y)) return scroll_part::kSecondArrow;
  if (Contains(thumbRect, x, y)) return scroll_part::kThumb;
  if (Contains(trackRect, x, y)) return scroll_part::kTrack;
  return scroll_part::kNone;
}

void Ex_ScrollBar::Render(int look) {
  const bool horizontal = Horizontal();
  GpPointF first[3];
  GpPointF second[3];
  if (horizontal) {
    const float r = secondArrowRect.x;
    first[0] = {2, 4.5f}, first[1] = {5, 1}, first[2] = {5, 8};
    second[0] = {r + 6, 4.5f}, second[1] = {r + 3, 1}, second[2] = {r + 3, 8};
  } else {
    const float b = secondArrowRect.y;
    first[0] = {4.5f, 2}, first[1] = {1, 5}, first[2] = {8, 5};
    second[0] = {4.5f, b + 6}, second[1] = {1, b + 3}, second[2] = {8, b + 3};
  }

  ControlPaintScope paint(*this);
  if (!paint) return;
  GpGraphics* g = paint.Graphics();
  const bool fullLook = look != scroll_render::kRest || autoHide == 0;
  ArgbColor thumbFill = kRestThumbFill;
  ArgbColor thumbOutline = kRestThumbOutline;
  if (fullLook) {
    // The part that lights up is only ever an arrow of a bar with a thumb.
    if (hoverPart == scroll_part::kFirstArrow) {
      draw::DrawRoundRect(g, firstArrowRect, 4, kHeldArrowOutline, Gdiplus::DashStyleSolid, 1.0f);
      DrawTriangle(g, first, kHeldArrowFill, kHeldTriangleOutline);
    } else {
      DrawTriangle(g, first, kArrowFill, kArrowOutline);
    }
    if (hoverPart == scroll_part::kSecondArrow) {
      draw::DrawRoundRect(g, secondArrowRect, 4, kHeldArrowOutline, Gdiplus::DashStyleSolid, 1.0f);
      DrawTriangle(g, second, kHeldArrowFill, kHeldTriangleOutline);
    } else {
      DrawTriangle(g, second, kArrowFill, kArrowOutline);
    }
    draw::FillRoundRect(g, trackRect, 6, kTrackFill);
    draw::DrawRoundRect(g, trackRect, 6, kTrackOutline, Gdiplus::DashStyleSolid, 1.0f);
    thumbFill = kFullThumbFill;
    thumbOutline = kFullThumbOutline;
  }
  if (thumbLength > 0) {
    draw::FillRoundRect(g, thumbRect, 6, thumbFill);
    draw::DrawRoundRect(g, thumbRect, 6, thumbOutline, Gdiplus::DashStyleSolid, 1.0f);
  }
  // The end of the paint scope pushes the new look.
}

int Ex_ScrollBar::ValueFromPoint(float c) const {
  const bool horizontal = Horizontal();
  const int start = static_cast<int>(horizontal ? trackRect.x : trackRect.y);
  const int length = static_cast<int>(horizontal ? trackRect.width : trackRect.height);
  const float cStart = static_cast<float>(start);
  if (c <= cStart) return minimum;
  if (c - static_cast<float>(start + length - thumbLength) >= -kTolerance) return maximum;
  const int room = length - thumbLength;
  const int span = maximum - minimum;
  if (room <= 0 || span == 0) return minimum;  // no room to move or no range: the start
  const double perUnit = static_cast<double>(room) / static_cast<double>(span);
  return static_cast<int>(static_cast<double>(c - cStart) / perUnit - originOffset);
}

int Ex_ScrollBar::GetThumbOffset() const {
  const bool horizontal = Horizontal();
  const int start = static_cast<int>(horizontal ? trackRect.x : trackRect.y);
  const int length = static_cast<int>(horizontal ? trackRect.width : trackRect.height);
  const int span = maximum - minimum;
  if (position == 0 || span == 0) return start;
  const long long offset = static_cast<long long>(position + originOffset) * (length - thumbLength) / span;
  // A position set outside the range still keeps the thumb on the track.
  return start + static_cast<int>(std::clamp<long long>(offset, 0, std::max(0, length - thumbLength)));
}

int Ex_ScrollBar::UpdateThumbLength() {
  const float track = Horizontal() ? trackRect.width : trackRect.height;
  const int length = static_cast<int>(track);
  if (maximum <= 0 || length <= 0) {
    thumbLength = 0;
    return thumbLength;
  }
  const double l = length;
  thumbLength = static_cast<int>(l * (l / (static_cast<double>(maximum) + l)));
  thumbLength = std::max(thumbLength, kMinimumThumbLength);
  return thumbLength;
}

void Ex_ScrollBar::RaiseScrollEvent() {
  if (thumbLength == 0 || !scrollHandler) return;
  // A copy: the handler may rebind the bar's handler or destroy its owner.
  const Ex_ScrollHandler handlerCopy = scrollHandler;
  handlerCopy.Invoke(parent, position);
}

void Ex_ScrollBar::LayoutParts(float width, float height) {
  if (Horizontal()) {
    firstArrowRect = RectF{0, 0, 9, 10};
    secondArrowRect = RectF{width - 9, 0, 9, 10};
    trackRect = RectF{10, 1, width - 20, 8};
  } else {
    firstArrowRect = RectF{0, 0, 10, 9};
    secondArrowRect = RectF{0, height - 9, 10, 9};
    trackRect = RectF{1, 10, 8, height - 20};
  }
  UpdateThumbLength();
}

void Ex_ScrollBar::Prepare(float width, float height, const ScrollBarOptions& options) {
  minimum = options.minimum;
  position = options.position.value_or(minimum);
  maximum = options.maximum.value_or(100);
  largeStep = options.largeStep.value_or(10);
  arrowStep = options.arrowStep.value_or(1);
  liveTracking = options.liveTracking.value_or(true) ? 1 : 0;
  orientation = options.orientation.value_or(kScrollHorizontal);
  autoHide = options.autoHide.value_or(true) ? 1 : 0;
  originOffset = -minimum;
  pressedPart = hoverPart = scroll_part::kNone;
  grabOffset = 0;
  LayoutParts(width, height);
}

Ex_Control* Ex_ScrollBar::Finish(Ex_Control* created) {
  if (!created) position = thumbLength = 0;
  return created;
}

// The bar is not focusable: it has no keyboard behaviour, and a click on it
// must leave the keyboard focus with its owner. It still takes the mouse
// capture through the press query.
namespace {

// The bar is not focusable: it has no keyboard behaviour, and a click on it
// must leave the keyboard focus with its owner. CapturesWhenPressed still
// gives it the mouse while it is held.
ControlOptions BarOptions(const ScrollBarOptions& options) {
  ControlOptions base;
  base.visible = options.visible.value_or(true);
  base.focusable = false;
  base.transitionInterval = Ex_ScrollBar::kFadeInterval;
  base.transitionKind = transition_kind::kCrossFade;
  return base;
}

}  // namespace

Ex_Control* Ex_ScrollBar::Create(HWND host, float x, float y, float width, float height,
                                 const ScrollBarOptions& options) {
  if (handle == this) return handle;
  Prepare(width, height, options);
  return Finish(Ex_Control::Create(host, RectF{x, y, width, height}, BarOptions(options)));
}

Ex_Control* Ex_ScrollBar::Create(Ex_Control* parentControl, float x, float y, float width, float height,
                                 const ScrollBarOptions& options) {
  if (handle == this) return handle;
  Prepare(width, height, options);
  return Finish(Ex_Control::Create(parentControl, RectF{x, y, width, height}, BarOptions(options)));
}

int Ex_ScrollBar::Position(std::optional<int> value) {
  if (!value) return position;
  position = std::clamp(position, 0, std::max(0, maximum));
  if (*value != position) {
    position = *value;
    Paint();
  }
  return position;
}

int Ex_ScrollBar::Minimum(std::optional<int> value) {
  if (!value) return minimum;
  minimum = *value;
  if (position < minimum) position = minimum;
  Paint();
  return minimum;
}

int Ex_ScrollBar::Maximum(std::optional<int> value) {
  if (!value) return maximum;
  maximum = *value;
  position = std::max(minimum, std::min(position, maximum));
  UpdateThumbLength();
  Paint();
  return maximum;
}

int Ex_ScrollBar::LargeStep(std::optional<int> value) {
  if (value) largeStep = *value;
  return largeStep;
}

int Ex_ScrollBar::ArrowStep(std::optional<int> value) {
  if (value) arrowStep = *value;
  return arrowStep;
}

int Ex_ScrollBar::LiveTracking(std::optional<int> value) {
  if (value) liveTracking = *value;
  return liveTracking;
}

int Ex_ScrollBar::AutoHide(std::optional<int> value) {
  if (value) autoHide = *value;
  return autoHide;
}

int Ex_ScrollBar::SetScrollHandler(Ex_ScrollHandler handler) {
  scrollHandler = std::move(handler);
  return 1;
}
