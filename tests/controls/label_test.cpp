// Ex_Label: defaults and fonts, the format properties, where the caption is
// drawn (checked by its ink, never glyph by glyph), animated and cross-thread
// text changes, background, frame, contrast and glow.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "tests/controls/control_window.h"
#include "tests/support/pump.h"
#include "tests/support/text.h"
#include "ui/controls/display/label.h"
#include "ui/gfx/shapes.h"
#include "ui/gfx/string_format.h"
#include "ui/gfx/text_drawing.h"
#include "ui/core/toolkit.h"

using control_tests::ColourNear;
using control_tests::Pixels;
using control_tests::ReadPixels;
using control_tests::TransitionLog;
using testing_support::Gbk;
using testing_support::PumpPending;
using testing_support::PumpUntil;

namespace {

// Drives Ex_Label instances created in the fixture's host window and checks them through their
// getters, their measured size, the pixels of their own bitmap and, in one case, the window's
// composition. CreateLabel creates each label and runs the pending messages, so every check sees a
// label that has already painted. Placement is judged from ink bounds with a few pixels of
// tolerance, since glyph shapes vary by font and platform. Paint counts and transition events are
// recorded through each label's event table, and the cross-thread case waits with a polling pump
// because the worker's end posts no message.
constexpr ArgbColor kOpaqueBlack = 0xFF000000;

// Fixture whose helpers all act on the host window that ControlWindowTest sets up.
class LabelTest : public control_tests::ControlWindowTest {
 protected:
  // Creates the label at the rectangle's position and size in the host, then runs the pending
  // messages so the first paint and measurement are done before any check. A failing ASSERT_EQ
  // here ends only this helper, not the calling test.
  void CreateLabel(Ex_Label& label, const RectF& r, const std::string& text, const LabelOptions& options = {}) {
    ASSERT_EQ(label.Create(host, r.x, r.y, r.width, r.height, text, options), &label);
    PumpPending();
  }

  // Counts the label's paints through its event table.
  static void CountPaints(Ex_Label& label, int& paints) {
    // The counter is captured by reference, so it has to outlive every paint the label still gets;
    // each test keeps it on its own stack beside the label.
    label.BindEvent(WM_PAINT, [&paints] { ++paints; });
  }
};

// InkBounds marks "no ink" with right < left, so right >= left means at least one pixel passed the
// alpha threshold.
bool InkFound(const RECT& box) { return box.right >= box.left; }

TEST_F(LabelTest, CreatesWithItsDefaultsAndSharesTheDefaultFont) {
  Ex_Label label;
  CreateLabel(label, MakeRectF(10, 10, 120, 24), "Status");
  EXPECT_EQ(label.classId, Ex_Label::kClassId);
  EXPECT_FALSE(label.Focusable());
  EXPECT_EQ(label.Font(), DefaultFont());
  EXPECT_EQ(label.TextColor(), 0xD2000000u);
  EXPECT_EQ(label.VerticalAlign(), vertical_align::kCentre);
  EXPECT_EQ(label.BackMode(), 0);
  EXPECT_EQ(label.FormatFlags(), kStringFormatNoWrap);
  EXPECT_EQ(label.Text(), "Status");
  // The measured size comes from the six-letter caption in the default font: wider than 20 and no
  // taller than the 24-pixel label.
  EXPECT_GT(label.measuredWidth, 20);
  EXPECT_GT(label.measuredHeight, 8);
  EXPECT_LE(label.measuredHeight, 24);

  // Neither ReleaseFont nor the label's end deletes the shared font.
  const std::string family = FontFamilyName(DefaultFont());
  ASSERT_FALSE(family.empty());
  label.ReleaseFont();
  label.Destroy();
  // After Destroy the font pointer is null while the default font answers as before, and a second
  // label created afterwards still shares it.
  EXPECT_EQ(label.font, nullptr);
  EXPECT_EQ(FontFamilyName(DefaultFont()), family);
  Ex_Label again;
  CreateLabel(again, MakeRectF(10, 40, 120, 24), "Status");
  EXPECT_EQ(again.Font(), DefaultFont());
  EXPECT_GT(again.measuredWidth, 20);

  // Any font argument gives the label a font of its own.
  Ex_Label sized;
  // Setting only the size is enough to get a separate font; it keeps the default family, and 16
  // against the default 12 makes the same caption measure wider.
  LabelOptions options;
  options.fontSize = 16;
  CreateLabel(sized, MakeRectF(10, 70, 120, 24), "Status", options);
  EXPECT_NE(sized.Font(), DefaultFont());
  EXPECT_FLOAT_EQ(sized.FontSize(), 16.0f);
  EXPECT_EQ(sized.FontName(), family);
  EXPECT_GT(sized.measuredWidth, again.measuredWidth);
}

TEST_F(LabelTest, FontPropertiesKeepWhatTheyDoNotChange) {
  Ex_Label label;
  CreateLabel(label, MakeRectF(10, 10, 200, 30), "MMMM");
  const std::string family = label.FontName();
  // Width at the default size, kept to show that the later size and style changes trigger a new
  // measurement.
  const int width12 = label.measuredWidth;

  // Each setter returns the value now in force, and the getters that follow show that a style
  // change left the size alone and a size change left the style and family alone.
  EXPECT_EQ(label.FontStyle(Gdiplus::FontStyleBold), Gdiplus::FontStyleBold);
  EXPECT_FLOAT_EQ(label.FontSize(), 12.0f);
  EXPECT_FLOAT_EQ(label.FontSize(14), 14.0f);
  EXPECT_EQ(label.FontStyle(), Gdiplus::FontStyleBold);
  EXPECT_EQ(label.FontName(), family);
  EXPECT_GT(label.measuredWidth, width12) << "measured again after the change";

  // A family that is not installed falls back to the default font's family.
  EXPECT_EQ(label.FontName("No Such Family 123"), FontFamilyName(DefaultFont()));
  EXPECT_FLOAT_EQ(label.FontSize(), 14.0f);
  EXPECT_EQ(label.FontStyle(), Gdiplus::FontStyleBold);

  // An adopted font becomes the label's.
  UniqueGpFont adopted = CreateFontByName(family, 20, Gdiplus::FontStyleRegular);
  // The font is taken out of its wrapper before the label takes it, and the label's size then
  // reports the adopted font's 20.
  GpFont* raw = adopted.Release();
  EXPECT_EQ(label.Font(raw), raw);
  EXPECT_FLOAT_EQ(label.FontSize(), 20.0f);
}

TEST_F(LabelTest, FormatPropertiesReadBackWhatWasSet) {
  Ex_Label label;
  CreateLabel(label, MakeRectF(10, 10, 200, 30), "text");
  // Word wrap switches the whole flag set between the two constants, so turning it off restores
  // exactly the no-wrap flags.
  EXPECT_TRUE(label.WordWrap(true));
  EXPECT_EQ(label.FormatFlags(), kWordWrapFormatFlags);
  EXPECT_FALSE(label.WordWrap(false));
  EXPECT_EQ(label.FormatFlags(), kStringFormatNoWrap);
  // Each trimming mode is checked both as the setter's return value and through the getter.
  for (int trimming : {Gdiplus::StringTrimmingEllipsisCharacter, Gdiplus::StringTrimmingEllipsisPath,
                       Gdiplus::StringTrimmingNone}) {
    EXPECT_EQ(label.Trimming(trimming), trimming);
    EXPECT_EQ(label.Trimming(), trimming);
  }
  EXPECT_EQ(label.Align(Gdiplus::StringAlignmentFar), Gdiplus::StringAlignmentFar);
  // Raw flags are stored and returned as given.
  EXPECT_EQ(label.FormatFlags(0x4000), 0x4000);

  // A word-wrapping label starts with the wrapping flags.
  Ex_Label wrapping;
  LabelOptions options;
  options.wordWrap = true;
  // Creating with wordWrap gives the same flag set as switching it on later.
  CreateLabel(wrapping, MakeRectF(10, 50, 200, 60), "text", options);
  EXPECT_EQ(wrapping.FormatFlags(), kWordWrapFormatFlags);

  // An adopted format replaces the label's own.
  UniqueGpStringFormat format = BuildControlStringFormat(Gdiplus::StringAlignmentCenter, 0, 0);
  // The format leaves its wrapper before the label takes it; its centre alignment then shows
  // through Align.
  GpStringFormat* raw = format.Release();
  EXPECT_EQ(label.StringFormat(raw), raw);
  EXPECT_EQ(label.Align(), Gdiplus::StringAlignmentCenter);
}

TEST_F(LabelTest, AlignmentPlacesTheCaptionInsideTheClipArea) {
  constexpr int kWidth = 200;
  constexpr int kHeight = 40;
  Ex_Label label;
  LabelOptions options;
  options.textColor = kOpaqueBlack;
  CreateLabel(label, MakeRectF(20, 40, kWidth, kHeight), "MMMM", options);
  // The measured text height m drives the expected vertical offsets below.
  const int m = label.measuredHeight;

  struct HorizontalCase {
    int align;
    int expectedLeft;   // -1: not checked
    int expectedRight;  // -1: not checked
    int expectedMiddle; // -1: not checked
  };
  // Near ink starts about 3 pixels in, centred ink has its middle near 100, and far ink ends near
  // 197; -1 skips a bound.
  for (const HorizontalCase& c : {HorizontalCase{Gdiplus::StringAlignmentNear, 3, -1, -1},
                                  HorizontalCase{Gdiplus::StringAlignmentCenter, -1, -1, kWidth / 2},
                                  HorizontalCase{Gdiplus::StringAlignmentFar, -1, kWidth - 3, -1}}) {
    SCOPED_TRACE("align " + std::to_string(c.align));
    label.Align(c.align);
    const RECT ink = ReadPixels(label).InkBounds();
    ASSERT_TRUE(InkFound(ink));
    if (c.expectedLeft >= 0) {
      EXPECT_NEAR(ink.left, c.expectedLeft, 3);
    }
    if (c.expectedRight >= 0) {
      EXPECT_NEAR(ink.right, c.expectedRight, 3);
    }
    if (c.expectedMiddle >= 0) {
      EXPECT_NEAR((ink.left + ink.right) / 2.0, c.expectedMiddle, 2.0);
    }
    // Whatever the alignment, ink stays in the clip area inset 2 from each side of the 200-pixel
    // label, which gives 2 and 197 as the outer limits.
    EXPECT_GE(ink.left, 2) << "clipped to the label inset by 2";
    EXPECT_LE(ink.right, kWidth - 3);
  }

  // Vertical placement: the text rectangle starts at 4 (top), in the middle
  // of the clip area (centre), or ends 2 above the clip area's bottom.
  std::vector<int> tops;
  for (int align : {vertical_align::kTop, vertical_align::kCentre, vertical_align::kBottom}) {
    label.VerticalAlign(align);
    const RECT ink = ReadPixels(label).InkBounds();
    ASSERT_TRUE(InkFound(ink));
    EXPECT_LE(ink.bottom, kHeight - 3);
    tops.push_back(ink.top);
  }
  // The clip height is 40 minus an inset of 2 at top and bottom, so 36. With m = 16, the centred
  // rectangle starts at 2 + (36 - 16) / 2 = 12 and the bottom one at 2 + 36 - 16 - 2 = 20, which
  // is 8 and 16 below the top case at 4. Ink tops shift by the same amounts, so the differences
  // are compared, not the tops themselves.
  const int clipHeight = kHeight - 4;
  EXPECT_GE(tops[0], 4);
  EXPECT_NEAR(tops[1] - tops[0], (2 + (clipHeight - m) / 2) - 4, 1);
  EXPECT_NEAR(tops[2] - tops[0], (2 + clipHeight - m - 2) - 4, 1);

  // The same caption in the window's composition, over the background.
  label.VerticalAlign(vertical_align::kCentre);
  label.Align(Gdiplus::StringAlignmentNear);
  // RenderAll composes the window; the label sits at (20, 40), so its pixel (x, y) is window pixel
  // (20 + x, 40 + y).
  RenderAll();
  const Pixels own = ReadPixels(label);
  // A threshold of 200 keeps only solid ink, where the composed window must show the black caption
  // rather than the blue background.
  const RECT ink = own.InkBounds(200);
  int darkInWindow = 0;
  for (int y = ink.top; y <= ink.bottom; ++y) {
    for (int x = ink.left; x <= ink.right; ++x) {
      if ((own.At(x, y) >> 24) >= 200 && (ComposedPixel(20 + x, 40 + y) & 0xFFFFFF) < 0x303030) ++darkInWindow;
    }
  }
  EXPECT_GT(darkInWindow, 10);
  // Ten pixels from the label's right edge, past the near-aligned caption, the label draws nothing
  // and the window background shows unchanged.
  EXPECT_TRUE(ColourNear(ComposedPixel(20 + kWidth - 10, 40 + kHeight / 2), control_tests::kBackground, 1, false));
}

TEST_F(LabelTest, EllipsisTrimmingEndsALongCaptionWithDots) {
  Ex_Label label;
  LabelOptions options;
  options.textColor = kOpaqueBlack;
  // Twenty-six capitals cannot fit in 90 pixels, so the end of the caption is cut in either mode.
  CreateLabel(label, MakeRectF(10, 10, 90, 24), "ABCDEFGHIJKLMNOPQRSTUVWXYZ", options);
  // How tall the ink of the caption's last six columns is.
  auto lastColumnsInkHeight = [&] {
    const Pixels pixels = ReadPixels(label);
    const RECT ink = pixels.InkBounds();
    int top = pixels.height;
    int bottom = -1;
    for (int y = 0; y < pixels.height; ++y) {
      for (int x = ink.right - 5; x <= ink.right; ++x) {
        if ((pixels.At(x, y) >> 24) >= 96) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
    }
    return bottom - top + 1;
  };
  label.Trimming(Gdiplus::StringTrimmingNone);
  // Known platform deviation: Wine's GDI+ ignores the trimming mode and
  // only leaves out the characters that do not fit, without the dots.
  if (control_tests::RunningOnWine()) GTEST_SKIP() << "Wine's GDI+ draws no ellipsis";
  const int clippedLetters = lastColumnsInkHeight();
  label.Trimming(Gdiplus::StringTrimmingEllipsisCharacter);
  const int dots = lastColumnsInkHeight();
  EXPECT_GE(clippedLetters, 7) << "capital letters run into the clip edge";
  EXPECT_LE(dots, 3) << "the caption ends with an ellipsis on the baseline";
}

TEST_F(LabelTest, TextChangesRepaintOnlyWhenNeededAndAnimateOnRequest) {
  Ex_Label label;
  CreateLabel(label, MakeRectF(10, 10, 160, 24), Gbk("资源数:0"));
  int paints = 0;
  CountPaints(label, paints);
  TransitionLog log;
  log.Attach(label);

  // Setting the caption the label already has returns it unchanged and causes no paint.
  EXPECT_EQ(label.Text(Gbk("资源数:0")), Gbk("资源数:0"));
  EXPECT_EQ(paints, 0) << "same text, no transition: nothing to do";
  // A new caption repaints exactly once, and the wide getter returns the same text.
  EXPECT_EQ(label.Text(Gbk("资源数:12")), Gbk("资源数:12"));
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(label.TextW(), testing_support::Wide("资源数:12"));
  EXPECT_EQ(log.started, 0);

  struct Animated {
    const char* name;
    std::optional<int> frames;
    std::optional<int> interval;
    int kind;
    int expectedFrames;
    int expectedInterval;
  };
  // The first case passes no frames or interval and gets the crossfade defaults of 5 frames at 60
  // ms; the second passes its own 3 and 30. Both set the caption the label already has, which a
  // transition request still repaints.
  for (const Animated& a : {Animated{"defaults, same text", std::nullopt, std::nullopt, transition_kind::kCrossFade, 5, 60},
                            Animated{"slide, 3 x 30 ms", 3, 30, transition_kind::kSlideDown, 3, 30}}) {
    SCOPED_TRACE(a.name);
    // The counters start over for each case.
    log = TransitionLog{};
    paints = 0;
    label.Text(Gbk("资源数:12"), a.kind, a.frames, a.interval);
    EXPECT_EQ(paints, 1) << "with a transition even the same text repaints";
    EXPECT_EQ(label.TransitionKind(), a.kind);
    EXPECT_EQ(log.framesAtStart, std::vector<int>{a.expectedFrames});
    EXPECT_EQ(log.intervalAtStart, std::vector<int>{a.expectedInterval});
    // The transition has to run to its end within 3 seconds before the reset of the request is
    // checked.
    ASSERT_TRUE(PumpUntil([&] { return log.finished == 1; }, 3000));
    // Only that change animates.
    EXPECT_FALSE(label.animateNextChange);
    EXPECT_EQ(label.TransitionFrames(), 0);
    EXPECT_EQ(label.TransitionInterval(), 0);
    // A plain change after the finished transition starts none, so the started count stays at 1.
    label.Text(Gbk("资源数:7"));
    EXPECT_EQ(log.started, 1);
  }
}

TEST_F(LabelTest, TextSetOnAnotherThreadIsAppliedOnTheWindowThread) {
  Ex_Label label;
  CreateLabel(label, MakeRectF(10, 10, 160, 24), Gbk("资源数:0"));
  std::vector<DWORD> paintThreads;
  // Records the thread of each paint to show that the worker's call is carried out on the window
  // thread.
  label.BindEvent(WM_PAINT, [&] { paintThreads.push_back(GetCurrentThreadId()); });
  const int widthBefore = label.measuredWidth;
  std::atomic<bool> done{false};
  std::string answer;
  // The worker waits in Text until the window thread has handled the change, then receives the new
  // caption as its return value.
  std::thread worker([&] {
    answer = label.Text(Gbk("资源数:123456"));
    done = true;
  });
  // The worker's call arrives as a sent message; its end is not a message,
  // so the pump looks again every few milliseconds.
  EXPECT_TRUE(control_tests::PumpPolling([&] { return done.load(); }, 3000));
  worker.join();
  EXPECT_EQ(answer, Gbk("资源数:123456"));
  EXPECT_EQ(label.Text(), Gbk("资源数:123456"));
  EXPECT_GT(label.measuredWidth, widthBefore);
  // Exactly one paint, made on this thread and not on the worker's.
  EXPECT_EQ(paintThreads, std::vector<DWORD>{GetCurrentThreadId()});
}

TEST_F(LabelTest, EmptyCaptionPaintsOnlyBackgroundAndFrame) {
  constexpr ArgbColor kRed = 0xFFFF0000;
  constexpr ArgbColor kGreen = 0xFF00FF00;
  Ex_Label label;
  LabelOptions options;
  options.backColor1 = kRed;
  options.backColor2 = kRed;
  options.border = kGreen;
  // A 60 x 20 label with an empty caption, a red background and a green frame.
  CreateLabel(label, MakeRectF(10, 10, 60, 20), "", options);
  const Pixels pixels = ReadPixels(label);
  // (30, 10) is the centre; the four frame samples sit in the middle of each outermost row and
  // column.
  EXPECT_TRUE(ColourNear(pixels.At(30, 10), kRed));
  // All four sides of the frame show, the background never covers part of it.
  EXPECT_TRUE(ColourNear(pixels.At(0, 10), kGreen));
  EXPECT_TRUE(ColourNear(pixels.At(30, 0), kGreen));
  EXPECT_TRUE(ColourNear(pixels.At(59, 10), kGreen));
  EXPECT_TRUE(ColourNear(pixels.At(30, 19), kGreen));

  label.BackMode(kNoBackground);
  label.Border(frame_style::kNone);
  // With neither background nor frame and no caption, even a threshold of alpha 1 finds no pixel.
  EXPECT_FALSE(InkFound(ReadPixels(label).InkBounds(1))) << "nothing at all";

  // With a caption and the keyboard cue the dotted focus frame is drawn too.
  label.Text("x");
  // Labels are not focusable by default, so the focus request would fail without this.
  label.Focusable(true);
  ASSERT_TRUE(window->RequestFocus(&label, FocusCause::kKeyboard));
  // The top row is counted over its 60 columns: more than 10 painted pixels show a frame, fewer
  // than 55 show gaps between the dots.
  label.Paint();
  const Pixels focused = ReadPixels(label);
  int frameDots = 0;
  for (int x = 0; x < 60; ++x) frameDots += (focused.At(x, 0) >> 24) > 0 ? 1 : 0;
  EXPECT_GT(frameDots, 10);
  EXPECT_LT(frameDots, 55) << "dashed, not solid";
  // Focus is released so the window does not end the test still holding it.
  window->ReleaseFocus(&label);
}

TEST_F(LabelTest, AutoContrastFollowsTheWindowBackground) {
  Ex_Label label;
  LabelOptions options;
  options.autoContrast = true;
  // The text colour's alpha of C0 must survive; only its colour part is chosen anew.
  options.textColor = 0xC0336699;
  CreateLabel(label, MakeRectF(10, 10, 100, 24), "MMMM", options);
  // The strongest ink pixel shows the chosen colour with the text colour's alpha.
  auto strongestInk = [&] {
    const Pixels pixels = ReadPixels(label);
    std::uint32_t best = 0;
    // Picks the pixel with the highest alpha; among equal ones the first stays.
    for (std::uint32_t p : pixels.argb) best = (p >> 24) > (best >> 24) ? p : best;
    return best;
  };
  struct Case {
    COLORREF background;
    std::uint32_t ink;
  };
  // The dark backgrounds get white ink and the light one black, each with the alpha C0 taken from
  // the text colour.
  for (const Case& c : {Case{RGB(20, 30, 40), 0xC0FFFFFF}, Case{RGB(235, 235, 220), 0xC0000000},
                        Case{RGB(10, 10, 10), 0xC0FFFFFF}}) {
    window->backgroundColour = c.background;
    // The window asks contrasting labels to redraw as it renders anew.
    DispatchEvent(&label, control_event::kWindowRendered, 0, 0);
    EXPECT_TRUE(ColourNear(strongestInk(), c.ink, 4)) << "background " << std::hex << c.background;
  }
}

TEST_F(LabelTest, GlowSpreadsAroundTheCaption) {
  Ex_Label plain;
  Ex_Label glowing;
  LabelOptions options;
  options.textColor = kOpaqueBlack;
  CreateLabel(plain, MakeRectF(10, 10, 120, 30), "MMMM", options);
  options.textEffect = text_effect::kGlow;
  options.effectColor = 0xFFFFFFFF;
  CreateLabel(glowing, MakeRectF(10, 50, 120, 30), "MMMM", options);
  // A low threshold of 8 lets the faint edge of the glow count as ink; both labels have the same
  // size, so their local bounds compare directly.
  const RECT bare = ReadPixels(plain).InkBounds(8);
  const RECT halo = ReadPixels(glowing).InkBounds(8);
  ASSERT_TRUE(InkFound(bare));
  EXPECT_LT(halo.left, bare.left);
  EXPECT_GT(halo.right, bare.right);
  // Only the left, right and top bounds are required to grow.
  EXPECT_LT(halo.top, bare.top);
}

TEST_F(LabelTest, MeasureTextFollowsTheCaptionAndTheLayout) {
  Ex_Label two;
  Ex_Label four;
  CreateLabel(two, MakeRectF(10, 10, 200, 24), "MM");
  CreateLabel(four, MakeRectF(10, 40, 200, 24), "MMMM");
  // Twice the letters measure about twice as wide, within 35 percent; a single line has the same
  // height either way.
  EXPECT_NEAR(static_cast<double>(four.measuredWidth) / two.measuredWidth, 2.0, 0.35);
  EXPECT_EQ(four.measuredHeight, two.measuredHeight);

  Ex_Label wrapping;
  LabelOptions options;
  options.wordWrap = true;
  // With word wrap the line break gives two lines, about twice the one-line height.
  CreateLabel(wrapping, MakeRectF(10, 70, 200, 60), "MM\nMM", options);
  EXPECT_NEAR(static_cast<double>(wrapping.measuredHeight) / two.measuredHeight, 2.0, 0.35);

  // Resizing measures again; an empty caption measures nothing.
  four.Text("");
  // Clearing the caption drops the measured width to 0.
  EXPECT_EQ(four.measuredWidth, 0);
  four.Text("MMMM");
  // After a resize to 300 the four letters still measure about twice the two, within 35 percent of
  // that width.
  four.Width(300);
  EXPECT_NEAR(four.measuredWidth, 2 * two.measuredWidth, 0.35 * 2 * two.measuredWidth);
}

}  // namespace
