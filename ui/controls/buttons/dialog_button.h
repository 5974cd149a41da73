#pragma once
// Ex_DialogButton: the rounded button of the message box. Its face is a
// cell of a shared skin stretched by nine-slice; while it has keyboard focus
// a soft white light spot runs clockwise round its edge, 6 pixels every
// 100 ms, pausing while a hover fade runs and advancing once per fade frame.
#include "ui/controls/buttons/dialog_button_spot.h"
#include "ui/controls/buttons/text_control.h"
#include "ui/gfx/scaled_art.h"

class Ex_DialogButton : public Ex_TextControl {
 public:
  static constexpr int kClassId = 23;

  int ClassId() const override { return kClassId; }
  // Each fade frame redraws the new look with the spot one step on.
  bool DrawTransitionFrame(CompositionRecord& record) override;

  bool PaintBackgroundHook(PaintContext& context, int state) override;
  bool PaintContentHook(PaintContext& context, int state, RectF& textRect, RectF& imageRect) override;
  LRESULT MessageHook(UINT msg, WPARAM wparam, LPARAM lparam) override;
  // Moves the light spot one step along the edge.
  virtual void AnimateStep();

  // The skin every dialog button draws from, in all its renderings, kept
  // for the life of the process; its 1x rendering is decoded by the first
  // button created.
  static draw::Ex_ScaledArt& SkinArt();
  // The 1x rendering (55 x 28), or nullptr when it does not decode.
  static GpImage* SharedSkin();

  // --- Fields ---
  bool highlightActive = false;  // the spot runs, from focus gained to focus lost
  HighlightSpot highlight;       // its side (phase) and centre

 private:
  void StartSpotTimer();
  void StopSpotTimer();
};
