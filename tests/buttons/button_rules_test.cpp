// The rules behind the buttons' and radios' looks, without a window: the
// face colour tables, mnemonic keys, the dialog button's skin cells, caption
// nudge and light-spot path, and the radio's sprite cells and geometry.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ui/controls/buttons/dialog_button_spot.h"
#include "ui/controls/buttons/mnemonic.h"
#include "ui/controls/buttons/radio_geometry.h"
#include "ui/controls/buttons/text_control_face.h"
#include "ui/gfx/text_drawing.h"

namespace {

struct FaceCase {
  int state;
  // Alphas of fill, gradient top, gradient bottom, outer, inner, bottom line.
  int alphas[6];
  COLORREF fill;
};

TEST(TextControlFace, EveryStateHasItsAlphasAndColours) {
  const FaceCase cases[] = {
      {text_state::kNormal, {204, 0, 102, 80, 51, 25}, 0xECECEC},
      {text_state::kHot, {204, 21, 153, 70, 51, 30}, 0xECECEC},
      {text_state::kPressed, {204, 153, 21, 70, 51, 10}, 0xECECEC},
      {text_state::kFocused, {204, 51, 153, 80, 61, 25}, 0xECECEC},
      {text_state::kFaded, {51, 51, 51, 35, 30, 0}, 0xFFFFFF},
  };
  const COLORREF window = RGB(0x12, 0x34, 0x56);
  for (const FaceCase& c : cases) {
    SCOPED_TRACE("state " + std::to_string(c.state));
    const FaceTable& table = FaceTableForState(c.state);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(table[i].alpha, c.alphas[i]) << "entry " << i;
    EXPECT_EQ(FaceColour(c.state, FaceRole::Fill, window), draw::MakeArgb(c.fill, c.alphas[0]));
    // The gradient is tinted with the window's background colour.
    EXPECT_EQ(FaceColour(c.state, FaceRole::GradientTop, window), draw::MakeArgb(window, c.alphas[1]));
    EXPECT_EQ(FaceColour(c.state, FaceRole::GradientBottom, window), draw::MakeArgb(window, c.alphas[2]));
    EXPECT_EQ(FaceColour(c.state, FaceRole::OuterBorder, window), draw::MakeArgb(kBlack, c.alphas[3]));
    EXPECT_EQ(FaceColour(c.state, FaceRole::InnerBorder, window), draw::MakeArgb(kWhite, c.alphas[4]));
    EXPECT_EQ(FaceColour(c.state, FaceRole::BottomLine, window), draw::MakeArgb(kBlack, c.alphas[5]));
  }
}

TEST(TextControlFace, UnknownStatesDrawAsNormal) {
  EXPECT_EQ(&FaceTableForState(7), &FaceTableForState(text_state::kNormal));
  EXPECT_EQ(&FaceTableForState(-5), &FaceTableForState(text_state::kNormal));
}

TEST(Mnemonic, KeyIsTheCharacterAfterTheFirstAmpersand) {
  const std::pair<std::wstring, int> cases[] = {
      {L"&Search", 'S'},
      {L"Se&arch", 'a'},
      {L"Search", 0},
      {L"Search&", 0},            // a trailing "&" marks nothing
      {L"", 0},
      {L"\x5426(&N)", 'N'},       // 否(&N)
      {L"&\x641C\x7D22", 0x641C}, // a Chinese character after "&"
      {L"A&&B", 0},               // "&&" is a literal ampersand
      {L"A&&B&c", 'c'},
      {L"&&&x", 'x'},
  };
  for (const auto& [caption, key] : cases) EXPECT_EQ(MnemonicKey(caption), key) << std::string(caption.begin(), caption.end());
}

TEST(DialogButton, SkinCellPerState) {
  EXPECT_EQ(DialogSkinCellX(text_state::kNormal), 0);
  EXPECT_EQ(DialogSkinCellX(text_state::kHot), 14);
  EXPECT_EQ(DialogSkinCellX(text_state::kFocused), 14);
  EXPECT_EQ(DialogSkinCellX(text_state::kPressed), 28);
  EXPECT_EQ(DialogSkinCellX(text_state::kFaded), 0);
  EXPECT_EQ(DialogSkinCellX(9), 0);
}

TEST(DialogButton, CaptionNudgePerLayout) {
  struct Case {
    int layout;
    RectF text, image;
  };
  const Case cases[] = {
      {image_layout::kImageLeftCentred, {8, 8, 10, 10}, {8, 8, 4, 4}},
      {image_layout::kImageAtLeftEdge, {14, 8, 10, 10}, {14, 8, 4, 4}},
      {image_layout::kImageAboveCentred, {9, 8, 10, 10}, {10, 6, 4, 4}},
      {image_layout::kImageAtTopEdge, {9, 14, 10, 10}, {10, 12, 4, 4}},
      {image_layout::kCentredOnEachOther, {10, 10, 10, 10}, {10, 10, 4, 4}},
      {image_layout::kTextAtLeftEdge, {10, 10, 10, 10}, {10, 10, 4, 4}},
  };
  for (const Case& c : cases) {
    RectF text{10, 10, 10, 10}, image{10, 10, 4, 4};
    NudgeDialogButtonLayout(c.layout, text, image);
    EXPECT_EQ(text, c.text) << "layout " << c.layout;
    EXPECT_EQ(image, c.image) << "layout " << c.layout;
  }
}

TEST(DialogButton, SpotRunsClockwiseAndTurnsAtTheEdges) {
  // A 56 x 20 button: the spot turns at x = 54 and y = 16.
  HighlightSpot spot;
  std::vector<std::pair<float, float>> path;
  std::vector<int> phases;
  for (int i = 0; i < 30; ++i) {
    spot.Step(56, 20);
    path.emplace_back(spot.x, spot.y);
    phases.push_back(spot.phase);
  }
  const std::vector<std::pair<float, float>> expected = {
      {12, 0}, {18, 0}, {24, 0}, {30, 0}, {36, 0}, {42, 0}, {48, 0}, {54, 0},  // right along the top
      {54, 6}, {54, 12}, {54, 16},                                              // down the right side
      {48, 16}, {42, 16}, {36, 16}, {30, 16}, {24, 16}, {18, 16}, {12, 16}, {6, 16}, {0, 16},
      {0, 10}, {0, 4}, {0, 0},                                                  // up the left side
      {6, 0}, {12, 0}, {18, 0}, {24, 0}, {30, 0}, {36, 0}, {42, 0}};
  EXPECT_EQ(path, expected);
  EXPECT_EQ(phases[7], spot_phase::kRight);   // at x = 54
  EXPECT_EQ(phases[10], spot_phase::kBottom); // at y = 16
  EXPECT_EQ(phases[19], spot_phase::kLeft);   // at x = 0
  EXPECT_EQ(phases[22], spot_phase::kTop);    // back at the top left
}

TEST(DialogButton, SpotRestartsAndRepairsAnUnknownPhase) {
  HighlightSpot spot;
  spot.phase = 9;
  spot.Step(70, 26);
  EXPECT_EQ(spot.phase, spot_phase::kTop);
  spot.x = 30;
  spot.Restart();
  EXPECT_EQ(spot.phase, spot_phase::kTop);
  EXPECT_EQ(spot.x, 6);
  EXPECT_EQ(spot.y, 0);
}

TEST(Radio, SpriteCellAndHotRule) {
  EXPECT_EQ(RadioCellX({.checked = false, .hot = false}), 0);
  EXPECT_EQ(RadioCellX({.checked = false, .hot = true}), 17);
  EXPECT_EQ(RadioCellX({.checked = true, .hot = false}), 34);
  EXPECT_EQ(RadioCellX({.checked = true, .hot = true}), 51);
  EXPECT_FALSE(RadioMarkIsHot(text_state::kNormal, false));
  EXPECT_FALSE(RadioMarkIsHot(text_state::kFocused, false));
  EXPECT_TRUE(RadioMarkIsHot(text_state::kHot, false));
  EXPECT_TRUE(RadioMarkIsHot(text_state::kPressed, false));
  EXPECT_TRUE(RadioMarkIsHot(text_state::kFaded, false));
  EXPECT_TRUE(RadioMarkIsHot(text_state::kNormal, true));  // once, after a click
}

TEST(Radio, MarkBoxAndCentring) {
  // A radio 20 pixels high: box (4, 4, 20, 12); the 17 x 17 mark overhangs it
  // by 2.5 rows at the top and bottom and is clipped to its middle 12 rows.
  const RectF box = RadioMarkBox(20);
  EXPECT_EQ(box, (RectF{4, 4, 20, 12}));
  int x = 0, y = 0;
  RadioMarkOrigin(box, x, y);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(RadioMarkBox(25.7f), (RectF{4, 4, 20, 17}));
  RadioMarkOrigin(RadioMarkBox(25), x, y);
  EXPECT_EQ(y, 4);
}

TEST(Radio, FocusRectangleIsCutInsideTheRightEdge) {
  // A short caption keeps its frame; a long one ends 2 pixels inside.
  EXPECT_EQ(RadioFocusRect(RectF{24, 3, 30, 14}, 76), (RectF{22, 1, 33, 17}));
  const RectF cut = RadioFocusRect(RectF{24, 3, 60, 14}, 76);
  EXPECT_EQ(cut.x + cut.width, 74);
}

}  // namespace
