// The rendering pipeline, checked on pixels: composition over the window
// background with opacity, the disabled look, clipping, state-change
// transitions driven by real timers, and suspension.
#include <gtest/gtest.h>

#include <vector>

#include "tests/core/test_controls.h"
#include "tests/support/pump.h"
#include "tests/support/screen.h"
#include "ui/core/compose.h"
#include "ui/core/toolkit_messages.h"

using core_tests::ColourNear;
using core_tests::kBackground;
using core_tests::RecordingControl;
using testing_support::PumpPending;
using testing_support::PumpUntil;

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kWhiteArgb = 0xFFFFFFFF;

class RenderingTest : public core_tests::ToolkitWindowTest {
 protected:
  void Create(RecordingControl& control, const RectF& rect, std::uint32_t fill) {
    control.fill = fill;
    ASSERT_EQ(control.Create(host, rect), &control);
    PumpPending();
    control.events.clear();
  }

  // The pixel as the screen shows it at host client coordinates.
  std::uint32_t ScreenPixel(int x, int y) { return testing_support::ScreenPixel(host, x, y); }
};

TEST_F(RenderingTest, ControlOpacityBlendsOverTheBackground) {
  RecordingControl control;
  Create(control, MakeRectF(20, 20, 40, 30), kRed);
  EXPECT_TRUE(ColourNear(ComposedPixel(30, 30), kRed, 0));
  EXPECT_TRUE(ColourNear(ComposedPixel(10, 10), kBackground, 0));

  control.Alpha(128);
  PumpPending();  // the invalidation is posted
  // Half red over blue.
  EXPECT_TRUE(ColourNear(ComposedPixel(30, 30), 0xFF800080));
  EXPECT_TRUE(ColourNear(ComposedPixel(20, 20), 0xFF800080));  // first pixel of the rect
  EXPECT_TRUE(ColourNear(ComposedPixel(19, 20), kBackground, 0));  // just outside
  EXPECT_TRUE(ColourNear(ComposedPixel(60, 50), kBackground, 0));
  // What was composed also reached the screen.
  EXPECT_TRUE(ColourNear(ScreenPixel(30, 30), 0xFF800080));
  EXPECT_TRUE(control.CountOf(control_event::kAlphaChanged) == 1);
}

TEST_F(RenderingTest, WmPaintCopiesTheCompositionToTheScreen) {
  RecordingControl control;
  Create(control, MakeRectF(20, 20, 40, 30), kRed);
  // Draw over the screen behind the toolkit's back, then let WM_PAINT repair it.
  RECT all{0, 0, core_tests::kHostWidth, core_tests::kHostHeight};
  FillRect(window->windowDC.Get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_TRUE(ColourNear(ScreenPixel(30, 30), 0xFFFFFFFF, 0));
  InvalidateRect(host, nullptr, FALSE);
  UpdateWindow(host);
  EXPECT_TRUE(ColourNear(ScreenPixel(30, 30), 0xFFFF0000));
  EXPECT_TRUE(ColourNear(ScreenPixel(5, 5), 0xFF0000FF));
}

TEST_F(RenderingTest, DisabledControlIsHalfOpaqueUnlessItsClassDrawsItsOwnLook) {
  struct Case {
    const char* name;
    bool ownLook;  // the class draws its own disabled look
    int alpha;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {"default look, alpha 255", false, 255, 0xFF800080},
      {"default look, alpha 128", false, 128, 0xFF4000C0},
      {"own look, alpha 255", true, 255, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingControl control;
    Create(control, MakeRectF(20, 20, 40, 30), kRed);
    control.drawsOwnDisabledLook = c.ownLook;
    control.Alpha(c.alpha, false);
    control.Disabled(true);
    PumpPending();
    EXPECT_TRUE(ColourNear(ComposedPixel(30, 30), c.expected));
    control.Destroy();
    PumpPending();
    EXPECT_TRUE(ColourNear(ComposedPixel(30, 30), kBackground, 0));  // destroyed: the area is background again
  }
}

TEST_F(RenderingTest, LaterSiblingsCoverEarlierOnesAndChildrenAreClippedToTheirParent) {
  RecordingControl below;
  RecordingControl above;
  RecordingControl parent;
  RecordingControl child;
  Create(below, MakeRectF(10, 10, 50, 50), kRed);
  Create(above, MakeRectF(30, 30, 50, 50), kGreen);
  parent.fill = 0;  // transparent
  ASSERT_NE(parent.Create(host, MakeRectF(100, 10, 40, 40)), nullptr);
  child.fill = kWhiteArgb;
  ASSERT_NE(child.Create(&parent, MakeRectF(120, 20, 60, 20)), nullptr);
  PumpPending();
  RenderAll();
  EXPECT_TRUE(ColourNear(ComposedPixel(20, 20), kRed, 0));
  EXPECT_TRUE(ColourNear(ComposedPixel(40, 40), kGreen, 0));
  EXPECT_TRUE(ColourNear(ComposedPixel(130, 25), kWhiteArgb, 0));  // inside the parent
  EXPECT_TRUE(ColourNear(ComposedPixel(150, 25), kBackground, 0));  // child beyond its parent

  above.Visible(false);
  PumpPending();
  EXPECT_TRUE(ColourNear(ComposedPixel(40, 40), kRed, 0));
  parent.Visible(false);  // hides its children as well
  PumpPending();
  EXPECT_TRUE(ColourNear(ComposedPixel(130, 25), kBackground, 0));
}

TEST_F(RenderingTest, ComposeAllDrawsEveryVisibleControlAndTellsThemWhenAsked) {
  RecordingControl shown;
  RecordingControl hidden;
  RecordingControl child;
  Create(shown, MakeRectF(10, 10, 40, 40), kRed);
  Create(hidden, MakeRectF(60, 10, 40, 40), kGreen);
  child.fill = kWhiteArgb;
  ASSERT_NE(child.Create(&shown, MakeRectF(20, 20, 60, 10)), nullptr);
  PumpPending();
  hidden.Visible(false);
  PumpPending();
  shown.events.clear();
  hidden.events.clear();
  child.events.clear();

  GpGraphics* graphics = window->composeSurface.graphics.Get();
  GdipGraphicsClear(graphics, 0);
  ComposeAll(window->firstChild, graphics, true);
  EXPECT_EQ(shown.CountOf(control_event::kWindowRendered), 1);
  EXPECT_EQ(child.CountOf(control_event::kWindowRendered), 1);
  EXPECT_TRUE(hidden.events.empty());
  EXPECT_TRUE(ColourNear(ComposedPixel(15, 15), kRed, 0));
  EXPECT_TRUE(ColourNear(ComposedPixel(30, 25), kWhiteArgb, 0));
  EXPECT_EQ(ComposedPixel(60, 25), 0u);  // the child is clipped to its parent
  EXPECT_EQ(ComposedPixel(70, 15), 0u);  // hidden

  ComposeAll(window->firstChild, graphics, false);
  EXPECT_EQ(shown.CountOf(control_event::kWindowRendered), 1);
}

TEST_F(RenderingTest, MovingRedrawsTheOldAndTheNewArea) {
  RecordingControl control;
  Create(control, MakeRectF(10, 10, 20, 20), kRed);
  control.Move(50, 60);
  EXPECT_TRUE(ColourNear(ComposedPixel(15, 15), kBackground, 0));
  EXPECT_TRUE(ColourNear(ComposedPixel(55, 65), kRed, 0));
  EXPECT_TRUE(ColourNear(ScreenPixel(15, 15), kBackground, 0));
  // Moved without redraw: the screen keeps the old picture until the next composition.
  control.Move(100, 60, std::nullopt, std::nullopt, false);
  EXPECT_TRUE(ColourNear(ComposedPixel(105, 65), kBackground, 0));
}

TEST_F(RenderingTest, InvalidationWhileSuspendedChangesNothing) {
  RecordingControl control;
  Create(control, MakeRectF(20, 20, 40, 30), kRed);
  window->composeSuspended = true;
  control.fill = kGreen;
  control.Paint();  // the end of the paint asks for an immediate recomposition
  control.Invalidate();
  RenderArea(host, MakeRectF(0, 0, 200, 150), *window, true);
  PumpPending();
  EXPECT_TRUE(ColourNear(ComposedPixel(30, 30), kRed, 0));
  EXPECT_TRUE(ColourNear(ScreenPixel(30, 30), 0xFFFF0000, 0));

  window->composeSuspended = false;
  control.Invalidate();
  PumpPending();
  EXPECT_TRUE(ColourNear(ComposedPixel(30, 30), kGreen, 0));
}

// A control that cross-fades over 4 steps of 60 ms, as the hover looks do.
class TransitionTest : public RenderingTest {
 protected:
  void SetUp() override {
    RenderingTest::SetUp();
    control.fill = kRed;
    ControlOptions options;
    options.transitionInterval = 60;
    options.transitionFrames = 4;
    options.transitionKind = transition_kind::kCrossFade;
    ASSERT_EQ(control.Create(host, MakeRectF(20, 20, 40, 30), options), &control);
    // The creation paint already fades in from nothing.
    ASSERT_TRUE(PumpUntil([&] { return control.CountOf(control_event::kTransitionFinished) == 1; }, 3000));
    control.events.clear();
    control.onTransitionFrame = [this](CompositionRecord& record) {
      steps.push_back(record.transitionFrame);
      return drawnByClass;
    };
    control.onEvent = [this](UINT msg, WPARAM, LPARAM) {
      if (msg == control_event::kTransitionFinished) finishedAt = GetTickCount64();
    };
  }
  void TearDown() override {
    control.Destroy();
    RenderingTest::TearDown();
  }
  bool Finished() const { return control.CountOf(control_event::kTransitionFinished) > 0; }

  RecordingControl control;
  std::vector<int> steps;  // frames of the steps drawn as transition steps
  bool drawnByClass = false;  // the class's answer to "draw this frame yourself"
  ULONGLONG finishedAt = 0;
};

TEST_F(TransitionTest, CrossFadeRunsItsStepsOnTheTimerAndEndsWithFinished) {
  EXPECT_TRUE(ColourNear(ComposedPixel(30, 30), kRed, 0));
  control.fill = kGreen;
  const ULONGLONG start = GetTickCount64();
  control.Paint();
  EXPECT_EQ(control.CountOf(control_event::kTransitionStarted), 1);
  EXPECT_TRUE(steps.empty());  // nothing moves before the first tick

  ASSERT_TRUE(PumpUntil([&] { return control.GetTransitionFrame() == 2; }, 3000));
  EXPECT_TRUE(ColourNear(ComposedPixel(30, 30), 0xFF808000, 6));  // half-way between red and green
  ASSERT_TRUE(PumpUntil([&] { return Finished(); }, 3000));
  // Ticks 1 to 3 draw blended steps; the fourth reaches the end state, which
  // is the plain drawing, and finishes.
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
  EXPECT_GE(finishedAt - start, 200u);  // four ticks about 60 ms apart
  EXPECT_EQ(control.transitionSnapshot.Get(), nullptr);
  EXPECT_TRUE(ColourNear(ComposedPixel(30, 30), kGreen, 0));

  // After the end a recomposition draws the control plainly.
  steps.clear();
  RenderAll();
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(ColourNear(ComposedPixel(30, 30), kGreen, 0));
}

TEST_F(TransitionTest, RepaintDuringATransitionJumpsToTheEndStateFirst) {
  control.fill = kGreen;
  control.Paint();
  ASSERT_TRUE(PumpUntil([&] { return control.GetTransitionFrame() == 1; }, 3000));
  std::uint32_t shownAtRepaint = 0;
  control.onBeginPaint = [&](PaintContext&) { shownAtRepaint = ComposedPixel(30, 30); };
  control.fill = kWhiteArgb;
  control.Paint();
  EXPECT_TRUE(ColourNear(shownAtRepaint, kGreen, 0));  // the cut-short transition's end state
  EXPECT_EQ(control.CountOf(control_event::kTransitionStarted), 2);
  ASSERT_TRUE(PumpUntil([&] { return Finished(); }, 3000));
  EXPECT_EQ(control.CountOf(control_event::kTransitionFinished), 1);  // the first one never finished
  EXPECT_TRUE(ColourNear(ComposedPixel(30, 30), kWhiteArgb, 0));
}

TEST_F(TransitionTest, ClassDrawingReplacesTheDefaultStep) {
  drawnByClass = true;  // "drawn by the class": nothing is drawn
  control.fill = kGreen;
  control.Paint();
  ASSERT_TRUE(PumpUntil([&] { return control.GetTransitionFrame() == 2; }, 3000));
  EXPECT_TRUE(ColourNear(ComposedPixel(30, 30), kBackground, 0));
  ASSERT_TRUE(PumpUntil([&] { return Finished(); }, 3000));
}

TEST_F(TransitionTest, SlideRightBringsTheNewLookInFromTheLeft) {
  control.TransitionKind(transition_kind::kSlideRight);
  control.TransitionFrames(2, 60);
  control.fill = kGreen;
  control.Paint();
  ASSERT_TRUE(PumpUntil([&] { return control.GetTransitionFrame() == 1; }, 3000));
  // Half-way: the new look covers the left half, the old one the right half, nothing leaves the rect.
  EXPECT_TRUE(ColourNear(ComposedPixel(25, 30), kGreen, 0));
  EXPECT_TRUE(ColourNear(ComposedPixel(55, 30), kRed, 0));
  EXPECT_TRUE(ColourNear(ComposedPixel(65, 30), kBackground, 0));
  EXPECT_TRUE(ColourNear(ComposedPixel(15, 30), kBackground, 0));
  ASSERT_TRUE(PumpUntil([&] { return Finished(); }, 3000));
  EXPECT_TRUE(ColourNear(ComposedPixel(55, 30), kGreen, 0));
}

TEST_F(TransitionTest, SuspendedWindowTakesNoSnapshotAndShowsTheEndAfterwards) {
  window->composeSuspended = true;
  control.fill = kGreen;
  control.Paint();
  EXPECT_EQ(control.transitionSnapshot.Get(), nullptr);
  window->composeSuspended = false;
  ASSERT_TRUE(PumpUntil([&] { return Finished(); }, 3000));
  EXPECT_TRUE(ColourNear(ComposedPixel(30, 30), kGreen, 0));
}

}  // namespace

namespace {

TEST_F(RenderingTest, OnADenserScreenControlsComposeInDevicePixelsAndInputArrivesInLogicalOnes) {
  RecordingControl control;
  Create(control, MakeRectF(20, 20, 40, 30), kRed);
  RECT bounds{};
  GetWindowRect(host, &bounds);
  RECT doubled{bounds.left, bounds.top, bounds.left + 2 * core_tests::kHostWidth,
               bounds.top + 2 * core_tests::kHostHeight};
  window->ChangeDpi(192, &doubled);
  PumpPending();
  EXPECT_EQ(window->dpiScale, 2.0f);
  EXPECT_EQ(window->deviceSize.width, 2 * core_tests::kHostWidth);
  EXPECT_EQ(window->deviceSize.height, 2 * core_tests::kHostHeight);
  EXPECT_EQ(window->windowSize.width, core_tests::kHostWidth);  // the layout stays logical
  EXPECT_EQ(control.Rect(), MakeRectF(20, 20, 40, 30));
  EXPECT_EQ(draw::GetImageWidth(control.bitmap.Get()), 80);
  EXPECT_EQ(control.CountOf(control_event::kScaleChanged), 1);

  FillBackground(kBackground);
  RenderAll();
  struct Sample {
    int x, y;
    std::uint32_t colour;
  };
  for (const Sample& s : {Sample{40, 40, kRed}, Sample{119, 99, kRed}, Sample{39, 40, kBackground},
                          Sample{120, 60, kBackground}, Sample{80, 100, kBackground}}) {
    EXPECT_TRUE(ColourNear(ComposedPixel(s.x, s.y), s.colour, 0)) << s.x << "," << s.y;
  }
  // A repaint lands in the same device pixels.
  control.fill = kGreen;
  control.PaintFill();
  PumpPending();
  EXPECT_TRUE(ColourNear(ComposedPixel(118, 98), kGreen, 0));

  // The window's pixels are device pixels; the control hears logical ones.
  window->TreatLeaveTrackingAsRequested();
  control.events.clear();
  SendMessageW(host, WM_MOUSEMOVE, 0, MAKELPARAM(50, 44));
  EXPECT_EQ(window->HoverControl(), &control);
  ASSERT_GE(control.CountOf(WM_MOUSEMOVE), 1);
  for (const auto& event : control.events) {
    if (event.msg == WM_MOUSEMOVE) EXPECT_EQ(event.lparam, MAKELPARAM(25, 22));
  }
  SendMessageW(host, WM_MOUSEMOVE, 0, MAKELPARAM(39, 60));  // logical x 19.5: left of the control
  EXPECT_EQ(window->HoverControl(), nullptr);

  // And back: the 96-DPI window is the one it was.
  window->ChangeDpi(96, &bounds);
  PumpPending();
  EXPECT_EQ(window->dpiScale, 1.0f);
  EXPECT_EQ(window->deviceSize.width, core_tests::kHostWidth);
  EXPECT_EQ(draw::GetImageWidth(control.bitmap.Get()), 40);
  FillBackground(kBackground);
  RenderAll();
  EXPECT_TRUE(ColourNear(ComposedPixel(20, 20), kGreen, 0));
  EXPECT_TRUE(ColourNear(ComposedPixel(60, 30), kBackground, 0));
}

}  // namespace
