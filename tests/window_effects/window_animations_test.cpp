// Show and close animations on a real native window: the step schedule, the
// pixels of every presented frame, what is left of the window afterwards,
// re-entry, a window that dies mid-animation, and nothing leaked.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/support/pump.h"
#include "tests/support/resource_counts.h"
#include "tests/support/screen.h"
#include "tests/window_effects/test_surface.h"
#include "base/handles.h"
#include "ui/core/toolkit.h"
#include "ui/host/toolkit_startup.h"
#include "ui/core/window_animations.h"

using testing_support::PumpPending;
using testing_support::ReadGuiObjectCounts;

namespace {

// Width of both the test window and the composition surface; every probe point is checked against
// it, and the centre probe (100, 60) is half of each size.
constexpr int kWidth = 200;
constexpr int kHeight = 120;
// Opaque composition colour; premultiplied equals straight at alpha 255.
constexpr uint32_t kComposition = 0xFF3C78C8;

// One observer call, copied out of the AnimationStep. The probe alphas are read from the surface
// during the call, so a later frame drawn into the same surface cannot change what was recorded
// for this one.
struct Recorded {
  int step;
  int alpha;
  RECT area;
  DWORD pauseMs;
  std::vector<int> probeAlphas;  // presented alpha at the probe points
};

// Each test gets a fresh hidden popup of the toolkit class at (80, 80), kWidth by kHeight, and a
// surface of the same size filled with kComposition; that surface's DC is what every test hands to
// the animations.
class WindowAnimationsTest : public ::testing::Test {
 protected:
  // Runs once before any test, and so before SetUp creates windows of kToolkitWindowClass.
  static void SetUpTestSuite() { ToolkitStartup(); }

  void SetUp() override {
    window_.Reset(CreateWindowExW(0, kToolkitWindowClass, L"", WS_POPUP, 80, 80, kWidth, kHeight, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr));
    // An ASSERT in SetUp ends the test early, so no test body runs with an empty handle.
    ASSERT_TRUE(window_);
  }
  void TearDown() override {
    // Release gives up the handle without destroying it, so the Reset below does not call
    // DestroyWindow on a handle that no longer names this window.
    if (!IsWindow(window_.Get())) (void)window_.Release();  // destroyed by the test itself
    window_.Reset();
    // Handles the messages still queued after the window goes, so they are dealt with before the
    // next test starts.
    PumpPending();
  }

  // An observer recording every step and the alpha presented at `probes`.
  AnimationStepObserver Recorder(std::vector<Recorded>& log, std::vector<POINT> probes = {}) {
    // Captures `log` by reference, so the vector must outlive every call of the observer. `probes`
    // is captured by value because the default argument is a temporary that ends with the call to
    // Recorder.
    return [&log, probes](const AnimationStep& s) {
      Recorded r{s.step, s.alpha, s.area, s.pauseMs, {}};
      // Reads the alpha byte of the presented pixel. SurfacePixel returns 0 outside the surface,
      // so a probe off the surface reads as fully transparent.
      for (const POINT& p : probes) r.probeAlphas.push_back(Channel(SurfacePixel(s.surface, p.x, p.y), 24));
      log.push_back(r);
    };
  }

  HWND Hwnd() const { return window_.Get(); }
  bool Layered() const { return (GetWindowLongW(Hwnd(), GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }

  UniqueWindow window_;
  TestSurface composition_{kWidth, kHeight, kComposition};
};

// GdiAlphaBlend rounds its products; one step of 255 either way is fine.
void ExpectNear(int actual, int expected, const char* what) { EXPECT_NEAR(actual, expected, 2) << what; }

// Covers the plain fade-in from start to finish: its schedule, the pixels it presents and the
// state the window is left in.
TEST_F(WindowAnimationsTest, ShowFadesInTenStepsAndEndsAtFullOpacity) {
  std::vector<Recorded> log;
  // Duration 400 spread over ten steps gives 40 ms per pause. A fade is uniform, so the corner (0,
  // 0) must match the centre.
  AnimateShow(Hwnd(), composition_.Dc(), -1, 1, false, 7, 400, Recorder(log, {{100, 60}, {0, 0}}));
  // Ten fading steps, then one closing presentation at full opacity.
  ASSERT_EQ(log.size(), 11u);
  for (int i = 1; i <= 10; ++i) {
    const Recorded& r = log[static_cast<size_t>(i - 1)];
    SCOPED_TRACE(i);
    EXPECT_EQ(r.step, i);
    // Step i presents 25 * (i - 1), so step 1 is 0, step 6 is 125 and step 10 is 225; step 0 below
    // supplies the final 255.
    EXPECT_EQ(r.alpha, 25 * (i - 1));
    EXPECT_EQ(r.pauseMs, 40u);
    ExpectNear(r.probeAlphas[0], 25 * (i - 1), "centre");
    ExpectNear(r.probeAlphas[1], 25 * (i - 1), "corner");
  }
  EXPECT_EQ(log.back().step, 0);
  EXPECT_EQ(log.back().alpha, 255);
  EXPECT_EQ(log.back().probeAlphas[0], 255);

  // A non-layered window is shown, gets its rounded region and is layered
  // only while the animation runs.
  EXPECT_TRUE(IsWindowVisible(Hwnd()));
  EXPECT_FALSE(Layered());
  UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(GetWindowRgn(Hwnd(), region.Get()), ERROR);
  RECT box{};
  GetRgnBox(region.Get(), &box);
  // The same box that ApplyNativeWindowRegion gives frame style 7 in the background tests, {6, 6,
  // 194, 114}.
  EXPECT_EQ(box.left, 6);
  EXPECT_EQ(box.right, kWidth - 6) << "CreateRoundRectRgn(6, 6, width - 5, ...) ends a pixel early";
}

// Checks step 6 of each show type. The worked values follow. Type 3: column 149 is the 50th line
// of a band starting at column 100, so trunc(1.25 * 51) = 63. Type 4 mirrors it from column 99
// down to 0. Type 7: columns 8 to 191 and rows 4 to 115 are visible.
TEST_F(WindowAnimationsTest, ShowTypesRevealTheirOwnWay) {
  // Step 6: step alpha 125; e = 100 columns or 60 rows; zoom inset 4 * (2, 1).
  // Fading lines: the k-th gets trunc(125 / 100 * (101 - k)).
  struct Case {
    int type;
    POINT probe;
    int expectedAlpha;
  };
  const Case cases[] = {
      {1, {100, 60}, 125}, {1, {199, 119}, 125},
      {3, {99, 60}, 125},  {3, {100, 60}, 125}, {3, {149, 60}, 63}, {3, {199, 60}, 1},
      {4, {100, 60}, 125}, {4, {99, 60}, 125},  {4, {50, 60}, 63},  {4, {0, 60}, 1},
      {5, {100, 59}, 125}, {5, {100, 84}, 95},  {5, {100, 119}, 51},
      {2, {100, 60}, 125}, {2, {100, 35}, 95},  {2, {100, 0}, 51},
      {6, {100, 35}, 95},
      {7, {7, 60}, 0},     {7, {8, 60}, 125},   {7, {100, 3}, 0},   {7, {100, 4}, 125}, {7, {191, 60}, 125},
      {7, {192, 60}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.probe.x << "," << c.probe.y);
    std::vector<Recorded> log;
    // The previous case's AnimateShow left the window shown, so each case starts hidden, as the
    // first one did.
    ShowWindow(Hwnd(), SW_HIDE);
    // Duration 0 makes every pause 0, which keeps the 23 cases quick.
    AnimateShow(Hwnd(), composition_.Dc(), -1, c.type, false, 7, 0, Recorder(log, {c.probe}));
    ASSERT_EQ(log.size(), 11u);
    // log[5] is step 6, whose step alpha is 125.
    ExpectNear(log[5].probeAlphas[0], c.expectedAlpha, "step 6");
    EXPECT_EQ(log[0].probeAlphas[0], 0) << "step 1 is fully transparent";
  }
}

// Pauses come from the duration divided over ten steps, in integer arithmetic. 55 gives 5 rather
// than 5.5, and 0 or a negative value gives 0. Type 7 keeps its own schedule of 11 - i.
TEST_F(WindowAnimationsTest, ShowPausesFollowTheDuration) {
  struct Case {
    int type, duration;
    std::vector<DWORD> pauses;
  };
  const Case cases[] = {
      {1, 400, std::vector<DWORD>(10, 40)},
      {3, 55, std::vector<DWORD>(10, 5)},
      {1, 0, std::vector<DWORD>(10, 0)},
      {1, -30, std::vector<DWORD>(10, 0)},
      {7, 400, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},  // zoom ignores the duration
  };
  for (const Case& c : cases) {
    std::vector<Recorded> log;
    AnimateShow(Hwnd(), composition_.Dc(), -1, c.type, false, 7, c.duration, Recorder(log));
    std::vector<DWORD> pauses;
    for (const Recorded& r : log) {
      // Leaves out the closing step-0 presentation, whose pause is not part of the schedule.
      if (r.step != 0) pauses.push_back(r.pauseMs);
    }
    EXPECT_EQ(pauses, c.pauses) << "type " << c.type << " duration " << c.duration;
  }
}

// A type outside 1 to 7 must show the window at once, with no steps and without making it layered.
TEST_F(WindowAnimationsTest, ShowWithUnknownTypeShowsAtOnceAndLayeredWindowsStayLayered) {
  for (int type : {0, 8, -1}) {
    std::vector<Recorded> log;
    ShowWindow(Hwnd(), SW_HIDE);
    AnimateShow(Hwnd(), composition_.Dc(), -1, type, false, 7, 200, Recorder(log));
    EXPECT_TRUE(log.empty()) << type;
    EXPECT_TRUE(IsWindowVisible(Hwnd())) << type;
    EXPECT_FALSE(Layered()) << type;
  }

  // Makes the window layered before the show, so the test can check that the animation keeps it
  // layered and never sets a native region on it.
  SetWindowLongW(Hwnd(), GWL_EXSTYLE, GetWindowLongW(Hwnd(), GWL_EXSTYLE) | WS_EX_LAYERED);
  ShowWindow(Hwnd(), SW_HIDE);
  std::vector<Recorded> log;
  AnimateShow(Hwnd(), composition_.Dc(), 200, 1, true, 7, 0, Recorder(log));
  EXPECT_EQ(log.size(), 11u);
  EXPECT_TRUE(Layered());
  UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
  EXPECT_EQ(GetWindowRgn(Hwnd(), region.Get()), ERROR) << "a layered window gets no native region";
}

// Step i presents 255 - 17 * i, from 238 at step 1 down to exactly 0 at step 15. Unlike show,
// close has no final step-0 record.
TEST_F(WindowAnimationsTest, CloseFadesOutInFifteenStepsOfTenMilliseconds) {
  // SW_SHOWNA shows the window without activating it, so there is a visible window to close.
  ShowWindow(Hwnd(), SW_SHOWNA);
  std::vector<Recorded> log;
  AnimateClose(Hwnd(), composition_.Dc(), -1, 1, false, 7, Recorder(log, {{100, 60}}));
  ASSERT_EQ(log.size(), 15u);
  for (int i = 1; i <= 15; ++i) {
    const Recorded& r = log[static_cast<size_t>(i - 1)];
    EXPECT_EQ(r.step, i);
    EXPECT_EQ(r.alpha, 255 - 17 * i);
    EXPECT_EQ(r.pauseMs, 10u);
    ExpectNear(r.probeAlphas[0], 255 - 17 * i, "centre");
  }
  EXPECT_TRUE(Layered()) << "left layered for the caller to hide";
}

TEST_F(WindowAnimationsTest, CloseTypesFollowTheirSchedules) {
  struct Probe {
    int step;
    POINT at;
    int alpha;
  };
  struct Case {
    int type;
    int steps;
    std::function<int(int)> alpha;
    std::function<DWORD(int)> pause;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {2, 20, [](int i) { return 255 - 12 * i; }, [](int i) { return static_cast<DWORD>(std::max(16 - i, 10)); },
       // Step 1 grows past the window; step 20 has shrunk 29.5 pixels per side.
       {{1, {0, 0}, 243}, {20, {28, 60}, 0}, {20, {29, 60}, 15}, {20, {100, 60}, 15}}},
      // Wipes: step 10 of 20 leaves 100 columns (60 rows), all of them in the
      // fading band; the k-th line of the band gets trunc(255 * (101 - k) / 100).
      {3, 20, [](int) { return 255; }, [](int) { return DWORD{8}; },
       {{10, {99, 60}, 0}, {10, {100, 60}, 2}, {10, {199, 60}, 255}, {2, {119, 60}, 255}, {2, {20, 60}, 2},
        {2, {19, 60}, 0}}},
      {4, 20, [](int) { return 255; }, [](int) { return DWORD{8}; },
       {{10, {0, 60}, 255}, {10, {99, 60}, 2}, {10, {100, 60}, 0}}},
      {5, 20, [](int) { return 255; }, [](int) { return DWORD{8}; }, {{10, {100, 59}, 0}, {10, {100, 119}, 153}}},
      {6, 20, [](int) { return 255; }, [](int) { return DWORD{8}; }, {{10, {100, 0}, 153}, {10, {100, 60}, 0}}},
      {7, 15, [](int i) { return 255 - 17 * i; }, [](int) { return DWORD{10}; },
       // Step 8: inset 40 and 24 pixels.
       {{8, {39, 60}, 0}, {8, {40, 60}, 119}, {8, {100, 23}, 0}, {8, {100, 24}, 119}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "close type " << c.type);
    std::vector<POINT> points;
    // The points are collected in the same order as c.probes, so probeAlphas[k] belongs to
    // c.probes[k] below.
    for (const Probe& p : c.probes) points.push_back(p.at);
    std::vector<Recorded> log;
    AnimateClose(Hwnd(), composition_.Dc(), -1, c.type, false, 7, Recorder(log, points));
    // Compares as int because steps is an int and size() is unsigned.
    ASSERT_EQ(static_cast<int>(log.size()), c.steps);
    for (int i = 1; i <= c.steps; ++i) {
      EXPECT_EQ(log[static_cast<size_t>(i - 1)].alpha, c.alpha(i)) << "step " << i;
      EXPECT_EQ(log[static_cast<size_t>(i - 1)].pauseMs, c.pause(i)) << "step " << i;
    }
    for (size_t k = 0; k < c.probes.size(); ++k) {
      const Probe& p = c.probes[k];
      EXPECT_NEAR(log[static_cast<size_t>(p.step - 1)].probeAlphas[k], p.alpha, 2)
          << "step " << p.step << " at " << p.at.x << "," << p.at.y;
    }
  }
}

// An unknown close type must leave the window untouched: no steps, and not layered.
TEST_F(WindowAnimationsTest, CloseWithUnknownTypeLeavesTheWindowAlone) {
  for (int type : {0, 8}) {
    std::vector<Recorded> log;
    AnimateClose(Hwnd(), composition_.Dc(), -1, type, false, 7, Recorder(log));
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(Layered());
  }
}

// Calls show and close from inside the outer observer. The nested calls must return without
// presenting anything, while the outer fade still runs all 11 presentations.
TEST_F(WindowAnimationsTest, AnimationDoesNotRestartInsideItself) {
  std::vector<Recorded> nested;
  int outerSteps = 0;
  AnimateShow(Hwnd(), composition_.Dc(), -1, 1, false, 7, 0, [&](const AnimationStep&) {
    ++outerSteps;
    AnimateShow(Hwnd(), composition_.Dc(), -1, 1, false, 7, 0, Recorder(nested));
    AnimateClose(Hwnd(), composition_.Dc(), -1, 1, false, 7, Recorder(nested));
  });
  EXPECT_EQ(outerSteps, 11);
  EXPECT_TRUE(nested.empty());
}

// The window is closed from the observer at step 3. The test expects the posted WM_CLOSE to be
// dispatched before a step 4 is presented, and the animation to stop once the window is gone.
TEST_F(WindowAnimationsTest, WindowDestroyedBetweenStepsEndsTheAnimation) {
  struct Case {
    bool show;
    int type;
  };
  for (const Case c : {Case{true, 1}, Case{false, 3}}) {
    // Calling SetUp again gives each case a fresh window; Reset destroys the one the previous pass
    // or the fixture made. The matching TearDown below releases the dead handle, which leaves the
    // fixture's own TearDown nothing to destroy.
    SetUp();
    int steps = 0;
    auto closeAtThree = [&](const AnimationStep& s) {
      ++steps;
      if (s.step == 3) PostMessageW(Hwnd(), WM_CLOSE, 0, 0);  // the class's DefWindowProc destroys it
    };
    if (c.show) {
      AnimateShow(Hwnd(), composition_.Dc(), -1, c.type, false, 7, 0, closeAtThree);
    } else {
      AnimateClose(Hwnd(), composition_.Dc(), -1, c.type, false, 7, closeAtThree);
    }
    EXPECT_EQ(steps, 3) << (c.show ? "show" : "close");
    EXPECT_FALSE(IsWindow(Hwnd()));
    TearDown();
  }
}

// Plays every show and close type and checks the process's GDI and USER object counts before and
// after three more rounds; any object left by an animation would raise them.
TEST_F(WindowAnimationsTest, NothingOutlivesTheAnimations) {
  auto playAll = [&] {
    for (int type = 1; type <= 7; ++type) {
      ShowWindow(Hwnd(), SW_HIDE);
      AnimateShow(Hwnd(), composition_.Dc(), -1, type, false, 7, 0);
      // AnimateClose leaves the window layered, which the next line undoes.
      AnimateClose(Hwnd(), composition_.Dc(), -1, type, false, 7);
      // Back to a plain window, as the next Show of a reopened window would find it.
      SetWindowLongW(Hwnd(), GWL_EXSTYLE, GetWindowLongW(Hwnd(), GWL_EXSTYLE) & ~WS_EX_LAYERED);
    }
  };
  // The counts are taken only after this warm-up round, so objects created once on first use are
  // not counted as growth.
  playAll();  // first use creates lasting objects (class DCs, caches)
  const auto before = ReadGuiObjectCounts();
  for (int round = 0; round < 3; ++round) playAll();
  const auto after = ReadGuiObjectCounts();
  EXPECT_EQ(after.gdi, before.gdi);
  EXPECT_EQ(after.user, before.user);
}

// An opaque colour presented at `alpha` is expected on screen as each colour byte scaled by alpha
// / 255. For example, step 6 gives channel * 125 / 255, within the same 2 tolerance that
// ExpectNear allows.
void ExpectScreenShows(POINT at, int alpha, const char* when) {
  const uint32_t pixel = testing_support::ScreenPixel(at);
  for (int shift : {16, 8, 0}) {
    EXPECT_NEAR(Channel(pixel, shift), Channel(kComposition, shift) * alpha / 255, 2)
        << when << " channel " << shift << " of " << std::hex << pixel;
  }
}

// Reads real screen pixels: mid fade-in, after the show, and mid fade-out.
TEST_F(WindowAnimationsTest, PresentedFramesReachTheScreen) {
  // Out of the way of other test windows on the shared display, and on top.
  const POINT origin{1000, 640};
  SetWindowPos(Hwnd(), HWND_TOPMOST, origin.x, origin.y, kWidth, kHeight, SWP_NOACTIVATE);
  // Made layered before the show, as in the layered case above, so what the animation presents is
  // composited onto the screen pixels read below.
  SetWindowLongW(Hwnd(), GWL_EXSTYLE, GetWindowLongW(Hwnd(), GWL_EXSTYLE) | WS_EX_LAYERED);
  const POINT centre{origin.x + kWidth / 2, origin.y + kHeight / 2};

  AnimateShow(Hwnd(), composition_.Dc(), 255, 1, false, 7, 0, [&](const AnimationStep& s) {
    if (s.step == 6) ExpectScreenShows(centre, 125, "show step 6");
  });
  ExpectScreenShows(centre, 255, "after show");
  AnimateClose(Hwnd(), composition_.Dc(), 255, 1, false, 7, [&](const AnimationStep& s) {
    // Close step 5 presents 255 - 17 * 5 = 170.
    if (s.step == 5) ExpectScreenShows(centre, 170, "close step 5");
  });
}

}  // namespace
