#pragma once
// Ex_TextControl: the shared base of the clickable captioned controls (push
// button, dialog button, radio button).
//
// It adds to the control base a caption with font, colour, string format,
// glow and automatic contrast, an optional icon laid out beside the caption,
// an Alt+letter mnemonic taken from the "&" in the caption, and a five-state
// look (normal, hot, pressed, focused, faded) that cross-fades on hover and
// focus loss. Concrete classes change the face, the layout and the message
// handling through three hooks.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/handles.h"
#include "ui/controls/buttons/text_control_face.h"
#include "ui/core/control.h"
#include "ui/gfx/argb_color.h"

struct PaintContext;

// The optional arguments of Ex_TextControl::Create; an absent one takes the
// default noted beside it.
struct TextControlOptions {
  std::optional<ArgbColor> textColor;    // MakeArgb(black, 210)
  // When none of the three font arguments is given the control shares DefaultFont.
  std::optional<std::string> fontName;   // code page 936; the default font's family
  std::optional<int> fontSize;           // 12 pixels
  std::optional<int> fontStyle;          // GDI+ FontStyle, regular
  std::optional<int> textEffect;         // text_effect::kNone
  std::optional<ArgbColor> effectColor;  // 0 = chosen for contrast
  std::optional<bool> roundCorners;      // the owning window's frame style: any non-zero is rounded
  std::optional<bool> visible;           // shown
};

// Frames and interval of the hover and focus-loss cross-fade.
inline constexpr int kTextControlFadeFrames = 4;
inline constexpr int kTextControlFadeInterval = 60;

class Ex_TextControl : public Ex_Control {
 public:
  static constexpr int kClassId = 2;

  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
  // A focusable control shows its pressed look while the left button is down.
  LRESULT OnMouse(const MouseEvent& event) override;
  int ClassId() const override { return kClassId; }

  // Creates the control (classId 2, focusable) with `text` (code page 936)
  // as its caption. Returns the handle, or nullptr when the host is not a
  // toolkit window.
  virtual Ex_Control* Create(HWND host, float x, float y, float width, float height, const std::string& text,
                             const TextControlOptions& options = {});

  // The caption as code page 936 text. A caption that differs from the
  // current one is stored, its mnemonic registered and the control repainted;
  // the same caption changes nothing.
  virtual std::string Text(std::optional<std::string> text = std::nullopt);
  virtual std::wstring TextW(std::optional<std::wstring> text = std::nullopt);

  // Properties: with a value they store it and repaint; they return the current value.
  virtual ArgbColor TextColor(std::optional<ArgbColor> value = std::nullopt);
  virtual int TextEffect(std::optional<int> value = std::nullopt);
  // Font family (code page 936); size and style are kept.
  virtual std::string FontName(std::optional<std::string> name = std::nullopt);
  virtual int FontStyle(std::optional<int> style = std::nullopt);
  // Size in pixels.
  virtual float FontSize(std::optional<int> size = std::nullopt);
  // Adopts `font`: the control deletes it later (unless it is DefaultFont).
  virtual GpFont* Font(std::optional<GpFont*> font = std::nullopt);
  // Adopts `format`: the control deletes it later.
  virtual GpStringFormat* StringFormat(std::optional<GpStringFormat*> format = std::nullopt);
  virtual ArgbColor EffectColor(std::optional<ArgbColor> value = std::nullopt);
  virtual bool RoundCorners(std::optional<bool> value = std::nullopt);
  virtual bool AutoContrast(std::optional<bool> value = std::nullopt);
  // Encoded image bytes (any format GDI+ reads) drawn beside the caption;
  // an empty array removes the icon. Returns a copy.
  virtual std::vector<std::uint8_t> Image(std::optional<std::vector<std::uint8_t>> bytes = std::nullopt);
  virtual int ImageLayout(std::optional<int> value = std::nullopt);  // image_layout 0..6
  virtual int ImageOffsetX(std::optional<int> value = std::nullopt);
  virtual int ImageOffsetY(std::optional<int> value = std::nullopt);
  virtual int ImageSpacing(std::optional<int> value = std::nullopt);

  // Deletes the caption font unless it is the shared DefaultFont.
  virtual void ReleaseFont();
  // Paints the control in `state` (default: the stored one, which it
  // becomes). Without `erase` the bitmap is drawn over as it is and nothing
  // is pushed to the screen (used inside a transition step).
  virtual void Draw(std::optional<int> state = std::nullopt, std::optional<bool> erase = std::nullopt);

  // --- Hooks for the concrete classes ---
  // Draws the face; true = drawn, the default face is skipped.
  virtual bool PaintBackgroundHook(PaintContext& context, int state);
  // May move the caption and icon rectangles before they are drawn; true =
  // the class drew its own focus cue, no default focus rectangle.
  virtual bool PaintContentHook(PaintContext& context, int state, RectF& textRect, RectF& imageRect);
  // First look at every event but input: a result other than -1 ends the handling with it.
  virtual LRESULT MessageHook(UINT msg, WPARAM wparam, LPARAM lparam);
  // Whether a press paints the pressed state (a radio has no pressed look).
  virtual bool ShowsPressedLook() const { return true; }

  // Registers the caption's mnemonic with the window (Alt + key clicks this
  // control); a caption without one removes the control's accelerator.
  // True when the window accepted it.
  bool RegisterMnemonic(const std::wstring& caption);

  // --- Fields ---
  int state = text_state::kNormal;  // visual state last painted
  std::wstring text;
  GpFont* font = nullptr;  // DefaultFont or owned
  int textEffect = 0;
  ArgbColor textColor = 0;
  bool roundCorners = false;
  UniqueGpStringFormat stringFormat;
  ArgbColor effectColor = 0;  // 0 = automatic
  bool autoContrast = false;
  std::vector<std::uint8_t> image;
  int imageLayout = 0;
  int imageOffsetX = 0;
  int imageOffsetY = 0;
  int imageSpacing = 0;

 protected:
  // Hover and focus loss fade over four steps; pressing paints at once.
  void FadeTo(int newState);

 private:
  void AdoptFont(GpFont* newFont);
  void DrawDefaultFace(GpGraphics* graphics, const RectF& whole, int faceState);

  UniqueGpFont ownedFont_;     // the caption font unless it is DefaultFont
  UniqueGpImage imageBitmap_;  // `image` decoded
};
