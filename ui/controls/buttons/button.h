#pragma once
// Ex_Button: the plain push button. It is the text-control base as it
// stands: the default face, layout, focus rectangle and message handling.
// A click reaches the application through event 10244 bound with BindEvent.
#include "ui/controls/buttons/text_control.h"

class Ex_Button : public Ex_TextControl {
 public:
  bool PaintBackgroundHook(PaintContext& context, int state) override;
  bool PaintContentHook(PaintContext& context, int state, RectF& textRect, RectF& imageRect) override;
  LRESULT MessageHook(UINT msg, WPARAM wparam, LPARAM lparam) override;
};
