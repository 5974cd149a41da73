#pragma once
// Ex_MsgBox: the toolkit's modal message box.
//
// A small popup toolkit window with a white panel, an optional 40 x 40 icon,
// the word-wrapped message and one to three buttons, sized to the message
// within the work area and shown on top of everything. It runs its own
// message loop until a button, Enter, Esc or the close button ends it, and
// returns the code of the button pressed (msg_box_result). While it runs,
// keyboard and mouse input aimed at other windows of the thread is dropped;
// painting and timers elsewhere go on.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/gdiplus_api.h"
#include "ui/controls/msg_box/msg_box_buttons.h"

// Called after the box is laid out and before it is shown: (box window, width, height).
using MsgBoxShownHook = std::function<void(HWND box, int width, int height)>;

// Icon types: the icon shown and, with `beep`, the sound played.
namespace msg_box_icon {
inline constexpr int kNone = 0;
inline constexpr int kError = 16;
inline constexpr int kQuestion = 32;
inline constexpr int kExclamation = 48;
inline constexpr int kInformation = 64;
inline constexpr int kCheck = 128;
}  // namespace msg_box_icon

// The optional arguments of Ex_MsgBox (3 to 23), each at its default.
struct MsgBoxOptions {
  int buttonSet = 0;                                   // 0..5; others clamp to the nearest
  std::optional<std::string> title;                    // code page 936; "提示：" when absent
  int iconType = msg_box_icon::kNone;
  MsgBoxShownHook shownHook;
  bool beep = true;                                    // MessageBeep(iconType) with an icon
  bool centreOnOwner = false;                          // else centred in the work area
  int captionFlags = 6;                                // title and close button
  std::optional<std::vector<std::string>> buttonTexts;  // replace the set's texts, right to left
  int defaultButton = 1;                               // 1-based from the right: gets the focus
  bool customLook = false;                             // the look comes from the next eight
  std::optional<std::vector<std::uint8_t>> backgroundImage;
  std::optional<COLORREF> backgroundColour;
  std::optional<int> layeredAlpha;
  std::optional<int> imageLayout;
  std::optional<int> frameStyle;
  std::optional<bool> imageOverlay;
  std::optional<bool> blurBehind;
  std::optional<RECT> nineSliceMargins;
  int showType = 0;                                    // Ex_Window::Show type
  std::optional<int> closeAnimation;
  bool roundButtons = false;                           // dialog buttons instead of push buttons
};

// Shows the box owned by `owner` with `text` (code page 936, line breaks
// allowed) and returns the result code; 1 (cancel) when the box is closed
// without a button or cannot be created. A quit message that arrives while
// the box is open closes it and is posted again for the caller's loop.
int Ex_MsgBox(HWND owner, const std::string& text, const MsgBoxOptions& options = {});

// Pumps the thread's messages while `box` exists, dropping keyboard and
// mouse messages aimed at other windows. Returns the exit code of a quit
// message it took from the queue (the caller posts it again), else nullopt.
std::optional<WPARAM> MsgBoxModalLoop(HWND box);

// The box's paint hook: the panel behind the message and, for a message box
// window with an icon, the icon cell at (30, 40).
void MsgBoxPaintHook(HWND box, GpGraphics* graphics, int width, int height);
// What MsgBoxPaintHook draws in a message box window besides its size and
// scale: the icon. The window's picture key for the hook.
std::uint64_t MsgBoxPictureKey(int iconType);
