/*
 * Text helpers on GDI+ handles: measuring one character range or a batch of single characters
 * through measurable character ranges, placing an image and a caption in a box, and drawing text
 * with an optional glow. DrawTextWithEffect draws the glow first, through DrawGlowText, then the
 * text on top; it tries the kept picture of DrawKeptTextRun before an ordinary GdipDrawString.
 * Both measuring functions leave their ranges set on the caller's string format, so a later
 * measurement with that format must set its own ranges.
 */
#include "ui/gfx/text_drawing.h"

#include "ui/gfx/rect_f.h"
#include "ui/gfx/image_loading.h"
#include "ui/gfx/shapes.h"
#include "ui/gfx/text_run_cache.h"
#include "base/text_codec.h"

namespace draw {
namespace {

RectF TruncRect(float x, float y, float w, float h) { return RectF{TruncF(x), TruncF(y), TruncF(w), TruncF(h)}; }

// A bitmap with its own graphics, released together.
struct WorkBitmap {
  UniqueGpBitmap bitmap;
  UniqueGpGraphics graphics;  // declared after the bitmap: released first

  bool Create(int width, int height) {
    // A zero or negative size fails before GDI+ is called. After a failed bitmap creation the
    // handle is reset, so no half-made bitmap stays behind.
    if (width <= 0 || height <= 0) return false;
    if (GdipCreateBitmapFromScan0(width, height, 0, kPixelFormatArgb, nullptr, bitmap.Put()) != Gdiplus::Ok) {
      bitmap.Reset();
      return false;
    }
    GpGraphics* created = nullptr;
    if (GdipGetImageGraphicsContext(bitmap.Get(), &created) != Gdiplus::Ok) return false;
    graphics.Reset(created);
    return true;
  }
};

}  // namespace

// Counts the UTF-16 code units of the text once ToWide has converted it, so a character outside
// the basic plane counts as two.
int TextLengthW(std::string_view text) {
  return static_cast<int>(ToWide(text).size());
}

// Measures through a single measurable range and reads the bounds of the resulting region.
// `bounds` keeps its old value when those bounds cannot be read. The result reports only whether
// the measurement itself succeeded, and the region is handed to keptRegion even when it did not.
bool MeasureTextRange(GpGraphics* graphics, const std::wstring& text, GpFont* font, GpStringFormat* format, int first,
                      int length, const RectF& layoutRect, RectF& bounds, UniqueGpRegion* keptRegion) {
  const Gdiplus::CharacterRange range(first, length);
  GdipSetStringFormatMeasurableCharacterRanges(format, 1, &range);
  UniqueGpRegion region;
  if (GdipCreateRegion(region.Put()) != Gdiplus::Ok) return false;
  const GpRectF layout(layoutRect.x, layoutRect.y, layoutRect.width, layoutRect.height);
  GpRegion* regions[1] = {region.Get()};
  // The length -1 lets GDI+ read the text up to its terminating NUL, whereas MeasureCharacterBoxes
  // passes the string's size.
  const bool measured = GdipMeasureCharacterRanges(graphics, text.c_str(), -1, font, layout, format, 1, regions) ==
                        Gdiplus::Ok;
  GpRectF found;
  if (GdipGetRegionBounds(region.Get(), graphics, &found) == Gdiplus::Ok) {
    bounds = RectF{found.X, found.Y, found.Width, found.Height};
  }
  if (keptRegion) *keptRegion = std::move(region);
  return measured;
}

bool MeasureCharacterBoxes(GpGraphics* graphics, const std::wstring& text, GpFont* font, GpStringFormat* format,
                           const int* indexes, int count, const RectF& layoutRect, RectF* boxes) {
  // count must lie in 1..kMaxMeasuredRanges, the size of the fixed arrays below.
  if (count <= 0 || count > kMaxMeasuredRanges) return false;
  Gdiplus::CharacterRange ranges[kMaxMeasuredRanges];
  UniqueGpRegion regions[kMaxMeasuredRanges];
  GpRegion* handles[kMaxMeasuredRanges] = {};
  // A region that fails to be created ends the call with false; the regions already made are freed
  // by their UniqueGpRegion owners.
  for (int i = 0; i < count; ++i) {
    ranges[i] = Gdiplus::CharacterRange(indexes[i], 1);
    if (GdipCreateRegion(regions[i].Put()) != Gdiplus::Ok) return false;
    handles[i] = regions[i].Get();
  }
  if (GdipSetStringFormatMeasurableCharacterRanges(format, count, ranges) != Gdiplus::Ok) return false;
  const GpRectF layout(layoutRect.x, layoutRect.y, layoutRect.width, layoutRect.height);
  if (GdipMeasureCharacterRanges(graphics, text.c_str(), static_cast<INT>(text.size()), font, layout, format, count,
                                 handles) != Gdiplus::Ok) {
    return false;
  }
  // A box whose bounds cannot be read becomes an empty RectF rather than failing the whole call.
  for (int i = 0; i < count; ++i) {
    GpRectF found;
    boxes[i] = GdipGetRegionBounds(handles[i], graphics, &found) == Gdiplus::Ok
                   ? RectF{found.X, found.Y, found.Width, found.Height}
                   : RectF{};
  }
  return true;
}

// Example in kImageLeftCentred: box {0, 0, 100, 30}, a 16x16 image, text 40x14 and spacing 4 make
// a pair 60 wide. The image goes to (20, 7) and the text to (40, 8) with size 42x16. Text
// rectangles are 2 pixels taller and, in the centred layouts, 2 wider than the measured text (5
// wider in kImageAtTopEdge).
void LayoutImageAndText(GpImage* image, int layout, const RectF& box, const RectF& textSize, int offsetX, int offsetY,
                        int spacing, RectF& textRect, RectF& imageRect) {
  // A null image counts as 0x0, so the text is placed alone, but the side-by-side layouts still
  // reserve the spacing beside it.
  const float iw = image ? static_cast<float>(GetImageWidth(image)) : 0;
  const float ih = image ? static_cast<float>(GetImageHeight(image)) : 0;
  const float tw = textSize.width;
  const float th = textSize.height;
  const float ox = static_cast<float>(offsetX);
  const float oy = static_cast<float>(offsetY);
  const float gap = static_cast<float>(spacing);
  // The pair's vertical centring, shared by every side-by-side layout.
  const float imageMiddleY = oy + box.y + (box.height - ih) / 2;
  const float textMiddleY = oy + box.y + (box.height - th) / 2;
  switch (layout) {
    case image_layout::kImageLeftCentred:
      imageRect = TruncRect(ox + box.x + (box.width - (iw + gap + tw)) / 2, imageMiddleY, iw, ih);
      textRect = TruncRect(gap + imageRect.x + imageRect.width, textMiddleY, tw + 2, th + 2);
      break;
    case image_layout::kTextLeftCentred:
      textRect = TruncRect(ox + box.x + (box.width - (iw + gap + tw)) / 2, textMiddleY, tw + 2, th + 2);
      // The image follows the measured width tw, not the text rectangle's padded width.
      imageRect = TruncRect(gap + textRect.x + tw, imageMiddleY, iw, ih);
      break;
    case image_layout::kImageAboveCentred:
      imageRect = TruncRect(ox + box.x + (box.width - iw) / 2, oy + box.y + (box.height - ih - gap - th) / 2, iw, ih);
      textRect = TruncRect(ox + box.x + (box.width - tw) / 2, gap + imageRect.y + imageRect.height, tw + 2, th + 2);
      break;
    case image_layout::kCentredOnEachOther:
      imageRect = TruncRect(ox + box.x + (box.width - iw) / 2, imageMiddleY, iw, ih);
      textRect = TruncRect(ox + box.x + (box.width - tw) / 2, textMiddleY, tw + 2, th + 2);
      break;
    case image_layout::kImageAtLeftEdge:
      imageRect = TruncRect(ox + box.x, imageMiddleY, iw, ih);
      // In the edge layouts the text takes the rest of the box: its width, less the image width,
      // the spacing and offsetX.
      textRect = TruncRect(gap + imageRect.x + imageRect.width, textMiddleY, box.width - imageRect.width - gap - ox,
                           th + 2);
      break;
    case image_layout::kTextAtLeftEdge:
      textRect = TruncRect(ox + box.x, textMiddleY, box.width - iw - gap - ox, th + 2);
      imageRect = TruncRect(gap + textRect.x + textRect.width, imageMiddleY, iw, ih);
      break;
    case image_layout::kImageAtTopEdge:
      imageRect = TruncRect(ox + box.x + (box.width - iw) / 2, oy + box.y, iw, ih);
      textRect = TruncRect(ox + box.x + (box.width - tw) / 2, gap + imageRect.y + imageRect.height, tw + 5, th + 2);
      break;
    default:
      break;
  }
}

void DrawTextWithEffect(GpGraphics* graphics, RectF& rect, const std::wstring& text, GpFont* font, ArgbColor color,
                        GpStringFormat* format, int effect, std::optional<ArgbColor> effectColor) {
  // An effect colour of 0, whether given or defaulted, is replaced by translucent white for dark
  // text and translucent black for light text, as IsColorDark of the text colour decides.
  ArgbColor glow = effectColor.value_or(0);
  if (glow == 0) glow = IsColorDark(color) ? MakeArgb(kWhite, 85) : MakeArgb(kBlack, 75);
  // Making the rectangle integral here is what lets DrawKeptTextRun accept the run, since it
  // rejects fractional positions and sizes; the caller's rectangle changes too.
  rect = TruncRect(rect.x, rect.y, rect.width, rect.height);
  // The glow goes down before the text so the text lies over its halo; any other effect value
  // draws no glow.
  if (effect == text_effect::kGlow) DrawGlowText(graphics, rect, text, font, format, glow, 3.0f);
  if (effect == text_effect::kGlowFullSize) DrawGlowText(graphics, rect, text, font, format, glow, 1.0f);
  // The kept picture is tried first; the brush and GdipDrawString are used only when the cache
  // declines the run.
  if (DrawKeptTextRun(graphics, rect, text, font, color, format)) return;
  UniqueGpBrush brush = CreateSolidBrush(color);
  const GpRectF layout(rect.x, rect.y, rect.width, rect.height);
  GdipDrawString(graphics, text.c_str(), -1, font, &layout, format, brush.Get());
}

void DrawGlowText(GpGraphics* graphics, const RectF& rect, const std::wstring& text, GpFont* font,
                  GpStringFormat* format, ArgbColor glowColor, std::optional<float> scale) {
  const float shrink = scale.value_or(3.0f);
  // Zero, negative and NaN scales draw nothing.
  if (!(shrink > 0)) return;
  WorkBitmap work;
  // The work bitmap is the text rectangle plus 7 pixels in each direction, room for the copies
  // drawn at offsets 3 to 5.
  const int workWidth = static_cast<int>(rect.width + 7);
  const int workHeight = static_cast<int>(rect.height + 7);
  if (!work.Create(workWidth, workHeight)) return;
  GdipSetSmoothingMode(work.graphics.Get(), Gdiplus::SmoothingModeAntiAlias);
  GdipSetTextRenderingHint(work.graphics.Get(), Gdiplus::TextRenderingHintAntiAliasGridFit);
  UniqueGpBrush brush = CreateSolidBrush(glowColor);
  // The five copies sit at (4, 4) and one pixel to each side of it, which thickens every stroke by
  // a pixel all round.
  static constexpr float kOffsets[5][2] = {{5, 4}, {3, 4}, {4, 3}, {4, 5}, {4, 4}};
  for (const auto& offset : kOffsets) {
    const GpRectF layout(offset[0], offset[1], rect.width, rect.height);
    GdipDrawString(work.graphics.Get(), text.c_str(), -1, font, &layout, format, brush.Get());
  }

  WorkBitmap small;
  // For a 100x20 rectangle at the default scale 3, the work bitmap is 107x27 and the small one
  // 35x9. At scale 1 it keeps the full size, so only the thickening spreads the halo. A scale
  // large enough that a side truncates to 0 makes Create fail, and no glow is drawn.
  const int smallWidth = static_cast<int>(static_cast<float>(workWidth) / shrink);
  const int smallHeight = static_cast<int>(static_cast<float>(workHeight) / shrink);
  if (!small.Create(smallWidth, smallHeight)) return;
  GdipSetSmoothingMode(small.graphics.Get(), Gdiplus::SmoothingModeAntiAlias);
  GdipSetCompositingQuality(small.graphics.Get(), Gdiplus::CompositingQualityGammaCorrected);
  GdipSetInterpolationMode(small.graphics.Get(), Gdiplus::InterpolationModeHighQualityBilinear);
  // Gamma-corrected compositing with high-quality bilinear sampling averages the copies as they
  // shrink. The later draw at the rectangle minus 4 cancels the (4, 4) offset, so the halo lines
  // up with the text.
  GdipDrawImageRectRect(small.graphics.Get(), work.bitmap.Get(), 0, 0, static_cast<float>(smallWidth),
                        static_cast<float>(smallHeight), 0, 0, static_cast<float>(workWidth),
                        static_cast<float>(workHeight), Gdiplus::UnitPixel, nullptr, nullptr, nullptr);
  // The blur comes from stretching the small picture back up.
  GdipDrawImageRectRect(graphics, small.bitmap.Get(), rect.x - 4, rect.y - 4, rect.width + 7, rect.height + 7, 0, 0,
                        static_cast<float>(smallWidth), static_cast<float>(smallHeight), Gdiplus::UnitPixel, nullptr,
                        nullptr, nullptr);
}

}  // namespace draw
