#pragma once
// Every number of the toolkit in one place: the events controls receive,
// the messages windows and controls exchange through the host window, and
// the small blocks some of them carry. A posted block travels as an owned
// heap object: the sender allocates it and hands it over in lparam, the
// receiver adopts and frees it. A sent event's block stays the sender's (the
// sender waits for the answer, and a send that fails must free nothing on
// the other side); adopting it takes a copy.
//
// Native messages reach controls under their own numbers (WM_CREATE,
// WM_PAINT, WM_TIMER); mouse, keyboard, wheel, input-method and command
// messages reach a class as typed events (input_events.h) and its bound
// handlers under their own numbers. The toolkit adds these.
// A new control class that needs a private event takes the next number of
// control_event's private range below, never a number of its own choosing.
#include <windows.h>

#include <memory>
#include <optional>

#include "ui/gfx/rect_f.h"

namespace control_event {
// Binding code only: matches a WM_LBUTTONDOWN whose wparam is kSecondPress.
inline constexpr UINT kDoubleClick = 515;
// wparam of the WM_LBUTTONDOWN that is the second press of a double click,
// in the numbered form bound handlers receive (a class sees clickCount 2).
inline constexpr WPARAM kSecondPress = 10086;

inline constexpr UINT kFocusGained = 10240;       // lparam: the control that lost focus
inline constexpr UINT kFocusLost = 10241;         // lparam: the control that gains focus
inline constexpr UINT kMouseEnter = 10242;        // lparam: the control hovered before
inline constexpr UINT kMouseLeave = 10243;        // lparam: the control now under the pointer
inline constexpr UINT kClick = 10244;             // wparam: 0 or the pressed control
inline constexpr UINT kResized = 10245;           // wparam: new width, lparam: new height
inline constexpr UINT kHidden = 10246;
inline constexpr UINT kShown = 10247;
// Each composed frame of a running transition, after the class's
// DrawTransitionFrame; reaches bound handlers only. lparam: CompositionRecord*.
inline constexpr UINT kTransitionDraw = 10248;
// A radio of the group is being checked (Ex_Radio). wparam: the group
// number; lparam: the radio being checked.
inline constexpr UINT kGroupUncheck = 10249;
inline constexpr UINT kMoved = 10257;
inline constexpr UINT kAlphaChanged = 10261;      // lparam: new alpha
inline constexpr UINT kWindowRendered = 10262;    // the window draws the control during a full render
inline constexpr UINT kTransitionStarted = 10263;
inline constexpr UINT kTransitionFinished = 10264;
// The window now draws at another scale (a new DPI): the control has a new
// bitmap of its device size; kResized and a paint follow. wparam: the DPI.
inline constexpr UINT kScaleChanged = 10265;

// Private events of control classes, delivered through SendEvent so that
// they run on the UI thread. Range 10300..10399.
inline constexpr UINT kLabelApplyText = 10300;  // lparam: the label's pending change
// A click on a column header of a list view (press and release on the same
// column, without a drag); reaches bound handlers only. wparam: the column.
inline constexpr UINT kListHeaderClicked = 10301;
}  // namespace control_event

// The list view's own messages (Ex_ListView): an operation sends or posts one
// to the list, and the list renders on the UI thread.
namespace list_message {
inline constexpr UINT kRowsChanged = 4102;  // wparam: a kind below, lparam: row
inline constexpr UINT kAllDeleted = 4105;
inline constexpr UINT kScrollTo = 4115;  // lparam: content y
inline constexpr UINT kContentHeightChanged = 4116;
inline constexpr UINT kColumnsChanged = 4122;  // lparam: 1 = rows need re-rendering too
inline constexpr WPARAM kRowChanged = 0;
inline constexpr WPARAM kRowInserted = 1;
inline constexpr WPARAM kRowDeleted = 2;
inline constexpr WPARAM kRowsQueued = 3;  // the rows queued by cell and state changes
inline constexpr WPARAM kRowsReordered = 4;  // every row may have moved (a sort); lparam 1: the header too
}  // namespace list_message

// Messages sent or posted to the host window.
namespace toolkit_message {
// Set the focus control. lparam: the control.
inline constexpr UINT kSetFocusControl = 10240;
// Register an accelerator. wparam: the key (0 removes the control's key);
// lparam: the control (0 removes the key). Answer 1.
inline constexpr UINT kSetAccelerator = 10251;
// Present the composition surface of a layered window.
inline constexpr UINT kPresentLayered = 10253;
// Recompose a rectangle. wparam: 1 when posted by Invalidate, 0 when sent by
// the end of a paint. lparam: RectF block.
inline constexpr UINT kRecompose = 10256;
// A control moved. wparam: the control; lparam: 1 when the screen must be
// updated. Always sent on the window's thread; a window whose composition
// is suspended redraws the areas when it resumes. Answer 1.
inline constexpr UINT kControlMoved = 10257;
// Deliver an event. wparam: the control; lparam: EventBlock. Answer: the
// result of the delivery.
inline constexpr UINT kDeliverEvent = 10258;
// Move a control on the window's thread (sent by Move called from another
// thread). wparam: the control; lparam: MoveRequest on the sender's stack.
// Answer 1 when the control was moved.
inline constexpr UINT kMoveControl = 10259;
}  // namespace toolkit_message

// How a repaint animates from the previous appearance (`transitionKind`).
namespace transition_kind {
inline constexpr int kCrossFade = 0;
inline constexpr int kSlideDown = 1;
inline constexpr int kSlideUp = 2;
inline constexpr int kSlideRight = 3;
inline constexpr int kSlideLeft = 4;
}  // namespace transition_kind

struct MoveRequest {
  std::optional<float> x;
  std::optional<float> y;
  std::optional<float> width;
  std::optional<float> height;
  std::optional<bool> redraw;
};

struct EventBlock {
  UINT msg = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
  bool senderKeeps = false;  // sent, not posted: the block is on the sender's stack
};

// Sender side: gives up ownership of the block into a message parameter.
template <typename Block>
LPARAM HandOverBlock(std::unique_ptr<Block> block) {
  return reinterpret_cast<LPARAM>(block.release());
}

// Receiver side: takes ownership of the block a message carried.
template <typename Block>
std::unique_ptr<Block> AdoptBlock(LPARAM lparam) {
  return std::unique_ptr<Block>(reinterpret_cast<Block*>(lparam));
}

// An event block the sender keeps is copied; the receiver's code is the
// same for sent and posted events.
template <>
inline std::unique_ptr<EventBlock> AdoptBlock<EventBlock>(LPARAM lparam) {
  auto* block = reinterpret_cast<EventBlock*>(lparam);
  if (block && block->senderKeeps) return std::make_unique<EventBlock>(*block);
  return std::unique_ptr<EventBlock>(block);
}
