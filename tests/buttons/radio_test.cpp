// The radio button on a real window: sprite cells and the clipped mark,
// groups per parent and group number, clicks and Checked, the focus
// rectangle around the caption, and Alt+letter.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "tests/buttons/button_window.h"
#include "tests/support/text.h"
#include "ui/controls/display/label.h"
#include "ui/controls/buttons/radio.h"
#include "ui/controls/buttons/radio_geometry.h"
#include "ui/core/window.h"

namespace button_tests {
namespace {

using control_tests::ColourNear;
using control_tests::Pixels;
using control_tests::ReadPixels;
using testing_support::Gbk;

using RadioTest = ButtonWindowTest;

TEST_F(RadioTest, MarkComesFromTheSpriteCellAndIsClippedToItsBox) {
  Ex_Radio radio;
  ASSERT_TRUE(radio.Create(host, 10, 10, 76, 20, Gbk("百度网盘")));
  EXPECT_EQ(radio.classId, Ex_Radio::kClassId);
  const Pixels sprite = ReadPixels(Ex_Radio::SharedSprite());
  ASSERT_EQ(sprite.width, 68);
  ASSERT_EQ(sprite.height, 17);
  struct Case {
    bool checked;
    int state;
    int cellX;
  };
  const Case cases[] = {{false, text_state::kNormal, 0},  {false, text_state::kHot, 17},
                        {true, text_state::kNormal, 34}, {true, text_state::kHot, 51},
                        {true, text_state::kFocused, 34}, {false, text_state::kPressed, 17}};
  // On a radio 20 high the mark sits at (5, 1) and only rows 4..15 of the
  // control (the box) show it.
  for (const Case& c : cases) {
    SCOPED_TRACE("checked " + std::to_string(c.checked) + " state " + std::to_string(c.state));
    radio.checked = c.checked;
    radio.Draw(c.state);
    const Pixels p = ReadPixels(radio);
    EXPECT_TRUE(ColourNear(p.At(13, 9), sprite.At(c.cellX + 8, 8), 2));    // centre
    EXPECT_TRUE(ColourNear(p.At(13, 4), sprite.At(c.cellX + 8, 3), 2));    // top of the ring, first row of the box
    EXPECT_TRUE(ColourNear(p.At(8, 9), sprite.At(c.cellX + 3, 8), 2));     // left of the ring
    EXPECT_EQ(p.At(13, 3) >> 24, 0u);                                       // above the box: clipped
  }
  // No face is drawn: right of the caption the control stays transparent.
  EXPECT_EQ(ReadPixels(radio).At(74, 10) >> 24, 0u);
}

// Two parents, two group numbers each: a radio only unchecks its own group
// under its own parent.
TEST_F(RadioTest, GroupsArePerParentAndGroupNumber) {
  Ex_Label left, right;
  ASSERT_TRUE(left.Create(host, 0, 0, 160, 200, ""));
  ASSERT_TRUE(right.Create(host, 160, 0, 160, 200, ""));
  std::array<Ex_Radio, 8> radios;  // [parent][group][n]: 0,1 left g0; 2,3 left g1; 4,5 right g0; 6,7 right g1
  for (int i = 0; i < 8; ++i) {
    const int parentIndex = i / 4;
    ASSERT_TRUE(radios[i].Create(host, static_cast<float>(parentIndex * 160 + 4), static_cast<float>(4 + 22 * (i % 4)),
                                 150, 20, std::to_string(i)));
    radios[i].SetParent(parentIndex == 0 ? &left : &right);
    radios[i].Group((i / 2) % 2);
  }
  auto checkedSet = [&] {
    std::string s;
    for (const Ex_Radio& r : radios) s += r.checked ? '1' : '0';
    return s;
  };
  struct Step {
    int radio;
    const char* expected;
  };
  const Step steps[] = {
      {0, "10000000"}, {2, "10100000"}, {4, "10101000"}, {6, "10101010"},
      {1, "01101010"},  // only left group 0 changes
      {7, "01101001"},  // only right group 1 changes
      {5, "01100101"},
  };
  for (const Step& step : steps) {
    radios[step.radio].Checked(true);
    EXPECT_EQ(checkedSet(), step.expected) << "after checking " << step.radio;
  }
}

TEST_F(RadioTest, TopLevelGroupOnTheWindowAndClicks) {
  std::array<Ex_Radio, 4> radios;
  const char* captions[] = {"百度网盘", "华为网盘", "115网盘", "自定义"};
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(radios[i].Create(host, static_cast<float>(8 + 76 * i), 54, 76, 20, Gbk(captions[i])));
  radios[0].Checked(true);
  // A click checks the radio, unchecks the others and shows the hot mark once.
  ClickAt(84 + 30, 64);
  EXPECT_FALSE(radios[0].checked);
  EXPECT_TRUE(radios[1].checked);
  EXPECT_FALSE(radios[1].justClicked);  // the repaint used it
  EXPECT_NE(radios[1].state, text_state::kPressed);  // no pressed look
  // A click on the checked radio keeps it checked.
  ClickAt(84 + 30, 64);
  EXPECT_TRUE(radios[1].checked);
  // Checked(1) with uncheckOthers 0 leaves the others alone.
  radios[2].Checked(true, false);
  EXPECT_TRUE(radios[1].checked);
  EXPECT_TRUE(radios[2].checked);
  // Unchecking never touches the others; the group may end with none checked.
  radios[1].Checked(false);
  radios[2].Checked(false);
  for (const Ex_Radio& r : radios) EXPECT_FALSE(r.checked);
  // Destroying a checked radio clears its flag.
  radios[3].Checked(true);
  radios[3].Destroy();
  EXPECT_FALSE(radios[3].checked);
}

// Checking a radio dispatches the group uncheck to every other radio of
// the parent, group number and checking radio attached, so handlers bound
// to a radio hear of it; only a checked one of the same group unchecks.
TEST_F(RadioTest, GroupUncheckReachesBoundHandlersAsAnEvent) {
  std::array<Ex_Radio, 4> radios;  // 0..2 group 0, 3 group 1
  struct Heard {
    int radio;
    WPARAM group;
    LPARAM sender;
  };
  std::vector<Heard> heard;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(radios[i].Create(host, static_cast<float>(8 + 76 * i), 54, 76, 20, std::to_string(i)));
    radios[i].Group(i == 3 ? 1 : 0);
    radios[i].BindEvent(control_event::kGroupUncheck, [&heard, i](Ex_Control*, UINT msg, WPARAM wparam, LPARAM lparam) {
      EXPECT_EQ(msg, control_event::kGroupUncheck);
      heard.push_back(Heard{i, wparam, lparam});
    });
  }
  radios[0].Checked(true, false);
  radios[3].Checked(true, false);
  ASSERT_TRUE(heard.empty()) << "checking without unchecking others dispatches nothing";

  struct Step {
    const char* how;
    int radio;
    const char* heardBy;
    const char* checked;
  };
  const Step steps[] = {
      {"Checked", 1, "023", "0101"},
      {"click", 2, "013", "0011"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.how) + " radio " + std::to_string(step.radio));
    heard.clear();
    if (std::string(step.how) == "click") {
      ClickAt(8 + 76 * step.radio + 30, 64);
    } else {
      radios[step.radio].Checked(true);
    }
    std::string by;
    for (const Heard& h : heard) {
      by += std::to_string(h.radio);
      EXPECT_EQ(h.group, static_cast<WPARAM>(radios[step.radio].group));
      EXPECT_EQ(h.sender, reinterpret_cast<LPARAM>(&radios[step.radio]));
    }
    EXPECT_EQ(by, step.heardBy);
    std::string checked;
    for (const Ex_Radio& r : radios) checked += r.checked ? '1' : '0';
    EXPECT_EQ(checked, step.checked);
  }
}

TEST_F(RadioTest, AltLetterChecksTheRadio) {
  Ex_Radio a, b;
  ASSERT_TRUE(a.Create(host, 10, 10, 100, 20, "&Apple"));
  ASSERT_TRUE(b.Create(host, 10, 40, 100, 20, "&Banana"));
  a.Checked(true);
  AltChar('b');
  EXPECT_TRUE(b.checked);
  EXPECT_FALSE(a.checked);
}

TEST_F(RadioTest, FocusRectangleSurroundsTheCaptionAndStaysInside) {
  Ex_Radio shortOne, longOne;
  ASSERT_TRUE(shortOne.Create(host, 10, 10, 120, 20, "Go"));
  ASSERT_TRUE(longOne.Create(host, 10, 40, 76, 20, "A very long caption indeed"));
  auto inkColumns = [](const Pixels& p, int y) {
    std::vector<int> xs;
    for (int x = 0; x < p.width; ++x) {
      if ((p.At(x, y) >> 24) > 60) xs.push_back(x);
    }
    return xs;
  };
  shortOne.Draw();
  const Pixels before = ReadPixels(shortOne);
  window->RequestFocus(&shortOne, FocusCause::kKeyboard);
  const Pixels focused = ReadPixels(shortOne);
  EXPECT_NE(focused.argb, before.argb);
  // The dashed frame starts 2 pixels left of the caption (x = 22), right of the mark.
  bool frameLeft = false;
  for (int y = 2; y < 18; ++y) frameLeft |= (focused.At(22, y) >> 24) > 40;
  EXPECT_TRUE(frameLeft);

  window->RequestFocus(&longOne, FocusCause::kKeyboard);
  const Pixels cut = ReadPixels(longOne);
  // The frame's top edge (above the caption) ends 2 pixels inside the right
  // edge: its last pixel is at x = 73 of 76 at most.
  int rightmost = -1;
  for (int y = 0; y < 3; ++y) {
    const std::vector<int> xs = inkColumns(cut, y);
    if (!xs.empty()) rightmost = std::max(rightmost, xs.back());
  }
  EXPECT_GE(rightmost, 68);
  EXPECT_LE(rightmost, 73);
}

}  // namespace
}  // namespace button_tests
