// The full render: background colour and picture, mean colour, feathered
// edges, frame, native region or layered shadow, paint hook, fade-in.
#include <vector>

#include "tests/support/pump.h"
#include "tests/window_host/host_fixture.h"
#include "ui/gfx/argb_color.h"
#include "ui/controls/buttons/caption_button.h"
#include "ui/gfx/shapes.h"
#include "ui/core/window_render.h"
#include "ui/host/caption_bar.h"

namespace window_host_tests {
namespace {

using testing_support::PumpUntil;

// Shared starting colour for every render check.
constexpr COLORREF kSteel = RGB(40, 120, 200);

// No caption, so sampled pixels show only the background, frame and shadow.
WindowCreateOptions PlainOptions(COLORREF colour) {
  WindowCreateOptions options;
  options.backgroundColour = colour;
  options.captionFlags = 0;
  return options;
}

class RenderTest : public HostWindowTest {};

// A non-layered window without a picture fills its outline with the colour at alpha 254.
TEST_F(RenderTest, WithoutImageTheColourFillsTheRegionAtAlpha254) {
  ASSERT_TRUE(CreateWindowOn(PlainOptions(kSteel)));
  // Tolerance 1 allows for rounding in premultiplication.
  EXPECT_TRUE(ColourNear(BackgroundPixel(kWidth / 2, kHeight / 2), Premultiplied(kSteel, 254), 1));
  // Point (20, 150) is inside the outline and clear of controls, so the composed surface shows the
  // same fill.
  EXPECT_TRUE(ColourNear(ComposedPixel(20, 150), Premultiplied(kSteel, 254), 1));
  // Outside the inset-6 outline nothing is drawn.
  EXPECT_EQ(BackgroundPixel(0, 150), 0u);
  EXPECT_EQ(BackgroundPixel(5, 150), 0u);
  EXPECT_EQ(BackgroundPixel(kWidth - 5, 150), 0u);
}

// The layered alpha (200) replaces the 254 used for the fill, and the host gets WS_EX_LAYERED.
TEST_F(RenderTest, LayeredWindowWithoutImageTakesItsLayeredAlpha) {
  WindowCreateOptions options = PlainOptions(kSteel);
  options.layeredAlpha = 200;
  ASSERT_TRUE(CreateWindowOn(options));
  EXPECT_TRUE(ColourNear(BackgroundPixel(150, 150), Premultiplied(kSteel, 200), 1));
  EXPECT_NE(GetWindowLongW(host, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
}

TEST_F(RenderTest, PictureGivesItsMeanColourUnlessAColourIsGiven) {
  // Red runs 0 to 156 across the 40 columns and green 200 to 113 down the 30 rows, so the mean is
  // not a colour found at any single corner.
  auto colourAt = [](int x, int y) { return RGB(x * 4, 200 - y * 3, 90); };
  const std::vector<std::uint8_t> picture = MakeBmp(40, 30, colourAt);
  // The colour that the window's derived mean is checked against.
  const COLORREF mean = ExpectedMean(40, 30, colourAt);

  WindowCreateOptions options;
  options.captionFlags = 0;
  options.backgroundImage = picture;
  ASSERT_TRUE(CreateWindowOn(options));
  EXPECT_TRUE(ColourNear(window->backgroundColour, mean, 1));
  // Beside the picture the window shows the mean colour.
  EXPECT_TRUE(ColourNear(BackgroundPixel(300, 200), Premultiplied(mean, 254), 1));
  // The picture sits at its natural size at the inner origin.
  EXPECT_TRUE(ColourNear(BackgroundPixel(5 + 10, 5 + 10), Premultiplied(colourAt(10, 10), 254), 4));

  // An explicit colour overrides the mean of the same picture.
  window->RenderWindow(picture, RGB(1, 2, 3), render_mode::kDeferred);
  EXPECT_EQ(window->backgroundColour, RGB(1, 2, 3));
  // No new picture and no colour keep both.
  window->RenderWindow(std::nullopt, std::nullopt, render_mode::kDeferred);
  EXPECT_EQ(window->backgroundColour, RGB(1, 2, 3));
  EXPECT_NE(window->backgroundImage.Get(), nullptr);
}

// The picture fails to decode, so no image is held and the given colour fills the window as if no
// picture were given.
TEST_F(RenderTest, UndecodablePictureLeavesTheColourBackground) {
  const std::vector<std::uint8_t> junk(64, 0x5A);
  WindowCreateOptions options = PlainOptions(kSteel);
  options.backgroundImage = junk;
  ASSERT_TRUE(CreateWindowOn(options));
  EXPECT_EQ(window->backgroundImage.Get(), nullptr);
  EXPECT_TRUE(ColourNear(BackgroundPixel(150, 150), Premultiplied(kSteel, 254), 1));
}

TEST_F(RenderTest, PictureEdgesMeltIntoTheBackgroundColour) {
  constexpr COLORREF kPicture = RGB(250, 250, 250);
  constexpr COLORREF kBehind = RGB(0, 0, 160);
  const std::vector<std::uint8_t> picture = MakeBmp(300, 200, [](int, int) { return kPicture; });
  WindowCreateOptions options = PlainOptions(kBehind);
  options.backgroundImage = picture;
  ASSERT_TRUE(CreateWindowOn(options));
  // Natural size at (5, 5): the right and bottom sides fade over 100 pixels
  // from (5 + 6 + 300 - 100) onwards; top and left stay untouched.
  EXPECT_TRUE(ColourNear(BackgroundPixel(20, 20), Premultiplied(kPicture, 254), 2));
  // x 290 lies inside the right-hand fade band, and x 300 lies closer to its end.
  const std::uint32_t fading = BackgroundPixel(290, 60);
  const std::uint32_t faded = BackgroundPixel(300, 60);
  // The blue channel is the low byte. Blending the picture's blue of 250 towards 160 lowers it.
  EXPECT_LT(fading & 0xFF, Premultiplied(kPicture, 254) & 0xFF);
  EXPECT_LT((faded >> 16) & 0xFF, (fading >> 16) & 0xFF) << "red falls towards the right edge";
  // x 320 lies beyond the picture's right edge at 305, so only the background colour remains.
  EXPECT_TRUE(ColourNear(BackgroundPixel(320, 60), Premultiplied(kBehind, 254), 2));

  // Without feathering the picture keeps its colour up to its edge.
  window->featherImageEdges = false;
  // Rendering without new inputs redraws with feathering off.
  window->RenderWindow(std::nullopt, std::nullopt, render_mode::kDeferred);
  EXPECT_TRUE(ColourNear(BackgroundPixel(300, 60), Premultiplied(kPicture, 254), 2));
}

TEST_F(RenderTest, FeatherEdgesGradesEachChosenSide) {
  // A 200 x 200 white picture at (0, 0), feathered into black on all sides
  // with the default band of 100 and offset 6.
  UniqueGpBitmap bitmap;
  // The bitmap is larger than the feathered rectangle, so pixels beyond it stay untouched.
  ASSERT_EQ(GdipCreateBitmapFromScan0(260, 260, 0, kPixelFormatArgb, nullptr, bitmap.Put()), Gdiplus::Ok);
  UniqueGpGraphics graphics;
  ASSERT_EQ(GdipGetImageGraphicsContext(bitmap.Get(), graphics.Put()), Gdiplus::Ok);
  GdipGraphicsClear(graphics.Get(), 0xFFFFFFFF);
  // Only the first two side flags are set. The checks down the middle column show the top edge
  // graded.
  FeatherEdges(graphics.Get(), RectF{0, 0, 200, 200}, kBlack, std::nullopt, true, true, false, false);
  ARGB pixel = 0;
  GdipBitmapGetPixel(bitmap.Get(), 100, 0, &pixel);
  EXPECT_LT(pixel & 0xFF, 8u) << "top edge is the colour";
  GdipBitmapGetPixel(bitmap.Get(), 100, 50, &pixel);
  // At y 50, half of the 100-pixel band, white blended with black gives about 0x80 per channel.
  EXPECT_TRUE(ColourNear(pixel, 0xFF808080, 12)) << "half way down the band";
  GdipBitmapGetPixel(bitmap.Get(), 150, 150, &pixel);
  EXPECT_EQ(pixel, 0xFFFFFFFFu) << "beyond the bands";
  // A side narrower than the band uses half its size.
  GdipGraphicsClear(graphics.Get(), 0xFFFFFFFF);
  // Only the third side flag is set, and the checks show the bottom edge graded. A 60-pixel side
  // gives a 30-pixel band covering y 30 to 60.
  FeatherEdges(graphics.Get(), RectF{0, 0, 60, 60}, kBlack, std::nullopt, false, false, true, false, 0);
  GdipBitmapGetPixel(bitmap.Get(), 30, 20, &pixel);
  EXPECT_EQ(pixel, 0xFFFFFFFFu) << "above the 30-pixel band";
  GdipBitmapGetPixel(bitmap.Get(), 30, 59, &pixel);
  EXPECT_LT(pixel & 0xFF, 24u) << "bottom edge is (nearly) the colour";
}

// One frame case. The expected region box runs from inset to (size - farEdge) on both axes.
struct RegionCase {
  const char* name;
  int frameStyle;
  bool maximised;
  int inset;
  bool cornerInside;  // the outline's corner pixel
  int farEdge;        // right (bottom) end of the region box, from the width (height)
};

class RegionTest : public HostWindowTest, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(RegionTest, NonLayeredWindowGetsItsNativeRegion) {
  const RegionCase& c = GetParam();
  WindowCreateOptions options = PlainOptions(kSteel);
  options.frameStyle = c.frameStyle;
  ASSERT_TRUE(CreateWindowOn(options));
  // Maximising resizes the host; pending messages are pumped so the region is redone before it is
  // read.
  if (c.maximised) {
    ShowWindow(host, SW_SHOWMAXIMIZED);
    testing_support::PumpPending();
    ASSERT_TRUE(IsZoomed(host));
  }
  RECT bounds{};
  GetWindowRect(host, &bounds);
  const int w = bounds.right - bounds.left;
  const int h = bounds.bottom - bounds.top;
  UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(GetWindowRgn(host, region.Get()), ERROR);
  RECT box{};
  GetRgnBox(region.Get(), &box);
  EXPECT_EQ(box.left, c.inset);
  EXPECT_EQ(box.top, c.inset);
  EXPECT_EQ(box.right, w - c.farEdge);
  EXPECT_EQ(box.bottom, h - c.farEdge);
  // One pixel left of the inset lies outside; the inset column lies inside at mid-height.
  EXPECT_FALSE(PtInRegion(region.Get(), c.inset - 1, h / 2));
  EXPECT_TRUE(PtInRegion(region.Get(), c.inset, h / 2));
  // The corner pixel at (inset, inset) is cut off by a rounded outline and kept by a square one.
  EXPECT_EQ(PtInRegion(region.Get(), c.inset, c.inset) != FALSE, c.cornerInside);
}

INSTANTIATE_TEST_SUITE_P(Frames, RegionTest,
                         // CreateRoundRectRgn(c, c, w - c + 1, h - c + 1) leaves its last row and column
                         // out, a rectangle region keeps them.
                         ::testing::Values(RegionCase{"Rounded", 7, false, 6, false, 6},
                                           RegionCase{"Square", 0, false, 6, true, 5},
                                           RegionCase{"RoundedMaximised", 7, true, 5, false, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// FrameStyle returns the style now in force and renders again, so the region and the background
// both change at once.
TEST_F(RenderTest, ChangingTheFrameStyleRendersTheWindowAnew) {
  ASSERT_TRUE(CreateWindowOn(PlainOptions(kSteel)));
  UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(GetWindowRgn(host, region.Get()), ERROR);
  // The rounded outline leaves the corner pixel (6, 6) out.
  EXPECT_FALSE(PtInRegion(region.Get(), 6, 6)) << "rounded";
  EXPECT_EQ(window->FrameStyle(window_frame::kSquare), window_frame::kSquare);
  ASSERT_NE(GetWindowRgn(host, region.Get()), ERROR);
  EXPECT_TRUE(PtInRegion(region.Get(), 6, 6)) << "square";
  EXPECT_NE(BackgroundPixel(7, 7), 0u) << "the square outline fills the corner";
}

// A render keeps the region the window has when it is the one the render
// set; one put there from outside is replaced.
TEST_F(RenderTest, ARenderPutsItsRegionBackWhenAnotherWasSet) {
  // The region from the creation render is the reference each later render must restore.
  ASSERT_TRUE(CreateWindowOn(PlainOptions(kSteel)));
  UniqueRegion own(CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(GetWindowRgn(host, own.Get()), ERROR);
  UniqueRegion now(CreateRectRgn(0, 0, 0, 0));
  window->RenderWindow(std::nullopt, std::nullopt, render_mode::kDeferred);
  ASSERT_NE(GetWindowRgn(host, now.Get()), ERROR);
  EXPECT_TRUE(EqualRgn(now.Get(), own.Get()));
  UniqueRegion other(CreateRectRgn(0, 0, 50, 50));
  // SetWindowRgn takes ownership on success, so the region cannot be freed here.
  ASSERT_TRUE(SetWindowRgn(host, other.Get(), FALSE));
  (void)other.Release();  // the window owns it now
  window->RenderWindow(std::nullopt, std::nullopt, render_mode::kDeferred);
  ASSERT_NE(GetWindowRgn(host, now.Get()), ERROR);
  EXPECT_TRUE(EqualRgn(now.Get(), own.Get()));
  // Removing the region leaves the window with none. FALSE skips the redraw.
  SetWindowRgn(host, nullptr, FALSE);
  window->RenderWindow(std::nullopt, std::nullopt, render_mode::kDeferred);
  ASSERT_NE(GetWindowRgn(host, now.Get()), ERROR) << "a window without a region gets its own back";
  EXPECT_TRUE(EqualRgn(now.Get(), own.Get()));
}

TEST_F(RenderTest, BorrowedBackgroundComesFromTheSourceWindow) {
  constexpr COLORREF kPicture = RGB(200, 40, 40);
  WindowCreateOptions sourceOptions;
  sourceOptions.captionFlags = 0;
  const std::vector<std::uint8_t> picture = MakeBmp(50, 50, [](int, int) { return kPicture; });
  sourceOptions.backgroundImage = picture;  // a span: the bytes must outlive the call
  ASSERT_TRUE(CreateWindowOn(sourceOptions));
  GpImage* sourceImage = window->backgroundImage.Get();

  // A separate host, so the borrower's surfaces are its own while its background comes from
  // `host`.
  HWND borrowerHost = CreateWindowExW(0, L"Ex_DirectUI", L"borrower", WS_POPUP, 0, 0, 200, 150, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(borrowerHost, nullptr);
  {
    Ex_Window borrower;
    WindowCreateOptions options = PlainOptions(RGB(0, 255, 0));  // ignored: the source's colour wins
    options.backgroundSource = host;
    ASSERT_TRUE(borrower.Create(borrowerHost, options));
    EXPECT_EQ(borrower.backgroundColour, window->backgroundColour);
    EXPECT_EQ(borrower.backgroundImage.Get(), nullptr) << "borrowed, not owned";
    // Pending GDI drawing is flushed before the borrower's surface is read directly.
    GdiFlush();
    EXPECT_TRUE(ColourNear(borrower.backgroundSurface.PixelAt(20, 20), Premultiplied(kPicture, 254), 2));
    // The host is destroyed inside the scope, before the borrower is destroyed at the closing
    // brace.
    DestroyWindow(borrowerHost);
  }
  EXPECT_EQ(window->backgroundImage.Get(), sourceImage) << "the source keeps its picture";
}

// With kNone the host gets no region and no frame is drawn.
TEST_F(RenderTest, FrameStyleOneGetsNoRegionAndNoFrame) {
  WindowCreateOptions options = PlainOptions(kSteel);
  options.frameStyle = window_frame::kNone;
  ASSERT_TRUE(CreateWindowOn(options));
  UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
  // ERROR here means the window has no region.
  EXPECT_EQ(GetWindowRgn(host, region.Get()), ERROR);
  // No picture and no frame: a transparent surface for the paint hook to fill.
  EXPECT_EQ(BackgroundPixel(6, 150), 0u);
}

TEST_F(RenderTest, FrameOutlinesSitInsideTheInnerRectangle) {
  // A black fill makes any frame brightness show up in the low (blue) byte.
  ASSERT_TRUE(CreateWindowOn(PlainOptions(RGB(0, 0, 0))));
  // 0x606060 at 204 over the fill at x 6, white at 102 at x 7, then the fill.
  EXPECT_GT(BackgroundPixel(6, 150) & 0xFF, 0x40u);
  EXPECT_GT(BackgroundPixel(7, 150) & 0xFF, 0x50u);
  EXPECT_TRUE(ColourNear(BackgroundPixel(8, 150), Premultiplied(RGB(0, 0, 0), 254), 1));
  // The right side mirrors the left, one pixel from the far side of the outline.
  EXPECT_GT(BackgroundPixel(kWidth - 7, 150) & 0xFF, 0x40u);
}

TEST_F(RenderTest, LayeredWindowHasAFourRingShadowAndNoNativeRegion) {
  WindowCreateOptions options = PlainOptions(kSteel);
  options.layeredAlpha = 230;
  ASSERT_TRUE(CreateWindowOn(options));
  UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
  EXPECT_EQ(GetWindowRgn(host, region.Get()), ERROR);
  // Rings at 4, 3, 2, 1 pixels from the edge with alpha 45, 25, 10, 5 (black).
  const int alphas[] = {0, 5, 10, 25, 45};
  for (int x = 0; x <= 4; ++x) {
    // With black, a premultiplied pixel is its alpha in the top byte alone.
    EXPECT_TRUE(ColourNear(BackgroundPixel(x, 150), static_cast<std::uint32_t>(alphas[x]) << 24, 2)) << "x " << x;
    EXPECT_TRUE(ColourNear(BackgroundPixel(150, x), static_cast<std::uint32_t>(alphas[x]) << 24, 2)) << "y " << x;
  }
  // A shadow colour tints the rings.
  window->SetShadowColour(RGB(255, 0, 0));
  window->RenderWindow(std::nullopt, std::nullopt, render_mode::kDeferred);
  // The innermost ring, at alpha 45, now shows red premultiplied.
  EXPECT_TRUE(ColourNear(BackgroundPixel(4, 150), Premultiplied(RGB(255, 0, 0), 45), 2));
}

TEST_F(RenderTest, PaintHookDrawsOverTheBackgroundAndUnderTheFrame) {
  int calls = 0;
  // The hook receives the host window and the full surface size, not the inner rectangle.
  window->SetPaintHook([&](HWND hwnd, GpGraphics* graphics, int width, int height) {
    ++calls;
    EXPECT_EQ(hwnd, host);
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    UniqueGpBrush brush = draw::CreateSolidBrush(0xFFFF0000);
    GdipFillRectangle(graphics, brush.Get(), 0, 0, static_cast<float>(width), 40);
  });
  ASSERT_TRUE(CreateWindowOn(PlainOptions(kSteel)));
  // Creation renders once, so the hook has run once.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(ColourNear(BackgroundPixel(100, 20), 0xFFFF0000, 1));
  // The hook runs after the clip was reset: the frame is drawn over it,
  // the shadow margin is the hook's.
  EXPECT_NE(BackgroundPixel(6, 20), 0xFFFF0000u);
  // Below the 40-pixel band the fill is unchanged.
  EXPECT_TRUE(ColourNear(BackgroundPixel(100, 60), Premultiplied(kSteel, 254), 1));
}

TEST_F(RenderTest, ControlsAreComposedButNeverPartOfTheBackground) {
  WindowCreateOptions options = PlainOptions(kSteel);
  options.captionFlags = 1024;
  ASSERT_TRUE(CreateWindowOn(options));
  // Caption flags 1024 must produce caption buttons for the check below to find one.
  ASSERT_FALSE(CaptionBarOf(*window)->captionButtons.empty());
  const RectF close = CaptionBarOf(*window)->captionButtons.front()->rect;
  // A point inside the first caption button, where its drawing appears.
  const int x = static_cast<int>(close.x) + 19;
  const int y = static_cast<int>(close.y) + 9;
  EXPECT_TRUE(ColourNear(BackgroundPixel(x, y), Premultiplied(kSteel, 254), 1));
  // The button shows only on the composed surface. The background underneath keeps the fill.
  EXPECT_NE(ComposedPixel(x, y), BackgroundPixel(x, y)) << "the close button's cross is composed";
}

TEST_F(RenderTest, FadeInPresentsFiveStepsThenResumesComposition) {
  // One pass without layering (-1) and one layered at 220, each on a fresh window and host.
  for (const int layered : {-1, 220}) {
    SCOPED_TRACE(layered);
    WindowCreateOptions options = PlainOptions(kSteel);
    options.layeredAlpha = layered;
    // The old window is replaced before the host is reset, so each pass starts from nothing.
    window = std::make_unique<Ex_Window>();
    hostWindow.Reset();
    ASSERT_TRUE(CreateWindowOn(options));
    ShowWindow(host, SW_SHOWNOACTIVATE);
    StepLog log;
    window->animationObserver = log.Observer();
    // A fade-in suspends composition until its steps finish.
    window->RenderWindow(std::nullopt, std::nullopt, render_mode::kFadeIn);
    EXPECT_TRUE(window->composeSuspended);
    // The steps run on a timer, so messages are pumped for up to 3000 ms until composition
    // resumes.
    ASSERT_TRUE(PumpUntil([&] { return !window->composeSuspended; }, 3000));
    // Five equal steps of 51 reach full alpha: 255 / 5 = 51.
    EXPECT_EQ(log.Alphas(), (std::vector<int>{51, 102, 153, 204, 255}));
    EXPECT_EQ(log.StepNumbers(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(window->fadeSurface.dc) << "the fade surface is released at the end";
    // The fade timer's ID is the window's address. KillTimer fails when no such timer remains.
    EXPECT_FALSE(KillTimer(host, reinterpret_cast<UINT_PTR>(window.get()))) << "the fade timer is gone";
  }
}

}  // namespace
}  // namespace window_host_tests
