// The drawing primitives: colour rules, layout tables, frames, image loading
// in both ownership modes, and the nine-slice draw.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/core/test_controls.h"
#include "tests/support/resource_counts.h"
#include "tests/support/text.h"
#include "ui/gfx/argb_color.h"
#include "ui/gfx/image_drawing.h"
#include "ui/gfx/image_loading.h"
#include "ui/gfx/shapes.h"
#include "ui/gfx/text_drawing.h"
#include "ui/gfx/text_run_cache.h"
#include "ui/gfx/string_format.h"
#include "ui/gfx/surface.h"
#include "ui/core/toolkit.h"
#include "ui/host/toolkit_startup.h"

using core_tests::ColourNear;

namespace {

// A bitmap with a graphics to draw into and pixels to read back.
struct Canvas {
  // The bitmap is ARGB and cleared to fully transparent 0, so any non-zero pixel was drawn by the
  // code under test; statuses are not checked.
  Canvas(int width, int height) {
    GdipCreateBitmapFromScan0(width, height, 0, kPixelFormatArgb, nullptr, bitmap.Put());
    GpGraphics* created = nullptr;
    GdipGetImageGraphicsContext(bitmap.Get(), &created);
    graphics.Reset(created);
    GdipGraphicsClear(graphics.Get(), 0);
  }
  std::uint32_t At(int x, int y) const {
    ARGB color = 0;
    // Returns 0 if the read fails, because color starts at 0.
    GdipBitmapGetPixel(bitmap.Get(), x, y, &color);
    return color;
  }
  UniqueGpBitmap bitmap;
  UniqueGpGraphics graphics;
};

// A small picture encoded as PNG through GDI+'s own encoder.
std::vector<std::uint8_t> EncodePng(int width, int height, ARGB fill) {
  Canvas canvas(width, height);
  GdipGraphicsClear(canvas.graphics.Get(), fill);
  UINT count = 0;
  UINT size = 0;
  // Asks for the encoder count and the byte size first; the buffer holds the ImageCodecInfo array
  // together with the strings it points to.
  GdipGetImageEncodersSize(&count, &size);
  std::vector<std::uint8_t> buffer(size);
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  GdipGetImageEncoders(count, size, encoders);
  const CLSID* png = nullptr;
  for (UINT i = 0; i < count; ++i) {
    // Picks the encoder whose MIME type is image/png; if there is none, an empty vector comes
    // back.
    if (std::wstring(encoders[i].MimeType) == L"image/png") png = &encoders[i].Clsid;
  }
  std::vector<std::uint8_t> bytes;
  if (!png) return bytes;
  UniqueStream stream;
  // TRUE makes releasing the stream free its HGLOBAL.
  CreateStreamOnHGlobal(nullptr, TRUE, stream.Put());
  GdipSaveImageToStream(canvas.bitmap.Get(), stream.Get(), png, nullptr);
  HGLOBAL memory = nullptr;
  GetHGlobalFromStream(stream.Get(), &memory);
  STATSTG stat{};
  // The stream size, not the HGLOBAL size, limits the copy, since the global block can be larger
  // than what was written.
  stream.Get()->Stat(&stat, STATFLAG_NONAME);
  const auto* data = static_cast<const std::uint8_t*>(GlobalLock(memory));
  bytes.assign(data, data + stat.cbSize.QuadPart);
  GlobalUnlock(memory);
  return bytes;
}

class PrimitivesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ToolkitStartup(); }
};

TEST_F(PrimitivesTest, MakeArgbPlacesTheBytesAndMapsAlpha) {
  struct Case {
    COLORREF rgb;
    std::optional<int> alpha;
    ArgbColor expected;
  };
  // COLORREF keeps red in its low byte, so MakeArgb swaps red and blue into ARGB order. Alpha
  // keeps its low byte, except that both an absent alpha and exactly 255 give 0xFE: 0x123456 with
  // 128 gives 0x80563412, and 256 gives 0.
  const Case cases[] = {
      {0x0000FF, std::nullopt, 0xFEFF0000},  // COLORREF red becomes ARGB red; absent alpha is 254
      {0x0000FF, 255, 0xFEFF0000},           // so is exactly 255
      {0xFF0000, 0, 0x000000FF},             // blue, fully transparent
      {0x123456, 128, 0x80563412},
      {0x123456, 254, 0xFE563412},
      {0x000000, 256, 0x00000000},  // larger values keep their low byte
      {0x000000, -1, 0xFF000000},   // -1 is 0xFF but not "exactly 255"
      {0x646464, std::nullopt, 0xFE646464},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(draw::MakeArgb(c.rgb, c.alpha), c.expected) << std::hex << c.rgb << " alpha " << c.alpha.value_or(-999);
  }
  // SplitArgb undoes the packing byte by byte.
  const draw::ArgbParts parts = draw::SplitArgb(0x80563412);
  EXPECT_EQ(parts.a, 0x80);
  EXPECT_EQ(parts.r, 0x56);
  EXPECT_EQ(parts.g, 0x34);
  EXPECT_EQ(parts.b, 0x12);
}

TEST_F(PrimitivesTest, IsColorDarkBelowLuminance192) {
  struct Case {
    ArgbColor color;
    bool dark;
  };
  // Luminance is 0.299 R + 0.587 G + 0.114 B, and dark means below 192. So grey 191 is dark and
  // grey 192 is not, and pure blue is about 29.
  const Case cases[] = {
      {0xFF808080, true},   // grey 128
      {0xFFC0C0C0, false},  // grey 192: luminance exactly 192
      {0x00BFBFBF, true},   // grey 191; alpha ignored
      {0xFFFFFFFF, false},
      {0xFF0000FF, true},   // pure blue
      {0xFFFFFF00, false},  // yellow: 0.299 * 255 + 0.587 * 255 = 225
  };
  for (const Case& c : cases) EXPECT_EQ(draw::IsColorDark(c.color), c.dark) << std::hex << c.color;
}

TEST_F(PrimitivesTest, AdjustRectAddsOnlyTheGivenDeltas) {
  RectF r{1, 2, 3, 4};
  // nullopt leaves y alone: x becomes 1 + 1 = 2, width 3 - 2 = 1 and height 4 + 0.5 = 4.5.
  draw::AdjustRect(1, std::nullopt, -2, 0.5f, r);
  EXPECT_EQ(r, (RectF{2, 2, 1, 4.5f}));
}

class BackgroundDarknessTest : public core_tests::ToolkitWindowTest {};

TEST_F(BackgroundDarknessTest, FiveOfNineDarkSamplesMakeTheBackgroundDark) {
  // The nine samples of rect (0, 0, 30, 30) are at x, y in {6, 15, 24}.
  const int samples[9][2] = {{6, 6}, {15, 6}, {24, 6}, {6, 15}, {15, 15}, {24, 15}, {6, 24}, {15, 24}, {24, 24}};
  // 0 and 4 dark samples stay light, 5 and 9 are dark: a majority of the nine samples decides.
  for (int darkCount : {0, 4, 5, 9}) {
    Canvas image(30, 30);
    GdipGraphicsClear(image.graphics.Get(), 0xFFFFFFFF);
    for (int i = 0; i < darkCount; ++i) GdipBitmapSetPixel(image.bitmap.Get(), samples[i][0], samples[i][1], 0xFF000000);
    // The graphics is dropped before the bitmap is handed over, and the window then holds the
    // bitmap through backgroundImage.
    image.graphics.Reset();
    window->backgroundImage.Reset(image.bitmap.Release());
    EXPECT_EQ(IsWindowBackgroundDark(host, RectF{0, 0, 30, 30}), darkCount >= 5) << darkCount << " dark samples";
  }
  // Samples outside the image count as the background colour.
  window->backgroundColour = RGB(0, 0, 0);
  // At 100,100 the rect lies outside the 30 x 30 image, so all nine samples take the black
  // background colour.
  EXPECT_TRUE(IsWindowBackgroundDark(host, RectF{100, 100, 30, 30}));

  // With no image, the background colour alone decides: RGB 20 is dark and RGB 250 is not.
  window->backgroundImage.Reset();
  window->backgroundColour = RGB(20, 20, 20);
  EXPECT_TRUE(IsWindowBackgroundDark(host, RectF{0, 0, 30, 30}));
  window->backgroundColour = RGB(250, 250, 250);
  EXPECT_FALSE(IsWindowBackgroundDark(host, RectF{0, 0, 30, 30}));

  const UniqueWindow bareWindow = core_tests::CreateHostWindow();
  const HWND bare = bareWindow.Get();
  // A native window with no toolkit window attached reports not dark.
  EXPECT_FALSE(IsWindowBackgroundDark(bare, RectF{0, 0, 30, 30}));
}

TEST_F(PrimitivesTest, LayoutImageAndTextPlacesBothRectangles) {
  Canvas icon(10, 8);
  const RectF box{5, 3, 100, 20};
  const RectF text{0, 0, 30, 12};
  struct Case {
    const char* name;
    GpImage* image;
    int layout;
    int offsetX, offsetY, spacing;
    RectF textRect;
    RectF imageRect;
  };
  GpImage* withIcon = icon.bitmap.Get();
  const RectF untouched{-1, -1, -1, -1};
  // Box 5,3 100 x 20, text 30 x 12. In layout 0 the image x is 5 + (100 - 44) / 2 = 33 and the
  // text x is 33 + 10 + 4 = 47. Each item is centred vertically: 3 + (20 - 8) / 2 = 9 for the
  // image, 3 + (20 - 12) / 2 = 7 for the text. The text rect is expected 2 wider and 2 taller, 32
  // x 14. Offsets add to both: 2,1 gives 49,8 and 35,10.
  const Case cases[] = {
      // image (10 x 8) left of text (30 x 12) with a gap of 4: the pair is 44 wide
      {"0 image left", withIcon, 0, 0, 0, 4, {47, 7, 32, 14}, {33, 9, 10, 8}},
      // 5 + (100 - 4 - 30) / 2 + 4
      {"0 no image still counts the spacing", nullptr, 0, 0, 0, 4, {42, 7, 32, 14}, {38, 13, 0, 0}},
      {"0 with offsets", withIcon, 0, 2, 1, 4, {49, 8, 32, 14}, {35, 10, 10, 8}},
      {"1 text left", withIcon, 1, 0, 0, 4, {33, 7, 32, 14}, {67, 9, 10, 8}},
      {"2 image above", withIcon, 2, 0, 0, 4, {40, 13, 32, 14}, {50, 1, 10, 8}},
      {"3 centred", withIcon, 3, 0, 0, 4, {40, 7, 32, 14}, {50, 9, 10, 8}},
      {"4 image at the left edge", withIcon, 4, 2, 0, 4, {21, 7, 84, 14}, {7, 9, 10, 8}},
      {"5 text at the left edge", withIcon, 5, 2, 0, 4, {7, 7, 84, 14}, {95, 9, 10, 8}},
      {"6 image at the top edge", withIcon, 6, 0, 0, 4, {40, 15, 35, 14}, {50, 3, 10, 8}},
      {"7 unknown", withIcon, 7, 0, 0, 4, untouched, untouched},
  };
  for (const Case& c : cases) {
    // Both outputs start at all -1, so the row for the unknown layout can prove that nothing is
    // written.
    RectF textRect = untouched;
    RectF imageRect = untouched;
    draw::LayoutImageAndText(c.image, c.layout, box, text, c.offsetX, c.offsetY, c.spacing, textRect, imageRect);
    EXPECT_EQ(textRect, c.textRect) << c.name << ": text " << textRect.x << "," << textRect.y << " " << textRect.width
                                    << "x" << textRect.height;
    EXPECT_EQ(imageRect, c.imageRect) << c.name << ": image " << imageRect.x << "," << imageRect.y << " "
                                      << imageRect.width << "x" << imageRect.height;
  }
  // Layouts 2 and 3 follow the box's x for both.
  RectF t;
  RectF i;
  draw::LayoutImageAndText(withIcon, 3, RectF{105, 3, 100, 20}, text, 0, 0, 4, t, i);
  // A box shifted 100 to the right moves both results by 100 from the centred row: 40 to 140 and
  // 50 to 150.
  EXPECT_EQ(t.x, 140.0f);
  EXPECT_EQ(i.x, 150.0f);
}

TEST_F(PrimitivesTest, TextLengthCountsUtf16UnitsUpToTheFirstNul) {
  EXPECT_EQ(draw::TextLengthW(""), 0);
  EXPECT_EQ(draw::TextLengthW("abc"), 3);
  // The two Chinese characters count one UTF-16 unit each, plus ab, giving 4.
  EXPECT_EQ(draw::TextLengthW(testing_support::Gbk("搜索ab")), 4);
  // The count stops at the embedded NUL, so a\0bc gives 1.
  EXPECT_EQ(draw::TextLengthW(std::string("a\0bc", 4)), 1);
}

TEST_F(PrimitivesTest, TextMeasuringAndDrawing) {
  Canvas canvas(120, 40);
  UniqueGpStringFormat format;
  GdipCreateStringFormat(0, LANG_NEUTRAL, format.Put());
  RectF bounds;
  UniqueGpRegion kept;
  // Measures characters 0 to 6, all of Search, inside 120 x 40; the region is handed back through
  // kept.
  ASSERT_TRUE(draw::MeasureTextRange(canvas.graphics.Get(), L"Search", DefaultFont(), format.Get(), 0, 6,
                                     RectF{0, 0, 120, 40}, bounds, &kept));
  EXPECT_GT(bounds.width, 10.0f);
  EXPECT_GT(bounds.height, 5.0f);
  EXPECT_TRUE(kept);

  // The rectangle becomes integral, and the caller sees it.
  RectF rect{1.7f, 2.9f, 100.5f, 30.2f};
  // The float rect is rounded down in place: 1.7 to 1, 2.9 to 2, 100.5 to 100 and 30.2 to 30.
  draw::DrawTextWithEffect(canvas.graphics.Get(), rect, L"Search", DefaultFont(), 0xFF000000, format.Get(),
                           text_effect::kGlow);
  EXPECT_EQ(rect, (RectF{1, 2, 100, 30}));
  int inked = 0;
  for (int y = 0; y < 40; ++y) {
    // Counts pixels with non-zero alpha; the canvas started fully transparent.
    for (int x = 0; x < 120; ++x) inked += (canvas.At(x, y) >> 24) != 0 ? 1 : 0;
  }
  EXPECT_GT(inked, 20);
}

// A kept text run puts down the pixels the direct drawing does: on bitmap
// and device context surfaces, over clear, opaque and half-clear pictures,
// in opaque and half-clear colours, with and without a format, shifted by a
// transform; drawn when first kept and again from the cache.
TEST_F(PrimitivesTest, KeptTextRunsMatchTheDirectDrawingPixelForPixel) {
  UniqueGpStringFormat centred = BuildControlStringFormat(Gdiplus::StringAlignmentCenter,
                                                          Gdiplus::StringTrimmingEllipsisCharacter,
                                                          Gdiplus::HotkeyPrefixShow);
  struct Case {
    const wchar_t* text;
    ArgbColor colour;
    ArgbColor background;
    GpStringFormat* format;
    RectF rect;
    int shift;
    bool deviceSurface;
    float scale = 1.0f;  // a window's device scale on the graphics
  };
  const Case cases[] = {
      {L"Search", 0xFF000000, 0, nullptr, RectF{3, 4, 80, 20}, 0, false},
      {L"\x641C\x7D22 &Copy", 0xE6000000, 0xFFFFFFFF, centred.Get(), RectF{0, 2, 60, 22}, 0, false},
      {L"hits: 1,230 and a long tail that is trimmed", 0x80FFFFFF, 0x804080C0, centred.Get(), RectF{5, 0, 70, 18}, 0,
       false},
      {L"\x5E8F\x53F7 12", 0xFF202020, 0xE0FFFFFF, nullptr, RectF{1, 1, 90, 20}, 7, false},
      {L"Search", 0xFF000000, 0xFF6FA8DC, centred.Get(), RectF{10, 6, 56, 20}, 0, true},
      {L"\x641C\x7D22", 0xD2000000, 0x40FFFFFF, nullptr, RectF{2, 3, 50, 20}, 4, true},
      {L"Search", 0xFF000000, 0, nullptr, RectF{3, 4, 80, 20}, 0, false, 2.0f},
      {L"\x641C\x7D22 &Copy", 0xE6000000, 0xFFFFFFFF, centred.Get(), RectF{2, 2, 60, 22}, 0, false, 1.5f},
      {L"\x5E8F\x53F7 12", 0xFF202020, 0xE0FFFFFF, nullptr, RectF{2, 4, 90, 20}, 2, true, 1.5f},
  };
  // Draws one case on a fresh 200 x 60 surface, either the Canvas bitmap or a device-context
  // surface, with the text run cache on or off, and returns every pixel row by row for an exact
  // comparison.
  auto drawOnto = [](const Case& c, bool kept) {
    GraphicsSurface device;
    Canvas canvas(200, 60);
    GpGraphics* g = canvas.graphics.Get();
    if (c.deviceSurface) {
      EXPECT_TRUE(CreateGraphicsSurface(nullptr, 200, 60, device));
      g = device.graphics.Get();
    } else {
      // The text rendering hint is set only on the bitmap path.
      GdipSetTextRenderingHint(g, Gdiplus::TextRenderingHintAntiAliasGridFit);
    }
    GdipGraphicsClear(g, c.background);
    // Prepending the translation after the scale means it applies first to points, so a shift of 2
    // at scale 1.5 moves the text 3 pixels.
    if (c.scale != 1.0f) GdipScaleWorldTransform(g, c.scale, c.scale, Gdiplus::MatrixOrderPrepend);
    if (c.shift) GdipTranslateWorldTransform(g, static_cast<float>(c.shift), 0, Gdiplus::MatrixOrderPrepend);
    // Turns the cache on or off for this draw only; the case is drawn three times.
    draw::UseTextRunCache(kept);
    RectF rect = c.rect;
    draw::DrawTextWithEffect(g, rect, c.text, DefaultFont(), c.colour, c.format, text_effect::kNone);
    GdipFlush(g, Gdiplus::FlushIntentionSync);
    GdiFlush();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 60; ++y) {
      for (int x = 0; x < 200; ++x) pixels.push_back(c.deviceSurface ? device.PixelAt(x, y) : canvas.At(x, y));
    }
    return pixels;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "colour " << std::hex << c.colour << " over " << c.background << std::dec
                                    << " shift " << c.shift << " scale " << c.scale
                                    << (c.deviceSurface ? " device" : " bitmap"));
    const std::vector<std::uint32_t> direct = drawOnto(c, false);
    const std::vector<std::uint32_t> first = drawOnto(c, true);
    // Each case expects exactly one kept run after its first cached draw.
    const int keptBefore = draw::KeptTextRunCount();
    EXPECT_EQ(keptBefore, 1);
    const std::vector<std::uint32_t> again = drawOnto(c, true);
    EXPECT_EQ(draw::KeptTextRunCount(), keptBefore);  // drawn from the kept run
    int inked = 0;
    int firstDiffers = 0;
    int againDiffers = 0;
    for (size_t i = 0; i < direct.size(); ++i) {
      // inked makes sure the comparisons are not between blank images: the direct drawing must
      // differ from the background in more than 20 pixels.
      inked += direct[i] != static_cast<std::uint32_t>(c.background) ? 1 : 0;
      firstDiffers += first[i] != direct[i] ? 1 : 0;
      againDiffers += again[i] != direct[i] ? 1 : 0;
    }
    EXPECT_GT(inked, 20);
    EXPECT_EQ(firstDiffers, 0);
    EXPECT_EQ(againDiffers, 0);
  }
  // Turns the cache back on for the tests that follow.
  draw::UseTextRunCache(true);
}

TEST_F(PrimitivesTest, FrameStylesAndFills) {
  {
    Canvas canvas(20, 20);
    // A plain colour in the style argument draws just an outline: the expectations see the colour
    // at the left and right edges and nothing at the centre.
    draw::DrawFrame(canvas.graphics.Get(), RectF{0, 0, 20, 20}, 0xFF00FF00);  // a colour as the style
    EXPECT_TRUE(ColourNear(canvas.At(0, 10), 0xFF00FF00, 0));
    EXPECT_TRUE(ColourNear(canvas.At(19, 10), 0xFF00FF00, 0));
    EXPECT_EQ(canvas.At(10, 10), 0u);  // a frame only
  }
  {
    Canvas canvas(20, 20);
    draw::DrawFrame(canvas.graphics.Get(), RectF{0, 0, 20, 20}, frame_style::kFlat);
    // kFlat draws with alpha 0xFE, the value MakeArgb gives for an absent alpha, in a colour near
    // 0xFE646464.
    EXPECT_EQ(canvas.At(0, 10) >> 24, 0xFEu);
    EXPECT_TRUE(ColourNear(canvas.At(0, 10), 0xFE646464, 1));
  }
  {
    Canvas canvas(20, 20);
    draw::DrawFrame(canvas.graphics.Get(), RectF{0, 0, 20, 20}, frame_style::kNone);
    EXPECT_EQ(canvas.At(0, 10), 0u);
  }
  {
    Canvas canvas(20, 40);
    // A vertical gradient from red at the top to blue at the bottom; row 19 of 40 is expected near
    // the even mix 0xFF800080.
    draw::FillGradientRect(canvas.graphics.Get(), RectF{0, 0, 20, 40}, 0xFFFF0000, 0xFF0000FF);
    EXPECT_TRUE(ColourNear(canvas.At(10, 0), 0xFFFF0000, 20));
    EXPECT_TRUE(ColourNear(canvas.At(10, 38), 0xFF0000FF, 20));
    EXPECT_TRUE(ColourNear(canvas.At(10, 19), 0xFF800080, 20));  // half-way down
  }
  {
    Canvas canvas(30, 30);
    // With 10 as the rounding, the corner pixel at 0,0 stays clear while the centre is filled
    // opaque black.
    draw::FillRoundRect(canvas.graphics.Get(), RectF{0, 0, 30, 30}, 10, 0xFF000000);
    EXPECT_EQ(canvas.At(0, 0) >> 24, 0u);  // the corner is cut
    EXPECT_EQ(canvas.At(15, 15), 0xFF000000u);
  }
}

TEST_F(PrimitivesTest, LoadImageFromBytesDecodesAndPutsBackAStrippedSignature) {
  const std::vector<std::uint8_t> png = EncodePng(4, 3, 0xFF336699);
  ASSERT_GT(png.size(), 8u);
  // Drops the 8-byte PNG signature, so these bytes decode only when the loader puts the signature
  // back.
  const std::vector<std::uint8_t> stripped(png.begin() + 8, png.end());
  const std::vector<std::uint8_t> garbage(500, 0x5A);
  struct Case {
    const char* name;
    const std::vector<std::uint8_t>* bytes;
    bool addSignature;
    bool decodes;
  };
  const std::vector<std::uint8_t> empty;
  const Case cases[] = {
      {"whole PNG", &png, false, true},
      {"stripped PNG with the signature put back", &stripped, true, true},
      {"stripped PNG as it is", &stripped, false, false},
      {"not an image", &garbage, false, false},
      {"empty", &empty, false, false},
  };
  for (const Case& c : cases) {
    // addSignature puts the PNG signature in front before decoding. Without it the stripped bytes
    // must fail, and empty or garbage input must give an empty image.
    UniqueGpImage image = draw::LoadImageFromBytes(*c.bytes, c.addSignature);
    EXPECT_EQ(static_cast<bool>(image), c.decodes) << c.name;
    if (!image) continue;
    EXPECT_EQ(draw::GetImageWidth(image.Get()), 4);
    EXPECT_EQ(draw::GetImageHeight(image.Get()), 3);
    Gdiplus::PixelFormat format = 0;
    GdipGetImagePixelFormat(image.Get(), &format);
    EXPECT_EQ(format, kPixelFormatArgb) << c.name << ": the copy is always ARGB";
    ARGB pixel = 0;
    GdipBitmapGetPixel(reinterpret_cast<GpBitmap*>(image.Get()), 1, 1, &pixel);
    // Tolerance 0: the copy must keep the exact colour.
    EXPECT_TRUE(ColourNear(pixel, 0xFF336699, 0));
  }
}

TEST_F(PrimitivesTest, StreamModeHandsTheMemoryAndStreamToTheCaller) {
  const std::vector<std::uint8_t> png = EncodePng(5, 5, 0xFF00FF00);
  UniqueGlobalMemory memory;
  UniqueStream stream;
  // Passing memory and stream selects the mode in which the caller receives the backing memory and
  // stream with the image; all three are freed together through ReleaseImage.
  UniqueGpImage image = draw::LoadImageFromBytes(png, false, &memory, &stream);
  ASSERT_TRUE(image);
  EXPECT_TRUE(memory);
  EXPECT_TRUE(stream);
  EXPECT_EQ(draw::GetImageWidth(image.Get()), 5);
  draw::ReleaseImage(image, memory, stream);
  EXPECT_FALSE(image);
  EXPECT_FALSE(memory);
  EXPECT_FALSE(stream);

  // A failed load in stream mode leaves the out arguments empty.
  const std::vector<std::uint8_t> garbage(64, 1);
  EXPECT_FALSE(draw::LoadImageFromBytes(garbage, false, &memory, &stream));
  EXPECT_FALSE(memory);
  EXPECT_FALSE(stream);
}

TEST_F(PrimitivesTest, UndecodableBytesFreeTheirMemory) {
  const std::vector<std::uint8_t> garbage(4 << 20, 0x33);  // 4 MB per attempt
  for (int i = 0; i < 3; ++i) draw::LoadImageFromBytes(garbage, true);  // warm-up
  const size_t before = testing_support::ProcessPrivateBytes();
  // Each pass alternates addSignature so both load paths run; 40 failed loads of 4 MB, 160 MB in
  // all, must add less than 8 MB.
  for (int i = 0; i < 40; ++i) EXPECT_FALSE(draw::LoadImageFromBytes(garbage, i % 2 == 0));
  const size_t after = testing_support::ProcessPrivateBytes();
  EXPECT_LT(after, before + (8u << 20)) << "40 failed loads of 4 MB kept " << (after - before) << " bytes";
}

TEST_F(PrimitivesTest, CloneBitmapAreaKeepsFormatAndPixels) {
  Canvas canvas(10, 10);
  GdipBitmapSetPixel(canvas.bitmap.Get(), 3, 4, 0x80123456);
  // The area starts at 2,2, so source pixel 3,4 becomes 1,2 in the copy, with its alpha 0x80 and
  // colour bytes unchanged.
  UniqueGpBitmap copy = draw::CloneBitmapArea(canvas.bitmap.Get(), RectF{2, 2, 5, 5});
  ASSERT_TRUE(copy);
  EXPECT_EQ(draw::GetImageWidth(copy.Get()), 5);
  ARGB pixel = 0;
  GdipBitmapGetPixel(copy.Get(), 1, 2, &pixel);
  EXPECT_EQ(pixel, 0x80123456u);
}

TEST_F(PrimitivesTest, NineSliceKeepsCornersAndAlpha255EqualsNoAlpha) {
  // A 9 x 9 source: red corners 3 x 3, green everything else.
  Canvas source(9, 9);
  GdipGraphicsClear(source.graphics.Get(), 0xFF00FF00);
  for (int y : {0, 1, 2, 6, 7, 8}) {
    for (int x : {0, 1, 2, 6, 7, 8}) GdipBitmapSetPixel(source.bitmap.Get(), x, y, 0xFFFF0000);
  }
  // centre marks the 3 x 3 middle of the source; the border outside it keeps its size while the
  // middle stretches.
  const RectF centre{3, 3, 3, 3};
  const RectF dst{2, 2, 30, 20};
  Canvas plain(34, 24);
  Canvas opaque(34, 24);
  Canvas half(34, 24);
  // No alpha argument and 255 must give identical pixels, compared over the whole 34 x 24 canvas.
  draw::DrawNineSlice(plain.graphics.Get(), source.bitmap.Get(), dst, centre);
  draw::DrawNineSlice(opaque.graphics.Get(), source.bitmap.Get(), dst, centre, 255);
  draw::DrawNineSlice(half.graphics.Get(), source.bitmap.Get(), dst, centre, 128);
  int differing = 0;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 34; ++x) differing += plain.At(x, y) != opaque.At(x, y) ? 1 : 0;
  }
  EXPECT_EQ(differing, 0);
  // Corners keep their 3-pixel size; the middle stretches.
  EXPECT_TRUE(ColourNear(plain.At(2, 2), 0xFFFF0000, 0));
  // 31,21 is the last pixel of dst (2 + 30 - 1, 2 + 20 - 1), inside the bottom-right corner.
  EXPECT_TRUE(ColourNear(plain.At(31, 21), 0xFFFF0000, 0));
  EXPECT_TRUE(ColourNear(plain.At(17, 12), 0xFF00FF00, 0));
  EXPECT_TRUE(ColourNear(plain.At(17, 3), 0xFF00FF00, 0));  // top edge between the corners
  // 1,1 lies outside dst and stays transparent.
  EXPECT_EQ(plain.At(1, 1), 0u);
  // At alpha 128, the stretched middle comes out half transparent, within 2 of 128.
  EXPECT_NEAR(static_cast<int>(half.At(17, 12) >> 24), 128, 2);
}

TEST_F(PrimitivesTest, PaintPassFailsCleanlyOnAControlThatIsNotCreated) {
  core_tests::RecordingControl control;
  PaintContext context;
  context.erase = true;
  RectF rect{1, 1, 1, 1};
  // Begin on a control that was never created fails and resets the out values: no graphics, erase
  // cleared and the rect zeroed.
  EXPECT_FALSE(BeginControlPaint(control, context, rect, PaintRegion::kWholeControl, PaintErase::kClear));
  EXPECT_EQ(context.graphics, nullptr);
  EXPECT_FALSE(context.erase);
  EXPECT_EQ(rect, (RectF{0, 0, 0, 0}));
  EndControlPaint(control, context);  // nothing to push
  EXPECT_TRUE(control.events.empty());
}

}  // namespace
