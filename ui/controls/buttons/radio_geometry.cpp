/*
 * Pure geometry of the radio's look: the sprite cell, the mark's box and origin, and the caption's
 * focus rectangle. Everything is computed from plain values, without touching a control.
 */
#include "ui/controls/buttons/radio_geometry.h"

#include <cmath>

#include "ui/controls/buttons/text_control_face.h"

int RadioCellX(RadioMarkLook look) {
  if (look.checked) return look.hot ? 51 : 34;
  return look.hot ? 17 : 0;
}

bool RadioMarkIsHot(int state, bool justClicked) {
  if (justClicked) return true;
  return state != text_state::kNormal && state != text_state::kFocused;
}

RectF RadioMarkBox(float height) {
  // A 25-pixel control gives a 20 x 17 box; fractions are truncated.
  return RectF{4, 4, 20, static_cast<float>(static_cast<int>(height - 8))};
}

void RadioMarkOrigin(const RectF& box, int& x, int& y) {
  x = static_cast<int>(std::floor(box.x + (box.width - kRadioMarkSize) / 2));
  y = static_cast<int>(std::floor(box.y + (box.height - kRadioMarkSize) / 2));
}

RectF RadioFocusRect(const RectF& textRect, float controlWidth) {
  RectF f{textRect.x - 2, textRect.y - 2, textRect.width + 3, textRect.height + 3};
  // Example: a focus rect at x 30 and 70 wide in a 100-wide control ends at 100, past 92, so its
  // width becomes 68.
  if (f.x + f.width - (controlWidth - 8) > kGeometryTolerance) {
    f.width = static_cast<float>(static_cast<int>(controlWidth - f.x - 2));
  }
  return f;
}
