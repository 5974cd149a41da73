#pragma once
// Ex_Label: the toolkit's static text control.
//
// One or more lines of caption text drawn over an optional gradient
// background and under an optional frame, with an optional glow and an
// automatic black/white contrast against the window background behind it.
// A text change can animate from the old caption to the new one.
#include <windows.h>

#include <optional>
#include <string>

#include "ui/gfx/argb_color.h"
#include "ui/core/control.h"
#include "base/handles.h"

// Vertical placement of a single-line caption (`verticalAlign`).
namespace vertical_align {
inline constexpr int kTop = 0;
inline constexpr int kCentre = 1;
inline constexpr int kBottom = 2;
}  // namespace vertical_align

// `backMode` value for a label without a background.
inline constexpr int kNoBackground = -1;

// Format flags of a word-wrapping label: NoFontFallback, MeasureTrailingSpaces,
// LineLimit and NoClip.
inline constexpr int kWordWrapFormatFlags = 0x6C00;

// The optional arguments of Ex_Label::Create; an absent one takes the default
// noted beside it.
struct LabelOptions {
  std::optional<ArgbColor> textColor;   // MakeArgb(black, 210)
  std::optional<int> backMode;          // 0; kNoBackground, or a LinearGradientMode 0..3
  std::optional<ArgbColor> backColor1;  // 0 = transparent
  std::optional<ArgbColor> backColor2;  // 0 = transparent
  std::optional<bool> wordWrap;         // off
  std::optional<bool> autoContrast;     // off
  // When none of the three font arguments is given the label shares DefaultFont.
  std::optional<std::string> fontName;  // code page 936; the default font's family
  std::optional<int> fontSize;          // 12 pixels
  std::optional<int> fontStyle;         // GDI+ FontStyle, regular
  std::optional<int> align;             // StringAlignment, near
  std::optional<int> trimming;          // StringTrimming, none
  std::optional<int> textEffect;        // text_effect::kNone
  std::optional<ArgbColor> effectColor; // 0 = chosen for contrast
  std::optional<ArgbColor> border;      // frame_style::kNone
  std::optional<bool> visible;          // shown
};

class Ex_Label : public Ex_Control {
 public:
  static constexpr int kClassId = 3;

  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
  int ClassId() const override { return kClassId; }

  // Measures the caption into measuredWidth and measuredHeight.
  virtual void MeasureText();

  // Creates the label (classId 3, not focusable). `text` is code page 936.
  // Returns the handle, or nullptr when the host is not a toolkit window.
  virtual Ex_Control* Create(HWND host, float x, float y, float width, float height, const std::string& text,
                             const LabelOptions& options = {});

  // The caption as code page 936 text. Setting it with a transition kind
  // (transition_kind) always repaints and animates the change over `frames`
  // steps of `interval` ms (5 and 60 by default); without one an unchanged
  // caption is left alone. Callable from any thread.
  virtual std::string Text(std::optional<std::string> text = std::nullopt,
                           std::optional<int> transitionKind = std::nullopt, std::optional<int> frames = std::nullopt,
                           std::optional<int> interval = std::nullopt);
  virtual std::wstring TextW(std::optional<std::wstring> text = std::nullopt,
                             std::optional<int> transitionKind = std::nullopt,
                             std::optional<int> frames = std::nullopt, std::optional<int> interval = std::nullopt);

  // Properties: with a value they store it and repaint; they return the current value.
  virtual ArgbColor TextColor(std::optional<ArgbColor> value = std::nullopt);
  virtual ArgbColor EffectColor(std::optional<ArgbColor> value = std::nullopt);
  virtual ArgbColor BackColor1(std::optional<ArgbColor> value = std::nullopt);
  virtual ArgbColor BackColor2(std::optional<ArgbColor> value = std::nullopt);
  virtual int BackMode(std::optional<int> value = std::nullopt);
  // Font family (code page 936); a family that is not installed falls back
  // to the default font's family. Size and style are kept.
  virtual std::string FontName(std::optional<std::string> name = std::nullopt);
  virtual int FontStyle(std::optional<int> style = std::nullopt);
  // Size in pixels.
  virtual float FontSize(std::optional<int> size = std::nullopt);
  virtual int Trimming(std::optional<int> value = std::nullopt);
  virtual int FormatFlags(std::optional<int> value = std::nullopt);
  // Adopts `font`: the label deletes it later (unless it is DefaultFont).
  virtual GpFont* Font(std::optional<GpFont*> font = std::nullopt);
  // Adopts `format`: the label deletes it later.
  virtual GpStringFormat* StringFormat(std::optional<GpStringFormat*> format = std::nullopt);
  virtual int Align(std::optional<int> value = std::nullopt);
  // Multi-line layout; also sets the format flags to kWordWrapFormatFlags
  // (on) or NoWrap (off).
  virtual bool WordWrap(std::optional<bool> value = std::nullopt);
  virtual int VerticalAlign(std::optional<int> value = std::nullopt);
  virtual int TextEffect(std::optional<int> value = std::nullopt);
  virtual ArgbColor Border(std::optional<ArgbColor> value = std::nullopt);
  virtual bool AutoContrast(std::optional<bool> value = std::nullopt);

  // Deletes the caption font unless it is the shared DefaultFont.
  virtual void ReleaseFont();
  // Paints the label into its bitmap.
  virtual void Draw();

  // Hooks for classes built on the label.
  // Just before the caption is drawn: may adjust the text rectangle.
  virtual void PreDrawTextHook(RectF& textRect);
  // First look at every event: a result other than -1 ends the handling with it.
  virtual int MessageHook(UINT msg, WPARAM wparam, LPARAM lparam);
  // After WM_CREATE was handled.
  virtual void CreatedHook();

  // --- Fields ---
  GpFont* font = nullptr;  // DefaultFont or ownedFont
  std::wstring text;
  ArgbColor textColor = 0;
  int backMode = 0;
  ArgbColor backColor1 = 0;
  ArgbColor backColor2 = 0;
  bool wordWrap = false;
  int verticalAlign = vertical_align::kCentre;
  int textEffect = 0;
  ArgbColor border = 0;
  bool autoContrast = false;
  ArgbColor effectColor = 0;
  UniqueGpStringFormat stringFormat;
  int measuredWidth = 0;
  int measuredHeight = 0;
  bool animateNextChange = false;
  int animateInterval = 60;
  int animateFrames = 5;

 private:
  // Makes `newFont` the caption font, releasing the old one.
  void AdoptFont(GpFont* newFont);

  UniqueGpFont ownedFont_;  // the caption font unless it is DefaultFont
};
