/*
 * Implements a static caption label. HandleMessage measures the caption on create and resize,
 * repaints on paint and on focus changes, and applies caption changes handed over from other
 * threads. TextW is the single path for changing the caption: it forwards cross-thread calls
 * through a TextChange sent to the label, arms a one-off transition when a kind is given, then
 * measures and repaints. MeasureText stores the caption's pixel size, which Draw uses to place a
 * single line vertically. Font and format setters remeasure before repainting, so the stored size
 * follows the font.
 */
#include "ui/controls/display/label.h"

#include "ui/gfx/rect_f.h"
#include "ui/core/native_glue.h"

#include <cmath>

#include "ui/core/paint_context.h"
#include "ui/gfx/shapes.h"
#include "ui/gfx/string_format.h"
#include "ui/gfx/text_drawing.h"
#include "base/text_codec.h"
#include "ui/core/toolkit.h"
#include "ui/core/window.h"
#include "ui/gfx/dpi_scale.h"

namespace {

constexpr int kDefaultFontSize = 12;
constexpr int kDefaultAnimateFrames = 5;
constexpr int kDefaultAnimateInterval = 60;

// A caption change asked for on a thread other than the host window's. The
// label's text, font and graphics belong to the window's thread, so the
// change is carried there and applied by the label itself.
constexpr UINT kApplyTextChange = control_event::kLabelApplyText;

// TextW reads `result` as soon as SendEvent returns, so the label must fill it in before the send
// completes.
struct TextChange {
  std::optional<std::wstring> text;
  std::optional<int> transitionKind;
  std::optional<int> frames;
  std::optional<int> interval;
  std::wstring result;
};



}  // namespace

LRESULT Ex_Label::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  const LRESULT hooked = MessageHook(msg, wparam, lparam);
  if (hooked != -1) return hooked;
  switch (msg) {
    case WM_CREATE:
      MeasureText();
      // CreatedHook runs after the first measurement, so a subclass already sees measured sizes.
      CreatedHook();
      break;
    case WM_DESTROY:
      text.clear();
      ReleaseFont();
      stringFormat.Reset();
      break;
    case WM_PAINT:
      Draw();
      break;
    case control_event::kFocusGained:
    case control_event::kFocusLost:
      // Only a focusable label repaints on focus change; Create makes labels non-focusable.
      if (focusable) Draw();
      break;
    case control_event::kResized:
      MeasureText();
      break;
    case control_event::kWindowRendered:
      // Only auto-contrast labels depend on the window background, so the others skip this
      // repaint.
      if (autoContrast) Draw();
      break;
    case control_event::kTransitionFinished:
      // Only the one change that asked for it animates.
      animateNextChange = false;
      // Frames and interval are zeroed as well; the next animated TextW sets them again, falling
      // back to 5 and 60.
      animateInterval = 0;
      animateFrames = 0;
      TransitionFrames(0, 0);
      break;
    case kApplyTextChange:
      // A null lparam is ignored. Otherwise TextW runs on the window's thread, and its result is
      // written back through the struct.
      if (auto* change = reinterpret_cast<TextChange*>(lparam)) {
        change->result = TextW(change->text, change->transitionKind, change->frames, change->interval);
      }
      break;
    default:
      break;
  }
  return -1;
}

void Ex_Label::MeasureText() {
  // Measures against the label's own graphics; without them or a font, the stored size is 0 x 0.
  GpGraphics* target = graphics.Get();
  if (!target || !font) {
    measuredWidth = 0;
    measuredHeight = 0;
    return;
  }
  GpRectF layout(0, 0, 0, 0);
  // A wrapping label keeps the zero layout rectangle, which GDI+ treats as unbounded; a one-line
  // label is held to its width and one line height.
  if (!wordWrap) {
    // One line: the label's own rectangle, one font height tall.
    float lineHeight = 0;
    GdipGetFontHeight(font, target, &lineHeight);
    // Through a scale that is not whole, the line's device height may round
    // past the layout's: a pixel to spare keeps the line from being dropped.
    if (!IsUnitScale(DeviceScale())) lineHeight += 1;
    layout = GpRectF(rect.x, rect.y, rect.width, lineHeight);
  }
  GpRectF box(0, 0, 0, 0);
  // Length -1 measures up to the caption's terminating null.
  GdipMeasureString(target, text.c_str(), -1, font, &layout, stringFormat.Get(), &box, nullptr, nullptr);
  // Sizes are rounded to whole pixels: 41.5 x 16.4 becomes 42 x 16.
  measuredWidth = static_cast<int>(std::lround(box.Width));
  measuredHeight = static_cast<int>(std::lround(box.Height));
}

Ex_Control* Ex_Label::Create(HWND host, float x, float y, float width, float height, const std::string& newText,
                             const LabelOptions& options) {
  // A second Create on a created label returns the handle unchanged.
  if (handle == this) return handle;
  textColor = options.textColor.value_or(draw::MakeArgb(kBlack, 210));
  // Any one font argument makes the label own a new font, the rest defaulting to DefaultFont's
  // family, 12 pixels and regular style.
  if (!options.fontName && !options.fontSize && !options.fontStyle) {
    AdoptFont(DefaultFont());
  } else {
    const std::string family = options.fontName.value_or(FontFamilyName(DefaultFont()));
    AdoptFont(CreateFontByName(family, static_cast<float>(options.fontSize.value_or(kDefaultFontSize)),
                               options.fontStyle.value_or(Gdiplus::FontStyleRegular))
                  .Release());
  }
  wordWrap = options.wordWrap.value_or(false);
  backMode = options.backMode.value_or(0);
  backColor1 = options.backColor1.value_or(0);
  backColor2 = options.backColor2.value_or(0);
  textEffect = options.textEffect.value_or(0);
  border = options.border.value_or(0);
  text = ToWide(newText);
  effectColor = options.effectColor.value_or(0);
  autoContrast = options.autoContrast.value_or(false);
  verticalAlign = vertical_align::kCentre;
  animateNextChange = false;
  animateInterval = kDefaultAnimateInterval;
  // Defaults for an animated change; each TextW that gives a kind replaces them.
  animateFrames = kDefaultAnimateFrames;
  // HotkeyPrefixNone: an "&" is an ordinary character of the caption.
  stringFormat = BuildControlStringFormat(options.align.value_or(0), options.trimming.value_or(0), 0,
                                          wordWrap ? std::optional<int>(kWordWrapFormatFlags) : std::nullopt);
  ControlOptions controlOptions;
  controlOptions.visible = options.visible.value_or(true);
  controlOptions.focusable = false;
  Ex_Control* created = Ex_Control::Create(host, RectF{x, y, width, height}, controlOptions);
  // On failure, the font, format and caption set above are undone.
  if (!created) {
    ReleaseFont();
    stringFormat.Reset();
    text.clear();
  }
  return created;
}

std::string Ex_Label::Text(std::optional<std::string> newText, std::optional<int> transitionKind,
                           std::optional<int> frames, std::optional<int> interval) {
  std::optional<std::wstring> wide;
  if (newText) wide = ToWide(*newText);
  // The narrow form converts and goes through TextW, so it shares the cross-thread path.
  return ToNarrow(TextW(wide, transitionKind, frames, interval));
}

std::wstring Ex_Label::TextW(std::optional<std::wstring> newText, std::optional<int> transitionKind,
                             std::optional<int> frames, std::optional<int> interval) {
  // Without a new caption, nothing is forwarded, measured or repainted.
  if (!newText) return text;
  // The caption is handed to the window's thread only once the label has a handle and a host
  // window; before that, the fields are set on the calling thread.
  if (handle && hostWindow && !OnWindowThread(hostWindow)) {
    TextChange change{std::move(newText), transitionKind, frames, interval, {}};
    SendEvent(kApplyTextChange, 0, reinterpret_cast<LPARAM>(&change));
    return change.result;
  }
  // A transition kind animates this one change even when the caption is unchanged; a kind given
  // without frames or interval uses 5 frames at 60.
  if (transitionKind) {
    animateNextChange = true;
    TransitionKind(*transitionKind);
    animateFrames = frames.value_or(kDefaultAnimateFrames);
    animateInterval = interval.value_or(kDefaultAnimateInterval);
  } else {
    animateNextChange = false;
    // Without a kind, an equal caption is a no-op, and any animation armed by an earlier call is
    // cancelled first.
    if (*newText == text) return text;
  }
  text = std::move(*newText);
  // Measuring before Paint keeps Draw's vertical placement in step with the new caption.
  MeasureText();
  Paint();
  return text;
}

ArgbColor Ex_Label::TextColor(std::optional<ArgbColor> value) { return SetAndPaint(textColor, value); }
ArgbColor Ex_Label::EffectColor(std::optional<ArgbColor> value) { return SetAndPaint(effectColor, value); }
ArgbColor Ex_Label::BackColor1(std::optional<ArgbColor> value) { return SetAndPaint(backColor1, value); }
ArgbColor Ex_Label::BackColor2(std::optional<ArgbColor> value) { return SetAndPaint(backColor2, value); }
// These setters repaint without remeasuring.
int Ex_Label::BackMode(std::optional<int> value) { return SetAndPaint(backMode, value); }
int Ex_Label::VerticalAlign(std::optional<int> value) { return SetAndPaint(verticalAlign, value); }
int Ex_Label::TextEffect(std::optional<int> value) { return SetAndPaint(textEffect, value); }
ArgbColor Ex_Label::Border(std::optional<ArgbColor> value) { return SetAndPaint(border, value); }
bool Ex_Label::AutoContrast(std::optional<bool> value) { return SetAndPaint(autoContrast, value); }

std::string Ex_Label::FontName(std::optional<std::string> name) {
  if (name) {
    // The variant keeps the other two font attributes; remeasuring follows because the caption's
    // size depends on the font.
    UniqueGpFont replacement = CreateFontVariant(font, *name, std::nullopt, std::nullopt);
    AdoptFont(replacement.Release());
    MeasureText();
    Paint();
  }
  return FontFamilyName(font);
}

int Ex_Label::FontStyle(std::optional<int> style) {
  if (style) {
    UniqueGpFont replacement = CreateFontVariant(font, std::nullopt, std::nullopt, *style);
    AdoptFont(replacement.Release());
    MeasureText();
    Paint();
  }
  return FontStyleOf(font);
}

float Ex_Label::FontSize(std::optional<int> size) {
  if (size) {
    UniqueGpFont replacement = CreateFontVariant(font, std::nullopt, static_cast<float>(*size), std::nullopt);
    AdoptFont(replacement.Release());
    MeasureText();
    Paint();
  }
  return FontSizeOf(font);
}

int Ex_Label::Trimming(std::optional<int> value) {
  // Repaints only when a value was given and a format exists.
  const int current = string_format::Trimming(stringFormat.Get(), value);
  if (value && stringFormat) Paint();
  return current;
}

int Ex_Label::FormatFlags(std::optional<int> value) {
  const int current = string_format::Flags(stringFormat.Get(), value);
  if (value && stringFormat) Paint();
  return current;
}

GpFont* Ex_Label::Font(std::optional<GpFont*> newFont) {
  if (newFont) {
    AdoptFont(*newFont);
    MeasureText();
    Paint();
  }
  return font;
}

GpStringFormat* Ex_Label::StringFormat(std::optional<GpStringFormat*> format) {
  if (format) {
    // Passing the format already held is not reset into the handle, since that would delete the
    // format in use.
    if (*format != stringFormat.Get()) stringFormat.Reset(*format);
    MeasureText();
    Paint();
  }
  return stringFormat.Get();
}

int Ex_Label::Align(std::optional<int> value) {
  const int current = string_format::Align(stringFormat.Get(), value);
  if (value && stringFormat) Paint();
  return current;
}

bool Ex_Label::WordWrap(std::optional<bool> value) {
  if (value) {
    wordWrap = *value;
    // Switching wrapping overwrites all of the format's flags with one of two fixed sets.
    if (stringFormat) GdipSetStringFormatFlags(stringFormat.Get(), wordWrap ? kWordWrapFormatFlags : kStringFormatNoWrap);
    Paint();
  }
  return wordWrap;
}

void Ex_Label::ReleaseFont() {
  ownedFont_.Reset();
  font = nullptr;
}

void Ex_Label::AdoptFont(GpFont* newFont) {
  // Adopting the font already held returns early, before ReleaseFont could free it.
  if (newFont == font) return;
  ReleaseFont();
  font = newFont;
  // The shared default font belongs to the toolkit.
  if (newFont && newFont != DefaultFont()) ownedFont_.Reset(newFont);
}

void Ex_Label::Draw() {
  // A pending animated change sets the frames before this paint, so the new caption transitions
  // in; kTransitionFinished clears the flag.
  if (animateNextChange) TransitionFrames(animateFrames, animateInterval);
  RectF whole;
  ControlPaintScope paint(*this, whole, PaintRegion::kWholeControl, PaintErase::kClear);
  if (GpGraphics* target = paint.Graphics()) {
    // The background goes first so that it never covers part of the frame.
    if (backMode != kNoBackground) draw::FillGradientRect(target, whole, backColor1, backColor2, backMode);
    if (border != 0) draw::DrawFrame(target, whole, border);
    if (!text.empty()) {
      RectF clip = whole;
      // Text is clipped 2 pixels inside: a 100 x 20 label leaves 96 x 16 at offset 2.
      draw::AdjustRect(2, 2, -4, -4, clip);
      GdipSetClipRect(target, clip.x, clip.y, clip.width, clip.height, Gdiplus::CombineModeReplace);
      ArgbColor colour = textColor;
      if (autoContrast) {
        colour = draw::MakeArgb(IsWindowBackgroundDark(hostWindow, rect) ? kWhite : kBlack,
                                draw::SplitArgb(textColor).a);
      }
      RectF textRect;
      if (wordWrap) {
        float lineHeight = 0;
        if (font) GdipGetFontHeight(font, target, &lineHeight);
        // Wrapped text gets the clip's width and a height of the whole label plus one line and 3
        // pixels, so layout does not drop the last line; the clip still bounds what shows.
        textRect = RectF{clip.x, clip.y, clip.width, whole.height + lineHeight + 3};
      } else {
        const auto measured = static_cast<float>(measuredHeight);
        float top = clip.y;
        // Centre example: a clip 16 high and a measured height of 14 put the top 1 pixel below the
        // clip's top.
        if (verticalAlign == vertical_align::kCentre) top = clip.y + (clip.height - measured) / 2;
        // Bottom and top keep a further 2-pixel margin inside the clip.
        if (verticalAlign == vertical_align::kBottom) top = clip.y + clip.height - measured - 2;
        if (verticalAlign == vertical_align::kTop) top = clip.y + 2;
        // The position and width are truncated to whole pixels, and the height stays the measured
        // one.
        textRect = RectF{TruncF(clip.x), TruncF(top), TruncF(clip.width), measured};
      }
      // Subclasses may move the text rectangle after placement and before drawing.
      PreDrawTextHook(textRect);
      draw::DrawTextWithEffect(target, textRect, text, font, colour, stringFormat.Get(), textEffect, effectColor);
      GdipResetClip(target);
      // The focus frame covers the whole label after the clip is reset, and only a label with a
      // caption draws it.
      if (GetKeyboardFocus(window) == this) draw::DrawFrame(target, whole, frame_style::kFocus);
    }
  }
}

void Ex_Label::PreDrawTextHook(RectF&) {}

int Ex_Label::MessageHook(UINT, WPARAM, LPARAM) { return -1; }

void Ex_Label::CreatedHook() {}
