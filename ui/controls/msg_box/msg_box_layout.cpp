/*
 * Sizes and places the message box from a text measurer. It starts at the minimum size and
 * measures the message unwrapped. If the message is wider than the work area allows, it measures
 * again wrapped at that width. The box then grows by fixed margins around the text, and the result
 * is centred on the reference rectangle and pulled inside the work area.
 */
#include "ui/controls/msg_box/msg_box_layout.h"

#include <algorithm>
#include <climits>

namespace {

// Start of a span of `size` centred on [start, start + extent).
int Centre(int start, int extent, int size) { return start + (extent - size) / 2; }

// Moves a span of `size` at `pos` inside [lo, hi) when it fits, else to lo.
int KeepInside(int pos, int size, int lo, int hi) {
  // An empty or inverted range leaves the position as it is.
  if (hi <= lo) return pos;
  // A span wider than the range is first moved to hi - size, then max() puts it at lo, so it
  // starts at lo and runs past hi.
  if (pos + size > hi) pos = hi - size;
  return std::max(pos, lo);
}

}  // namespace

MsgBoxGeometry LayoutMsgBox(const RECT& reference, const RECT& workArea, bool hasIcon, const MsgBoxMeasure& measure) {
  const int refWidth = reference.right - reference.left;
  const int refHeight = reference.bottom - reference.top;
  int width = kMsgBoxMinWidth;
  int height = kMsgBoxMinHeight;
  // With an icon the label starts at x 85, clear of the icon cell at 30..70. This gives a 200 x 50
  // text area at the minimum size; without an icon it is 260 x 50.
  RectF text = hasIcon ? RectF{85, 43, static_cast<float>(width - 120), static_cast<float>(height - 100)}
                       : RectF{30, 43, static_cast<float>(width - 60), static_cast<float>(height - 100)};
  // These margins (120 or 60 across, 100 down) stay fixed as the box grows around the text.
  const int marginX = width - static_cast<int>(text.width);
  const int marginY = height - static_cast<int>(text.height);

  const int workWidth = workArea.right - workArea.left;
  const int workHeight = workArea.bottom - workArea.top;
  // With no work area the limit is INT_MAX / 2, so adding a margin to it cannot overflow.
  const int maxWidth = workWidth > 0 ? std::max(kMsgBoxMinWidth, workWidth) : INT_MAX / 2;
  const int maxHeight = workHeight > 0 ? std::max(kMsgBoxMinHeight, workHeight) : INT_MAX / 2;

  MsgBoxGeometry geometry;
  MsgBoxTextSize size = measure(0);
  const float maxTextWidth = static_cast<float>(maxWidth - marginX);
  if (size.width > maxTextWidth) {
    // Too wide for the screen: wrap at the widest line the box can hold.
    geometry.wrapped = true;
    size = measure(maxTextWidth);
    size.width = std::min(size.width, maxTextWidth);
  }

  // Example, no icon: measured width 300 > 260, so the box becomes 360 wide. The text width
  // becomes 310, then min(310, 360 - 30 - 20) keeps it at 310.
  if (size.width > text.width) {
    width = std::min(static_cast<int>(size.width) + marginX, maxWidth);
    text.width = geometry.wrapped ? maxTextWidth : size.width + 10;
    text.width = std::min(text.width, static_cast<float>(width) - text.x - 20);
  }
  if (size.height > text.height) {
    height = std::min(static_cast<int>(size.height) + marginY, maxHeight);
    // The extra 5 pixels keep the last line from being clipped by rounding.
    text.height = std::min(size.height, static_cast<float>(height - marginY)) + 5;
  }
  // A message lower than 30 pixels (about one line) is moved down 4 pixels.
  if (size.height - 30 < -kGeometryTolerance) text.y += 4;

  int x = Centre(reference.left, refWidth, width);
  int y = Centre(reference.top, refHeight, height);
  if (workWidth > 0 && workHeight > 0) {
    x = KeepInside(x, width, workArea.left, workArea.right);
    y = KeepInside(y, height, workArea.top, workArea.bottom);
  }
  geometry.window = RECT{x, y, x + width, y + height};
  geometry.textRect = text;
  return geometry;
}
