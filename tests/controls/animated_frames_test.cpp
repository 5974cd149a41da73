// Frame counts, delays and the paint-by-paint frame schedule of animated GIFs,
// read by the platform's GDI+ from small fixture files.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/gfx/animated_frames.h"
#include "base/handles.h"
#include "base/text_codec.h"
#include "ui/core/toolkit.h"
#include "ui/host/toolkit_startup.h"

namespace {

constexpr ARGB kRed = 0xFFFF0000;
constexpr ARGB kGreen = 0xFF00FF00;
constexpr ARGB kBlue = 0xFF0000FF;

class AnimatedFramesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ToolkitStartup(); }

  static UniqueGpImage LoadFixture(const std::string& name) {
    // No drive prefix: under Wine a rooted path is on the current drive (the
    // build folder's), and a native run has a full path already.
    const std::wstring path = ToWide(std::string(EX_FIXTURE_DIR) + "/" + name);
    UniqueGpImage image;
    if (GdipLoadImageFromFile(path.c_str(), image.Put()) != Gdiplus::Ok) image.Reset();
    return image;
  }

  static ARGB PixelOf(GpImage* image) {
    ARGB colour = 0;
    GdipBitmapGetPixel(static_cast<GpBitmap*>(image), 3, 3, &colour);
    return colour;
  }
};

struct FixtureCase {
  const char* file;
  int frameCount;                // in the time dimension
  bool delaysRead;               // ReadFrameDelays' result
  std::vector<int> statedDelays; // what the platform reports
  std::vector<int> loaded;       // AnimatedFrames::Load without fixing zero delays
  std::vector<int> fixed;        // ... and with fixZeroDelays
};

// Wine's GDI+ reports one delay per frame, 0 for a frame without a Graphic
// Control Extension, and no delay property for a still GIF without one. The
// list-shorter-than-frames case is covered below with a hand-made list.
const FixtureCase kFixtures[] = {
    {"three_frames.gif", 3, true, {10, 20, 30}, {10, 20, 30}, {10, 20, 30}},
    {"zero_delays.gif", 3, true, {0, 5, 0}, {0, 5, 0}, {10, 5, 10}},
    {"missing_delay.gif", 3, true, {40, 50, 0}, {40, 50, 0}, {40, 50, 10}},
    // A single frame without a control block states no delay at all.
    {"static.gif", 1, false, {}, {10}, {10}},
};

TEST_F(AnimatedFramesTest, ReadsFrameCountAndDelaysOfEachFixture) {
  for (const FixtureCase& c : kFixtures) {
    SCOPED_TRACE(c.file);
    UniqueGpImage image = LoadFixture(c.file);
    ASSERT_TRUE(image);
    EXPECT_EQ(GetFrameCount(image.Get()), c.frameCount);
    std::vector<int> delays{-1};
    EXPECT_EQ(ReadFrameDelays(image.Get(), delays), c.delaysRead);
    EXPECT_EQ(delays, c.statedDelays);

    AnimatedFrames frames;
    frames.Load(image.Get(), false);
    EXPECT_EQ(frames.frameCount, c.frameCount);
    EXPECT_EQ(frames.currentFrame, 1);
    EXPECT_EQ(frames.frameDelays, c.loaded);
    frames.Load(image.Get(), true);
    EXPECT_EQ(frames.frameDelays, c.fixed);
  }
}

TEST_F(AnimatedFramesTest, SelectFrameMakesThatFrameTheOneDrawn) {
  UniqueGpImage image = LoadFixture("three_frames.gif");
  ASSERT_TRUE(image);
  const ARGB expected[] = {kRed, kGreen, kBlue, kRed};
  for (int index : {0, 1, 2, 0}) {
    ASSERT_TRUE(SelectFrame(image.Get(), index)) << index;
    EXPECT_EQ(PixelOf(image.Get()), expected[index]) << index;
  }
  EXPECT_FALSE(SelectFrame(image.Get(), 3));
  EXPECT_FALSE(SelectFrame(image.Get(), -1));
  EXPECT_FALSE(SelectFrame(nullptr, 0));
}

// One paint as the picture box does it: wrap, select, draw, advance.
struct Paint {
  std::optional<int> selected;
  std::optional<UINT> timerMs;
  bool operator==(const Paint&) const = default;
};

std::vector<Paint> Play(AnimatedFrames& frames, bool animate, int paints) {
  std::vector<Paint> log;
  for (int i = 0; i < paints; ++i) {
    frames.WrapCurrentFrame(animate);
    const std::optional<int> selected = frames.FrameToSelect();
    log.push_back({selected, frames.Advance(animate)});
  }
  return log;
}

TEST_F(AnimatedFramesTest, EachFrameStaysOnScreenForItsOwnDelay) {
  struct Case {
    const char* file;
    bool fixZeroDelays;
    bool animate;
    std::vector<Paint> expected;
  };
  const Case cases[] = {
      {"three_frames.gif", false, true, {{0, 100}, {1, 200}, {2, 300}, {0, 100}, {1, 200}}},
      // A zero delay is a 0 ms timer unless zero delays are fixed to 100 ms.
      {"zero_delays.gif", false, true, {{0, 0}, {1, 50}, {2, 0}, {0, 0}}},
      {"zero_delays.gif", true, true, {{0, 100}, {1, 50}, {2, 100}, {0, 100}}},
      {"missing_delay.gif", true, true, {{0, 400}, {1, 500}, {2, 100}}},
      // Not animating: frame 1 every time; the timer still runs once more and
      // its tick stops the chain.
      {"three_frames.gif", false, false, {{0, 100}, {0, 100}, {0, 100}}},
      // A still image never selects a frame and never asks for a timer.
      {"static.gif", false, true, {{std::nullopt, std::nullopt}, {std::nullopt, std::nullopt}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.fixZeroDelays ? " fixed" : "") + (c.animate ? "" : " still"));
    UniqueGpImage image = LoadFixture(c.file);
    ASSERT_TRUE(image);
    AnimatedFrames frames;
    frames.Load(image.Get(), c.fixZeroDelays);
    const std::vector<Paint> log = Play(frames, c.animate, static_cast<int>(c.expected.size()));
    ASSERT_EQ(log.size(), c.expected.size());
    for (size_t i = 0; i < log.size(); ++i) {
      EXPECT_EQ(log[i].selected, c.expected[i].selected) << "paint " << i;
      EXPECT_EQ(log[i].timerMs, c.expected[i].timerMs) << "paint " << i;
    }
  }
}

TEST_F(AnimatedFramesTest, DelayListShorterThanTheFramesFallsBackToTenHundredths) {
  AnimatedFrames frames;
  frames.frameCount = 4;
  frames.currentFrame = 1;
  frames.frameDelays = {20, -5};
  EXPECT_EQ(frames.DelayOf(1), 20);
  EXPECT_EQ(frames.DelayOf(2), 0) << "negative delays count as 0";
  EXPECT_EQ(frames.DelayOf(3), kFallbackFrameDelay);
  EXPECT_EQ(frames.DelayOf(0), kFallbackFrameDelay);
  const std::vector<Paint> expected = {{0, 200}, {1, 0}, {2, 100}, {3, 100}, {0, 200}};
  EXPECT_EQ(Play(frames, true, 5), expected);
}

TEST_F(AnimatedFramesTest, ImagesWithoutTimeFramesAndNoImageAtAll) {
  UniqueGpBitmap bitmap;
  ASSERT_EQ(GdipCreateBitmapFromScan0(4, 4, 0, kPixelFormatArgb, nullptr, bitmap.Put()), Gdiplus::Ok);
  std::vector<int> delays;
  EXPECT_FALSE(ReadFrameDelays(bitmap.Get(), delays));
  EXPECT_TRUE(delays.empty());

  AnimatedFrames frames;
  frames.Load(bitmap.Get(), false);
  EXPECT_EQ(frames.frameCount, 1) << "a loaded image counts at least one frame";
  EXPECT_EQ(frames.currentFrame, 1);
  EXPECT_EQ(frames.frameDelays, std::vector<int>{kFallbackFrameDelay});

  frames.Load(nullptr, true);
  EXPECT_EQ(frames.frameCount, 0);
  EXPECT_EQ(frames.currentFrame, 0);
  EXPECT_TRUE(frames.frameDelays.empty());
  frames.WrapCurrentFrame(true);
  EXPECT_EQ(frames.currentFrame, 0) << "no image stays at frame 0";
  EXPECT_EQ(frames.FrameToSelect(), std::nullopt);
  EXPECT_EQ(GetFrameCount(nullptr), 0);
}

}  // namespace
