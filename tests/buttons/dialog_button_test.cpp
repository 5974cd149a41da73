// The dialog button on a real window: its skin cells, the light spot that
// runs while it has the focus (and pauses, stepping once per frame, while a
// fade runs), and the focus cues it never draws.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/buttons/button_window.h"
#include "tests/support/pump.h"
#include "tests/support/text.h"
#include "ui/controls/buttons/button.h"
#include "ui/controls/buttons/dialog_button.h"
#include "ui/core/window.h"

namespace button_tests {
namespace {

using control_tests::ColourNear;
using control_tests::Pixels;
using control_tests::ReadPixels;
using testing_support::Gbk;
using testing_support::PumpFor;
using testing_support::PumpUntil;

using DialogButtonTest = ButtonWindowTest;

TEST_F(DialogButtonTest, FaceComesFromTheSkinCellOfTheState) {
  Ex_DialogButton button;
  ASSERT_TRUE(button.Create(host, 20, 20, 70, 26, ""));  // no caption over the samples
  EXPECT_EQ(button.classId, Ex_DialogButton::kClassId);
  const Pixels skin = ReadPixels(Ex_DialogButton::SharedSkin());
  ASSERT_EQ(skin.width, 55);
  ASSERT_EQ(skin.height, 28);
  struct Case {
    int state;
    int cellX;
  };
  for (const Case c : {Case{text_state::kNormal, 0}, Case{text_state::kHot, 14}, Case{text_state::kFocused, 14},
                       Case{text_state::kPressed, 28}, Case{text_state::kFaded, 0}}) {
    SCOPED_TRACE("state " + std::to_string(c.state));
    button.Draw(c.state);
    const Pixels face = ReadPixels(button);
    // Unscaled corner and top edge, the stretched middle of the top edge,
    // and the unscaled bottom margin.
    EXPECT_TRUE(ColourNear(face.At(2, 2), skin.At(c.cellX + 2, 2), 3));
    EXPECT_TRUE(ColourNear(face.At(35, 3), skin.At(c.cellX + 6, 3), 3));
    EXPECT_TRUE(ColourNear(face.At(68, 23), skin.At(c.cellX + 11, 25), 3));
  }
}

TEST_F(DialogButtonTest, NeverDrawsTheDashedFocusRectangle) {
  Ex_DialogButton button;
  ASSERT_TRUE(button.Create(host, 20, 20, 70, 26, "OK"));
  // Focused either way, so the spot (restarted by each focus) is in both
  // pictures; the focus from the keyboard adds nothing to it.
  ASSERT_TRUE(window->RequestFocus(&button));
  button.Draw(text_state::kNormal);
  const Pixels plain = ReadPixels(button);
  window->ReleaseFocus(&button);
  ASSERT_TRUE(window->RequestFocus(&button, FocusCause::kKeyboard));
  ASSERT_EQ(window->KeyboardFocus(), &button);
  button.Draw(text_state::kNormal);
  EXPECT_EQ(ReadPixels(button).argb, plain.argb);
}

TEST_F(DialogButtonTest, SpotRunsWhileFocusedAndStopsWhenFocusLeaves) {
  Ex_DialogButton button;
  Ex_Button other;
  ASSERT_TRUE(button.Create(host, 20, 20, 70, 26, "OK"));
  ASSERT_TRUE(other.Create(host, 20, 100, 70, 24, "Other"));
  button.Draw(text_state::kNormal);
  const Pixels withoutSpot = ReadPixels(button);

  ASSERT_TRUE(window->RequestFocus(&button, FocusCause::kKeyboard));
  EXPECT_TRUE(button.highlightActive);
  EXPECT_EQ(button.highlight.phase, spot_phase::kTop);
  EXPECT_EQ(button.highlight.x, 6);
  // The focused face is not painted: the spot is the focus cue.
  EXPECT_EQ(button.state, text_state::kNormal);
  ASSERT_TRUE(PumpUntil([&] { return button.highlight.x >= 24; }, 2000));
  // Where the spot is, the one-pixel ring along the top edge is lit; the
  // face inside it is not.
  const int x = static_cast<int>(button.highlight.x);
  const Pixels lit = ReadPixels(button);
  EXPECT_GT(lit.At(x, 0) >> 24, (withoutSpot.At(x, 0) >> 24) + 20);
  EXPECT_EQ(lit.At(x, 4), withoutSpot.At(x, 4));

  ASSERT_TRUE(window->RequestFocus(&other, FocusCause::kKeyboard));
  EXPECT_FALSE(button.highlightActive);
  const HighlightSpot stopped = button.highlight;
  PumpFor(350);
  EXPECT_EQ(button.highlight.x, stopped.x);
  EXPECT_EQ(button.highlight.y, stopped.y);
  // The last paint has no spot.
  EXPECT_EQ(ReadPixels(button).argb, withoutSpot.argb);

  // Focus again: the spot starts over at the top left.
  ASSERT_TRUE(window->RequestFocus(&button, FocusCause::kKeyboard));
  EXPECT_EQ(button.highlight.phase, spot_phase::kTop);
  EXPECT_EQ(button.highlight.x, 6);
  EXPECT_EQ(button.highlight.y, 0);
}

TEST_F(DialogButtonTest, SpotGoesRoundA56By20Button) {
  Ex_DialogButton button;
  ASSERT_TRUE(button.Create(host, 20, 20, 56, 20, "OK"));
  ASSERT_TRUE(window->RequestFocus(&button, FocusCause::kKeyboard));
  // A full round is 8 + 3 + 9 + 3 steps of 100 ms: it turns at x = 54 and y = 16.
  float maxX = 0;
  float maxY = 0;
  bool wentRound = false;
  int lastPhase = button.highlight.phase;
  PumpUntil(
      [&] {
        maxX = std::max(maxX, button.highlight.x);
        maxY = std::max(maxY, button.highlight.y);
        if (lastPhase == spot_phase::kLeft && button.highlight.phase == spot_phase::kTop) wentRound = true;
        lastPhase = button.highlight.phase;
        return wentRound;
      },
      5000);
  EXPECT_TRUE(wentRound);
  EXPECT_EQ(maxX, 54);
  EXPECT_EQ(maxY, 16);
}

TEST_F(DialogButtonTest, FadePausesTheSpotAndEachFrameStepsItOnce) {
  Ex_DialogButton button;
  ASSERT_TRUE(button.Create(host, 20, 20, 200, 26, "OK"));
  ASSERT_TRUE(window->RequestFocus(&button, FocusCause::kKeyboard));
  HighlightSpot atStart;
  HighlightSpot atEnd;
  int frames = 0;
  button.BindEvent(control_event::kTransitionStarted, [&] { atStart = button.highlight; });
  button.BindEvent(control_event::kTransitionDraw, [&] { ++frames; });
  button.BindEvent(control_event::kTransitionFinished, [&] { atEnd = button.highlight; });
  MoveTo(60, 30);  // hover: a four-frame fade
  ASSERT_TRUE(FadeDone(button));
  // The last of the four steps draws the new look plainly.
  EXPECT_GE(frames, kTextControlFadeFrames - 1);
  // Between start and end only the fade frames moved the spot (the timer
  // was stopped): the spot is exactly that many steps on.
  HighlightSpot replay = atStart;
  for (int i = 0; i < frames; ++i) replay.Step(200, 26);
  EXPECT_EQ(atEnd.x, replay.x);
  EXPECT_EQ(atEnd.phase, replay.phase);
  // The timer runs again afterwards.
  const float after = button.highlight.x;
  EXPECT_TRUE(PumpUntil([&] { return button.highlight.x > after; }, 1000));
}

}  // namespace
}  // namespace button_tests
