#pragma once
// The colours of a text control's default face (push buttons): six entries
// per visual state, each a COLORREF and an alpha. The two gradient entries
// take their colour from the window's background colour, so a button is
// tinted like the window it sits on.
#include <windows.h>

#include <array>

#include "ui/gfx/argb_color.h"

// Visual states of a text control (the `state` field).
namespace text_state {
inline constexpr int kFaded = -1;
inline constexpr int kNormal = 0;
inline constexpr int kHot = 1;
inline constexpr int kPressed = 2;
inline constexpr int kFocused = 3;
}  // namespace text_state

// Roles of the six face entries.
enum class FaceRole : int {
  Fill = 0,            // the whole face
  GradientTop = 1,     // window background tint at the top
  GradientBottom = 2,  // ... and at the bottom
  OuterBorder = 3,
  InnerBorder = 4,
  BottomLine = 5,      // the row under the borders
};

struct FaceEntry {
  COLORREF colour = 0;
  int alpha = 0;
  bool fromWindowBackground = false;  // colour comes from the window, not from `colour`
};

using FaceTable = std::array<FaceEntry, 6>;

// The table of a state; any value other than the five states draws as normal.
const FaceTable& FaceTableForState(int state);

// The ARGB colour of one entry, the window background filled in where the
// entry asks for it.
ArgbColor FaceColour(int state, FaceRole role, COLORREF windowBackground);
