// The popup menu's geometry: size from the items, placement against work
// areas that start at (0, 0) and ones that do not, item rectangles.
#include <gtest/gtest.h>

#include <vector>

#include "ui/controls/menu/menu_layout.h"

using namespace menu_layout;

namespace {

// Fields go into ItemShape in the order kind, style, captionWidth, so a bare Item(w) is a counted
// command item of caption width w.
ItemShape Item(int captionWidth, int style = kItemStyleCommand, int kind = 0) { return {kind, style, captionWidth}; }

// From the cases, the width is the widest counted caption plus 50 (70 gives 120). A sub-menu item
// adds 85 instead (20 gives 105). Separators and kind-5 items add nothing to the width. The height
// is 22 per item, 3 per separator and 16 of padding.
TEST(MenuSize, HeightCountsItemsAndSeparatorsWidthTheWidestCaption) {
  struct Case {
    const char* name;
    std::vector<ItemShape> items;
    int modelWidth;
    MenuSize expected;
  };
  const Case cases[] = {
      {"n ordinary items are 22 n + 16 high", {Item(40), Item(70), Item(10)}, 0, {120, 3 * 22 + 16}},
      {"a separator is 3 high and has no width", {Item(40), Item(500, kItemStyleSeparator), Item(30)}, 0, {90, 2 * 22 + 3 + 16}},
      {"a sub-menu item adds room for the arrow", {Item(40), Item(20, kItemStyleSubmenu)}, 0, {105, 2 * 22 + 16}},
      {"kind 5 is left out of the size", {Item(40), Item(300, kItemStyleSubmenu, kItemKindUncounted)}, 0, {90, 22 + 16}},
      {"a model width wins", {Item(400)}, 120, {120, 22 + 16}},
      {"a small model width is raised to 50", {Item(400)}, 20, {50, 22 + 16}},
      {"an empty menu is only its padding", {}, 0, {0, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A model width of 0 makes the width come from the captions. A nonzero one replaces them but
    // is raised to at least 50, so 400 with 120 gives 120, and 20 gives 50.
    const MenuSize size = ComputeMenuSize(c.items, c.modelWidth);
    EXPECT_EQ(size.width, c.expected.width);
    EXPECT_EQ(size.height, c.expected.height);
  }
}

// Only x and y are checked here, so the flipped flag in expected is never compared for top-level
// menus.
struct PlacementCase {
  const char* name;
  RECT work;
  POINT pointer;
  MenuPosition expected;
};

// Traced with the 100 x 120 menu: a pointer at x 1000 would end at 1100, past 1024, so x becomes
// 1000 - 100 = 900. At 929 the menu ends at 1029, which is within the 5 pixels allowed, so it
// stays. Near the bottom, y = 700 - 120 + 5 = 585. The checks use the work area's own edges,
// including negative ones: -10 - 115 = -125.
TEST(MenuPlacement, TopLevelMenuStaysInsideItsWorkArea) {
  const MenuSize size{100, 120};
  const PlacementCase cases[] = {
      {"room to the right and below", {0, 0, 1024, 768}, {300, 200}, {300, 200, false}},
      {"near the right edge it opens left of the pointer", {0, 0, 1024, 768}, {1000, 200}, {900, 200, false}},
      {"5 pixels of slack at the right edge", {0, 0, 1024, 768}, {929, 200}, {929, 200, false}},
      {"near the bottom it opens above, overlapping the pointer row by 5", {0, 0, 1024, 768}, {300, 700}, {300, 585, false}},
      {"bottom-right corner", {0, 0, 1024, 768}, {1020, 760}, {920, 645, false}},
      // A taskbar on the left or on top: the work area starts past 0.
      {"taskbar on the left, pointer near the right edge", {60, 0, 1024, 768}, {1000, 200}, {900, 200, false}},
      {"taskbar on the left, pointer near the work area's left edge", {60, 0, 1024, 768}, {62, 200}, {62, 200, false}},
      {"taskbar on top, pointer near the bottom", {0, 40, 1024, 768}, {300, 700}, {300, 585, false}},
      // A second monitor right of the first: nothing to flip just because x > width.
      {"second monitor, middle", {1024, 0, 2048, 768}, {1500, 300}, {1500, 300, false}},
      {"second monitor, right edge", {1024, 0, 2048, 768}, {2040, 300}, {1940, 300, false}},
      // A monitor left of or above the primary one has negative coordinates.
      {"monitor on the left, right edge", {-1280, 0, 0, 1024}, {-20, 300}, {-120, 300, false}},
      {"monitor above, bottom edge", {0, -900, 1440, 0}, {400, -10}, {400, -125, false}},
      {"a menu taller than the work area starts at its top", {0, 0, 1024, 100}, {300, 50}, {300, 0, false}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The pointer is passed as separate x and y in screen coordinates, with the menu size and the
    // work area RECT.
    const MenuPosition p = PlaceAtPointer(c.pointer.x, c.pointer.y, size, c.work);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
  }
}

// With the parent's left-top at (200, 100) and the item's top at 30 inside it, y = 100 + 30 - 7 =
// 123. Unflipped, x = parent right - 10 = 340. Flipped, x = parent left - width + 10 = 850 - 150 +
// 10 = 710, and flipped is true.
TEST(MenuPlacement, SubmenuOpensBesideItsParentOrFlipsLeft) {
  const MenuSize size{150, 100};
  const RectF item = MakeRectF(8, 30, 134, 22);  // the parent's third item
  struct Case {
    const char* name;
    RECT work;
    RECT parent;
    MenuPosition expected;
  };
  // The no-room-below case: the item's bottom is 700 + 30 + 22 = 752 and the sub-menu spans 659 to
  // 759, so it ends 7 below that bottom, mirroring the 7 above in the usual case.
  const Case cases[] = {
      {"to the right, overlapping by 10", {0, 0, 1024, 768}, {200, 100, 350, 250}, {340, 123, false}},
      {"no room on the right: to the left, overlapping by 10", {0, 0, 1024, 768}, {850, 100, 1000, 250}, {710, 123, true}},
      {"no room below: ends level with the item's bottom", {0, 0, 1024, 768}, {200, 700, 350, 850}, {340, 659, false}},
      {"second monitor: room to the right", {1024, 0, 2048, 768}, {1200, 100, 1350, 250}, {1340, 123, false}},
      {"second monitor: flips at its own right edge", {1024, 0, 2048, 768}, {1850, 100, 2000, 250}, {1710, 123, true}},
      {"work area with a top taskbar", {0, 60, 1024, 768}, {200, 60, 350, 210}, {340, 83, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MenuPosition p = PlaceSubmenu(c.parent, item, size, c.work);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
    EXPECT_EQ(p.flipped, c.expected.flipped);
  }
}

// With menu width 120, each item sits at x 8 with width 120 - 16 = 104, and item i starts at y 8 +
// 22 i. The separator is drawn at x 33, width 80 and height 3. The item after it starts 3 lower,
// at 77.
TEST(MenuItems, ItemsStackFromEightWithIndentedSeparators) {
  const std::vector<ItemShape> items = {Item(10), Item(10), Item(10), Item(0, kItemStyleSeparator), Item(10)};
  const std::vector<RectF> rects = ItemRects(items, 120);
  ASSERT_EQ(rects.size(), 5u);
  EXPECT_EQ(rects[0], MakeRectF(8, 8, 104, 22));
  EXPECT_EQ(rects[2], MakeRectF(8, 52, 104, 22));
  EXPECT_EQ(rects[3], MakeRectF(33, 74, 80, 3));
  EXPECT_EQ(rects[4], MakeRectF(8, 77, 104, 22));
  // The last item's bottom (77 + 22) plus the 8 of bottom padding must equal the computed height,
  // 4 * 22 + 3 + 16 = 107.
  EXPECT_EQ(rects[4].y + rects[4].height + 8, static_cast<float>(ComputeMenuSize(items, 120).height));
}

}  // namespace
