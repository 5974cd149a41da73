// Ex_Control: the property operations. Called with a value they set it (and
// request what the change needs); called without one they only answer.
#include "ui/core/control.h"
#include "ui/core/toolkit_messages.h"
#include "ui/core/window.h"

// The setter passes all four fields of the new rectangle to Move. Whatever Move did, the getter
// returns the control's rect as it is afterwards.
RectF Ex_Control::Rect(std::optional<RectF> newRect) {
  if (newRect) Move(newRect->x, newRect->y, newRect->width, newRect->height, true);
  return rect;
}

bool Ex_Control::Visible(std::optional<bool> value) {
  // Only a real change raises kShown or kHidden and redraws. Setting the current value again does
  // nothing.
  if (value && *value != visible) {
    visible = *value;
    SendEvent(visible ? control_event::kShown : control_event::kHidden, 0, 0);
    Invalidate();
  }
  return visible;
}

bool Ex_Control::Disabled(std::optional<bool> value) {
  if (value && *value != disabled) {
    disabled = *value;
    // Focus is released, and kFocusLost posted, only when the control has a window and holds its
    // focus. kMouseLeave is posted on every change, whether the control is being enabled or
    // disabled.
    if (window && HasFocus()) {
      window->ReleaseFocus(this);
      PostEvent(control_event::kFocusLost, 0, 0);
    }
    PostEvent(control_event::kMouseLeave, 0, 0);
    Invalidate();
  }
  return disabled;
}

bool Ex_Control::Focusable(std::optional<bool> value) {
  // Only the flag is stored; a control that already holds focus keeps it.
  if (value) focusable = *value;
  return focusable;
}

bool Ex_Control::HasFocus() {
  // ReportsFocus may answer for the control itself. Otherwise it is focused only when it has a
  // window whose focus control is this one, so a control without a window reports false.
  if (const std::optional<bool> answer = ReportsFocus()) return *answer;
  return window && window->FocusControl() == this;
}

// WM_PAINT is sent synchronously and its result returned.
int Ex_Control::Paint() { return SendEvent(WM_PAINT, 0, 0); }

void Ex_Control::Invalidate() {
  // With no handle, host window or window there is nowhere to post the area to, so nothing is
  // recorded.
  if (!handle || !hostWindow || !window) return;
  // Posted even while the window's composition is suspended: the window
  // keeps the area and draws it when composition resumes, so a change made
  // from another thread during a full render is not lost.
  const LPARAM block = HandOverBlock(std::make_unique<RectF>(rect));
  // When posting fails, AdoptBlock takes the rectangle's block back on this side, since no
  // receiver will ever pick it up.
  if (!PostMessageW(hostWindow, toolkit_message::kRecompose, 1, block)) AdoptBlock<RectF>(block);
}

std::string Ex_Control::TooltipText(std::optional<std::string> text, std::optional<bool> apply) {
  if (text) {
    tooltipText = *text;
    // Storing and showing are separate steps: apply defaults to false, so a plain set only changes
    // the stored text.
    if (apply.value_or(false)) ApplyTooltip(tooltipText);
  }
  return tooltipText;
}

void Ex_Control::ApplyTooltip(const std::string& text) {
  if (window) window->SetControlTooltip(this, text);
}

int Ex_Control::Alpha(std::optional<int> value, std::optional<bool> redraw) {
  if (value) {
    alpha = *value;
    SendEvent(control_event::kAlphaChanged, 0, alpha);
    // There is no equality check, so every set sends kAlphaChanged with the new alpha as lparam.
    // The redraw is on unless redraw is false.
    if (redraw.value_or(true)) Invalidate();
  }
  return alpha;
}

int Ex_Control::TransitionFrames(std::optional<int> frames, std::optional<int> interval) {
  // The interval can be set here as well, but only the frame count is returned.
  if (frames) transitionFrames = *frames;
  if (interval) transitionInterval = *interval;
  return transitionFrames;
}

int Ex_Control::TransitionInterval(std::optional<int> ms) {
  if (ms) transitionInterval = *ms;
  return transitionInterval;
}

int Ex_Control::TransitionKind(std::optional<int> kind) {
  if (kind) transitionKind = *kind;
  return transitionKind;
}

HCURSOR Ex_Control::Cursor(std::optional<CursorSource> newCursor) {
  // The cursor is resolved once, when it is set; later calls return the stored handle.
  if (newCursor) cursor = newCursor->Resolve();
  return cursor;
}

std::string Ex_Control::TagText(std::optional<std::string> text) {
  if (text) tagText = *text;
  return tagText;
}

float Ex_Control::X(std::optional<float> value) {
  // A value within the tolerance of the current one causes no Move. The same rule holds for Y,
  // Width and Height below.
  if (value && DiffersBeyondTolerance(*value, rect.x)) Move(*value);
  return rect.x;
}

float Ex_Control::Y(std::optional<float> value) {
  if (value && DiffersBeyondTolerance(*value, rect.y)) Move(std::nullopt, *value);
  return rect.y;
}

float Ex_Control::Width(std::optional<float> value) {
  if (value && DiffersBeyondTolerance(*value, rect.width)) Move(std::nullopt, std::nullopt, *value);
  return rect.width;
}

float Ex_Control::Height(std::optional<float> value) {
  if (value && DiffersBeyondTolerance(*value, rect.height)) Move(std::nullopt, std::nullopt, std::nullopt, *value);
  return rect.height;
}
