#pragma once
// The pure parts of the radio button's look: the sprite cell for a state,
// the box the check mark is centred in, and the focus rectangle around the
// caption.
#include "ui/gfx/rect_f.h"

inline constexpr int kRadioMarkSize = 17;  // sprite cells are 17 x 17
inline constexpr float kRadioCaptionX = 24;  // the caption starts here

// How the mark shows.
struct RadioMarkLook {
  bool checked = false;
  bool hot = false;
};

// Left edge of the sprite cell: unchecked, unchecked hot, checked, checked hot.
int RadioCellX(RadioMarkLook look);

// Whether the mark shows hot: after a click once, otherwise for the hot,
// pressed and faded states (focused counts as normal).
bool RadioMarkIsHot(int state, bool justClicked);

// The box the mark is centred in and clipped to, for a control of `height`.
RectF RadioMarkBox(float height);

// Top-left corner of the 17 x 17 mark centred in `box` on whole pixels
// (half pixels round towards the top left).
void RadioMarkOrigin(const RectF& box, int& x, int& y);

// The dashed focus rectangle around the laid-out caption, cut so that it
// ends 2 pixels inside a control of `controlWidth`.
RectF RadioFocusRect(const RectF& textRect, float controlWidth);
