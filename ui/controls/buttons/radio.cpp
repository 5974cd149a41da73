/*
 * Radio button that draws its mark from a shared sprite and keeps one radio of a group checked.
 * Checking goes through UncheckGroup, which dispatches a group-uncheck event carrying the group
 * number and sender to every other radio among its siblings; each receiver clears itself if
 * checked and in the same group. A click also sets justClicked, so the next paint shows the hot
 * mark once.
 */
#include "ui/controls/buttons/radio.h"

#include <embedded_resources.h>

#include "ui/controls/buttons/radio_geometry.h"
#include "ui/core/compose.h"
#include "ui/core/paint_context.h"
#include "ui/core/window.h"
#include "ui/gfx/art_drawing.h"
#include "ui/gfx/shapes.h"

// A function-local static, so the sprite is set up once on first call and shared by every radio.
draw::Ex_ScaledArt& Ex_Radio::SpriteArt() {
  // Stored without its PNG signature; the loader puts it back.
  static draw::Ex_ScaledArt art({{1.0f, {embedded::RadioSpritePng, embedded::RadioSpritePngSize}},
                                 {1.5f, {embedded::RadioSpritePng15, embedded::RadioSpritePng15Size}},
                                 {2.0f, {embedded::RadioSpritePng20, embedded::RadioSpritePng20Size}}},
                                true);
  return art;
}

// Returns nullptr when Pick answers with a rendering of any scale other than 1.
GpImage* Ex_Radio::SharedSprite() {
  const draw::PickedArt picked = SpriteArt().Pick(1.0f);
  return picked.scale == 1.0f ? picked.bitmap : nullptr;
}

LRESULT Ex_Radio::MessageHook(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_CREATE:
      // The result is ignored; the call makes creation decode the 1x sprite.
      SharedSprite();
      return -1;
    case WM_DESTROY:
      checked = false;
      return -1;
    case control_event::kGroupUncheck:
      OnGroupUncheck(static_cast<int>(wparam), reinterpret_cast<Ex_Control*>(lparam));
      return -1;
    case control_event::kClick:
      UncheckGroup(this);
      justClicked = true;
      Paint();
      return -1;
    default:
      return -1;
  }
}

// A radio ignores its own event and any other group number; it repaints only when visible.
void Ex_Radio::OnGroupUncheck(int groupNumber, Ex_Control* sender) {
  if (checked && sender != this && groupNumber == group) {
    checked = false;
    if (visible) Paint();
  }
}

// Changes nothing when `value` is absent or equals the current state. Without `uncheckOthers`,
// UncheckGroup is called on every change but returns at once when unchecking, because the radio is
// still checked; Checked(true, false) checks it while the rest of the group stay checked.
bool Ex_Radio::Checked(std::optional<bool> value, std::optional<bool> uncheckOthers) {
  if (value && *value != checked) {
    if (!uncheckOthers || (*value && *uncheckOthers)) UncheckGroup(this);
    checked = *value;
    Paint();
  }
  return checked;
}

// Setting a new group unchecks nobody.
int Ex_Radio::Group(std::optional<int> value) {
  if (value) group = *value;
  return group;
}

void Ex_Radio::UncheckGroup(Ex_Control* sender) {
  // An already checked radio returns at once, so clicking it again sends no events.
  if (checked || !handle || !window) return;
  // Siblings are the parent's children, or the window's top-level controls for a radio with no
  // parent.
  Ex_Control* sibling = parent ? parent->firstChild : window->firstChild;
  while (sibling) {
    // The next link is read first: a handler may unlink the radio it runs for.
    Ex_Control* next = sibling->nextSibling;
    // Dispatched as an event, so that handlers bound to a radio hear of it.
    if (sibling->classId == kClassId && sibling != sender) {
      DispatchEvent(sibling, control_event::kGroupUncheck, static_cast<WPARAM>(group),
                    reinterpret_cast<LPARAM>(sender));
    }
    sibling = next;
  }
  if (handle) checked = true;  // unless a handler destroyed this radio
}

// Returning true with nothing drawn: a radio has no background face.
bool Ex_Radio::PaintBackgroundHook(PaintContext&, int) { return true; }

bool Ex_Radio::PaintContentHook(PaintContext& context, int markState, RectF& textRect, RectF&) {
  GpGraphics* g = context.graphics;
  if (!g) return true;
  const RectF& whole = context.rect;
  // The mark box is derived from the control's height, and the caption starts right after it.
  const RectF box = RadioMarkBox(whole.height);
  textRect.x = box.x + box.width;
  GpRectF saved(0, 0, 0, 0);
  GdipGetVisibleClipBounds(g, &saved);
  GdipSetClipRect(g, box.x, box.y, box.width, box.height, Gdiplus::CombineModeReplace);
  const bool hot = RadioMarkIsHot(markState, justClicked);
  // Cleared here, so the hot look after a click lasts for one paint only.
  justClicked = false;
  int x = 0;
  int y = 0;
  RadioMarkOrigin(box, x, y);
  draw::DrawArt(g, SpriteArt(), DeviceScale(), MakeRectF(x, y, kRadioMarkSize, kRadioMarkSize),
                MakeRectF(RadioCellX({.checked = checked, .hot = hot}), 0, kRadioMarkSize, kRadioMarkSize));
  GdipResetClip(g);
  if (GetKeyboardFocus(window) == this) {
    draw::DrawFrame(g, RadioFocusRect(textRect, whole.width), frame_style::kFocus);
  }
  // Restores the clip saved earlier, though only as its bounding rectangle.
  GdipSetClipRect(g, saved.X, saved.Y, saved.Width, saved.Height, Gdiplus::CombineModeReplace);
  return true;
}
