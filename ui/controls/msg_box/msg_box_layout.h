#pragma once
// Where the message box goes and how big it is: 320 x 150 at least, grown
// to fit the message, but never beyond the work area — a message too wide
// for it is wrapped, one too tall is cut at the bottom of the box.
#include <windows.h>

#include <functional>

#include "ui/gfx/rect_f.h"

struct MsgBoxTextSize {
  float width = 0;
  float height = 0;
};

// Measures the message: its natural size when `wrapWidth` is 0, otherwise
// laid out in lines no wider than `wrapWidth`.
using MsgBoxMeasure = std::function<MsgBoxTextSize(float wrapWidth)>;

inline constexpr int kMsgBoxMinWidth = 320;
inline constexpr int kMsgBoxMinHeight = 150;
inline constexpr int kMsgBoxButtonWidth = 70;
inline constexpr int kMsgBoxButtonStride = 75;
inline constexpr int kMsgBoxButtonRightMargin = 8;
inline constexpr int kMsgBoxButtonBottomOffset = 35;  // from the bottom edge to a button's top
inline constexpr int kMsgBoxIconX = 30;
inline constexpr int kMsgBoxIconY = 40;
inline constexpr int kMsgBoxIconSize = 40;

struct MsgBoxGeometry {
  RECT window{};   // screen coordinates
  RectF textRect;  // client coordinates of the message label
  bool wrapped = false;  // the message is wrapped to fit the work area

  int Width() const { return window.right - window.left; }
  int Height() const { return window.bottom - window.top; }
};

// `reference` is the rectangle the box is centred on (the owner or the work
// area); `workArea` limits the box (an empty one limits nothing).
MsgBoxGeometry LayoutMsgBox(const RECT& reference, const RECT& workArea, bool hasIcon, const MsgBoxMeasure& measure);

// Position of button `position` (1-based, from the right) in a box.
inline int MsgBoxButtonX(int boxWidth, int position) {
  return boxWidth - position * kMsgBoxButtonStride - kMsgBoxButtonRightMargin;
}
inline int MsgBoxButtonY(int boxHeight) { return boxHeight - kMsgBoxButtonBottomOffset; }
