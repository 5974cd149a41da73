// Ex_CaptionButton: skin cells per kind and state, the hover cross-fade, the
// native actions of a click, and the button's answers to the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/controls/control_window.h"
#include "tests/support/screen.h"
#include "tests/support/pump.h"
#include "ui/controls/buttons/caption_button.h"
#include "ui/controls/buttons/skin_strip.h"
#include "ui/core/toolkit_messages.h"

using control_tests::ColourNear;
using control_tests::Mix;
using control_tests::Over;
using control_tests::Pixels;
using control_tests::ReadPixels;
using control_tests::TransitionLog;
using testing_support::PumpPending;
using testing_support::PumpUntil;

namespace {

// The vertical place and height of every button made here; ShowsCell expects a 19-pixel-high
// bitmap to match kButtonHeight.
constexpr float kButtonY = 7;
constexpr float kButtonHeight = 19;

int CellWidth(int kind) { return kind == caption_kind::kClose ? 39 : 28; }

// Each test gets ControlWindowTest's shown host filled with kBackground, so composed pixels can be
// predicted with Over.
class CaptionButtonTest : public control_tests::ControlWindowTest {
 protected:
  // Create must hand back the button itself, and PumpPending lets the first paint happen before
  // any pixel is read. A failed ASSERT only leaves this helper, so the calling test goes on.
  void CreateButton(Ex_CaptionButton& button, int kind, float x = 200) {
    ASSERT_EQ(button.Create(host, x, kButtonY, static_cast<float>(CellWidth(kind)), kButtonHeight, kind), &button);
    PumpPending();
  }

  // Every pixel of the button against its cell of the strip: rows 2.. of the
  // cell one to one, the row past the strip's bottom repeating its last row.
  ::testing::AssertionResult ShowsCell(const Ex_CaptionButton& button, int kind, int state, bool maximised) {
    const Pixels strip = ReadPixels(SkinStrip());
    const Pixels shown = ReadPixels(button);
    const RectF cell = *SkinCellRect(kind, state, maximised);
    if (shown.width != static_cast<int>(cell.width) || shown.height != 19) {
      return ::testing::AssertionFailure() << "button bitmap is " << shown.width << " x " << shown.height;
    }
    for (int y = 0; y < shown.height; ++y) {
      // With cell.y 2 and a 20-row strip, button row 18 reads strip row min(20, 19) = 19.
      const int stripY = std::min(static_cast<int>(cell.y) + y, strip.height - 1);
      for (int x = 0; x < shown.width; ++x) {
        auto same = ColourNear(shown.At(x, y), strip.At(static_cast<int>(cell.x) + x, stripY), 2);
        if (!same) return same << " at (" << x << ", " << y << ") of kind " << kind << " state " << state;
      }
    }
    return ::testing::AssertionSuccess();
  }

  // Messages of the kinds a click may post, taken off the host's queue.
  std::vector<MSG> TakePostedActions() {
    std::vector<MSG> taken;
    MSG msg;
    // Filtering one kind at a time takes every WM_CLOSE before any WM_SYSCOMMAND, so the vector is
    // grouped by kind rather than in posting order. Only messages for the host are taken.
    for (UINT kind : {static_cast<UINT>(WM_CLOSE), static_cast<UINT>(WM_SYSCOMMAND)}) {
      while (PeekMessageW(&msg, host, kind, kind, PM_REMOVE)) taken.push_back(msg);
    }
    return taken;
  }
};

TEST_F(CaptionButtonTest, DrawsTheStripCellOfEveryKindAndState) {
  ASSERT_NE(SkinStrip(), nullptr);
  // Each kind is drawn fresh in its normal state, then redrawn through hover, pressed, normal and
  // state 7. Every look must equal the strip cell that SkinCellRect names for that kind and state.
  for (int kind : {4, 8, 16, 32, 64, 128, 256}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    Ex_CaptionButton button;
    CreateButton(button, kind);
    EXPECT_EQ(button.GetCaptionKind(), kind);
    EXPECT_EQ(button.classId, Ex_CaptionButton::kClassId);
    EXPECT_EQ(button.skinState, skin_state::kNormal);
    EXPECT_TRUE(ShowsCell(button, kind, skin_state::kNormal, false)) << "first paint";
    for (int state : {skin_state::kHover, skin_state::kPressed, skin_state::kNormal, 7}) {
      button.DrawState(state, SkinRedraw::kAlways, 0);
      EXPECT_TRUE(ShowsCell(button, kind, state, false)) << "state " << state;
    }
  }
}

TEST_F(CaptionButtonTest, HoverLooksAreComposedOverTheWindowBackground) {
  Ex_CaptionButton close;
  Ex_CaptionButton minimise;
  CreateButton(close, caption_kind::kClose, 281);
  CreateButton(minimise, caption_kind::kMinimize, 253);
  DispatchEvent(&close, WM_LBUTTONUP, 0, 0);  // hover look at once
  DispatchEvent(&minimise, WM_LBUTTONUP, 0, 0);
  RenderAll();
  const Pixels strip = ReadPixels(SkinStrip());
  const RectF closeCell = *SkinCellRect(caption_kind::kClose, skin_state::kHover, false);
  const RectF minimiseCell = *SkinCellRect(caption_kind::kMinimize, skin_state::kHover, false);
  // A corner of each cell: the red close background and the translucent white one.
  const std::uint32_t closeCorner = strip.At(static_cast<int>(closeCell.x) + 1, 3);
  const std::uint32_t minimiseCorner = strip.At(static_cast<int>(minimiseCell.x) + 1, 3);
  // Host pixel (282, 8) is pixel (1, 1) of the close button at x 281, y 7, and (254, 8) is the
  // same spot on the minimise button.
  EXPECT_TRUE(ColourNear(ComposedPixel(282, 8), Over(closeCorner, control_tests::kBackground), 4, false));
  EXPECT_TRUE(ColourNear(ComposedPixel(254, 8), Over(minimiseCorner, control_tests::kBackground), 4, false));
  // Outside the buttons the background is untouched.
  EXPECT_TRUE(ColourNear(ComposedPixel(250, 8), control_tests::kBackground, 1, false));
  // (250, 8) lies left of the minimise button, which spans x 253 to 280. (290, 30) lies below both
  // buttons, which cover rows 7 to 25.
  EXPECT_TRUE(ColourNear(ComposedPixel(290, 30), control_tests::kBackground, 1, false));
}

TEST_F(CaptionButtonTest, HoverFadesInOverThreeStepsAndOutOverFour) {
  Ex_CaptionButton close;
  CreateButton(close, caption_kind::kClose, 281);
  RenderAll();
  TransitionLog log;
  log.Attach(close);
  // The screen as each step starts to draw shows the previous step.
  std::vector<std::uint32_t> screen;
  // The draw event samples the host at (282, 8), the close button's pixel (1, 1), and so gives one
  // screen colour per step drawn.
  close.BindEvent(control_event::kTransitionDraw, [&](Ex_Control* c, UINT, WPARAM, LPARAM) {
    log.stepsDrawn.push_back(c->transitionFrame);
    screen.push_back(testing_support::ScreenPixel(host, 282, 8));
  });

  // The strip pixel at (41, 3) composed over the background is the colour the fade-in must end on.
  const std::uint32_t corner = ReadPixels(SkinStrip()).At(41, 3);
  const std::uint32_t rest = control_tests::kBackground;
  const std::uint32_t lit = Over(corner, rest);

  struct Fade {
    UINT event;
    int steps;
    std::uint32_t from;
    std::uint32_t to;
    int endState;
  };
  for (const Fade& fade : {Fade{control_event::kMouseEnter, 3, rest, lit, skin_state::kHover},
                           Fade{control_event::kMouseLeave, 4, lit, rest, skin_state::kNormal}}) {
    SCOPED_TRACE("event " + std::to_string(fade.event));
    log = TransitionLog{};
    screen.clear();
    // The skin state changes at the event itself, before any step is pumped; only the drawing is
    // spread over the steps.
    close.SendEvent(fade.event, 0, 0);
    EXPECT_EQ(close.skinState, fade.endState);
    ASSERT_TRUE(PumpUntil([&] { return log.finished == 1; }, 3000));
    EXPECT_EQ(log.started, 1);
    EXPECT_EQ(log.framesAtStart, std::vector<int>{fade.steps});
    EXPECT_EQ(log.intervalAtStart, std::vector<int>{Ex_CaptionButton::kStepInterval});
    std::vector<int> expectedSteps;
    // Three steps draw steps 1 and 2, and four steps draw 1, 2 and 3.
    for (int step = 1; step < fade.steps; ++step) expectedSteps.push_back(step);
    EXPECT_EQ(log.stepsDrawn, expectedSteps) << "the last step is the plain new look";
    ASSERT_EQ(screen.size(), expectedSteps.size());
    for (size_t i = 0; i < screen.size(); ++i) {
      // For the fade-in, screen[1] is one third lit. For the four-step fade-out, screen[2] is half
      // way back.
      const double shown = static_cast<double>(i) / fade.steps;  // step i was on screen
      EXPECT_TRUE(ColourNear(screen[i], Mix(fade.from, fade.to, shown), 6, false)) << "after step " << i;
    }
    EXPECT_TRUE(ColourNear(testing_support::ScreenPixel(host, 282, 8), fade.to, 4, false)) << "end of the fade";
  }

  // Press and release are immediate and start no transition.
  log = TransitionLog{};
  close.SendEvent(WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_EQ(close.skinState, skin_state::kPressed);
  EXPECT_TRUE(ShowsCell(close, caption_kind::kClose, skin_state::kPressed, false));
  close.SendEvent(WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(close.skinState, skin_state::kHover);
  EXPECT_TRUE(ShowsCell(close, caption_kind::kClose, skin_state::kHover, false));
  // The state already shown is not drawn again.
  close.SendEvent(control_event::kMouseEnter, 0, 0);
  // Pumping gives any transition the enter might have queued a chance to start before the count is
  // checked.
  PumpPending();
  EXPECT_EQ(log.started, 0);
}

TEST_F(CaptionButtonTest, ClickPerformsTheNativeActionOfItsKind) {
  enum class Setup { Normal, Maximised, Minimised };
  struct Case {
    const char* name;
    int kind;
    Setup setup;
    bool disabled;
    std::optional<UINT> posted;
    WPARAM wparam;
  };
  // Only close, maximise and minimise post anything. Maximise posts SC_RESTORE on a maximised
  // host, minimise posts nothing on a minimised one, and a disabled button posts nothing.
  const Case cases[] = {
      {"close", caption_kind::kClose, Setup::Normal, false, WM_CLOSE, 0},
      {"maximise", caption_kind::kMaximize, Setup::Normal, false, WM_SYSCOMMAND, SC_MAXIMIZE},
      {"restore", caption_kind::kMaximize, Setup::Maximised, false, WM_SYSCOMMAND, SC_RESTORE},
      {"minimise", caption_kind::kMinimize, Setup::Normal, false, WM_SYSCOMMAND, SC_MINIMIZE},
      {"minimise when minimised", caption_kind::kMinimize, Setup::Minimised, false, std::nullopt, 0},
      {"menu", caption_kind::kMenu, Setup::Normal, false, std::nullopt, 0},
      {"skin", caption_kind::kSkin, Setup::Normal, false, std::nullopt, 0},
      {"message", caption_kind::kMessage, Setup::Normal, false, std::nullopt, 0},
      {"settings", caption_kind::kSettings, Setup::Normal, false, std::nullopt, 0},
      {"disabled close", caption_kind::kClose, Setup::Normal, true, std::nullopt, 0},
      {"disabled maximise", caption_kind::kMaximize, Setup::Normal, true, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ex_CaptionButton button;
    CreateButton(button, c.kind);
    if (c.disabled) button.Disabled(true);
    if (c.setup == Setup::Maximised) ShowWindow(host, SW_MAXIMIZE);
    if (c.setup == Setup::Minimised) ShowWindow(host, SW_MINIMIZE);
    // These confirm ShowWindow took effect, so a bad setup fails here rather than on the posted
    // message.
    ASSERT_EQ(IsZoomed(host) != FALSE, c.setup == Setup::Maximised);
    ASSERT_EQ(IsIconic(host) != FALSE, c.setup == Setup::Minimised);
    PumpPending();
    // Draining first drops what the setup left queued, so only the click's own messages are
    // counted.
    TakePostedActions();

    // Every case, disabled or not, expects the click to be answered with -1.
    EXPECT_EQ(button.SendEvent(control_event::kClick, 0, 0), -1);
    const std::vector<MSG> posted = TakePostedActions();
    if (c.posted) {
      ASSERT_EQ(posted.size(), 1u);
      EXPECT_EQ(posted[0].message, *c.posted);
      EXPECT_EQ(posted[0].wParam, c.wparam);
    } else {
      // gtest streams the message only on failure, so posted[0] is read only when the vector is
      // not empty.
      EXPECT_TRUE(posted.empty()) << "posted message " << posted[0].message;
    }
    ShowWindow(host, SW_RESTORE);
    PumpPending();
  }
}

TEST_F(CaptionButtonTest, MaximiseButtonShowsThePictureOfTheWindowState) {
  Ex_CaptionButton maximise;
  CreateButton(maximise, caption_kind::kMaximize);
  ASSERT_FALSE(IsZoomed(host));
  EXPECT_TRUE(ShowsCell(maximise, caption_kind::kMaximize, skin_state::kNormal, false));
  // The first click maximises; the second, on the now zoomed host, restores.
  for (bool maximised : {true, false}) {
    SCOPED_TRACE(maximised ? "maximising" : "restoring");
    maximise.SendEvent(control_event::kClick, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return (IsZoomed(host) != FALSE) == maximised; }, 3000));
    // The window tells the button it moved after laying out its caption bar.
    SendMessageW(host, toolkit_message::kControlMoved, reinterpret_cast<WPARAM>(&maximise), 0);
    // The normal cell must follow the host's state: maximised after the first click and restored
    // after the second.
    EXPECT_TRUE(ShowsCell(maximise, caption_kind::kMaximize, skin_state::kNormal, maximised));
  }
  // Other kinds ignore the move notice.
  Ex_CaptionButton close;
  CreateButton(close, caption_kind::kClose, 100);
  DispatchEvent(&close, WM_LBUTTONUP, 0, 0);
  SendMessageW(host, toolkit_message::kControlMoved, reinterpret_cast<WPARAM>(&close), 0);
  // The hover state given by the release survives the notice; it is not reset to normal.
  EXPECT_EQ(close.skinState, skin_state::kHover);
}

TEST_F(CaptionButtonTest, TakesTheCaptureButNeverTheFocus) {
  Ex_CaptionButton settings;
  CreateButton(settings, caption_kind::kSettings);
  EXPECT_TRUE(settings.CapturesWhenPressed());
  EXPECT_FALSE(settings.TakesTabStop());
  EXPECT_FALSE(settings.Focusable());
  EXPECT_FALSE(settings.HasFocus());
  // The interval is set at creation, while transitionFrames stays 0 before any fade.
  EXPECT_EQ(settings.transitionInterval, Ex_CaptionButton::kStepInterval);
  EXPECT_EQ(settings.transitionFrames, 0);

  // A click on an application kind reaches the bound handlers with the button's handle.
  Ex_Control* clicked = nullptr;
  settings.BindEvent(control_event::kClick, [&](Ex_Control* control, UINT, WPARAM, LPARAM) { clicked = control; });
  settings.SendEvent(control_event::kClick, 0, 0);
  ASSERT_EQ(clicked, &settings);
  EXPECT_EQ(static_cast<Ex_CaptionButton*>(clicked)->GetCaptionKind(), caption_kind::kSettings);
  EXPECT_EQ(clicked->classId, Ex_CaptionButton::kClassId);

  settings.Destroy();
  // After Destroy the object reports kind 0, the normal state and no handle.
  EXPECT_EQ(settings.GetCaptionKind(), 0);
  EXPECT_EQ(settings.skinState, skin_state::kNormal);
  EXPECT_EQ(settings.GetHandle(), nullptr);
}

}  // namespace
