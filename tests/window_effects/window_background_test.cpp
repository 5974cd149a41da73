// Background pieces that need no window record: the picture's mean colour,
// the native rounded region, the DWM blur conditions.
#include <gtest/gtest.h>

#include <dwmapi.h>

#include <vector>

#include "ui/gfx/bitmap_lock.h"
#include "base/handles.h"
#include "ui/core/toolkit.h"
#include "ui/host/toolkit_startup.h"
#include "ui/core/window_background.h"

namespace {

class WindowBackgroundTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ToolkitStartup(); }

  // A width x height ARGB bitmap whose pixel (x, y) is colour(x, y).
  template <typename Colour>
  static UniqueGpBitmap MakeBitmap(int width, int height, Colour colour) {
    UniqueGpBitmap bitmap;
    if (GdipCreateBitmapFromScan0(width, height, 0, kPixelFormatArgb, nullptr, bitmap.Put()) != Gdiplus::Ok) return {};
    BitmapBitsLock pixels(bitmap.Get(), Gdiplus::ImageLockModeWrite);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) pixels.MutableRow(static_cast<UINT>(y))[x] = colour(x, y);
    }
    return bitmap;
  }

  static UniqueWindow MakeWindow(int width, int height) {
    return UniqueWindow(CreateWindowExW(0, kToolkitWindowClass, L"", WS_POPUP, 50, 50, width, height, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr));
  }
};

TEST_F(WindowBackgroundTest, MeanColourAveragesAllButTheLastRowAndColumn) {
  struct Case {
    const char* name;
    int width, height;
    ARGB (*colour)(int x, int y);
    COLORREF expected;
  };
  const Case cases[] = {
      // Divided by the number of pixels summed: a uniform picture keeps its colour.
      {"uniform", 5, 4, [](int, int) -> ARGB { return 0xFFC86432; }, RGB(0xC8, 0x64, 0x32)},
      // Alpha plays no part, only the colour bytes.
      {"translucent", 3, 3, [](int, int) -> ARGB { return 0x10204060; }, RGB(0x20, 0x40, 0x60)},
      // 2 x 2 block averaged; the last row and column (white) are left out.
      {"block", 3, 3,
       [](int x, int y) -> ARGB {
         if (x == 2 || y == 2) return 0xFFFFFFFF;
         return 0xFF000000u | static_cast<ARGB>((10 + 20 * (2 * y + x)) << 16 | (20 + 20 * (2 * y + x)) << 8 |
                                                 (30 + 20 * (2 * y + x)));
       },
       RGB(40, 50, 60)},
      // One pixel wide: nothing would remain, so the column is kept.
      {"one column", 1, 4, [](int, int y) -> ARGB { return y < 3 ? 0xFF306090 : 0xFFFFFFFF; }, RGB(0x30, 0x60, 0x90)},
      {"one pixel", 1, 1, [](int, int) -> ARGB { return 0xFF0A0B0C; }, RGB(0x0A, 0x0B, 0x0C)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UniqueGpBitmap bitmap = MakeBitmap(c.width, c.height, c.colour);
    ASSERT_TRUE(bitmap);
    const std::optional<COLORREF> mean = ImageMeanColour(bitmap.Get());
    ASSERT_TRUE(mean.has_value());
    EXPECT_EQ(*mean, c.expected) << std::hex << *mean;
  }
  EXPECT_FALSE(ImageMeanColour(nullptr).has_value());
}

TEST_F(WindowBackgroundTest, MeanColourOfALargePictureDoesNotOverflow) {
  // 4200 x 4200 white: the channel sums pass 2^32.
  UniqueGpBitmap bitmap = MakeBitmap(4200, 4200, [](int, int) -> ARGB { return 0xFFFFFFFF; });
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(ImageMeanColour(bitmap.Get()), std::optional<COLORREF>(RGB(255, 255, 255)));
}

TEST_F(WindowBackgroundTest, NativeRegionIsInsetAndRoundedPerFrameStyle) {
  struct Case {
    int frameStyle;
    bool maximised;
    bool applied;
    RECT box;
    bool cornerInside;  // the box's top-left pixel
  };
  // A rounded-rectangle region ends one pixel before its right and bottom
  // coordinates; a plain rectangle region reaches them.
  const Case cases[] = {
      {7, false, true, {6, 6, 194, 114}, false},
      {7, true, true, {5, 5, 195, 115}, false},
      {0, false, true, {6, 6, 195, 115}, true},
      {0, true, true, {5, 5, 196, 116}, true},
      {1, false, false, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frameStyle " << c.frameStyle << (c.maximised ? " maximised" : ""));
    UniqueWindow window = MakeWindow(200, 120);
    ASSERT_TRUE(window);
    EXPECT_EQ(ApplyNativeWindowRegion(window.Get(), 200, 120, c.frameStyle, c.maximised), c.applied);
    UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
    const int kind = GetWindowRgn(window.Get(), region.Get());
    if (!c.applied) {
      EXPECT_EQ(kind, ERROR) << "no region set";
      continue;
    }
    RECT box{};
    GetRgnBox(region.Get(), &box);
    EXPECT_EQ(box.left, c.box.left);
    EXPECT_EQ(box.top, c.box.top);
    EXPECT_EQ(box.right, c.box.right);
    EXPECT_EQ(box.bottom, c.box.bottom);
    EXPECT_EQ(PtInRegion(region.Get(), c.box.left, c.box.top) != FALSE, c.cornerInside);
    EXPECT_TRUE(PtInRegion(region.Get(), 100, 60));
  }
}

TEST_F(WindowBackgroundTest, BlurOnlyForLayeredFramedWindowsOnVersionSix) {
  UniqueWindow window = MakeWindow(200, 120);
  ASSERT_TRUE(window);
  BOOL composition = FALSE;
  DwmIsCompositionEnabled(&composition);
  const bool applies = OsMajorVersion() == 6 && composition;
  struct Case {
    int frameStyle, layeredAlpha;
    bool expected;
  };
  const Case cases[] = {{7, 255, applies}, {0, 200, applies}, {1, 255, false}, {7, -1, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(ApplyBlurBehind(window.Get(), 6, 6, 195, 115, c.frameStyle, c.layeredAlpha), c.expected)
        << c.frameStyle << " " << c.layeredAlpha;
  }
  RecordProperty("OsMajorVersion", OsMajorVersion());
  RecordProperty("DwmCompositionEnabled", composition ? 1 : 0);
}

}  // namespace
