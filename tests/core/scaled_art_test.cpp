// The artwork at device scales: which rendering a scale picks, one-to-one
// copies from the rendering of the drawing's own scale, and nine-slice
// corners that stay sharp to the device pixel.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "embedded_resources.h"
#include "tests/support/colour.h"
#include "ui/controls/buttons/dialog_button.h"
#include "ui/controls/buttons/dialog_button_spot.h"
#include "ui/controls/buttons/radio.h"
#include "ui/gfx/art_drawing.h"
#include "ui/gfx/image_loading.h"
#include "ui/gfx/scaled_art.h"
#include "ui/host/toolkit_startup.h"

namespace {

using testing_support::ColourNear;

// A device-sized bitmap whose graphics maps logical pixels to device pixels
// at `scale`, as a control's graphics does on a denser screen.
struct ScaledCanvas {
  ScaledCanvas(int width, int height, float scale) {
    GdipCreateBitmapFromScan0(width, height, 0, kPixelFormatArgb, nullptr, bitmap.Put());
    GpGraphics* created = nullptr;
    GdipGetImageGraphicsContext(bitmap.Get(), &created);
    graphics.Reset(created);
    GdipGraphicsClear(graphics.Get(), 0);
    GdipScaleWorldTransform(graphics.Get(), scale, scale, Gdiplus::MatrixOrderPrepend);
  }
  std::uint32_t At(int x, int y) const {
    ARGB colour = 0;
    GdipBitmapGetPixel(bitmap.Get(), x, y, &colour);
    return colour;
  }
  UniqueGpBitmap bitmap;
  UniqueGpGraphics graphics;
};

std::uint32_t PixelOf(GpBitmap* bitmap, int x, int y) {
  ARGB colour = 0;
  GdipBitmapGetPixel(bitmap, x, y, &colour);
  return colour;
}

int Snap(float logical, float scale) { return static_cast<int>(std::lround(logical * scale)); }

class ScaledArtTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ToolkitStartup(); }
};

TEST_F(ScaledArtTest, PicksTheNearestRenderingAndTheLargerOnATie) {
  draw::Ex_ScaledArt& art = Ex_Radio::SpriteArt();
  struct Case {
    float scale;
    float picked;
    int width;  // of the picked rendering
  };
  const Case cases[] = {{0.0f, 1.0f, 68},   {0.5f, 1.0f, 68},  {1.0f, 1.0f, 68},
                        {1.2f, 1.0f, 68},   {1.25f, 1.5f, 102}, {1.5f, 1.5f, 102},
                        {1.75f, 2.0f, 136}, {2.0f, 2.0f, 136}, {3.0f, 2.0f, 136}};
  for (const Case& c : cases) {
    SCOPED_TRACE("scale " + std::to_string(c.scale));
    const draw::PickedArt picked = art.Pick(c.scale);
    ASSERT_NE(picked.bitmap, nullptr);
    EXPECT_EQ(picked.scale, c.picked);
    EXPECT_EQ(draw::GetImageWidth(picked.bitmap), c.width);
    EXPECT_EQ(art.Pick(c.scale).bitmap, picked.bitmap) << "decoded once";
  }
}

TEST_F(ScaledArtTest, ARenderingThatDoesNotDecodeIsPassedOver) {
  static const std::uint8_t garbage[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  draw::Ex_ScaledArt art({{1.0f, {embedded::RadioSpritePng, embedded::RadioSpritePngSize}},
                          {2.0f, {garbage, sizeof(garbage)}}},
                         true);
  const draw::PickedArt picked = art.Pick(2.0f);
  ASSERT_NE(picked.bitmap, nullptr);
  EXPECT_EQ(picked.scale, 1.0f);
  draw::Ex_ScaledArt broken({{1.0f, {garbage, sizeof(garbage)}}}, false);
  EXPECT_EQ(broken.Pick(1.0f).bitmap, nullptr);
  ScaledCanvas canvas(40, 40, 2.0f);
  draw::DrawArt(canvas.graphics.Get(), broken, 2.0f, RectF{0, 0, 17, 17}, RectF{0, 0, 17, 17});  // draws nothing
  EXPECT_EQ(canvas.At(10, 10), 0u);
}

// A radio cell drawn at its own size from the rendering of the canvas's
// scale is that rendering's pixels, one to one, from the snapped corner; at
// an odd logical position too, where the device corner is a half pixel.
TEST_F(ScaledArtTest, APartAtItsOwnSizeIsCopiedOneToOne) {
  draw::Ex_ScaledArt& art = Ex_Radio::SpriteArt();
  const RectF cell{34, 0, 17, 17};  // checked
  for (const float scale : {1.0f, 1.5f, 2.0f}) {
    for (const float at : {2.0f, 3.0f}) {
      SCOPED_TRACE("scale " + std::to_string(scale) + " at " + std::to_string(at));
      ScaledCanvas canvas(Snap(30, scale), Snap(30, scale), scale);
      draw::DrawArt(canvas.graphics.Get(), art, scale, RectF{at, at, 17, 17}, cell);
      GpBitmap* rendering = art.Pick(scale).bitmap;
      const int left = Snap(cell.x, scale);
      const int width = Snap(cell.x + cell.width, scale) - left;
      const int height = Snap(cell.height, scale);
      const int origin = Snap(at, scale);
      int differing = 0;
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          // Drawn over transparent pixels, a pixel keeps its colour (the
          // straight colour of a faint pixel may round by one).
          differing += ColourNear(canvas.At(origin + x, origin + y), PixelOf(rendering, left + x, y), 1) ? 0 : 1;
        }
      }
      EXPECT_EQ(differing, 0);
      EXPECT_EQ(canvas.At(origin - 1, origin + height / 2), 0u) << "nothing left of the part";
      EXPECT_EQ(canvas.At(origin + width, origin + height / 2), 0u) << "nothing right of the part";
    }
  }
}

// The dialog skin stretched by nine-slice: the corners are copied one to
// one and the first stretched column beside a corner is the rendering's
// first middle column, not a blend of the two.
TEST_F(ScaledArtTest, NineSliceCornersStayOneDevicePixelSharp) {
  draw::Ex_ScaledArt& art = Ex_DialogButton::SkinArt();
  const RectF cell{14, 0, kDialogSkinCellWidth, kDialogSkinCellHeight};  // hot
  const RectF& centre = kDialogSkinCentre;
  for (const float scale : {1.5f, 2.0f}) {
    for (const float at : {2.0f, 3.0f}) {
      SCOPED_TRACE("scale " + std::to_string(scale) + " at " + std::to_string(at));
      const RectF dst{at, at, 71, 27};
      ScaledCanvas canvas(Snap(80, scale), Snap(40, scale), scale);
      draw::DrawArtNineSlice(canvas.graphics.Get(), art, scale, dst, cell, centre);
      GpBitmap* rendering = art.Pick(scale).bitmap;
      // The slices' edges in the rendering and on the canvas.
      const int s0 = Snap(cell.x, scale);
      const int s1 = Snap(cell.x + centre.x, scale);
      const int s2 = Snap(cell.x + centre.x + centre.width, scale);
      const int s3 = Snap(cell.x + cell.width, scale);
      const int t1 = Snap(centre.y, scale);
      const int t2 = Snap(centre.y + centre.height, scale);
      const int t3 = Snap(cell.height, scale);
      const int d0 = Snap(dst.x, scale);
      const int d3 = Snap(dst.x + dst.width, scale);
      const int e0 = Snap(dst.y, scale);
      const int e3 = Snap(dst.y + dst.height, scale);
      int differing = 0;
      for (int y = 0; y < t1; ++y) {
        for (int x = 0; x < s1 - s0; ++x) {  // top left corner
          differing += ColourNear(canvas.At(d0 + x, e0 + y), PixelOf(rendering, s0 + x, y), 1) ? 0 : 1;
        }
        for (int x = 0; x < s3 - s2; ++x) {  // top right corner
          differing += ColourNear(canvas.At(d3 - (s3 - s2) + x, e0 + y), PixelOf(rendering, s2 + x, y), 1) ? 0 : 1;
        }
        // The top edge's first and last stretched columns: the middle's
        // columns are alike, so they equal its first one.
        differing += ColourNear(canvas.At(d0 + (s1 - s0), e0 + y), PixelOf(rendering, s1, y), 2) ? 0 : 1;
        differing += ColourNear(canvas.At(d3 - (s3 - s2) - 1, e0 + y), PixelOf(rendering, s2 - 1, y), 2) ? 0 : 1;
      }
      for (int y = 0; y < t3 - t2; ++y) {
        for (int x = 0; x < s1 - s0; ++x) {  // bottom left corner
          differing += ColourNear(canvas.At(d0 + x, e3 - (t3 - t2) + y), PixelOf(rendering, s0 + x, t2 + y), 1) ? 0 : 1;
        }
      }
      EXPECT_EQ(differing, 0);
      // The left edge is stretched only downwards: each of its columns is
      // as opaque as the art's, so the border's soft outer column stays one
      // device pixel wide.
      const int midRow = (e0 + e3) / 2;
      const int sourceRow = (t1 + t2) / 2;
      for (int x = 0; x < s1 - s0; ++x) {
        EXPECT_NEAR(static_cast<int>(canvas.At(d0 + x, midRow) >> 24),
                    static_cast<int>(PixelOf(rendering, s0 + x, sourceRow) >> 24), 2)
            << "column " << x;
      }
      EXPECT_EQ(canvas.At(d0 - 1, midRow), 0u);
      EXPECT_EQ(canvas.At(d3, midRow), 0u);
    }
  }
}

}  // namespace
