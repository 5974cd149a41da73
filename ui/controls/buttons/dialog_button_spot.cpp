/*
 * Holds the dialog button's state-free look: which skin cell each state uses, how caption and icon
 * rectangles are shifted for each image layout, and how the light spot advances round the edge.
 * Each Step call moves the spot 6 pixels along its current side and turns it clockwise at a
 * corner.
 */
#include "ui/controls/buttons/dialog_button_spot.h"

#include "ui/controls/buttons/text_control_face.h"
#include "ui/gfx/text_drawing.h"

// Cells are 13 pixels wide with a one-pixel gap, so the second and third cells start at 14 and 28.
int DialogSkinCellX(int state) {
  switch (state) {
    case text_state::kHot:
    case text_state::kFocused: return 14;
    case text_state::kPressed: return 28;
    default: return 0;
  }
}

// Only the four listed layouts are moved; any other layout leaves both rectangles where they were.
void NudgeDialogButtonLayout(int imageLayout, RectF& textRect, RectF& imageRect) {
  auto move = [](RectF& r, float dx, float dy) {
    r.x += dx;
    r.y += dy;
  };
  switch (imageLayout) {
    case image_layout::kImageLeftCentred:
      move(textRect, -2, -2);
      move(imageRect, -2, -2);
      break;
    case image_layout::kImageAtLeftEdge:
      move(textRect, 4, -2);
      move(imageRect, 4, -2);
      break;
    case image_layout::kImageAboveCentred:
      move(imageRect, 0, -4);
      move(textRect, -1, -2);
      break;
    case image_layout::kImageAtTopEdge:
      move(imageRect, 0, 2);
      move(textRect, -1, 4);
      break;
    default: break;
  }
}

// Example: an 80 x 30 button gives across 78 and down 26. Starting at x 6, the spot reaches x 78
// after 12 ticks, is pinned there and starts down the right side.
void HighlightSpot::Step(int width, int height) {
  const float across = static_cast<float>(width - 2);
  const float down = static_cast<float>(height - 4);
  switch (phase) {
    case spot_phase::kTop:
      x += kSpotStep;
      if (x >= across - kGeometryTolerance) {
        x = across;
        phase = spot_phase::kRight;
      }
      break;
    case spot_phase::kRight:
      y += kSpotStep;
      if (y >= down - kGeometryTolerance) {
        y = down;
        phase = spot_phase::kBottom;
      }
      break;
    case spot_phase::kBottom:
      x -= kSpotStep;
      if (x <= kGeometryTolerance) {
        x = 0;
        phase = spot_phase::kLeft;
      }
      break;
    case spot_phase::kLeft:
      y -= kSpotStep;
      if (y <= kGeometryTolerance) {
        y = 0;
        phase = spot_phase::kTop;
      }
      break;
    // An unknown phase moves nothing on this tick and restarts on the top side.
    default: phase = spot_phase::kTop; break;
  }
}
