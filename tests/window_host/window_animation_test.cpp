// Show and close: the animation steps a window presents, through the
// window's step observer, driven by Show and by a real WM_CLOSE.
#include <vector>

#include "tests/support/pump.h"
#include "tests/window_host/host_fixture.h"

namespace window_host_tests {
namespace {

using testing_support::PumpPending;

// Each test creates a window on a WS_POPUP | WS_MINIMIZEBOX host, with a picture background,
// caption flags 1328 and blur behind. `log` records every frame the window's animations present.
class AnimationTest : public HostWindowTest {
 protected:
  void SetUp() override {
    WindowCreateOptions options;
    const std::vector<std::uint8_t> sky = FixtureBytes("sky.jpg");  // outlives the call: the option is a span
    options.backgroundImage = sky;
    options.captionFlags = 1328;
    options.blurBehind = true;
    // Stops early if sky.jpg could not be read, since FixtureBytes returns an empty vector when it
    // fails.
    ASSERT_FALSE(options.backgroundImage->empty());
    ASSERT_TRUE(CreateWindowOn(options, WS_POPUP | WS_MINIMIZEBOX, kWidth, kHeight, "animation"));
    window->animationObserver = log.Observer();
  }

  StepLog log;
};

TEST_F(AnimationTest, ShowFadesInOverTenStepsAndEndsOpaque) {
  const ULONGLONG start = GetTickCount64();
  // Fade type 1 over 400 ms, which gives the ten 40 ms pauses checked below.
  window->Show(1, 400);
  const ULONGLONG elapsed = GetTickCount64() - start;
  ASSERT_EQ(log.steps.size(), 11u);
  EXPECT_EQ(log.Alphas(), (std::vector<int>{0, 25, 50, 75, 100, 125, 150, 175, 200, 225, 255}));
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(log.steps[i].step, static_cast<int>(i) + 1);
    EXPECT_EQ(log.steps[i].pauseMs, 40u);
  }
  EXPECT_EQ(log.steps.back().step, 0) << "the closing full-opacity presentation";
  // Ten 40 ms pauses make 400 ms; the 360 floor leaves room for the coarse resolution of the tick
  // count.
  EXPECT_GE(elapsed, 360u);
  EXPECT_TRUE(IsWindowVisible(host));
  // The window returns to its own (non-layered) presentation, with its region.
  EXPECT_EQ(GetWindowLongW(host, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
  EXPECT_NE(GetWindowRgn(host, region.Get()), ERROR);
  EXPECT_FALSE(window->composeSuspended);
}

TEST_F(AnimationTest, ShowTypeZeroShowsAtOnce) {
  window->Show(0);
  EXPECT_TRUE(IsWindowVisible(host));
  EXPECT_TRUE(log.steps.empty());
}

// SendMessageW does not return until the close animation has run, so all 15 steps are in the log
// before the first check.
TEST_F(AnimationTest, CloseTypeOneFadesOutInFifteenStepsThenTheWindowGoes) {
  window->Show(0);
  window->SetCloseAnimation(1);
  SendMessageW(host, WM_CLOSE, 0, 0);
  ASSERT_EQ(log.steps.size(), 15u);
  for (int i = 1; i <= 15; ++i) {
    EXPECT_EQ(log.steps[i - 1].alpha, 255 - 17 * i);
    EXPECT_EQ(log.steps[i - 1].pauseMs, 10u);
  }
  // Handles what the close left queued before the test checks that the window was destroyed.
  PumpPending();
  EXPECT_FALSE(IsWindow(host)) << "the close went on to destroy the window";
  EXPECT_EQ(window->hwnd, nullptr) << "and the toolkit window detached";
}

// No close animation is set here, so closing presents nothing; it only hides the window.
TEST_F(AnimationTest, CloseWithoutAnimationHidesAndSuspends) {
  window->Show(0);
  window->CloseWithAnimation();
  EXPECT_TRUE(log.steps.empty());
  EXPECT_FALSE(IsWindowVisible(host));
  EXPECT_TRUE(window->composeSuspended) << "nothing is drawn into a closing window";
}

}  // namespace
}  // namespace window_host_tests
