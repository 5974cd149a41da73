// The message box's rules without a window: button sets with their codes
// and the clamping of bad set numbers and surplus texts, the icon cells, and
// the sizing of the box to its message within the work area.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/text.h"
#include "ui/controls/msg_box/msg_box_buttons.h"
#include "ui/controls/msg_box/msg_box_layout.h"

using testing_support::Gbk;

namespace {

struct SetCase {
  int set;
  std::vector<std::string> textsUtf8;  // right to left
  std::vector<int> codes;
};

TEST(MsgBoxButtons, TheSixSetsRightToLeft) {
  const SetCase cases[] = {
      {0, {"确认"}, {0}},
      {1, {"取消", "确认"}, {1, 0}},
      {2, {"忽略", "重试", "放弃"}, {4, 3, 2}},
      {3, {"取消", "否(&N)", "是(&Y)"}, {1, 6, 5}},
      {4, {"否(&N)", "是(&Y)"}, {6, 5}},
      {5, {"取消", "重试"}, {1, 3}},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE("set " + std::to_string(c.set));
    const auto buttons = ResolveMsgBoxButtons(c.set, std::nullopt);
    ASSERT_EQ(buttons.size(), c.codes.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_EQ(buttons[i].text, Gbk(c.textsUtf8[i]));
      EXPECT_EQ(buttons[i].code, c.codes[i]);
    }
  }
}

TEST(MsgBoxButtons, OutOfRangeSetsClampToTheNearest) {
  EXPECT_EQ(ResolveMsgBoxButtons(-3, std::nullopt).size(), 1u);  // set 0
  const auto high = ResolveMsgBoxButtons(42, std::nullopt);       // set 5
  ASSERT_EQ(high.size(), 2u);
  EXPECT_EQ(high[1].code, msg_box_result::kRetry);
  EXPECT_EQ(ResolveMsgBoxButtons(INT_MIN, std::nullopt).size(), 1u);
  EXPECT_EQ(ResolveMsgBoxButtons(INT_MAX, std::nullopt).size(), 2u);
}

TEST(MsgBoxButtons, TextsReplaceTextsButNeverAddButtons) {
  // Surplus texts are ignored: the set has two codes.
  const auto surplus = ResolveMsgBoxButtons(1, std::vector<std::string>{"a", "b", "c", "d"});
  ASSERT_EQ(surplus.size(), 2u);
  EXPECT_EQ(surplus[0].text, "a");
  EXPECT_EQ(surplus[0].code, msg_box_result::kCancel);
  EXPECT_EQ(surplus[1].text, "b");
  EXPECT_EQ(surplus[1].code, msg_box_result::kConfirm);
  // Fewer texts give fewer buttons; an empty list counts as none.
  const auto fewer = ResolveMsgBoxButtons(2, std::vector<std::string>{"x"});
  ASSERT_EQ(fewer.size(), 1u);
  EXPECT_EQ(fewer[0].code, msg_box_result::kIgnore);
  EXPECT_EQ(ResolveMsgBoxButtons(3, std::vector<std::string>{}).size(), 3u);
}

TEST(MsgBoxButtons, DefaultButtonStaysAmongTheButtons) {
  EXPECT_EQ(ClampDefaultButton(1, 2), 1);
  EXPECT_EQ(ClampDefaultButton(2, 2), 2);
  EXPECT_EQ(ClampDefaultButton(5, 2), 2);
  EXPECT_EQ(ClampDefaultButton(0, 3), 1);
  EXPECT_EQ(ClampDefaultButton(-1, 3), 1);
  EXPECT_EQ(ClampDefaultButton(1, 0), 0);
}

TEST(MsgBoxButtons, IconCells) {
  EXPECT_EQ(MsgBoxIconCellX(16), 0);
  EXPECT_EQ(MsgBoxIconCellX(48), 40);
  EXPECT_EQ(MsgBoxIconCellX(32), 80);
  EXPECT_EQ(MsgBoxIconCellX(64), 120);
  EXPECT_EQ(MsgBoxIconCellX(128), 160);
  EXPECT_EQ(MsgBoxIconCellX(7), 0);
}

// A fake measure: every character 7 pixels wide, lines 14 pixels high,
// wrapped by characters at the given width.
MsgBoxMeasure FakeMeasure(int lineLength, int lines) {
  return [=](float wrapWidth) {
    float width = lineLength * 7.0f;
    int rows = lines;
    if (wrapWidth > 0 && width > wrapWidth) {
      const int perRow = std::max(1, static_cast<int>(wrapWidth / 7));
      rows = lines * ((lineLength + perRow - 1) / perRow);
      width = perRow * 7.0f;
    }
    return MsgBoxTextSize{width, rows * 14.0f};
  };
}

const RECT kWork{0, 0, 1024, 738};

TEST(MsgBoxLayout, ShortMessageKeepsTheMinimumBoxCentred) {
  const MsgBoxGeometry g = LayoutMsgBox(kWork, kWork, false, FakeMeasure(10, 1));
  EXPECT_EQ(g.window.left, (1024 - 320) / 2);
  EXPECT_EQ(g.window.top, (738 - 150) / 2);
  EXPECT_EQ(g.Width(), 320);
  EXPECT_EQ(g.Height(), 150);
  // One line under 30 pixels high is moved 4 pixels down.
  EXPECT_EQ(g.textRect, (RectF{30, 47, 260, 50}));
  EXPECT_FALSE(g.wrapped);
  EXPECT_EQ(MsgBoxButtonX(g.Width(), 1), 237);
  EXPECT_EQ(MsgBoxButtonY(g.Height()), 115);
}

TEST(MsgBoxLayout, IconMovesTheText) {
  const MsgBoxGeometry g = LayoutMsgBox(kWork, kWork, true, FakeMeasure(10, 3));
  EXPECT_EQ(g.textRect, (RectF{85, 43, 200, 50}));
}

TEST(MsgBoxLayout, WideLineWidensTheBoxByTheMargins) {
  // 300 pixels of text: the box is the text plus 60, the label 10 wider than the text.
  const MsgBoxGeometry g = LayoutMsgBox(kWork, kWork, false, FakeMeasure(300 / 7 + 1, 1));
  const float textWidth = (300 / 7 + 1) * 7.0f;
  EXPECT_EQ(g.Width(), static_cast<int>(textWidth) + 60);
  EXPECT_EQ(g.textRect.width, textWidth + 10);
  EXPECT_EQ(g.window.left, (1024 - g.Width()) / 2);
}

TEST(MsgBoxLayout, TallMessageGrowsTheBox) {
  const MsgBoxGeometry g = LayoutMsgBox(kWork, kWork, false, FakeMeasure(10, 8));  // 112 pixels
  EXPECT_EQ(g.Height(), 112 + 100);
  EXPECT_EQ(g.textRect.height, 117);
  EXPECT_EQ(g.textRect.y, 43);
}

TEST(MsgBoxLayout, OverlongLineIsWrappedWithinTheWorkArea) {
  // A 10 KB single line would be 70,000 pixels wide.
  const MsgBoxGeometry g = LayoutMsgBox(kWork, kWork, false, FakeMeasure(10240, 1));
  EXPECT_TRUE(g.wrapped);
  EXPECT_LE(g.Width(), 1024);
  EXPECT_GE(g.window.left, 0);
  EXPECT_LE(g.window.right, 1024);
  EXPECT_LE(g.textRect.x + g.textRect.width, g.Width());
  EXPECT_LE(g.Height(), 738);
  EXPECT_GE(g.window.top, 0);
}

TEST(MsgBoxLayout, TwoHundredLinesStopAtTheWorkAreaHeight) {
  const MsgBoxGeometry g = LayoutMsgBox(kWork, kWork, false, FakeMeasure(20, 200));
  EXPECT_EQ(g.Height(), 738);
  EXPECT_EQ(g.window.top, 0);
  EXPECT_EQ(g.textRect.height, 738 - 100 + 5);
  EXPECT_EQ(g.Width(), 320);
}

TEST(MsgBoxLayout, BoxCentredOnAnOwnerNearTheEdgeStaysOnScreen) {
  const RECT owner{900, 600, 1100, 800};
  const MsgBoxGeometry g = LayoutMsgBox(owner, kWork, false, FakeMeasure(10, 1));
  EXPECT_EQ(g.window.right, 1024);
  EXPECT_EQ(g.window.bottom, 738);
  // Without a work area only the centring applies.
  const MsgBoxGeometry free = LayoutMsgBox(owner, RECT{}, false, FakeMeasure(10, 1));
  EXPECT_EQ(free.window.left, 900 + (200 - 320) / 2);
}

}  // namespace
