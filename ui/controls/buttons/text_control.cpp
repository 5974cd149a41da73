/*
 * Implements the captioned control base. HandleMessage routes lifecycle, paint, hover and focus
 * events, and Draw paints the face, the icon, the caption and the focus cue in that order,
 * offering each subclass three hooks. Hover and focus loss go through FadeTo, which arms a
 * cross-fade before painting. Property setters store a value and repaint. The font and string
 * format are owned through handles, except the toolkit's DefaultFont, which is only borrowed.
 * Create sets the font, format and caption that Draw relies on.
 */
#include "ui/controls/buttons/text_control.h"

#include <algorithm>

#include "base/text_codec.h"
#include "ui/controls/buttons/mnemonic.h"
#include "ui/core/compose.h"
#include "ui/core/native_glue.h"
#include "ui/core/paint_context.h"
#include "ui/core/toolkit.h"
#include "ui/core/window.h"
#include "ui/core/window_properties.h"
#include "ui/gfx/image_drawing.h"
#include "ui/gfx/image_loading.h"
#include "ui/gfx/shapes.h"
#include "ui/gfx/string_format.h"
#include "ui/gfx/text_drawing.h"

namespace {

constexpr int kDefaultFontSize = 12;

// Shrinks r by `by` on every side: Inset({0, 0, 100, 30}, 1) gives {1, 1, 98, 28}.
RectF Inset(RectF r, float by) {
  draw::AdjustRect(by, by, -2 * by, -2 * by, r);
  return r;
}

}  // namespace

LRESULT Ex_TextControl::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  // The subclass hook sees every message first; any result but -1 is returned as it is, and the
  // handling below is skipped.
  const LRESULT hooked = MessageHook(msg, wparam, lparam);
  if (hooked != -1) return hooked;
  switch (msg) {
    case WM_CREATE:
      // RegisterMnemonic does nothing without a host window and a handle, so the accelerator is
      // registered only at creation or later.
      RegisterMnemonic(text);
      break;
    case WM_DESTROY:
      // The window must not keep an accelerator that names a control that is gone.
      RegisterMnemonic(std::wstring());
      stringFormat.Reset();
      ReleaseFont();
      imageBitmap_.Reset();
      break;
    case WM_PAINT:
      Draw();
      break;
    case control_event::kMouseEnter:
      FadeTo(text_state::kHot);
      break;
    case control_event::kMouseLeave:
    case control_event::kFocusLost:
      FadeTo(text_state::kNormal);
      break;
    case control_event::kFocusGained:
      Draw(text_state::kFocused);
      break;
    case control_event::kWindowRendered:
      // Only a plain text control repaints here; subclasses report their own class id and skip
      // this repaint.
      if (classId == kClassId) Draw();
      break;
    case control_event::kTransitionFinished:
      // Resets the frame count to 0, the value Create starts with, so later paints are immediate
      // until the next FadeTo.
      TransitionFrames(0);
      break;
    default:
      break;
  }
  return -1;
}

LRESULT Ex_TextControl::OnMouse(const MouseEvent& event) {
  // Non-focusable controls and classes without a pressed look, such as the radio, paint nothing on
  // press or release.
  if (!focusable || !ShowsPressedLook()) return -1;
  if (event.action == MouseAction::kLeftDown) {
    Draw(text_state::kPressed);
  } else if (event.action == MouseAction::kLeftUp) {
    // Release paints the hot look, not normal; a later mouse-leave fades it to normal.
    Draw(text_state::kHot);
  }
  return -1;
}

void Ex_TextControl::FadeTo(int newState) {
  // The frames are armed before Draw, so the paint of newState runs as a four-step cross-fade
  // instead of at once.
  TransitionFrames(kTextControlFadeFrames);
  Draw(newState);
}

Ex_Control* Ex_TextControl::Create(HWND host, float x, float y, float width, float height, const std::string& newText,
                                   const TextControlOptions& options) {
  // A second Create on a created control returns the handle without rebuilding the font or format.
  if (handle == this) return handle;
  textColor = options.textColor.value_or(draw::MakeArgb(kBlack, 210));
  // Any one font argument makes the control own a new font; the missing parts default to
  // DefaultFont's family, 12 pixels and regular style.
  if (!options.fontName && !options.fontSize && !options.fontStyle) {
    AdoptFont(DefaultFont());
  } else {
    const std::string family = options.fontName.value_or(FontFamilyName(DefaultFont()));
    // Release hands the font to AdoptFont, which stores it in ownedFont_; without it, two handles
    // would each delete the same font.
    AdoptFont(CreateFontByName(family, static_cast<float>(options.fontSize.value_or(kDefaultFontSize)),
                               options.fontStyle.value_or(Gdiplus::FontStyleRegular))
                  .Release());
  }
  // HotkeyPrefixShow: the "&" is hidden and the key after it underlined.
  stringFormat = BuildControlStringFormat(Gdiplus::StringAlignmentNear, Gdiplus::StringTrimmingNone,
                                          Gdiplus::HotkeyPrefixShow);
  textEffect = options.textEffect.value_or(0);
  text = ToWide(newText);
  effectColor = options.effectColor.value_or(0);
  if (options.roundCorners) {
    roundCorners = *options.roundCorners;
  } else {
    const Ex_Window* owner = WindowOfHwnd(host);
    // Without an explicit choice, corners follow the owner: any non-zero frame style rounds them,
    // and a host that is not a toolkit window gives square corners.
    roundCorners = owner && owner->frameStyle != 0;
  }
  state = text_state::kNormal;
  ControlOptions base;
  base.visible = options.visible.value_or(true);
  base.focusable = true;
  base.transitionInterval = kTextControlFadeInterval;
  base.transitionFrames = 0;
  base.transitionKind = transition_kind::kCrossFade;
  Ex_Control* created = Ex_Control::Create(host, RectF{x, y, width, height}, base);
  // On failure, the font, format and caption set above are undone, so nothing is left half built.
  if (!created) {
    ReleaseFont();
    stringFormat.Reset();
    text.clear();
  }
  return created;
}

std::string Ex_TextControl::Text(std::optional<std::string> newText) {
  std::optional<std::wstring> wide;
  if (newText) wide = ToWide(*newText);
  // The narrow form converts and goes through TextW, so both share the same-caption check and the
  // mnemonic update.
  return ToNarrow(TextW(std::move(wide)));
}

std::wstring Ex_TextControl::TextW(std::optional<std::wstring> newText) {
  if (newText && *newText != text) {
    text = std::move(*newText);
    RegisterMnemonic(text);
    Paint();
  }
  return text;
}

ArgbColor Ex_TextControl::TextColor(std::optional<ArgbColor> value) { return SetAndPaint(textColor, value); }
int Ex_TextControl::TextEffect(std::optional<int> value) { return SetAndPaint(textEffect, value); }
ArgbColor Ex_TextControl::EffectColor(std::optional<ArgbColor> value) { return SetAndPaint(effectColor, value); }
bool Ex_TextControl::RoundCorners(std::optional<bool> value) { return SetAndPaint(roundCorners, value); }
bool Ex_TextControl::AutoContrast(std::optional<bool> value) { return SetAndPaint(autoContrast, value); }
int Ex_TextControl::ImageLayout(std::optional<int> value) { return SetAndPaint(imageLayout, value); }
int Ex_TextControl::ImageOffsetX(std::optional<int> value) { return SetAndPaint(imageOffsetX, value); }
int Ex_TextControl::ImageOffsetY(std::optional<int> value) { return SetAndPaint(imageOffsetY, value); }
int Ex_TextControl::ImageSpacing(std::optional<int> value) { return SetAndPaint(imageSpacing, value); }

std::string Ex_TextControl::FontName(std::optional<std::string> name) {
  if (name) {
    // The variant keeps the current size and style; AdoptFont frees the old font unless it is
    // DefaultFont.
    AdoptFont(CreateFontVariant(font, *name, std::nullopt, std::nullopt).Release());
    Paint();
  }
  return FontFamilyName(font);
}

int Ex_TextControl::FontStyle(std::optional<int> style) {
  if (style) {
    AdoptFont(CreateFontVariant(font, std::nullopt, std::nullopt, *style).Release());
    Paint();
  }
  return FontStyleOf(font);
}

float Ex_TextControl::FontSize(std::optional<int> size) {
  if (size) {
    AdoptFont(CreateFontVariant(font, std::nullopt, static_cast<float>(*size), std::nullopt).Release());
    Paint();
  }
  return FontSizeOf(font);
}

GpFont* Ex_TextControl::Font(std::optional<GpFont*> newFont) {
  if (newFont) {
    AdoptFont(*newFont);
    Paint();
  }
  return font;
}

GpStringFormat* Ex_TextControl::StringFormat(std::optional<GpStringFormat*> format) {
  if (format) {
    // Passing the format already held only repaints; resetting the handle to it would delete the
    // format still in use.
    if (*format != stringFormat.Get()) stringFormat.Reset(*format);
    Paint();
  }
  return stringFormat.Get();
}

std::vector<std::uint8_t> Ex_TextControl::Image(std::optional<std::vector<std::uint8_t>> bytes) {
  if (bytes) {
    image = std::move(*bytes);
    // The bytes are decoded once here, so each Draw reuses the decoded bitmap.
    imageBitmap_ = draw::LoadImageFromBytes(image, false);
    Paint();
  }
  return image;
}

void Ex_TextControl::ReleaseFont() {
  ownedFont_.Reset();
  font = nullptr;
}

void Ex_TextControl::AdoptFont(GpFont* newFont) {
  // Adopting the font already held returns early; otherwise ReleaseFont would free it before
  // storing it again.
  if (newFont == font) return;
  ReleaseFont();
  font = newFont;
  // The shared default font belongs to the toolkit.
  if (newFont && newFont != DefaultFont()) ownedFont_.Reset(newFont);
}

bool Ex_TextControl::RegisterMnemonic(const std::wstring& caption) {
  if (!hostWindow || !handle) return false;
  // The window answers 1 when it accepts the key for this handle.
  return SendMessageW(hostWindow, toolkit_message::kSetAccelerator, static_cast<WPARAM>(MnemonicKey(caption)),
                      reinterpret_cast<LPARAM>(handle)) == 1;
}

void Ex_TextControl::DrawDefaultFace(GpGraphics* graphics, const RectF& whole, int faceState) {
  // Before the control has a window, the gradient is tinted as on white.
  const COLORREF windowColour = window ? window->backgroundColour : kWhite;
  auto colour = [&](FaceRole role) { return FaceColour(faceState, role, windowColour); };
  RectF g = whole;
  // The face is one pixel shorter, which leaves room for the bottom line drawn last.
  g.height -= 1;
  if (roundCorners) {
    UniqueGpPath outline = draw::CreateRoundRectPath(whole, 4);
    // A rounded face clips the fill to a radius-4 outline so the gradient's corners do not show;
    // the clip is reset before the borders are stroked.
    GdipSetClipPath(graphics, outline.Get(), Gdiplus::CombineModeReplace);
  }
  draw::FillRoundRect(graphics, g, 3, colour(FaceRole::Fill));
  draw::FillGradientRect(graphics, g, colour(FaceRole::GradientTop), colour(FaceRole::GradientBottom), 1);
  if (roundCorners) {
    GdipResetClip(graphics);
    draw::DrawRoundRect(graphics, g, 3, colour(FaceRole::OuterBorder), Gdiplus::DashStyleSolid);
    g = Inset(g, 1);
    draw::DrawRoundRect(graphics, g, 3, colour(FaceRole::InnerBorder), Gdiplus::DashStyleSolid);
  } else {
    draw::DrawFrame(graphics, g, colour(FaceRole::OuterBorder));
    g = Inset(g, 1);
    draw::DrawFrame(graphics, g, colour(FaceRole::InnerBorder));
  }
  // The row under the borders.
  draw::DrawLine(graphics, colour(FaceRole::BottomLine), g.x, g.height + 2, g.width, g.height + 2);
}

void Ex_TextControl::Draw(std::optional<int> newState, std::optional<bool> erase) {
  // The state is stored before painting, so later paints that name no state reuse it.
  state = newState.value_or(state);
  RectF whole;
  ControlPaintScope paint(*this, whole, PaintRegion::kWholeControl,
                          erase.value_or(true) ? PaintErase::kClear : PaintErase::kKeep);
  PaintContext& context = paint.Context();
  if (GpGraphics* graphics = paint.Graphics()) {
    if (!PaintBackgroundHook(context, state)) DrawDefaultFace(graphics, whole, state);
    // Content is clipped one pixel inside, so caption and icon never cover the outer border.
    const RectF inner = Inset(whole, 1);
    GdipSetClipRect(graphics, inner.x, inner.y, inner.width, inner.height, Gdiplus::CombineModeReplace);

    RectF captionSize;
    if (!text.empty()) {
      draw::MeasureTextRange(graphics, text, font, stringFormat.Get(), 0, static_cast<int>(text.size()), inner,
                             captionSize);
      // The range's ink bounds can be narrower than what drawing the line
      // needs (the trailing advance); a rectangle that tight loses the last
      // character, so the caption gets at least its laid-out size.
      RectF laidOut;
      if (MeasureString(graphics, text, font, inner, stringFormat.Get(), laidOut)) {
        captionSize.width = std::max(captionSize.width, laidOut.width);
        captionSize.height = std::max(captionSize.height, laidOut.height);
      }
    }
    RectF textRect;
    RectF imageRect;
    draw::LayoutImageAndText(imageBitmap_.Get(), imageLayout, whole, captionSize, imageOffsetX, imageOffsetY,
                             imageSpacing, textRect, imageRect);
    // Pressed shifts caption and icon one pixel right and down, before the hook sees them.
    if (state == text_state::kPressed) {
      draw::AdjustRect(1, 1, std::nullopt, std::nullopt, textRect);
      draw::AdjustRect(1, 1, std::nullopt, std::nullopt, imageRect);
    }
    // The hook runs after layout and the pressed shift, so it sees the final rectangles before
    // anything is drawn.
    const bool ownFocusCue = PaintContentHook(context, state, textRect, imageRect);
    if (imageBitmap_) {
      // The icon is drawn at its natural pixel size from the laid-out corner.
      const RectF at{imageRect.x, imageRect.y, static_cast<float>(draw::GetImageWidth(imageBitmap_.Get())),
                     static_cast<float>(draw::GetImageHeight(imageBitmap_.Get()))};
      DrawImageFit(graphics, imageBitmap_.Get(), at, false);
    }
    if (!text.empty()) {
      ArgbColor colour = textColor;
      if (autoContrast) {
        // Auto contrast keeps textColor's alpha but uses white on a dark window background and
        // black otherwise.
        colour = draw::MakeArgb(IsWindowBackgroundDark(hostWindow, rect) ? kWhite : kBlack,
                                draw::SplitArgb(textColor).a);
      }
      draw::DrawTextWithEffect(graphics, textRect, text, font, colour, stringFormat.Get(), textEffect, effectColor);
    }
    // The clip is reset first because the focus cue lies inside the one-pixel border inset.
    GdipResetClip(graphics);
    if (!ownFocusCue && GetKeyboardFocus(window) == this) {
      RectF cue = whole;
      // Example: a 100 x 30 control gets a cue at (2, 2) sized 96 x 25.
      draw::AdjustRect(2, 2, -4, -5, cue);
      draw::DrawFrame(graphics, cue, frame_style::kFocus);
    }
  }
}

// Default hooks draw no face, leave the layout alone and handle no message.
bool Ex_TextControl::PaintBackgroundHook(PaintContext&, int) { return false; }

bool Ex_TextControl::PaintContentHook(PaintContext&, int, RectF&, RectF&) { return false; }

LRESULT Ex_TextControl::MessageHook(UINT, WPARAM, LPARAM) { return -1; }
