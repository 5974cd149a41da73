#pragma once
// Text helpers for paint routines: length, measurement of a character
// range, the icon-and-caption layout, and text drawn with a glow.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "ui/gfx/argb_color.h"
#include "base/gdiplus_api.h"
#include "base/handles.h"
#include "ui/gfx/rect_f.h"

// Layouts of LayoutImageAndText.
namespace image_layout {
inline constexpr int kImageLeftCentred = 0;
inline constexpr int kTextLeftCentred = 1;
inline constexpr int kImageAboveCentred = 2;
inline constexpr int kCentredOnEachOther = 3;
inline constexpr int kImageAtLeftEdge = 4;
inline constexpr int kTextAtLeftEdge = 5;
inline constexpr int kImageAtTopEdge = 6;
}  // namespace image_layout

// Effects of DrawTextWithEffect.
namespace text_effect {
inline constexpr int kNone = 0;
inline constexpr int kGlow = 3;
inline constexpr int kGlowFullSize = 4;
}  // namespace text_effect

namespace draw {

// Number of UTF-16 units of a narrow (code page 936) text, up to its first NUL.
int TextLengthW(std::string_view text);

// Measures the characters [first, first + length) of `text` laid out in
// `layoutRect`; the bounds of the range go to `bounds`. The measured region
// is handed to `keptRegion` when one is given. Sets the range on `format`.
bool MeasureTextRange(GpGraphics* graphics, const std::wstring& text, GpFont* font, GpStringFormat* format, int first,
                      int length, const RectF& layoutRect, RectF& bounds, UniqueGpRegion* keptRegion = nullptr);

// The boxes of up to kMaxMeasuredRanges one-character ranges of `text` in
// one layout: boxes[i] for the character at indexes[i] (an empty box for a
// character GDI+ gives none). Sets the ranges on `format`.
inline constexpr int kMaxMeasuredRanges = 32;
bool MeasureCharacterBoxes(GpGraphics* graphics, const std::wstring& text, GpFont* font, GpStringFormat* format,
                           const int* indexes, int count, const RectF& layoutRect, RectF* boxes);

// Places an image (may be null) and a measured text (`textSize`: only its
// width and height are used) in `box`. Other layout values leave both
// rectangles untouched.
void LayoutImageAndText(GpImage* image, int layout, const RectF& box, const RectF& textSize, int offsetX, int offsetY,
                        int spacing, RectF& textRect, RectF& imageRect);

// Draws `text` in `rect` (which becomes integral, as the caller sees) with
// an optional glow; an absent or 0 effect colour is chosen for contrast.
void DrawTextWithEffect(GpGraphics* graphics, RectF& rect, const std::wstring& text, GpFont* font, ArgbColor color,
                        GpStringFormat* format, int effect, std::optional<ArgbColor> effectColor = std::nullopt);

// A blurred halo of the text: drawn five times slightly offset, shrunk by
// `scale` and stretched back.
void DrawGlowText(GpGraphics* graphics, const RectF& rect, const std::wstring& text, GpFont* font,
                  GpStringFormat* format, ArgbColor glowColor, std::optional<float> scale = std::nullopt);

}  // namespace draw
