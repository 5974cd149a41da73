// Ex_Picture: the draw modes (pixels), icon sources, animated GIFs playing by
// their frame delays, image changes with transitions, and no leaks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/controls/control_window.h"
#include "tests/support/pump.h"
#include "tests/support/resource_counts.h"
#include "ui/gfx/icon_bitmap.h"
#include "ui/controls/display/picture.h"
#include "ui/gfx/shapes.h"

using control_tests::ColourNear;
using control_tests::FixtureBytes;
using control_tests::MakeBmp;
using control_tests::Pixels;
using control_tests::ReadPixels;
using control_tests::TransitionLog;
using testing_support::PumpFor;
using testing_support::PumpPending;
using testing_support::PumpUntil;

namespace {

// Builds small images in memory (BMPs from MakeBmp, icons from a DIB section and a mask) or loads
// GIF fixtures, hands them to Ex_Picture through CreatePicture, CreateFromIcon or SetImage, and
// reads back the control's own bitmap. The draw-mode cases sample single pixels against the known
// layout of BorderedHalves. The animation cases record every frame-timer tick with FrameLog and
// compare the gaps against each frame's delay. TimerRunning probes the frame timer on the host
// window under the id the tests expect, the picture's address. The last test repeats create and
// destroy rounds and compares the GDI, USER and private-memory counts.
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kTransparent = 0;  // samples expecting it check alpha only

// 10 x 10: a 2-pixel blue border around a red left half and a green right half.
std::vector<std::uint8_t> BorderedHalves() {
  // Columns and rows 0-1 and 8-9 are blue; inside them, columns 2-4 are red and 5-7 green, all
  // given as 0xRRGGBB.
  return MakeBmp(10, 10, [](int x, int y) -> std::uint32_t {
    if (x < 2 || y < 2 || x >= 8 || y >= 8) return 0x0000FF;
    return x < 5 ? 0xFF0000 : 0x00FF00;
  });
}

std::vector<std::uint8_t> Solid(std::uint32_t rgb) {
  // An 8 x 8 image of one colour, used where only the colour of the whole picture matters.
  return MakeBmp(8, 8, [rgb](int, int) { return rgb; });
}

// A 16 x 16 icon: `colourAt` gives the 32-bit colour bitmap's pixels
// (0xAARRGGBB), `maskedAt` which pixels the mask makes transparent.
template <typename ColourAt, typename MaskedAt>
UniqueIcon MakeIcon(ColourAt colourAt, MaskedAt maskedAt) {
  constexpr int kSize = 16;
  BITMAPINFO layout{};
  layout.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  layout.bmiHeader.biWidth = kSize;
  // A negative height makes the DIB top-down, so row y of the buffer is image row y.
  layout.bmiHeader.biHeight = -kSize;
  layout.bmiHeader.biPlanes = 1;
  layout.bmiHeader.biBitCount = 32;
  layout.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  UniqueBitmapHandle colour(CreateDIBSection(nullptr, &layout, DIB_RGB_COLORS, &bits, nullptr, 0));
  // Without a colour bitmap the icon comes back empty, which each test asserts against.
  if (!colour) return {};
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < kSize; ++y) {
    // The values go in as given, alpha included.
    for (int x = 0; x < kSize; ++x) pixels[y * kSize + x] = colourAt(x, y);
  }
  // Monochrome mask rows are padded to 16 bits; a set bit is transparent.
  std::vector<std::uint8_t> maskBits(2 * kSize, 0);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (maskedAt(x, y)) maskBits[y * 2 + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
  }
  UniqueBitmapHandle mask(CreateBitmap(kSize, kSize, 1, 1, maskBits.data()));
  // TRUE makes this an icon, for which the hotspot fields are ignored.
  ICONINFO info{TRUE, 0, 0, mask.Get(), colour.Get()};
  return UniqueIcon(CreateIconIndirect(&info));  // the icon keeps copies of both bitmaps
}

class PictureTest : public control_tests::ControlWindowTest {
 protected:
  void CreatePicture(Ex_Picture& picture, const std::vector<std::uint8_t>& bytes, bool animate = true,
                     bool fixZeroDelays = false, int drawMode = picture_draw_mode::kStretch, RECT centre = {},
                     ArgbColor backColor = 0, ArgbColor border = 0, float size = 40) {
    // Every picture goes to (20, 20) in the host; size sets both sides, 40 by default, which the
    // draw-mode samples assume.
    ASSERT_EQ(picture.Create(host, 20, 20, size, size, bytes, animate, backColor, fixZeroDelays, drawMode, centre,
                             border),
              &picture);
  }

  bool TimerRunning(Ex_Picture& picture) {
    // KillTimer answers whether there was a timer to kill; one found is set again.
    const auto id = reinterpret_cast<UINT_PTR>(&picture);
    if (!KillTimer(host, id)) return false;
    // The restored timer fires every 10 ms rather than at the frame delay, so each call to this
    // probe changes when the next tick comes.
    SetTimer(host, id, 10, nullptr);
    return true;
  }
};

// Every paint a frame timer caused: when it came and what it showed.
struct FrameLog {
  std::vector<ULONGLONG> at;
  std::vector<std::uint32_t> colours;

  void Attach(Ex_Picture& picture) {
    // Samples (4, 4) of the picture's bitmap at every WM_TIMER; the tests read that as the colour
    // the tick shows.
    picture.BindEvent(WM_TIMER, [this](Ex_Control* control, UINT, WPARAM, LPARAM) {
      at.push_back(GetTickCount64());
      colours.push_back(ReadPixels(*control).At(4, 4));
    });
  }
  // Milliseconds between consecutive ticks, starting from `start`.
  std::vector<long long> Intervals(ULONGLONG start) const {
    // The first gap is measured from the given start and each later one from the tick before; for
    // example, ticks at 100 and 300 after a start at 0 give 100 and 200.
    std::vector<long long> gaps;
    for (ULONGLONG t : at) {
      gaps.push_back(static_cast<long long>(t - start));
      start = t;
    }
    return gaps;
  }
};

struct Sample {
  int x;
  int y;
  std::uint32_t expected;
};

TEST_F(PictureTest, DrawModesPlaceTheImage) {
  struct Case {
    const char* name;
    int drawMode;
    RECT centre;
    ArgbColor backColor;
    ArgbColor border;
    std::vector<Sample> samples;
  };
  // The 10 x 10 image goes into 40 x 40. Stretched scales it by 4: blue covers 0-7 and 32-39, red
  // 8-19, green 20-31. Natural size keeps it at 0-9; centred moves it to 15-24. Nine-slice with
  // centre {2, 2, 8, 8} keeps the 2-pixel blue edges and stretches the 6-pixel middle to 36, red
  // to 2-19 and green to 20-37. Without a centre, nine-slice draws at natural size. The unknown
  // mode 9 draws no image but fills the background, leaving the last column and row clear.
  const Case cases[] = {
      {"stretched", picture_draw_mode::kStretch, {}, 0, 0,
       {{2, 2, kBlue}, {35, 35, kBlue}, {12, 20, kRed}, {27, 20, kGreen}}},
      {"natural size", picture_draw_mode::kNaturalSize, {}, 0, 0,
       {{1, 1, kBlue}, {3, 5, kRed}, {6, 5, kGreen}, {20, 20, kTransparent}, {12, 5, kTransparent}}},
      {"centred", picture_draw_mode::kCentre, {}, 0, 0,
       {{16, 16, kBlue}, {18, 20, kRed}, {21, 20, kGreen}, {5, 5, kTransparent}, {30, 30, kTransparent}}},
      {"nine-slice", picture_draw_mode::kNineSlice, {2, 2, 8, 8}, 0, 0,
       {{0, 0, kBlue}, {39, 39, kBlue}, {1, 20, kBlue}, {20, 1, kBlue}, {38, 20, kBlue}, {20, 38, kBlue},
        {8, 20, kRed}, {31, 20, kGreen}}},
      {"nine-slice without a centre", picture_draw_mode::kNineSlice, {}, 0, 0,
       {{1, 1, kBlue}, {3, 5, kRed}, {20, 20, kTransparent}}},
      {"unknown mode over the background colour", 9, {}, 0xFF808080, 0,
       {{3, 5, 0xFF808080}, {20, 20, 0xFF808080}, {39, 20, kTransparent}, {20, 39, kTransparent}}},
      {"frame over the image", picture_draw_mode::kStretch, {}, 0, 0xFFFF00FF,
       {{0, 20, 0xFFFF00FF}, {39, 20, 0xFFFF00FF}, {20, 0, 0xFFFF00FF}, {12, 20, kRed}}},
  };
  const std::vector<std::uint8_t> image = BorderedHalves();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ex_Picture picture;
    // Animation is off, so the first frame stays; each case gets a fresh picture that is destroyed
    // at the end of its iteration.
    CreatePicture(picture, image, false, false, c.drawMode, c.centre, c.backColor, c.border);
    const Pixels pixels = ReadPixels(picture);
    for (const Sample& s : c.samples) {
      const std::uint32_t actual = pixels.At(s.x, s.y);
      // Transparent samples check only the alpha; coloured ones allow a tolerance of 8.
      if (s.expected == kTransparent) {
        EXPECT_EQ(actual >> 24, 0u) << "(" << s.x << ", " << s.y << ")";
      } else {
        EXPECT_TRUE(ColourNear(actual, s.expected, 8)) << "(" << s.x << ", " << s.y << ")";
      }
    }
  }
}

TEST_F(PictureTest, IconsKeepTheirAlphaOrTheirMask) {
  struct Case {
    const char* name;
    UniqueIcon icon;
    std::vector<Sample> samples;
  };
  // Both icons are built per case and freed with the case array when the test ends.
  Case cases[] = {
      // Per-pixel alpha: a half-transparent red left half, an opaque green right half.
      {"alpha channel",
       MakeIcon([](int x, int) { return x < 8 ? 0x80FF0000u : 0xFF00FF00u; }, [](int, int) { return false; }),
       {{4, 8, 0x80FF0000}, {12, 8, kGreen}}},
      // No alpha at all: the mask hides the left half.
      {"mask", MakeIcon([](int, int) { return 0x000000FFu; }, [](int x, int) { return x < 8; }),
       {{4, 8, kTransparent}, {12, 8, kBlue}}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.icon);
    // BitmapFromIcon must produce a bitmap in the ARGB format for both kinds of icon.
    UniqueGpBitmap bitmap = BitmapFromIcon(c.icon.Get());
    ASSERT_TRUE(bitmap);
    Gdiplus::PixelFormat format = 0;
    GdipGetImagePixelFormat(bitmap.Get(), &format);
    EXPECT_EQ(format, kPixelFormatArgb);

    Ex_Picture picture;
    // An icon source is a single still frame with the fallback delay, no animation and no byte
    // copy.
    ASSERT_EQ(picture.CreateFromIcon(host, 10, 10, 16, 16, c.icon.Get(), 0, picture_draw_mode::kNaturalSize),
              &picture);
    EXPECT_EQ(picture.animation.frameCount, 1);
    EXPECT_EQ(picture.animation.frameDelays, std::vector<int>{kFallbackFrameDelay});
    EXPECT_FALSE(picture.animate);
    EXPECT_TRUE(picture.bytes.empty());
    const Pixels pixels = ReadPixels(picture);
    for (const Sample& s : c.samples) {
      if (s.expected == kTransparent) {
        EXPECT_EQ(pixels.At(s.x, s.y) >> 24, 0u);
      } else {
        EXPECT_TRUE(ColourNear(pixels.At(s.x, s.y), s.expected, 3));
      }
    }
  }
  // A null icon yields an empty bitmap.
  EXPECT_FALSE(BitmapFromIcon(nullptr));
}

TEST_F(PictureTest, AnimatedGifAdvancesByItsFrameDelays) {
  struct Case {
    const char* name;
    const char* file;
    bool fixZeroDelays;
    std::vector<int> delayList;             // replaces the image's list when not empty
    std::vector<std::uint32_t> colours;     // shown by each tick
    std::vector<long long> atLeastMs;       // each tick's distance from the one before
    std::vector<long long> atMostMs;        // -1: not checked
  };
  // Delays are in hundredths of a second, and each lower bound sits 10 ms under the expected gap:
  // delays of 10, 20 and 30 give 100, 200 and 300 ms, so the bounds are 90, 190, 290, and 90 again
  // when frame 1 returns. The colours are what each tick shows after frame 1, which is red. When
  // zero delays are kept, those ticks come at once and are capped at 80 ms.
  const Case cases[] = {
      {"delays 10, 20, 30", "three_frames.gif", false, {}, {kGreen, kBlue, kRed, kGreen}, {90, 190, 290, 90},
       {-1, -1, -1, -1}},
      {"zero delays fixed to 10", "zero_delays.gif", true, {}, {kGreen, kBlue, kRed}, {90, 40, 90}, {-1, -1, -1}},
      // Without the fix a zero delay is a 0 ms timer: the next frame comes at once.
      {"zero delays kept", "zero_delays.gif", false, {}, {kGreen, kBlue, kRed}, {0, 40, 0}, {80, -1, 80}},
      // Frames the list does not reach stay for 10 hundredths of a second.
      {"list shorter than the frames", "three_frames.gif", false, {30}, {kGreen, kBlue, kRed}, {290, 90, 90},
       {-1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ex_Picture picture;
    CreatePicture(picture, FixtureBytes(c.file), true, c.fixZeroDelays, picture_draw_mode::kStretch, {}, 0, 0, 16);
    ASSERT_EQ(picture.animation.frameCount, 3);
    // With {30}, frame 1 waits 300 ms and frames 2 and 3 fall back to 100 ms, which gives the
    // bounds of 290, 90 and 90.
    if (!c.delayList.empty()) picture.animation.frameDelays = c.delayList;
    FrameLog log;
    log.Attach(picture);
    // Gaps are timed from here, just before the restart, so the first gap covers frame 1's full
    // delay.
    const ULONGLONG start = GetTickCount64();
    picture.Animate(true);  // starts again from frame 1, with the delays as they are now
    // Right after the restart the picture shows frame 1, which is red.
    EXPECT_TRUE(ColourNear(ReadPixels(picture).At(4, 4), kRed));
    // Waits for as many ticks as there are expected colours; later ticks may add entries that go
    // unchecked.
    ASSERT_TRUE(PumpUntil([&] { return log.colours.size() >= c.colours.size(); }, 4000));
    const std::vector<long long> gaps = log.Intervals(start);
    for (size_t i = 0; i < c.colours.size(); ++i) {
      EXPECT_TRUE(ColourNear(log.colours[i], c.colours[i])) << "tick " << i;
      EXPECT_GE(gaps[i], c.atLeastMs[i]) << "tick " << i;
      if (c.atMostMs[i] >= 0) {
        EXPECT_LE(gaps[i], c.atMostMs[i]) << "tick " << i;
      }
    }
  }
}

TEST_F(PictureTest, StillImagesPaintOnRequestAndRunNoTimer) {
  // A still GIF and, for the null entry, the in-memory BMP.
  for (const char* file : {static_cast<const char*>("static.gif"), static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(file ? file : "bitmap");
    Ex_Picture picture;
    CreatePicture(picture, file ? FixtureBytes(file) : BorderedHalves());
    int paints = 0;
    picture.BindEvent(WM_PAINT, [&] { ++paints; });
    FrameLog log;
    log.Attach(picture);
    // The two explicit paints must be the only ones: no timer adds any within the 150 ms pumped
    // afterwards.
    picture.Paint();
    picture.Paint();
    PumpFor(150);
    EXPECT_EQ(paints, 2);
    EXPECT_TRUE(log.at.empty());
    // The probe finds no frame timer, and either source decodes to a single frame.
    EXPECT_FALSE(TimerRunning(picture));
    EXPECT_EQ(picture.animation.frameCount, 1);
  }
}

TEST_F(PictureTest, AnimateOffShowsTheFirstFrameAndStopsAfterTheNextTick) {
  Ex_Picture picture;
  CreatePicture(picture, FixtureBytes("three_frames.gif"), true, false, picture_draw_mode::kStretch, {}, 0, 0, 16);
  FrameLog log;
  log.Attach(picture);
  // The first tick moves the picture from frame 1 (red) to frame 2 (green).
  ASSERT_TRUE(PumpUntil([&] { return log.colours.size() >= 1; }, 2000));
  EXPECT_TRUE(ColourNear(ReadPixels(picture).At(4, 4), kGreen));

  // Stopping redraws frame 1 at once but leaves the timer that is already set; the tick it brings
  // is recorded and sets no new timer.
  picture.Animate(false);
  EXPECT_TRUE(ColourNear(ReadPixels(picture).At(4, 4), kRed)) << "frame 1 at once";
  ASSERT_TRUE(PumpUntil([&] { return log.colours.size() >= 2; }, 2000));
  EXPECT_FALSE(TimerRunning(picture)) << "the tick after stopping ends the chain";
  PumpFor(250);
  // 250 ms more bring no further tick, and frame 1 stays.
  EXPECT_EQ(log.colours.size(), 2u);
  EXPECT_TRUE(ColourNear(ReadPixels(picture).At(4, 4), kRed));

  // Disabled, a paint only counts the frame on.
  picture.Disabled(true);
  // The messages from disabling are handled before the frame index is read.
  PumpPending();
  const int frame = picture.animation.currentFrame;
  // A paint while disabled moves the frame index on by one and leaves the bitmap on frame 1.
  picture.Paint();
  EXPECT_EQ(picture.animation.currentFrame, frame + 1);
  EXPECT_TRUE(ColourNear(ReadPixels(picture).At(4, 4), kRed));
  picture.Disabled(false);

  // Destroying a playing picture stops its timer.
  picture.Animate(true);
  // Restarting sets the timer again, so its absence after Destroy comes from Destroy itself.
  ASSERT_TRUE(TimerRunning(picture));
  picture.Destroy();
  EXPECT_FALSE(TimerRunning(picture));
  // Destroy also drops the image and its bytes.
  EXPECT_EQ(picture.image.Get(), nullptr);
  EXPECT_TRUE(picture.bytes.empty());
}

TEST_F(PictureTest, SetImageCrossFadesAndHoldsTheFrameTimerBack) {
  Ex_Picture picture;
  const std::vector<std::uint8_t> red = Solid(0xFF0000);
  CreatePicture(picture, red);
  TransitionLog transitions;
  transitions.Attach(picture);

  const std::vector<std::uint8_t> green = Solid(0x00FF00);
  // SetImage returns the bytes it now holds and marks the crossfade as pending; with no frames or
  // interval given it uses 5 frames at 60 ms.
  EXPECT_EQ(picture.SetImage(green, transition_kind::kCrossFade), green);
  EXPECT_EQ(picture.pendingTransition, transition_kind::kCrossFade);
  EXPECT_EQ(transitions.framesAtStart, std::vector<int>{5});
  EXPECT_EQ(transitions.intervalAtStart, std::vector<int>{60});
  ASSERT_TRUE(PumpUntil([&] { return transitions.finished == 1; }, 3000));
  // Once the transition has finished, nothing is pending, the frame count is back to 0 and the new
  // image shows at the centre (20, 20).
  EXPECT_EQ(picture.pendingTransition, kNoPendingTransition);
  EXPECT_EQ(picture.TransitionFrames(), 0);
  EXPECT_TRUE(ColourNear(ReadPixels(picture).At(20, 20), kGreen));

  // An animated image: its first frame fades in, and frame ticks during the
  // fade change nothing.
  transitions = TransitionLog{};
  FrameLog frames;
  frames.Attach(picture);
  std::vector<int> frameWhenFinished;
  size_t ticksDuringFade = 0;
  // This handler also counts finishes, and notes the frame index and how many frame ticks had come
  // when the slide ended.
  picture.BindEvent(control_event::kTransitionFinished, [&] {
    ++transitions.finished;
    frameWhenFinished.push_back(picture.animation.currentFrame);
    ticksDuringFade = frames.colours.size();
  });
  picture.SetImage(FixtureBytes("three_frames.gif"), transition_kind::kSlideLeft, 5, 50);
  EXPECT_EQ(picture.TransitionKind(), transition_kind::kSlideLeft);
  ASSERT_TRUE(PumpUntil([&] { return transitions.finished == 1; }, 3000));
  // The index is 2 when the slide ends, and every tick during the slide still showed red frame 1.
  EXPECT_EQ(frameWhenFinished, std::vector<int>{2}) << "frame 1 shown, frame 2 still waiting";
  for (size_t i = 0; i < ticksDuringFade; ++i) EXPECT_TRUE(ColourNear(frames.colours[i], kRed)) << "tick " << i;
  // After the slide the frame timer resumes, and a later tick reaches green frame 2.
  ASSERT_TRUE(PumpUntil([&] { return !frames.colours.empty() && ColourNear(frames.colours.back(), kGreen); }, 2000));

  // Without the repaint nothing is drawn and nothing waits for a transition.
  int paints = 0;
  picture.BindEvent(WM_PAINT, [&] { ++paints; });
  // The final false skips the repaint, so there is no paint and no pending transition.
  picture.SetImage(red, transition_kind::kCrossFade, std::nullopt, std::nullopt, false);
  EXPECT_EQ(paints, 0);
  EXPECT_EQ(picture.pendingTransition, kNoPendingTransition);

  // Bytes that are no image leave an empty picture that still paints its background.
  picture.BackColor(0xFF404040);
  const std::vector<std::uint8_t> garbage(100, 0x5A);
  // Bytes that fail to decode clear the image and the frame count; the background colour set just
  // before then fills the picture.
  picture.SetImage(garbage);
  EXPECT_EQ(picture.image.Get(), nullptr);
  EXPECT_EQ(picture.animation.frameCount, 0);
  EXPECT_TRUE(ColourNear(ReadPixels(picture).At(20, 20), 0xFF404040));
}

TEST_F(PictureTest, CreatingAndDestroyingPicturesLeaksNothing) {
  const std::vector<std::uint8_t> gif = FixtureBytes("three_frames.gif");
  const std::vector<std::uint8_t> bmp = BorderedHalves();
  UniqueIcon icon = MakeIcon([](int x, int) { return x < 8 ? 0x80FF0000u : 0xFF00FF00u; },
                             [](int, int) { return false; });
  ASSERT_TRUE(icon);
  // Each round creates an animated picture and an icon picture, swaps the first one's image twice
  // and pumps, then destroys both at the end of the round.
  auto cycle = [&](int times) {
    for (int i = 0; i < times; ++i) {
      Ex_Picture animated;
      Ex_Picture fromIcon;
      CreatePicture(animated, gif);
      ASSERT_EQ(fromIcon.CreateFromIcon(host, 70, 20, 16, 16, icon.Get(), 0xFF202020), &fromIcon);
      animated.SetImage(bmp);
      animated.SetImage(gif);
      PumpPending();
    }  // both destroyed here
  };
  cycle(20);  // settles caches of the platform's decoders
  // The counts are taken between the warm-up and the 300 measured rounds.
  const testing_support::GuiObjectCounts before = testing_support::ReadGuiObjectCounts();
  const size_t bytesBefore = testing_support::ProcessPrivateBytes();
  cycle(300);
  const testing_support::GuiObjectCounts after = testing_support::ReadGuiObjectCounts();
  const size_t bytesAfter = testing_support::ProcessPrivateBytes();
  // A leak would cost one object or more per round; the slack covers the platform's own caches.
  EXPECT_LE(after.gdi - before.gdi, 20);
  // Not a single USER object may be left over.
  EXPECT_LE(after.user - before.user, 0);
  // Private bytes must grow by less than 2 MiB across the 300 rounds; the values are compared as
  // signed numbers, so a shrink passes.
  EXPECT_LT(static_cast<long long>(bytesAfter) - static_cast<long long>(bytesBefore), 2ll * 1024 * 1024);
}

}  // namespace
