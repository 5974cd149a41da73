/*
 * Each hook returns false or -1, so the text-control base's default face, layout and message
 * handling stay in charge.
 */
#include "ui/controls/buttons/button.h"

bool Ex_Button::PaintBackgroundHook(PaintContext&, int) { return false; }

bool Ex_Button::PaintContentHook(PaintContext&, int, RectF&, RectF&) { return false; }

LRESULT Ex_Button::MessageHook(UINT, WPARAM, LPARAM) { return -1; }
