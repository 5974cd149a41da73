#pragma once
// Ex_Radio: the radio button. No face: a check mark from a shared sprite at
// the left, the caption after it and a focus rectangle around the caption.
// Radios with the same parent and the same group number exclude each other.
#include "ui/controls/buttons/text_control.h"
#include "ui/gfx/scaled_art.h"

class Ex_Radio : public Ex_TextControl {
 public:
  static constexpr int kClassId = 11;

  int ClassId() const override { return kClassId; }

  bool PaintBackgroundHook(PaintContext& context, int state) override;
  bool PaintContentHook(PaintContext& context, int state, RectF& textRect, RectF& imageRect) override;
  LRESULT MessageHook(UINT msg, WPARAM wparam, LPARAM lparam) override;
  bool ShowsPressedLook() const override { return false; }
  // Another radio of the parent is being checked (event kGroupUncheck, which
  // every other radio of the parent receives, bound handlers included):
  // this one unchecks itself when it is checked, belongs to `groupNumber`
  // and is not `sender`.
  virtual void OnGroupUncheck(int groupNumber, Ex_Control* sender);

  // Checks or unchecks the radio and repaints it. Checking unchecks the rest
  // of the group unless `uncheckOthers` is given false; unchecking never
  // touches the others. Returns the current state.
  virtual bool Checked(std::optional<bool> value = std::nullopt, std::optional<bool> uncheckOthers = std::nullopt);
  // The group number; setting it does not repaint.
  virtual int Group(std::optional<int> value = std::nullopt);
  // Unchecks the other radios of this radio's group (siblings under the same
  // parent, or the window's top-level controls) and marks this one checked.
  // Nothing happens when it is checked already.
  virtual void UncheckGroup(Ex_Control* sender);

  // The sprite every radio draws from, in all its renderings, kept for the
  // life of the process; its 1x rendering is decoded by the first radio
  // created.
  static draw::Ex_ScaledArt& SpriteArt();
  // The 1x rendering (68 x 17), or nullptr when it does not decode.
  static GpImage* SharedSprite();

  // --- Fields ---
  bool checked = false;
  int group = 0;
  bool justClicked = false;  // the next paint shows the hot mark once
};
