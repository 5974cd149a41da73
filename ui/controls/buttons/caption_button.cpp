#include "ui/controls/buttons/caption_button.h"

#include <algorithm>

#include "ui/gfx/art_drawing.h"
#include "ui/core/paint_context.h"
#include "ui/controls/buttons/skin_strip.h"

// What each event does to the button:
//
//   event               state     force  steps  other effect
//   WM_DESTROY          -         -      -      captionKind and skinState cleared
//   WM_PAINT            normal    yes    0
//   left press          pressed   no     0
//   left release        hover     no     0
//   mouse enter         hover     no     3      (fades in)
//   mouse leave         normal    no     4      (fades out)
//   click               -         -      -      the kind's native action
//   moved (kind 8)      normal    yes    0      the picture follows IsZoomed
LRESULT Ex_CaptionButton::HandleMessage(UINT msg, WPARAM, LPARAM) {
  switch (msg) {
    case WM_DESTROY:
      captionKind = 0;
      skinState = skin_state::kNormal;
      return -1;
    case WM_PAINT:
      DrawState(skin_state::kNormal, SkinRedraw::kAlways, 0);
      return -1;
    case control_event::kMouseEnter:
      DrawState(skin_state::kHover, SkinRedraw::kIfChanged, kFadeInSteps);
      return -1;
    case control_event::kMouseLeave:
      DrawState(skin_state::kNormal, SkinRedraw::kIfChanged, kFadeOutSteps);
      return -1;
    case control_event::kClick:
      OnClick();
      return -1;
    case control_event::kMoved:
      if (captionKind == caption_kind::kMaximize) DrawState(skin_state::kNormal, SkinRedraw::kAlways, 0);
      return -1;
    default:
      return -1;
  }
}

LRESULT Ex_CaptionButton::OnMouse(const MouseEvent& event) {
  if (event.action == MouseAction::kLeftDown) {
    DrawState(skin_state::kPressed, SkinRedraw::kIfChanged, 0);
  } else if (event.action == MouseAction::kLeftUp) {
    DrawState(skin_state::kHover, SkinRedraw::kIfChanged, 0);
  }
  return -1;
}

void Ex_CaptionButton::OnClick() {
  if (disabled || !hostWindow) return;
  switch (captionKind) {
    case caption_kind::kClose:
      PostMessageW(hostWindow, WM_CLOSE, 0, 0);
      break;
    case caption_kind::kMaximize:
      PostMessageW(hostWindow, WM_SYSCOMMAND, IsZoomed(hostWindow) ? SC_RESTORE : SC_MAXIMIZE, 0);
      break;
    case caption_kind::kMinimize:
      if (!IsIconic(hostWindow)) PostMessageW(hostWindow, WM_SYSCOMMAND, SC_MINIMIZE, 0);
      break;
    default:
      break;  // application kinds: the window's click hook reports the click
  }
}

void Ex_CaptionButton::DrawState(int state, SkinRedraw redraw, int steps) {
  if (state == skinState && redraw == SkinRedraw::kIfChanged) return;
  transitionFrames = steps;
  {
    RectF area;
    ControlPaintScope paint(*this, area, PaintRegion::kWholeControl, PaintErase::kClear);
    DrawCell(paint.Graphics(), area, state);
  }
  skinState = state;
}

void Ex_CaptionButton::DrawCell(GpGraphics* target, const RectF& destination, int state) {
  if (!target) return;  // without the strip the button stays transparent, yet clickable
  const std::optional<RectF> cell = SkinCellRect(captionKind, state, IsZoomed(hostWindow) != FALSE);
  if (!cell) return;
  // A cell reaches one row past the strip's bottom (rows 2 to 20 of a
  // 20-row strip). Rows the strip has are drawn one to one; a missing row
  // repeats the strip's last row, so the cell's background has no seam.
  const float stripRows = static_cast<float>(kSkinStripHeight);
  const float present = std::min(cell->height, stripRows - cell->y);
  if (present <= 0) return;
  const float scale = DeviceScale();
  draw::DrawArt(target, SkinStripArt(), scale, RectF{destination.x, destination.y, cell->width, present},
                RectF{cell->x, cell->y, cell->width, present});
  if (present < cell->height) {
    draw::DrawArt(target, SkinStripArt(), scale,
                  RectF{destination.x, destination.y + present, cell->width, cell->height - present},
                  RectF{cell->x, stripRows - 1, cell->width, 1});
  }
}

Ex_Control* Ex_CaptionButton::Create(HWND host, float x, float y, float width, float height, int newCaptionKind,
                                     std::optional<bool> newVisible) {
  if (handle == this) return handle;
  captionKind = newCaptionKind;
  skinState = skin_state::kNormal;
  ControlOptions options;
  options.visible = newVisible.value_or(true);
  options.focusable = false;
  options.transitionInterval = kStepInterval;
  Ex_Control* created = Ex_Control::Create(host, RectF{x, y, width, height}, options);
  if (!created) captionKind = 0;
  return created;
}
