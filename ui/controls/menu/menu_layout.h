#pragma once
// The popup menu's geometry as plain functions: the menu's size from its
// items, where a menu or sub-menu opens against the work area, and where
// each item control sits. Kept apart from the windows so tests can feed it
// any work area, including ones that do not start at (0, 0).
#include <windows.h>

#include <functional>
#include <vector>

#include "ui/gfx/rect_f.h"

namespace menu_layout {

inline constexpr int kMinimumWidth = 50;
inline constexpr int kPadding = 16;         // 8 above the first item and 8 below the last
inline constexpr int kItemHeight = 22;
inline constexpr int kSeparatorHeight = 3;
inline constexpr int kCaptionExtra = 50;    // icon cell and margins around the caption
inline constexpr int kSubmenuArrowExtra = 15;
inline constexpr int kItemStyleCommand = 0;
inline constexpr int kItemStyleSeparator = 1;
inline constexpr int kItemStyleSubmenu = 2;
inline constexpr int kItemKindCheck = 4;
inline constexpr int kItemKindDisabled = -1;
inline constexpr int kItemKindUncounted = 5;

// What the size computation needs of an item.
struct ItemShape {
  int kind = 0;
  int style = 0;
  int captionWidth = 0;  // text extent of the caption, pixels
};

struct MenuSize {
  int width = 0;
  int height = 0;
};

// Height: 16 + 3 per separator + 22 per other item; items of kind 5 are not
// counted. Width: the model width (at least 50 when not 0), or, when 0, the
// widest counted caption + 50, plus 15 when any counted item owns a sub-menu.
MenuSize ComputeMenuSize(const std::vector<ItemShape>& items, int modelWidth);

struct MenuPosition {
  int x = 0;
  int y = 0;
  bool flipped = false;  // a sub-menu that opens to the left of its parent
};

// A top-level menu opened at the pointer (x, y): to the left of the pointer
// when it would cross the work area's right edge, above it (overlapping the
// pointer row by 5 pixels) when it would cross the bottom edge, and never
// past the left or top edge. `workArea` is in screen coordinates and may
// start anywhere (a taskbar on the left or top, a second monitor).
MenuPosition PlaceAtPointer(int x, int y, MenuSize size, const RECT& workArea);

// A sub-menu beside its parent menu window `parent` (screen rectangle) for
// the item at `item` (the parent window's client coordinates): to the
// right, overlapping by 10 pixels, or to the left (flipped) when it does
// not fit; raised to end at the item's bottom when it would cross the
// bottom edge.
MenuPosition PlaceSubmenu(const RECT& parent, const RectF& item, MenuSize size, const RECT& workArea);

// Item control rectangles, top to bottom from y = 8: separators at
// (33, y, W - 40, 3), other items at (8, y, W - 16, 22).
std::vector<RectF> ItemRects(const std::vector<ItemShape>& items, int menuWidth);

// The work area of the monitor nearest to a screen point.
RECT WorkAreaAt(POINT point);

}  // namespace menu_layout
