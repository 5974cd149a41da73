#pragma once
// The numbers a control sees: event codes, class identifiers and the kinds
// of state-change transition.
#include <windows.h>

// Native messages reach controls under their own numbers (WM_CREATE,
// WM_PAINT, WM_TIMER, mouse and keyboard messages); the toolkit adds these.
namespace control_event {
// Binding code only: matches a WM_LBUTTONDOWN whose wparam is kSecondPress.
inline constexpr UINT kDoubleClick = 515;
// wparam of the WM_LBUTTONDOWN that is the second press of a double click.
inline constexpr WPARAM kSecondPress = 10086;

inline constexpr UINT kFocusGained = 10240;       // lparam: the control that lost focus
inline constexpr UINT kFocusLost = 10241;         // lparam: the control that gains focus
inline constexpr UINT kMouseEnter = 10242;        // lparam: the control hovered before
inline constexpr UINT kMouseLeave = 10243;        // lparam: the control now under the pointer
inline constexpr UINT kClick = 10244;             // wparam: 0 or the pressed control
inline constexpr UINT kResized = 10245;           // wparam: new width, lparam: new height
inline constexpr UINT kHidden = 10246;
inline constexpr UINT kShown = 10247;
inline constexpr UINT kTransitionDraw = 10248;    // lparam: CompositionRecord*; result < 1 = default drawing
inline constexpr UINT kPressQuery = 10250;        // result other than -1: takes the capture when pressed
inline constexpr UINT kDisabledLookQuery = 10254; // result -1: composed at half opacity while disabled
inline constexpr UINT kMoved = 10257;
inline constexpr UINT kFocusQuery = 10260;        // result 1 yes, 0 no, -1 ask the window
inline constexpr UINT kAlphaChanged = 10261;      // lparam: new alpha
inline constexpr UINT kWindowRendered = 10262;    // the window draws the control during a full render
inline constexpr UINT kTransitionStarted = 10263;
inline constexpr UINT kTransitionFinished = 10264;
}  // namespace control_event

// A control's kind, fixed at creation (`classId`).
namespace class_id {
inline constexpr int kCaptionButton = 1;
inline constexpr int kTextControl = 2;
inline constexpr int kLabel = 3;
inline constexpr int kPicture = 4;
inline constexpr int kListView = 8;
inline constexpr int kEdit = 9;
inline constexpr int kScrollBar = 19;
inline constexpr int kMenu = 20;
inline constexpr int kWithoutSurface = 21;  // its bitmap is 1 x 1
}  // namespace class_id

// How a repaint animates from the previous appearance (`transitionKind`).
namespace transition_kind {
inline constexpr int kCrossFade = 0;
inline constexpr int kSlideDown = 1;
inline constexpr int kSlideUp = 2;
inline constexpr int kSlideRight = 3;
inline constexpr int kSlideLeft = 4;
}  // namespace transition_kind
