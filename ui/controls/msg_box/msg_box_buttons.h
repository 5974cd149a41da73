#pragma once
// The message box's button sets, result codes and icon cells.
#include <optional>
#include <string>
#include <vector>

// Result codes of Ex_MsgBox.
namespace msg_box_result {
inline constexpr int kConfirm = 0;
inline constexpr int kCancel = 1;  // also closing the box without a button
inline constexpr int kAbort = 2;
inline constexpr int kRetry = 3;
inline constexpr int kIgnore = 4;
inline constexpr int kYes = 5;
inline constexpr int kNo = 6;
}  // namespace msg_box_result

inline constexpr int kMsgBoxButtonSetCount = 6;

struct MsgBoxButtonSpec {
  std::string text;  // code page 936
  int code = 0;
};

// Clamps a button set number to the defined sets 0..5.
int ClampButtonSet(int buttonSet);

// The buttons of a set, right to left. A set outside 0..5 is clamped to the
// nearest one. `texts` replace the set's texts position by position; texts
// beyond the set's buttons are ignored, and a list shorter than the set
// gives that many buttons. An empty list counts as none given.
std::vector<MsgBoxButtonSpec> ResolveMsgBoxButtons(int buttonSet,
                                                   const std::optional<std::vector<std::string>>& texts);

// The 1-based position from the right of the button that gets focus, kept
// within the buttons there are (0 when there are none).
int ClampDefaultButton(int defaultButton, int buttonCount);

// Left edge of the 40 x 40 icon cell in the icon strip for an icon type:
// 16 error, 48 exclamation, 32 question, 64 information, 128 check; any other
// non-zero type shows the error cell.
int MsgBoxIconCellX(int iconType);
