/*
 * Works out a popup menu's geometry from plain data. ComputeMenuSize turns item shapes into a
 * logical size. PlaceAtPointer or PlaceSubmenu turn a size and a work area into a screen position,
 * and both finish with KeepInside so the top-left corner stays on screen. ItemRects lays the item
 * controls out top to bottom. WorkAreaAt supplies the work area that the placement functions check
 * against.
 */
#include "ui/controls/menu/menu_layout.h"

#include <algorithm>

namespace menu_layout {

MenuSize ComputeMenuSize(const std::vector<ItemShape>& items, int modelWidth) {
  MenuSize size;
  size.height = kPadding;
  int widest = 0;
  bool anySubmenu = false;
  for (const ItemShape& item : items) {
    // Items of this kind add neither height nor width.
    if (item.kind == kItemKindUncounted) continue;
    if (item.style == kItemStyleSeparator) {
      size.height += kSeparatorHeight;
      continue;
    }
    size.height += kItemHeight;
    // A caption 80 pixels wide gives 130. Separators never widen the menu.
    widest = std::max(widest, item.captionWidth + kCaptionExtra);
    anySubmenu = anySubmenu || item.style == kItemStyleSubmenu;
  }
  // A model width of 30 is raised to 50. With width 0, a widest of 130 and a sub-menu item, the
  // result is 145. An empty list with width 0 gives 0 x 16.
  if (modelWidth != 0) {
    size.width = std::max(modelWidth, kMinimumWidth);
  } else {
    size.width = widest + (anySubmenu ? kSubmenuArrowExtra : 0);
  }
  return size;
}

namespace {

// Keeps a menu from starting left of or above the work area (it may still
// be larger than the work area; its top-left corner then stays visible).
void KeepInside(MenuPosition& p, const RECT& workArea) {
  p.x = std::max(p.x, static_cast<int>(workArea.left));
  p.y = std::max(p.y, static_cast<int>(workArea.top));
}

}  // namespace

MenuPosition PlaceAtPointer(int x, int y, MenuSize size, const RECT& workArea) {
  MenuPosition p{x, y, false};
  // The -5 lets the menu overhang the right edge by up to 5 pixels before it flips. With right
  // 1920, x 1800 and width 130, 1925 > 1920, so x becomes 1670.
  if (p.x + size.width - 5 > workArea.right) p.x -= size.width;
  if (p.y + size.height > workArea.bottom) p.y = p.y - size.height + 5;
  KeepInside(p, workArea);
  return p;
}

MenuPosition PlaceSubmenu(const RECT& parent, const RectF& item, MenuSize size, const RECT& workArea) {
  const int itemTop = static_cast<int>(item.y);
  const int itemBottom = static_cast<int>(item.y + item.height);
  // The sub-menu starts 10 pixels inside the parent's right edge and 7 pixels above the item's
  // top, so its first item lines up with the owning item.
  MenuPosition p{parent.right - 10, parent.top + itemTop - 7, false};
  if (p.x + size.width - 5 > workArea.right) {
    p.x = parent.left - size.width + 10;
    p.flipped = true;
  }
  // Raised so the sub-menu's bottom sits 7 pixels below the owning item's bottom.
  if (p.y + size.height > workArea.bottom) p.y = parent.top + itemBottom - size.height + 7;
  KeepInside(p, workArea);
  return p;
}

std::vector<RectF> ItemRects(const std::vector<ItemShape>& items, int menuWidth) {
  std::vector<RectF> rects;
  rects.reserve(items.size());
  // Starts at 8, matching the 8 pixels of kPadding above the first item.
  int y = 8;
  for (const ItemShape& item : items) {
    if (item.style == kItemStyleSeparator) {
      // Separators are inset 33 pixels, past the icon strip.
      rects.push_back(MakeRectF(33, y, menuWidth - 40, kSeparatorHeight));
      y += kSeparatorHeight;
    } else {
      rects.push_back(MakeRectF(8, y, menuWidth - 16, kItemHeight));
      y += kItemHeight;
    }
  }
  return rects;
}

RECT WorkAreaAt(POINT point) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  // MONITOR_DEFAULTTONEAREST resolves even a point that lies off every monitor.
  if (HMONITOR monitor = MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST); monitor && GetMonitorInfoW(monitor, &info)) {
    return info.rcWork;
  }
  RECT work{};
  // Falls back to the system work area, or an empty rectangle when that call fails.
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) work = RECT{0, 0, 0, 0};
  return work;
}

}  // namespace menu_layout
