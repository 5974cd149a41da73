// Ex_Control: creation, destruction and the control tree.
#include "ui/core/control.h"

#include "ui/core/native_glue.h"
#include "ui/core/toolkit_messages.h"
#include "ui/core/window.h"
#include "ui/core/window_properties.h"
#include "ui/gfx/dpi_scale.h"
#include "ui/gfx/world_scale.h"

// TearDown returns at once when the control was never created or is already being torn down (no
// handle or no window), so ending an object that was never created touches nothing.
Ex_Control::~Ex_Control() { TearDown(false); }

Ex_Control* Ex_Control::Create(HWND parentWindow, const RectF& newRect, const ControlOptions& options) {
  // A second Create on a control that is already created changes nothing and hands back the
  // existing handle.
  if (handle == this) return handle;
  // Only a native window with a toolkit window attached can hold controls.
  Ex_Window* owner = parentWindow ? WindowOfHwnd(parentWindow) : nullptr;
  if (!owner) return nullptr;
  return CreateOn(owner, parentWindow, nullptr, newRect, options);
}

Ex_Control* Ex_Control::Create(Ex_Control* parentControl, const RectF& newRect, const ControlOptions& options) {
  if (handle == this) return handle;
  // The parent must itself be created, attached to a window and not this control.
  if (!parentControl || parentControl == this || !parentControl->handle || !parentControl->window) return nullptr;
  // The parent must belong to the window attached to its host.
  if (parentControl->window != WindowOfHwnd(parentControl->hostWindow)) return nullptr;
  return CreateOn(parentControl->window, parentControl->hostWindow, parentControl, newRect, options);
}

Ex_Control* Ex_Control::CreateOn(Ex_Window* owner, HWND host, Ex_Control* parentControl, const RectF& newRect,
                                 const ControlOptions& options) {
  // The handle and the window (set below) must be in place before SetParent runs, because
  // SetParent returns without doing anything while either is null.
  handle = this;
  hostWindow = host;
  rect = newRect;
  tooltipText.clear();
  // The parent stays null until SetParent links the control. With a null parent, Unlink finds
  // nothing in the window chain and only clears the sibling links.
  parent = nullptr;
  alpha = 255;
  classId = ClassId();
  cursor = options.cursor ? options.cursor->Resolve() : nullptr;
  visible = options.visible;
  focusable = options.focusable.value_or(true);
  disabled = false;
  redrawEnabled = true;
  window = owner;
  prevSibling = nullptr;
  nextSibling = nullptr;
  if (parentControl) {
    SetParent(parentControl);
  } else {
    // A top-level control is appended at the end of the window's chain, so it becomes the topmost.
    LinkInto(&owner->firstChild, &owner->lastChild, false);
  }
  // This call comes after `window` is set, because the size of the surface depends on the window's
  // scale through DeviceScale.
  CreateSurface();
  transitionInterval = options.transitionInterval;
  transitionFrames = options.transitionFrames;
  transitionKind = options.transitionKind;
  transitionFrame = 0;
  // The class sets itself up, then paints its first appearance.
  const auto surfaceBitmap = reinterpret_cast<WPARAM>(bitmap.Get());
  const auto surfaceGraphics = reinterpret_cast<LPARAM>(graphics.Get());
  SendEvent(WM_CREATE, surfaceBitmap, surfaceGraphics);
  SendEvent(WM_PAINT, surfaceBitmap, surfaceGraphics);
  return handle;
}

void Ex_Control::CreateSurface() {
  graphics.Reset();
  bitmap.Reset();
  const bool withoutSurface = WithoutSurface();
  // The bitmap holds the control's device pixels; its graphics draws in
  // logical ones (see world_scale.h).
  const float scale = DeviceScale();
  const RectF device = ToDeviceRect(rect, scale);
  // The cast truncates toward zero: at unit scale a width of 100.7 gives a bitmap 100 pixels wide.
  // A class without a surface always gets 1 x 1.
  const int width = withoutSurface ? 1 : static_cast<int>(IsUnitScale(scale) ? rect.width : device.width);
  const int height = withoutSurface ? 1 : static_cast<int>(IsUnitScale(scale) ? rect.height : device.height);
  if (GdipCreateBitmapFromScan0(width, height, 0, kPixelFormatArgb, nullptr, bitmap.Put()) != Gdiplus::Ok) {
    bitmap.Reset();
    return;  // an empty or invalid size: the control simply draws nothing
  }
  GpGraphics* created = nullptr;
  // On failure the bitmap is kept, but `graphics` stays empty.
  if (GdipGetImageGraphicsContext(bitmap.Get(), &created) != Gdiplus::Ok) return;
  graphics.Reset(created);
  GdipSetSmoothingMode(created, Gdiplus::SmoothingModeAntiAlias);
  GdipSetTextRenderingHint(created, Gdiplus::TextRenderingHintAntiAliasGridFit);
  SetWorldScale(created, scale);
}

void Ex_Control::Destroy() { TearDown(true); }

void Ex_Control::TearDown(bool notifyClass) {
  // `destroying_` stops a Destroy made from inside the class's WM_DESTROY handler.
  if (!handle || !window || destroying_) return;
  destroying_ = true;
  visible = false;
  Invalidate();
  // Children first; each one unlinks itself from this control's chain.
  while (Ex_Control* child = firstChild) {
    child->Destroy();
    if (firstChild == child) RemoveChild(child);
  }
  // The class hears WM_DESTROY after its children are gone but before the timers, links and fields
  // go, so it can still use its own state.
  if (notifyClass) HandleMessage(WM_DESTROY, 0, 0);
  // The control's own timer (id = handle) and its transition timer (handle + 1).
  KillTimer(hostWindow, reinterpret_cast<UINT_PTR>(handle));
  KillTimer(hostWindow, reinterpret_cast<UINT_PTR>(handle) + 1);
  // Unlink runs before ClearFields because it needs `parent` and `window` to find the chain.
  Unlink();
  // No later event may reach this control through the window's identities.
  window->ForgetControl(this);
  ClearFields();
  // The flag is reset so the same object can be created again and torn down later.
  destroying_ = false;
}

void Ex_Control::ClearFields() {
  hostWindow = nullptr;
  handle = nullptr;
  parent = nullptr;
  visible = false;
  disabled = false;
  focusable = false;
  redrawEnabled = false;
  cursor = nullptr;
  eventTable.clear();
  rect = {};
  tooltipText.clear();
  tagText.clear();
  classId = 0;
  firstChild = nullptr;
  lastChild = nullptr;
  prevSibling = nullptr;
  nextSibling = nullptr;
  transitionFrame = 0;
  graphics.Reset();
  bitmap.Reset();
  window = nullptr;
  alpha = 0;
  transitionSnapshot.Reset();
  transitionInterval = 0;
  userData = nullptr;
  previousRect = {};
  transitionFrames = 0;
  transitionKind = 0;
}

void Ex_Control::RemoveChild(Ex_Control* child) {
  // Only this control's own links are changed. The child's subtree stays attached to the child.
  if (firstChild == child) firstChild = child->nextSibling;
  if (lastChild == child) lastChild = child->prevSibling;
  if (child->prevSibling) child->prevSibling->nextSibling = child->nextSibling;
  if (child->nextSibling) child->nextSibling->prevSibling = child->prevSibling;
  child->prevSibling = nullptr;
  child->nextSibling = nullptr;
  child->parent = nullptr;
}

Ex_Control** Ex_Control::ChainFirst() {
  if (parent) return &parent->firstChild;
  return window ? &window->firstChild : nullptr;
}

Ex_Control** Ex_Control::ChainLast() {
  if (parent) return &parent->lastChild;
  return window ? &window->lastChild : nullptr;
}

void Ex_Control::LinkInto(Ex_Control** first, Ex_Control** last, bool asFirst) {
  // Empty chain: the control becomes the only member. For example, with chain A,B, asFirst gives
  // C,A,B and otherwise A,B,C.
  if (!*first) {
    *first = this;
    *last = this;
    prevSibling = nullptr;
    nextSibling = nullptr;
  } else if (asFirst) {
    prevSibling = nullptr;
    nextSibling = *first;
    (*first)->prevSibling = this;
    *first = this;
  } else {
    nextSibling = nullptr;
    prevSibling = *last;
    (*last)->nextSibling = this;
    *last = this;
  }
}

void Ex_Control::Unlink() {
  if (!parent) {
    // At window level the control is only unlinked when the window's chain really holds it.
    bool found = false;
    if (window) {
      for (Ex_Control* c = window->firstChild; c; c = c->nextSibling) {
        if (c == this) {
          found = true;
          break;
        }
      }
    }
    if (!found) {
      prevSibling = nullptr;
      nextSibling = nullptr;
      return;
    }
  }
  // A control with a parent is taken to be in its parent's chain.
  Ex_Control** first = ChainFirst();
  Ex_Control** last = ChainLast();
  if (*first == this) *first = nextSibling;
  if (*last == this) *last = prevSibling;
  if (prevSibling) prevSibling->nextSibling = nextSibling;
  if (nextSibling) nextSibling->prevSibling = prevSibling;
  prevSibling = nullptr;
  nextSibling = nullptr;
}

bool Ex_Control::IsDescendantOf(const Ex_Control* ancestor) const {
  for (const Ex_Control* p = parent; p; p = p->parent) {
    if (p == ancestor) return true;
  }
  return false;
}

void Ex_Control::SetParent(Ex_Control* newParent) {
  if (!handle || !window || newParent == parent) return;
  // A parent must be a created control of the same window, and not one of
  // this control's own descendants (that would close the tree into a loop).
  if (newParent && (newParent == this || !newParent->handle || newParent->window != window ||
                    newParent->IsDescendantOf(this))) {
    return;
  }
  // Unlink must run while `parent` still names the old chain.
  Unlink();
  parent = newParent;
  // The control joins its new siblings as the topmost. `rect` stays as it is, since it is already
  // in host client coordinates.
  LinkInto(ChainFirst(), ChainLast(), false);
  Invalidate();
}

void Ex_Control::SetParent(HWND newParent) {
  // Any other native window is ignored: a control cannot move to a different host.
  if (!newParent || newParent == hostWindow) SetParent(static_cast<Ex_Control*>(nullptr));
}

void Ex_Control::SetZOrder(std::optional<int> position, std::optional<bool> redraw) {
  if (!handle || !window) return;
  Unlink();
  // An absent position counts as 0, so by default the control becomes the topmost.
  LinkInto(ChainFirst(), ChainLast(), position.value_or(0) == 2);
  if (redraw.value_or(true)) Invalidate();
}

void Ex_Control::Move(std::optional<float> x, std::optional<float> y, std::optional<float> width,
                      std::optional<float> height, std::optional<bool> redraw) {
  if (!handle) return;
  if (hostWindow && !OnWindowThread(hostWindow)) {
    // The rectangle and the bitmap belong to the window's thread: the move
    // is carried there and done in full before this call returns.
    MoveRequest request{x, y, width, height, redraw};
    // SendMessageW waits until the host thread has handled the message, so the stack-held request
    // stays valid for the whole call.
    SendMessageW(hostWindow, toolkit_message::kMoveControl, reinterpret_cast<WPARAM>(handle),
                 reinterpret_cast<LPARAM>(&request));
    return;
  }
  const RectF target{x.value_or(rect.x), y.value_or(rect.y), width.value_or(rect.width), height.value_or(rect.height)};
  // Changes within the tolerance count as no change: nothing is recorded, rebuilt or notified.
  const bool resized =
      DiffersBeyondTolerance(target.width, rect.width) || DiffersBeyondTolerance(target.height, rect.height);
  const bool moved = DiffersBeyondTolerance(target.x, rect.x) || DiffersBeyondTolerance(target.y, rect.y);
  if (!moved && !resized) return;
  // previousRect records the rectangle before each real change only.
  previousRect = rect;
  const float dx = target.x - rect.x;
  const float dy = target.y - rect.y;
  rect = target;
  // Descendant rectangles are absolute, so they follow by the same offset. Moving x from 10 to 30
  // takes a child at 15 to 35. A change of size alone leaves them in place.
  ShiftDescendants(dx, dy);
  if (resized) {
    // Only a resize rebuilds the bitmap. The event parameters are the new size truncated to whole
    // logical pixels.
    CreateSurface();
    const auto newWidth = static_cast<WPARAM>(static_cast<int>(rect.width));
    const auto newHeight = static_cast<LPARAM>(static_cast<int>(rect.height));
    SendEvent(control_event::kResized, newWidth, newHeight);
    SendEvent(WM_PAINT, newWidth, newHeight);
  }
  // A hidden control, or one moved with redraw false, still reports the move, but asks for no
  // screen update.
  NotifyMoved(redraw.value_or(true) && visible);
}

void Ex_Control::NotifyMoved(bool updateScreen) {
  SendMessageW(hostWindow, toolkit_message::kControlMoved, reinterpret_cast<WPARAM>(handle), updateScreen ? 1 : 0);
}

void Ex_Control::ShiftDescendants(float dx, float dy) {
  // The recursion goes through the whole subtree, each level shifted by the same dx and dy.
  for (Ex_Control* child = firstChild; child; child = child->nextSibling) {
    child->rect.x += dx;
    child->rect.y += dy;
    child->ShiftDescendants(dx, dy);
  }
}

void Ex_Control::OnBeginPaint(PaintContext&) {}

void Ex_Control::OnEndPaint(PaintContext&) {}

bool Ex_Control::DrawTransitionFrame(CompositionRecord&) { return false; }

// Before creation, or after teardown, `window` is null and the scale is 1.
float Ex_Control::DeviceScale() const { return window ? window->dpiScale : 1.0f; }

void Ex_Control::Rescale(UINT dpi) {
  if (!handle) return;
  // CreateSurface reads the scale from window->dpiScale, so that value must already hold the new
  // scale when Rescale is called.
  CreateSurface();
  SendEvent(control_event::kScaleChanged, dpi, 0);
  const auto width = static_cast<WPARAM>(static_cast<int>(rect.width));
  const auto height = static_cast<LPARAM>(static_cast<int>(rect.height));
  SendEvent(control_event::kResized, width, height);
  SendEvent(WM_PAINT, width, height);
  // Children are rescaled after their parent has repainted, depth first.
  for (Ex_Control* child = firstChild; child; child = child->nextSibling) child->Rescale(dpi);
}
