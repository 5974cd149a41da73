// Ex_ScrollBar on a real host window: geometry, arrow auto-repeat, thumb
// dragging with and without live tracking, and the two looks.
#include <gtest/gtest.h>

#include <vector>

#include "tests/controls/control_window.h"
#include "tests/support/pump.h"
#include "ui/core/paint_context.h"
#include "ui/controls/scroll_bar/scroll_bar.h"

using control_tests::ReadPixels;
using testing_support::PumpFor;
using testing_support::PumpPending;

namespace {

// A bar that counts its finished paints.
class CountingBar : public Ex_ScrollBar {
 public:
  void OnEndPaint(PaintContext&) override { ++paints; }
  int paints = 0;
};

class ScrollBarTest : public control_tests::ControlWindowTest {
 protected:
  void CreateBar(Ex_ScrollBar& bar, float x, float y, float w, float h, ScrollBarOptions options = {}) {
    ASSERT_EQ(bar.Create(host, x, y, w, h, options), &bar);
    bar.SetScrollHandler([this](int position) { reported.push_back(position); });
    PumpPending();
  }
  void Mouse(UINT msg, int x, int y) {
    SendMessageW(host, msg, msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
  }
  std::vector<int> reported;
};

TEST_F(ScrollBarTest, ThumbLengthFollowsTrackAndRange) {
  struct Case {
    int orientation;
    float w, h;
    int maximum;
    int thumb;
  };
  const Case cases[] = {
      {2, 10, 216, 100, 129},  // track 196: trunc(196 x 196 / 296)
      {kScrollHorizontal, 120, 10, 10000, 30},  // a long range still gets 30 pixels
      {kScrollHorizontal, 120, 10, 0, 0},  // nothing to scroll: no thumb
      {2, 10, 100, -5, 0},
  };
  for (const Case& c : cases) {
    Ex_ScrollBar bar;
    ScrollBarOptions options;
    options.orientation = c.orientation;
    options.maximum = c.maximum;
    CreateBar(bar, 10, 10, c.w, c.h, options);
    EXPECT_EQ(bar.thumbLength, c.thumb) << c.maximum;
    if (c.thumb == 0) {
      bar.RaiseScrollEvent();
      EXPECT_TRUE(reported.empty());
      EXPECT_EQ(ReadPixels(bar).InkBounds(1).right, -1);  // nothing drawn at rest
    }
    bar.Destroy();
  }
}

TEST_F(ScrollBarTest, VerticalPartsAndThumbGeometry) {
  Ex_ScrollBar bar;
  ScrollBarOptions options;
  options.orientation = 2;
  CreateBar(bar, 20, 10, 10, 216, options);
  EXPECT_EQ(bar.firstArrowRect, (RectF{0, 0, 10, 9}));
  EXPECT_EQ(bar.secondArrowRect, (RectF{0, 207, 10, 9}));
  EXPECT_EQ(bar.trackRect, (RectF{1, 10, 8, 196}));
  EXPECT_EQ(bar.GetThumbOffset(), 10);
  bar.Position(100);
  EXPECT_EQ(bar.GetThumbOffset(), 10 + 196 - 129);
  bar.Position(50);
  EXPECT_EQ(bar.GetThumbOffset(), 10 + 50 * 67 / 100);
  // Thumb start coordinates at and beyond both ends of the track.
  EXPECT_EQ(bar.ValueFromPoint(-40), 0);
  EXPECT_EQ(bar.ValueFromPoint(10), 0);
  EXPECT_EQ(bar.ValueFromPoint(10 + 67), 100);
  EXPECT_EQ(bar.ValueFromPoint(500), 100);
  EXPECT_EQ(bar.ValueFromPoint(10 + 33.5f), 50);
}

TEST_F(ScrollBarTest, HeldArrowRepeatsUntilTheEndOfTheRange) {
  Ex_ScrollBar bar;
  ScrollBarOptions options;
  options.maximum = 4;
  options.arrowStep = 1;
  CreateBar(bar, 10, 100, 200, 10, options);
  Mouse(WM_MOUSEMOVE, 10 + 195, 104);
  Mouse(WM_LBUTTONDOWN, 10 + 195, 104);  // the right arrow
  EXPECT_EQ(bar.pressedPart, scroll_part::kSecondArrow);
  ASSERT_TRUE(control_tests::PumpPolling([&] { return reported.size() >= 4; }, 3000));
  PumpFor(250);  // the end of the range stopped the timer
  Mouse(WM_LBUTTONUP, 10 + 195, 104);
  EXPECT_EQ(reported, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(bar.Position(), 4);

  // A press released before the first tick moves nothing.
  reported.clear();
  Mouse(WM_LBUTTONDOWN, 12, 104);
  Mouse(WM_LBUTTONUP, 12, 104);
  PumpFor(250);
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(bar.Position(), 4);
}

TEST_F(ScrollBarTest, ThumbDragReportsLiveOrOnceAtRelease) {
  for (bool live : {true, false}) {
    Ex_ScrollBar bar;
    ScrollBarOptions options;
    options.maximum = 100;
    options.liveTracking = live;
    reported.clear();
    CreateBar(bar, 10, 100, 200, 10, options);
    // Track 180, thumb trunc(180 x 180 / 280) = 115: 65 pixels of travel.
    ASSERT_EQ(bar.thumbLength, 115);
    Mouse(WM_MOUSEMOVE, 30, 104);
    Mouse(WM_LBUTTONDOWN, 30, 104);  // grabs the thumb 10 pixels in
    ASSERT_EQ(bar.pressedPart, scroll_part::kThumb);
    Mouse(WM_MOUSEMOVE, 50, 104);
    Mouse(WM_MOUSEMOVE, 50, 104);  // no change, no report
    Mouse(WM_MOUSEMOVE, 400, 104);  // past the end
    Mouse(WM_LBUTTONUP, 400, 104);
    PumpFor(150);
    if (live) {
      ASSERT_EQ(reported.size(), 2u);
      EXPECT_EQ(reported[0], static_cast<int>(20.0 / (65.0 / 100.0)));
      EXPECT_EQ(reported[1], 100);
    } else {
      EXPECT_EQ(reported, std::vector<int>{100});
    }
    EXPECT_EQ(bar.Position(), 100);
    EXPECT_EQ(bar.pressedPart, scroll_part::kNone);
    bar.Destroy();
    PumpPending();
  }
}

TEST_F(ScrollBarTest, RestingLookShowsOnlyTheThumbHoverShowsTrackAndArrows) {
  CountingBar bar;
  CreateBar(bar, 10, 100, 200, 10);
  bar.TransitionInterval(0);  // no fade, so the look is final at once
  const int trackX = 180, trackY = 5;  // on the track, right of the thumb
  auto alphaAt = [&](int x, int y) { return static_cast<int>(ReadPixels(bar).At(x, y) >> 24); };
  EXPECT_EQ(alphaAt(trackX, trackY), 0);
  EXPECT_EQ(alphaAt(3, 4), 0);  // no arrow at rest
  EXPECT_NEAR(alphaAt(40, 5), 40, 3);  // the faint thumb

  Mouse(WM_MOUSEMOVE, 10 + 185, 104);
  EXPECT_NEAR(alphaAt(trackX, trackY), 40, 3);
  EXPECT_GT(alphaAt(3, 4), 60);
  EXPECT_NEAR(alphaAt(40, 5), 133, 4);  // the full thumb (110) over the track (40)

  // Moves inside one part draw nothing; entering another part draws once.
  const int paints = bar.paints;
  Mouse(WM_MOUSEMOVE, 10 + 186, 104);
  Mouse(WM_MOUSEMOVE, 10 + 187, 105);
  EXPECT_EQ(bar.paints, paints);
  Mouse(WM_MOUSEMOVE, 10 + 40, 104);
  EXPECT_EQ(bar.paints, paints + 1);

  // With autoHide off the full look stays after the pointer leaves.
  Mouse(WM_MOUSEMOVE, 10 + 40, 160);
  EXPECT_EQ(alphaAt(trackX, trackY), 0);
  bar.AutoHide(0);
  bar.Paint();
  EXPECT_NEAR(alphaAt(trackX, trackY), 40, 3);
}

TEST_F(ScrollBarTest, RenderOnlyPaints) {
  CountingBar bar;
  CreateBar(bar, 10, 100, 200, 10);
  bar.TransitionInterval(0);
  Mouse(WM_MOUSEMOVE, 10 + 185, 104);  // over the track: the full look, nothing held
  struct State {
    int position, pressedPart, hoverPart, grabOffset;
    RectF thumb;
    bool operator==(const State&) const = default;
  };
  auto state = [&] { return State{bar.position, bar.pressedPart, bar.hoverPart, bar.grabOffset, bar.thumbRect}; };
  const State before = state();
  ASSERT_EQ(before.hoverPart, scroll_part::kTrack);
  const int trackX = 180, trackY = 5;
  auto trackAlpha = [&] { return static_cast<int>(ReadPixels(bar).At(trackX, trackY) >> 24); };
  struct Case {
    int look;
    bool trackShown;
  };
  // The press look used to hit-test, hold a part and start the auto-repeat timer.
  for (const Case c : {Case{scroll_render::kPress, true}, Case{scroll_render::kRest, false},
                       Case{scroll_render::kHover, true}}) {
    SCOPED_TRACE(c.look);
    const int paints = bar.paints;
    bar.Render(c.look);
    EXPECT_EQ(bar.paints, paints + 1);
    EXPECT_EQ(trackAlpha() > 0, c.trackShown);
    EXPECT_TRUE(state() == before);
  }
  PumpFor(250);  // no timer runs: nothing steps
  EXPECT_TRUE(state() == before);
  EXPECT_TRUE(reported.empty());
}

}  // namespace
