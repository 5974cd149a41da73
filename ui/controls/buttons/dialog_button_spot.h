#pragma once
// The pure parts of the dialog button's look: which skin cell a state uses,
// how the caption is nudged for the skin, and the light spot that runs
// clockwise round the edge while the button has keyboard focus.
#include "ui/gfx/rect_f.h"

// The skin: four 13 x 28 cells one pixel apart; the face is stretched from
// a cell by nine-slice around the middle cell kDialogSkinCentre.
inline constexpr int kDialogSkinCellWidth = 13;
inline constexpr int kDialogSkinCellHeight = 28;
inline constexpr RectF kDialogSkinCentre{5, 5, 3, 15};

// Left edge of the skin cell for a visual state: hot and focused share the
// hot cell, pressed has its own, everything else (normal, faded) the first.
int DialogSkinCellX(int state);

// Moves the caption and icon rectangles so that they sit on the skin's
// visible body for the given image layout; other layouts are left alone.
void NudgeDialogButtonLayout(int imageLayout, RectF& textRect, RectF& imageRect);

// Sides of the button the spot travels along, clockwise.
namespace spot_phase {
inline constexpr int kTop = 1;     // moving right
inline constexpr int kRight = 2;   // moving down
inline constexpr int kBottom = 3;  // moving left
inline constexpr int kLeft = 4;    // moving up
}  // namespace spot_phase

inline constexpr float kSpotStep = 6.0f;      // pixels per tick
inline constexpr unsigned kSpotTickMs = 100;  // tick of the spot timer

struct HighlightSpot {
  int phase = spot_phase::kTop;
  float x = 6.0f;  // centre, control coordinates
  float y = 0.0f;

  // Starts over at the top left, as when focus arrives.
  void Restart() { *this = HighlightSpot{}; }
  // One step along the edge of a button of whole-pixel `width` x `height`:
  // the spot turns at x = width - 2 and y = height - 4 and at 0.
  void Step(int width, int height);
};
