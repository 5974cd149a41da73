// The caption-button skin strip: embedded without its PNG signature, decoded
// into a stream-free ARGB bitmap, and laid out cell by cell as the buttons expect.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "embedded_resources.h"
#include "ui/gfx/bitmap_lock.h"
#include "ui/controls/buttons/skin_strip.h"
#include "ui/core/toolkit.h"
#include "ui/host/toolkit_startup.h"

namespace {

class SkinStripTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ToolkitStartup(); }
};

TEST_F(SkinStripTest, IsStoredWithoutSignatureAndDecodedOnceAsArgb) {
  ASSERT_GT(embedded::SkinStripPngSize, 16u);
  // The data starts with the IHDR chunk that normally follows the signature.
  EXPECT_EQ(std::memcmp(embedded::SkinStripPng, "\0\0\0\x0DIHDR", 8), 0);

  GpBitmap* strip = SkinStrip();
  ASSERT_NE(strip, nullptr);
  UINT width = 0;
  UINT height = 0;
  Gdiplus::PixelFormat format = 0;
  GdipGetImageWidth(strip, &width);
  GdipGetImageHeight(strip, &height);
  GdipGetImagePixelFormat(strip, &format);
  EXPECT_EQ(width, static_cast<UINT>(kSkinStripWidth));
  EXPECT_EQ(height, static_cast<UINT>(kSkinStripHeight));
  EXPECT_EQ(format, kPixelFormatArgb);
  DecodeSkinStrip();
  EXPECT_EQ(SkinStrip(), strip) << "decoded once for the process";
}

TEST_F(SkinStripTest, CellRectanglesFollowTheStripLayout) {
  struct Case {
    int kind;
    bool maximised;
    int normal, hover, pressed, width;
  };
  const Case cases[] = {
      {4, false, 0, 40, 80, 39},     {8, false, 120, 149, 178, 28}, {8, true, 207, 236, 265, 28},
      {16, false, 294, 323, 352, 28}, {32, false, 381, 410, 439, 28}, {64, false, 468, 497, 526, 28},
      {128, false, 555, 584, 613, 28}, {256, true, 642, 671, 700, 28},  // maximised only matters for kind 8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + (c.maximised ? " maximised" : ""));
    // State 0 and every unknown state draw the normal cell.
    const int states[] = {0, 1, 2, 3, -1};
    const int xs[] = {c.normal, c.hover, c.pressed, c.normal, c.normal};
    for (int i = 0; i < 5; ++i) {
      const std::optional<RectF> cell = SkinCellRect(c.kind, states[i], c.maximised);
      ASSERT_TRUE(cell.has_value());
      EXPECT_EQ(*cell, MakeRectF(xs[i], 2, c.width, 19)) << "state " << states[i];
    }
  }
  for (int kind : {0, 1, 2, 12, 512, 1024}) EXPECT_FALSE(SkinCellRect(kind, 0, false).has_value()) << kind;
}

// Every cell of the artwork: a clearly visible glyph well inside its cell,
// a background only in the hover and pressed looks, nothing between cells.
TEST_F(SkinStripTest, EveryCellHoldsACentredGlyphAndTheGapsStayEmpty) {
  BitmapBitsLock pixels(SkinStrip(), Gdiplus::ImageLockModeRead);
  ASSERT_TRUE(pixels.Locked());
  auto alpha = [&](int x, int y) { return static_cast<int>(pixels.Row(y)[x] >> 24); };
  auto red = [&](int x, int y) { return static_cast<int>((pixels.Row(y)[x] >> 16) & 0xFF); };
  auto green = [&](int x, int y) { return static_cast<int>((pixels.Row(y)[x] >> 8) & 0xFF); };

  for (int kind : {4, 8, 16, 32, 64, 128, 256}) {
    for (bool maximised : {false, true}) {
      if (maximised && kind != 8) continue;
      for (int state : {0, 1, 2}) {
        const RectF cell = *SkinCellRect(kind, state, maximised);
        const int x0 = static_cast<int>(cell.x);
        const int width = static_cast<int>(cell.width);
        SCOPED_TRACE("kind " + std::to_string(kind) + " state " + std::to_string(state) + " x " + std::to_string(x0));
        // The glyph: bright, nearly opaque pixels, bounded well inside the cell's visible rows.
        int left = width, right = -1, top = kSkinStripHeight, bottom = -1, strong = 0;
        for (int y = 0; y < kSkinStripHeight; ++y) {
          for (int x = 0; x < width; ++x) {
            if (alpha(x0 + x, y) >= 200 && green(x0 + x, y) >= 200) {
              ++strong;
              left = std::min(left, x);
              right = std::max(right, x);
              top = std::min(top, y);
              bottom = std::max(bottom, y);
            }
          }
        }
        EXPECT_GE(strong, 8);
        EXPECT_GE(top, 5);
        EXPECT_LE(bottom, 17);
        EXPECT_LE(std::abs((left + right + 1) - width), 1) << "horizontally centred";
        // Corner pixel: transparent when normal, a translucent or red background otherwise.
        const int corner = alpha(x0 + 1, 3);
        if (state == 0) {
          EXPECT_EQ(corner, 0);
        } else if (kind == 4) {
          EXPECT_GE(corner, 220);
          EXPECT_GE(red(x0 + 1, 3), 150);
          EXPECT_LE(green(x0 + 1, 3), 60);
        } else {
          EXPECT_GT(corner, 20);
          EXPECT_LT(corner, 120);
        }
      }
    }
  }
  for (int gap : {39, 79, 119, 148, 177, 206, 235, 264, 293, 322, 351, 380, 409, 438, 467, 496, 525, 554, 583, 612,
                  641, 670, 699, 728}) {
    for (int y = 0; y < kSkinStripHeight; ++y) ASSERT_EQ(alpha(gap, y), 0) << "gap column " << gap << " row " << y;
  }
}

}  // namespace
