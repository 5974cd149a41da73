/*
 * Turns a button set number and optional caller texts into the list of buttons the box creates,
 * right to left, each with its result code, by reading the fixed table kSets after clamping the
 * set number. The focus position is kept within the buttons actually made, and icon types map to
 * fixed offsets in the icon strip.
 */
#include "ui/controls/msg_box/msg_box_buttons.h"

#include <algorithm>
#include <array>

namespace {

// Texts in code page 936.
constexpr char kConfirmText[] = "\xC8\xB7\xC8\xCF";  // 确认
constexpr char kCancelText[] = "\xC8\xA1\xCF\xFB";   // 取消
constexpr char kIgnoreText[] = "\xBA\xF6\xC2\xD4";   // 忽略
constexpr char kRetryText[] = "\xD6\xD8\xCA\xD4";    // 重试
constexpr char kAbortText[] = "\xB7\xC5\xC6\xFA";    // 放弃
constexpr char kNoText[] = "\xB7\xF1(&N)";            // 否(&N)
constexpr char kYesText[] = "\xCA\xC7(&Y)";           // 是(&Y)

// One button of a set: its caption and the result code the box returns when it is pressed.
struct SetButton {
  const char* text;
  int code;
};

using namespace msg_box_result;

// Right to left, as the buttons stand in the box.
const std::array<std::vector<SetButton>, kMsgBoxButtonSetCount> kSets{{
    {{kConfirmText, kConfirm}},
    {{kCancelText, kCancel}, {kConfirmText, kConfirm}},
    {{kIgnoreText, kIgnore}, {kRetryText, kRetry}, {kAbortText, kAbort}},
    {{kCancelText, kCancel}, {kNoText, kNo}, {kYesText, kYes}},
    {{kNoText, kNo}, {kYesText, kYes}},
    {{kCancelText, kCancel}, {kRetryText, kRetry}},
}};

}  // namespace

int ClampButtonSet(int buttonSet) { return std::clamp(buttonSet, 0, kMsgBoxButtonSetCount - 1); }

std::vector<MsgBoxButtonSpec> ResolveMsgBoxButtons(int buttonSet,
                                                   const std::optional<std::vector<std::string>>& texts) {
  const std::vector<SetButton>& set = kSets[static_cast<size_t>(ClampButtonSet(buttonSet))];
  const bool useTexts = texts && !texts->empty();
  // Example: set 3 holds three buttons; two texts give two buttons (the set's first two codes with
  // the new captions), and five texts still give three.
  const size_t count = useTexts ? std::min(texts->size(), set.size()) : set.size();
  std::vector<MsgBoxButtonSpec> buttons;
  buttons.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    buttons.push_back(MsgBoxButtonSpec{useTexts ? (*texts)[i] : std::string(set[i].text), set[i].code});
  }
  return buttons;
}

int ClampDefaultButton(int defaultButton, int buttonCount) {
  // With no buttons, 0 matches no 1-based position, so nothing gets the focus.
  if (buttonCount <= 0) return 0;
  return std::clamp(defaultButton, 1, buttonCount);
}

// The strip order is not the numeric order: exclamation (48) sits before question (32), each cell
// 40 pixels to the right of the last.
int MsgBoxIconCellX(int iconType) {
  switch (iconType) {
    case 16: return 0;
    case 48: return 40;
    case 32: return 80;
    case 64: return 120;
    case 128: return 160;
    default: return 0;
  }
}
