// The push button on a real window: its states through real mouse and focus
// messages (with the fades that go with them), the face colours per state,
// caption changes and mnemonics, automatic contrast and the icon layout.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/buttons/button_window.h"
#include "tests/support/text.h"
#include "ui/controls/buttons/button.h"
#include "ui/core/toolkit.h"
#include "ui/core/window.h"

namespace button_tests {
namespace {

using control_tests::ColourNear;
using control_tests::ReadPixels;
using control_tests::TransitionLog;
using testing_support::Gbk;

using ButtonTest = ButtonWindowTest;

TEST_F(ButtonTest, StatesFollowHoverPressReleaseLeaveAndFocus) {
  Ex_Button button;
  Ex_Button other;
  ASSERT_TRUE(button.Create(host, 20, 20, 80, 24, Gbk("搜索")));
  ASSERT_TRUE(other.Create(host, 20, 120, 80, 24, Gbk("其他")));
  TransitionLog fades;
  fades.Attach(button);
  EventCounter clicks;
  clicks.Attach(button, control_event::kClick);

  struct Step {
    const char* what;
    std::function<void()> act;
    int state;
    int fadesStarted;  // total so far
    int clicks;
  };
  const Step steps[] = {
      {"enter", [&] { MoveTo(40, 30); }, text_state::kHot, 1, 0},
      // The fade has ended: the press paints at once.
      {"press", [&] { Down(40, 30); }, text_state::kPressed, 1, 0},
      {"release", [&] { Up(40, 30); }, text_state::kHot, 1, 1},
      {"leave", [&] { MoveTo(200, 90); }, text_state::kNormal, 2, 1},
      // The press gave the button the focus; losing it fades too.
      {"focus lost", [&] { window->RequestFocus(&other, FocusCause::kKeyboard); }, text_state::kNormal, 3, 1},
      {"keyboard focus", [&] { window->RequestFocus(&button, FocusCause::kKeyboard); }, text_state::kFocused, 3, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(button.state, step.state);
    EXPECT_EQ(fades.started, step.fadesStarted);
    EXPECT_EQ(clicks.count, step.clicks);
    ASSERT_TRUE(FadeDone(button));
  }
  // Every fade ran its four 60 ms steps and left no frames behind.
  for (int frames : fades.framesAtStart) EXPECT_EQ(frames, kTextControlFadeFrames);
  for (int interval : fades.intervalAtStart) EXPECT_EQ(interval, kTextControlFadeInterval);
  EXPECT_EQ(fades.finished, 3);
  EXPECT_EQ(button.transitionFrames, 0);
}

TEST_F(ButtonTest, NonFocusableButtonStaysHotWhenPressed) {
  Ex_Button button;
  ASSERT_TRUE(button.Create(host, 20, 20, 80, 24, Gbk("搜索")));
  button.Focusable(false);
  MoveTo(40, 30);
  ASSERT_TRUE(FadeDone(button));
  Down(40, 30);
  EXPECT_EQ(button.state, text_state::kHot);
  Up(40, 30);
  EXPECT_EQ(button.state, text_state::kHot);
}

TEST_F(ButtonTest, SameCaptionChangesNothingANewOneRepaints) {
  Ex_Button button;
  ASSERT_TRUE(button.Create(host, 20, 20, 80, 24, Gbk("搜索")));
  EventCounter paints;
  paints.Attach(button, WM_PAINT);
  EXPECT_EQ(button.Text(Gbk("搜索")), Gbk("搜索"));
  EXPECT_EQ(paints.count, 0);
  EXPECT_EQ(button.Text(Gbk("停止")), Gbk("停止"));
  EXPECT_EQ(paints.count, 1);
  EXPECT_EQ(button.TextW(), L"\x505C\x6B62");
}

TEST_F(ButtonTest, AltLetterClicksAndFollowsTheCaption) {
  Ex_Button button;
  ASSERT_TRUE(button.Create(host, 20, 20, 80, 24, "&Search"));
  EventCounter clicks;
  clicks.Attach(button, control_event::kClick);

  AltChar('s');  // either case
  EXPECT_EQ(clicks.count, 1);
  // A changed caption moves the accelerator: the old key is gone.
  button.Text("&Go");
  AltChar('S');
  EXPECT_EQ(clicks.count, 1);
  AltChar('g');
  EXPECT_EQ(clicks.count, 2);
  // No "&", or one at the end, removes it.
  button.Text("Go");
  AltChar('g');
  EXPECT_EQ(clicks.count, 2);
  button.Text("&Go");
  button.Text("Go&");
  AltChar('g');
  EXPECT_EQ(clicks.count, 2);
}

TEST_F(ButtonTest, KeyTakenByAnotherButtonMovesAndDestroyedButtonsLetGo) {
  EventCounter firstClicks, secondClicks;
  Ex_Button first;
  ASSERT_TRUE(first.Create(host, 20, 20, 80, 24, "&Save"));
  firstClicks.Attach(first, control_event::kClick);
  {
    Ex_Button second;
    ASSERT_TRUE(second.Create(host, 20, 60, 80, 24, "&Stop"));
    secondClicks.Attach(second, control_event::kClick);
    AltChar('s');
    EXPECT_EQ(firstClicks.count, 0);
    EXPECT_EQ(secondClicks.count, 1);
  }
  // The window keeps no key for a button that is gone.
  EXPECT_TRUE(window->accelerators.empty());
  EXPECT_EQ(AltChar('s'), 0);
  EXPECT_EQ(firstClicks.count, 0);
}

TEST_F(ButtonTest, FontAndFormatPropertiesAdoptWhatTheyAreGiven) {
  Ex_Button button;
  ASSERT_TRUE(button.Create(host, 20, 20, 80, 24, "x"));
  EXPECT_EQ(button.Font(), DefaultFont());  // shared until a font argument is given
  EXPECT_FLOAT_EQ(button.FontSize(18), 18.0f);
  EXPECT_NE(button.Font(), DefaultFont());
  EXPECT_EQ(button.FontStyle(Gdiplus::FontStyleBold), Gdiplus::FontStyleBold);
  EXPECT_FLOAT_EQ(button.FontSize(), 18.0f);  // the style change kept the size
  EXPECT_EQ(button.FontName(), FontFamilyName(DefaultFont()));
  // The format handed over is the one held (and later deleted) by the button.
  GpStringFormat* format = nullptr;
  ASSERT_EQ(GdipCreateStringFormat(0, 0, &format), Gdiplus::Ok);
  EXPECT_EQ(button.StringFormat(format), format);
  EXPECT_EQ(button.StringFormat(), format);
}

// The face colour at a pixel row: the grey fill under the window-tinted
// gradient, as straight ARGB.
std::uint32_t ExpectedFace(int faceState, float t, COLORREF window) {
  const FaceTable& table = FaceTableForState(faceState);
  const double fillAlpha = table[0].alpha / 255.0;
  const double gradientAlpha = (table[1].alpha + (table[2].alpha - table[1].alpha) * t) / 255.0;
  const double outAlpha = fillAlpha + gradientAlpha * (1 - fillAlpha);
  auto channel = [&](int fill, int tint) {
    return static_cast<std::uint32_t>((tint * gradientAlpha + fill * fillAlpha * (1 - gradientAlpha)) / outAlpha + 0.5);
  };
  const COLORREF fill = table[0].colour;
  return (static_cast<std::uint32_t>(outAlpha * 255 + 0.5) << 24) |
         (channel(GetRValue(fill), GetRValue(window)) << 16) | (channel(GetGValue(fill), GetGValue(window)) << 8) |
         channel(GetBValue(fill), GetBValue(window));
}

TEST_F(ButtonTest, FaceColoursPerState) {
  constexpr int kW = 80;
  constexpr int kH = 24;
  Ex_Button button;
  ASSERT_TRUE(button.Create(host, 20, 20, kW, kH, "x"));
  for (int faceState : {text_state::kNormal, text_state::kHot, text_state::kPressed, text_state::kFocused,
                        text_state::kFaded}) {
    SCOPED_TRACE("state " + std::to_string(faceState));
    button.Draw(faceState);
    const control_tests::Pixels pixels = ReadPixels(button);
    const FaceTable& table = FaceTableForState(faceState);
    // The bottom line, under the borders.
    EXPECT_NEAR(static_cast<int>(pixels.At(kW / 2, kH - 1) >> 24), table[5].alpha, 3);
    // Near the top and the bottom of the face, beside the caption.
    const float height = kH - 1;
    EXPECT_TRUE(ColourNear(pixels.At(8, 4), ExpectedFace(faceState, 4.5f / height, window->backgroundColour), 10));
    EXPECT_TRUE(ColourNear(pixels.At(8, kH - 5), ExpectedFace(faceState, (kH - 4.5f) / height, window->backgroundColour),
                           10));
  }
  // Pressed flips the gradient: its top is tinted like the others' bottom.
  button.Draw(text_state::kPressed);
  const std::uint32_t pressedTop = ReadPixels(button).At(8, 4);
  button.Draw(text_state::kNormal);
  EXPECT_FALSE(ColourNear(pressedTop, ReadPixels(button).At(8, 4), 10));
}

TEST_F(ButtonTest, AutoContrastTurnsTheCaptionWhiteOverADarkWindow) {
  Ex_Button button;
  TextControlOptions look;
  look.fontSize = 16;
  look.fontStyle = 1;
  ASSERT_TRUE(button.Create(host, 20, 20, 80, 28, "HH", look));
  button.Draw(text_state::kFaded);  // a nearly transparent face, so the caption is what shows
  auto brightest = [&] {
    const control_tests::Pixels p = ReadPixels(button);
    int best = 0;
    for (int y = 4; y < 24; ++y) {
      for (int x = 20; x < 60; ++x) {
        const std::uint32_t c = p.At(x, y);
        if ((c >> 24) < 150) continue;
        best = std::max(best, static_cast<int>(((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255)));
      }
    }
    return best;
  };
  const int before = brightest();
  button.AutoContrast(true);  // the steel-blue window is dark
  button.Draw(text_state::kFaded);
  EXPECT_GT(brightest(), 700);
  EXPECT_LT(before, 700);
}

TEST_F(ButtonTest, IconWithoutCaptionIsCentred) {
  Ex_Button button;
  ASSERT_TRUE(button.Create(host, 20, 20, 60, 30, ""));
  button.Image(control_tests::MakeBmp(10, 10, [](int, int) { return 0xFF0000; }));
  const control_tests::Pixels p = ReadPixels(button);
  // Layout 0 with a 0 x 0 caption: the 10 x 10 icon is centred in the box.
  EXPECT_TRUE(ColourNear(p.At(30, 15), 0xFFFF0000, 3));
  EXPECT_TRUE(ColourNear(p.At(25, 10), 0xFFFF0000, 3));
  EXPECT_FALSE(ColourNear(p.At(23, 15), 0xFFFF0000, 40));
  EXPECT_EQ(button.Image().size(), control_tests::MakeBmp(10, 10, [](int, int) { return 0; }).size());
}

}  // namespace
}  // namespace button_tests
