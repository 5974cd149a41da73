/*
 * Implements a radio button on the toolkit's control tree. A process-wide sprite supplies the mark
 * cells, and MessageHook reacts to clicks and to a private group-uncheck event. UncheckGroup sends
 * that event to the sibling radios, so one radio per group stays checked. The paint hooks draw no
 * background, only the mark cell clipped to its box and a focus frame. justClicked, set by a
 * click, is consumed by the next content paint.
 */
#include "ui/controls/radio.h"

#include <embedded_resources.h>

#include "ui/controls/image_drawing.h"
#include "ui/controls/image_loading.h"
#include "ui/controls/paint_context.h"
#include "ui/controls/radio_geometry.h"
#include "ui/controls/shapes.h"
#include "ui/core/compose.h"
#include "ui/core/window.h"

// Loaded once on the first call and never released; the call in WM_CREATE loads it at creation
// rather than at the first paint.
GpImage* Ex_Radio::SharedSprite() {
  // Stored without its PNG signature; the loader puts it back.
  static GpImage* const sprite =
      draw::LoadImageFromBytes({embedded::RadioSpritePng, embedded::RadioSpritePngSize}, true).Release();
  return sprite;
}

int Ex_Radio::MessageHook(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_CREATE:
      classId = kRadioClassId;
      SharedSprite();
      return -1;
    case WM_DESTROY:
      checked = false;
      return -1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      return 1;  // a radio has no pressed look
    case kGroupUncheckEvent:
      // Only a checked radio of the same group, other than the sender, unchecks itself, and it
      // repaints only when visible.
      if (checked && reinterpret_cast<Ex_Control*>(lparam) != this && static_cast<int>(wparam) == group) {
        checked = false;
        if (visible) Paint();
      }
      return -1;
    case control_event::kClick:
      // UncheckGroup sets checked itself; justClicked gives the next paint the hot mark.
      UncheckGroup(this);
      justClicked = true;
      Paint();
      return -1;
    default:
      return -1;
  }
}

bool Ex_Radio::Checked(std::optional<bool> value, std::optional<bool> uncheckOthers) {
  if (value && *value != checked) {
    // Without uncheckOthers, checking clears the group. With it false, others keep their check.
    // Unchecking never touches others, because UncheckGroup returns at once for a checked radio.
    if (!uncheckOthers || (*value && *uncheckOthers)) UncheckGroup(this);
    checked = *value;
    Paint();
  }
  return checked;
}

int Ex_Radio::Group(std::optional<int> value) {
  if (value) group = *value;
  return group;
}

void Ex_Radio::UncheckGroup(Ex_Control* sender) {
  // A radio already checked sends nothing, so clicking it again changes no sibling.
  if (checked || !handle || !window) return;
  // Siblings are the parent's children, or the window's top-level controls for a radio without a
  // parent.
  Ex_Control* sibling = parent ? parent->firstChild : window->firstChild;
  while (sibling) {
    // The next link is read first: a handler may unlink the radio it runs for.
    Ex_Control* next = sibling->nextSibling;
    if (sibling->classId == kRadioClassId && sibling != sender) {
      // The group travels in wparam and the sender in lparam; the receiving hook compares both.
      DispatchEvent(sibling, kGroupUncheckEvent, static_cast<WPARAM>(group), reinterpret_cast<LPARAM>(sender));
    }
    sibling = next;
  }
  checked = true;
}

bool Ex_Radio::PaintBackgroundHook(PaintContext&, int) { return true; }

bool Ex_Radio::PaintContentHook(PaintContext& context, int markState, RectF& textRect, RectF&) {
  GpGraphics* g = context.graphics;
  if (!g) return true;
  const RectF& whole = context.rect;
  // The caption starts right after the mark box.
  const RectF box = RadioMarkBox(whole.height);
  textRect.x = box.x + box.width;
  GpRectF saved(0, 0, 0, 0);
  // The current clip is kept and put back at the end. The reset below lets the focus frame draw
  // outside the mark box.
  GdipGetVisibleClipBounds(g, &saved);
  GdipSetClipRect(g, box.x, box.y, box.width, box.height, Gdiplus::CombineModeReplace);
  const bool hot = RadioMarkIsHot(markState, justClicked);
  // Cleared here, so the hot look after a click lasts one paint.
  justClicked = false;
  if (auto* sprite = reinterpret_cast<GpBitmap*>(SharedSprite())) {
    UniqueGpBitmap cell = draw::CloneBitmapArea(
        sprite, RectF{static_cast<float>(RadioCellX(checked, hot)), 0, kRadioMarkSize, kRadioMarkSize});
    int x = 0;
    int y = 0;
    RadioMarkOrigin(box, x, y);
    DrawImageFit(g, cell.Get(), MakeRectF(x, y, kRadioMarkSize, kRadioMarkSize), false);
  }
  GdipResetClip(g);
  if (GetKeyboardFocus(window) == this) {
    draw::DrawFrame(g, RadioFocusRect(textRect, whole.width), frame_style::kFocus);
  }
  GdipSetClipRect(g, saved.X, saved.Y, saved.Width, saved.Height, Gdiplus::CombineModeReplace);
  return true;
}
