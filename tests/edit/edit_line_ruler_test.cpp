// Ex_EditLineRuler: characters of a long line measured beside kept anchors
// sit exactly where measuring them in the whole line puts them, across
// edits of the line; run advances match the distance between their ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/handles.h"
#include "ui/controls/edit/edit_line_ruler.h"
#include "tests/edit/measure_canvas.h"
#include "ui/core/toolkit.h"
#include "ui/gfx/text_drawing.h"
#include "ui/host/toolkit_startup.h"

namespace {

// Measured with the hint the edit box's graphics has.
class EditLineRulerTest : public MeasureCanvasTest {
 protected:
  void SetUp() override {
    MeasureCanvasTest::SetUp();
    GdipSetTextRenderingHint(graphics.Get(), Gdiplus::TextRenderingHintAntiAliasGridFit);
  }

  Ex_EditLineRuler::Layout Layout() const {
    return Ex_EditLineRuler::Layout{graphics.Get(), DefaultFont(), format.Get(), RectF{0, 3, 0, 0}};
  }
  RectF Whole(const std::wstring& text, int index) const {
    RectF box;
    draw::MeasureTextRange(graphics.Get(), text, DefaultFont(), format.Get(), index, 1, RectF{0, 3, 0, 0}, box);
    return box;
  }
};

// Words of several widths, Chinese without blanks, a long word, narrow and
// wide letters: anything an advance could depend on.
std::wstring LongText() {
  const wchar_t* words[] = {L"keyword ", L"fj ", L"WWW  ", L"\x7B2C\x4E00\x884C\x6587\x672C ", L"gjpqy ",
                            L"http://pan.example.com/s/1a2B3c4D5e6F7g8H9i0JkLmNoPqRsTuVwXyZ0123456789abcdefghij ",
                            L"i.l! ", L"\x4E2D\x6587\x4E2D\x6587\x4E2D\x6587\x4E2D\x6587"};
  std::wstring text;
  for (int i = 0; text.size() < 3000; ++i) text += words[(i * 7) % 8];
  return text;
}

TEST_F(EditLineRulerTest, CharactersSitWhereTheWholeLinePutsThemAcrossEdits) {
  Ex_EditLineRuler ruler;
  std::wstring text = LongText();
  // An order that jumps about: every anchor is met near and far.
  const int indexes[] = {1500, 1501, 1490, 1540, 12, 0, 2900, 1505, 2400, 700, 1499, 2999};
  auto check = [&](const char* stage) {
    for (int index : indexes) {
      if (index >= static_cast<int>(text.size())) continue;
      SCOPED_TRACE(testing::Message() << stage << ", character " << index);
      RectF box;
      ASSERT_TRUE(ruler.CharBox(Layout(), 1, text, index, box));
      EXPECT_EQ(box, Whole(text, index));
    }
  };
  check("first measures");
  check("again, from the anchors");
  text.insert(1500, L"x");  // typing: anchors before the edit stay, after it go
  check("after a character typed");
  text.erase(1500, 1);
  check("after Backspace");
  text.insert(20, L"\x4E2D\x6587 ");
  check("after an edit near the start");
  text.replace(0, 1, L"W");
  check("after the first character changed");
}

TEST_F(EditLineRulerTest, RunAdvancesAreTheDistanceBetweenTheirEnds) {
  Ex_EditLineRuler ruler;
  const std::wstring text = LongText();
  const int runs[][2] = {{0, 8}, {8, 11}, {11, 16}, {16, 21}, {100, 180}, {1000, 1001}, {2000, 2040}};
  for (int pass = 0; pass < 2; ++pass) {  // measured, then kept
    for (const auto& run : runs) {
      SCOPED_TRACE(testing::Message() << "run " << run[0] << ".." << run[1] << " pass " << pass);
      float advance = 0;
      ASSERT_TRUE(ruler.RunAdvance(Layout(), text, run[0], run[1], advance));
      EXPECT_EQ(advance, Whole(text, run[1]).x - Whole(text, run[0]).x);
    }
  }
}

TEST_F(EditLineRulerTest, TabsAndTrailingBlanksAreMeasuredInTheWholeLine) {
  Ex_EditLineRuler ruler;
  std::wstring text = LongText();
  text.insert(1200, L"\t");  // positions after a tab follow the tab stops
  text += L"   ";
  for (int index : {1190, 1201, 1210, 1600, static_cast<int>(text.size()) - 2, static_cast<int>(text.size()) - 1}) {
    SCOPED_TRACE(index);
    RectF box;
    ASSERT_TRUE(ruler.CharBox(Layout(), 1, text, index, box));
    EXPECT_EQ(box, Whole(text, index));
  }
  float advance = 0;
  EXPECT_FALSE(ruler.RunAdvance(Layout(), text, 1195, 1205, advance)) << "a run with a tab has no advance of its own";
}

}  // namespace
