// Ex_EditBuffer: splitting at CR LF, masking and TAB display, inserting and
// deleting by byte range without splitting a two-byte character, measuring,
// and whole-text reads from another thread.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/text.h"
#include "tests/edit/measure_canvas.h"
#include "ui/controls/edit/edit_buffer.h"
#include "base/handles.h"
#include "ui/core/toolkit.h"
#include "ui/host/toolkit_startup.h"

using testing_support::Gbk;

namespace {

// Passed as the multi-line argument of SetText, InsertText and DeleteRange; with kSingle the
// stored text ends at the first CR LF.
constexpr int kSingle = 0;
constexpr int kMulti = 1;

std::vector<int> LineStarts(const Ex_EditBuffer& buffer) {
  std::vector<int> starts;
  for (int line = 1; line <= buffer.GetLineCount(); ++line) starts.push_back(buffer.GetLineStart(line));
  return starts;
}

// One SetText expectation: the input and its multi-line flag, the text GetText must return
// afterwards, and the line starts LineStarts must report.
struct SetTextCase {
  const char* name;
  std::string input;
  int multiLine;
  std::string stored;
  std::vector<int> starts;
};

TEST(EditBufferText, SetTextSplitsAtCrLfAndDropsLoneLineFeeds) {
  const std::string zhong = Gbk("中");
  // The NUL case is built with an explicit length of 7 because a plain literal would end at its
  // first NUL. With both NULs dropped, "ab\r\nc" puts c at byte 5. For "\r\n\r\n" the third line
  // is empty and begins at 5, one past the last byte.
  const SetTextCase cases[] = {
      {"single line keeps the first line", "a\r\nb", kSingle, "a", {1}},
      {"multi-line splits after CR LF", "a\r\nb", kMulti, "a\r\nb", {1, 4}},
      {"a lone LF is removed", "a\nb", kMulti, "ab", {1}},
      {"an LF at the very start is removed", "\nab", kMulti, "ab", {1}},
      {"a lone CR stays and ends no line", "a\rb", kMulti, "a\rb", {1}},
      {"empty text has one line", "", kMulti, "", {1}},
      {"single line without CR LF keeps everything", "abc def", kSingle, "abc def", {1}},
      {"NUL bytes are dropped", std::string("a\0b\r\n\0c", 7), kMulti, "ab\r\nc", {1, 5}},
      {"empty lines count", "\r\n\r\n", kMulti, "\r\n\r\n", {1, 3, 5}},
      {"two-byte characters never end a line", zhong + "\r\n" + zhong, kMulti, zhong + "\r\n" + zhong, {1, 5}},
  };
  for (const SetTextCase& c : cases) {
    SCOPED_TRACE(c.name);
    Ex_EditBuffer buffer;
    buffer.SetText(c.input, c.multiLine, 0, "*");
    EXPECT_EQ(buffer.GetText(), c.stored);
    // The length counts bytes, so the last case reports 6: two bytes for each character and two
    // for the CR LF.
    EXPECT_EQ(buffer.GetLength(), static_cast<int>(c.stored.size()));
    EXPECT_EQ(LineStarts(buffer), c.starts);
  }
}

TEST(EditBufferText, LineTextsRangesAndInvalidLines) {
  Ex_EditBuffer buffer;
  buffer.SetText("one\r\ntwo words\r\n", kMulti, 0, "*");
  ASSERT_EQ(buffer.GetLineCount(), 3);
  EXPECT_EQ(buffer.GetLineText(1), "one");
  EXPECT_EQ(buffer.GetLineText(2), "two words");
  EXPECT_EQ(buffer.GetLineText(3), "");
  EXPECT_EQ(buffer.GetLineText(2, 3), "two");
  EXPECT_EQ(buffer.GetLineText(2, std::nullopt, true), "two words") << "spaces are shown as spaces";
  // Positions are 1-based and the end is exclusive. "one" takes bytes 1 to 3 and the CR LF takes 4
  // and 5, so bytes 6, 7 and 8 hold "two" and byte 9 is the blank.
  EXPECT_EQ(buffer.GetRange(6, 9), "two");
  EXPECT_EQ(buffer.GetRange(9, 6), "two") << "either order";
  // Line numbers outside 1..3 yield empty text, a start of 0 and an empty rect rather than
  // failing. 4 is the line just past the last one.
  for (int bad : {0, -1, 4, 1000}) {
    EXPECT_EQ(buffer.GetLineText(bad), "");
    EXPECT_EQ(buffer.GetLineStart(bad), 0);
    EXPECT_EQ(buffer.GetLineRect(bad), RectF{});
    EXPECT_FALSE(buffer.IsValidLine(bad));
  }
}

TEST(EditBufferText, MaskedDisplayShowsOneMaskPerCharacter) {
  Ex_EditBuffer buffer;
  // A third argument of 2 masks the displayed line, while GetLineText without the display flag
  // still returns the stored bytes.
  buffer.SetText("a b", kSingle, 2, "*");
  EXPECT_EQ(buffer.GetLineText(1, std::nullopt, true), "***");
  EXPECT_EQ(buffer.GetLineText(1), "a b") << "the stored text is not masked";

  buffer.SetText(Gbk("中"), kSingle, 2, "*");
  EXPECT_EQ(buffer.GetLineText(1, std::nullopt, true), "*") << "a two-byte character is one mask";

  const std::string dot = Gbk("●");
  // "中a文" is three characters in five bytes. Each shows as one copy of the mask's first character,
  // itself two bytes here, so the display is three dots whatever the byte width of each source
  // character.
  buffer.SetText(Gbk("中a文"), kSingle, 2, dot + "x");
  EXPECT_EQ(buffer.GetLineText(1, std::nullopt, true), dot + dot + dot) << "only the first mask character is used";

  buffer.SetText("ab", kSingle, 2, "");
  EXPECT_EQ(buffer.GetLineText(1, std::nullopt, true), "**") << "an empty mask falls back to *";
}

// One edit: when insert is set, text goes in at byte a and b is unused; otherwise the bytes from a
// up to b are deleted, in either order.
struct EditCase {
  const char* name;
  std::string before;
  bool insert;
  int a;
  int b;  // end of a deletion
  std::string text;  // inserted text
  std::string after;
};

TEST(EditBufferText, InsertAndDeleteByByteRangeKeepCharactersWhole) {
  const std::string zh = Gbk("中");
  const std::string wen = Gbk("文");
  // Byte layout: a(1), 中(2,3), then 文(4,5) or b(4). Inserting at 3 lands on the second byte of 中
  // and moves to 2. Deleting 3..4 takes only that second byte, so all of 中 goes. Deleting 1..3
  // takes a and the first byte of 中, so 中 goes too and only b remains. Clamping turns -5 into 1
  // and 99 into 4.
  const EditCase cases[] = {
      {"delete inside", "abc", false, 2, 3, "", "ac"},
      {"delete reversed", "abc", false, 3, 2, "", "ac"},
      {"insert at start", "abc", true, 1, 0, "x", "xabc"},
      {"insert at end", "abc", true, 4, 0, "x", "abcx"},
      {"insert past the end goes to the end", "abc", true, 99, 0, "x", "abcx"},
      {"insert before the start goes to the start", "abc", true, -5, 0, "x", "xabc"},
      {"insert inside a two-byte character moves before it", "a" + zh + "b", true, 3, 0, "x", "ax" + zh + "b"},
      {"delete from inside a two-byte character takes it whole", "a" + zh + wen, false, 3, 4, "", "a" + wen},
      {"delete ending inside a two-byte character takes it whole", "a" + zh + "b", false, 1, 3, "", "b"},
      {"delete of nothing", "abc", false, 2, 2, "", "abc"},
      {"delete beyond the end is limited", "abc", false, 2, 50, "", "a"},
      {"delete across a line break joins lines", "ab\r\ncd", false, 3, 5, "", "abcd"},
      {"insert a line break", "abcd", true, 3, 0, "\r\n", "ab\r\ncd"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    Ex_EditBuffer buffer;
    buffer.SetText(c.before, kMulti, 0, "*");
    if (c.insert) {
      buffer.InsertText(c.a, c.text, kMulti);
    } else {
      buffer.DeleteRange(c.a, c.b, kMulti);
    }
    EXPECT_EQ(buffer.GetText(), c.after);
  }
}

TEST(EditBufferText, InsertingIntoASingleLineBufferKeepsOneLine) {
  Ex_EditBuffer buffer;
  buffer.SetText("ab", kSingle, 0, "*");
  // The insert first forms "ax\r\nyb"; single-line mode then keeps only "ax", so the original b
  // after the insertion point is lost along with y.
  buffer.InsertText(2, "x\r\ny", kSingle);
  EXPECT_EQ(buffer.GetText(), "ax") << "what follows the first CR LF is dropped";
  EXPECT_EQ(buffer.GetLineCount(), 1);
}

TEST(EditBufferText, ColumnsAndPositionsCountCharactersNotBytes) {
  Ex_EditBuffer buffer;
  const std::string zh = Gbk("中");
  buffer.SetText("a" + zh + "b\r\n" + zh, kMulti, 0, "*");  // bytes: a(1) zh(2,3) b(4) CR LF zh(7,8)
  EXPECT_EQ(buffer.LineColumns(1), 3);
  EXPECT_EQ(buffer.LineColumns(2), 1);
  // Column 0 is the first byte. Column 2 skips both bytes of 中 to reach b at 4, and column 3 is 5,
  // the CR just after the line's last character.
  EXPECT_EQ(buffer.PositionFromColumn(1, 0), 1);
  EXPECT_EQ(buffer.PositionFromColumn(1, 1), 2);
  EXPECT_EQ(buffer.PositionFromColumn(1, 2), 4);
  EXPECT_EQ(buffer.PositionFromColumn(1, 3), 5);
  EXPECT_EQ(buffer.PositionFromColumn(1, 40), 5) << "a column past the line stays at its end";
  EXPECT_EQ(buffer.PositionFromColumn(2, 1), 9);
  EXPECT_EQ(buffer.PositionFromColumn(3, 0), 0);

  int line = 0;
  int column = 0;
  buffer.ColumnFromPosition(4, line, column);
  EXPECT_EQ(line, 1);
  EXPECT_EQ(column, 2);
  buffer.ColumnFromPosition(7, line, column);
  EXPECT_EQ(line, 2);
  EXPECT_EQ(column, 0);
  buffer.ColumnFromPosition(9, line, column);
  EXPECT_EQ(line, 2);
  EXPECT_EQ(column, 1);
}

using EditBufferMeasure = MeasureCanvasTest;

TEST_F(EditBufferMeasure, EmptyTextMeasuresToNothing) {
  Ex_EditBuffer buffer;
  buffer.SetText("", kMulti, 0, "*");
  buffer.MeasureLines(graphics.Get(), RectF{0, 0, 200, 100}, DefaultFont(), format.Get(), 3);
  EXPECT_EQ(buffer.GetLineCount(), 1);
  // An empty text gives zero total height and an empty rect for its single line. Line height and
  // character width are still set from the reference character, as the message says.
  EXPECT_EQ(buffer.GetTotalHeight(), 0);
  EXPECT_EQ(buffer.GetLineRect(1), RectF{});
  EXPECT_GT(buffer.GetLineHeight(), 8) << "the reference character is measured anyway";
  EXPECT_GT(buffer.GetCharWidth(), 2);
}

TEST_F(EditBufferMeasure, LinesStackAndTheWidestWins) {
  Ex_EditBuffer buffer;
  buffer.SetText("short\r\n\r\na much longer line", kMulti, 0, "*");
  // Every mask is measured in the same 400-wide rect, and the total of 3h shows each line takes
  // exactly one row. The rows stack at y 0, h and 2h whatever the mask, and the widest line, the
  // third, sets GetMaxLineWidth.
  for (int mask : {3, 0, 2}) {
    SCOPED_TRACE(mask);
    buffer.MeasureLines(graphics.Get(), RectF{0, 0, 400, 100}, DefaultFont(), format.Get(), mask);
    const int h = buffer.GetLineHeight();
    ASSERT_GT(h, 8);
    EXPECT_EQ(buffer.GetLineRect(1).y, 0);
    EXPECT_EQ(buffer.GetLineRect(2).y, static_cast<float>(h));
    EXPECT_EQ(buffer.GetLineRect(2).height, static_cast<float>(h)) << "an empty line is one row high";
    EXPECT_EQ(buffer.GetLineRect(3).y, static_cast<float>(2 * h));
    EXPECT_EQ(buffer.GetTotalHeight(), 3 * h);
    EXPECT_GT(buffer.GetLineRect(3).width, buffer.GetLineRect(1).width * 2);
    EXPECT_EQ(buffer.GetMaxLineWidth(), static_cast<int>(buffer.GetLineRect(3).width));
  }
}

TEST_F(EditBufferMeasure, WrappingKeepsTheWrappedHeightOfALongLine) {
  Ex_EditBuffer buffer;
  std::string longLine;
  // Forty copies of "word " make a 200-byte line, measured in a rect only 120 wide.
  for (int i = 0; i < 40; ++i) longLine += "word ";
  buffer.SetText("x\r\n" + longLine, kMulti, 0, "*");
  buffer.MeasureLines(graphics.Get(), RectF{0, 0, 120, 100}, DefaultFont(), format.Get(), 2);
  // With mask 2 the long line wraps to more than two and a half rows. With 3, which the message
  // ties to a horizontal bar, it stays one row and is wider than the rect.
  EXPECT_GT(buffer.GetLineRect(2).height, 2.5f * buffer.GetLineHeight());
  buffer.MeasureLines(graphics.Get(), RectF{0, 0, 120, 100}, DefaultFont(), format.Get(), 3);
  EXPECT_EQ(buffer.GetLineRect(2).height, static_cast<float>(buffer.GetLineHeight())) << "no wrapping with a horizontal bar";
  EXPECT_GT(buffer.GetLineRect(2).width, 120.0f);
}

TEST_F(EditBufferMeasure, AnEditReusesTheMeasuresOfUnchangedLines) {
  Ex_EditBuffer buffer;
  buffer.SetText("alpha\r\nbeta\r\ngamma", kMulti, 0, "*");
  buffer.MeasureLines(graphics.Get(), RectF{0, 0, 400, 100}, DefaultFont(), format.Get(), 3);
  const RectF gamma = buffer.GetLineRect(3);
  buffer.InsertText(buffer.PositionFromColumn(1, 5), "!!!!", kMulti);
  buffer.MeasureLines(graphics.Get(), RectF{0, 0, 400, 100}, DefaultFont(), format.Get(), 3);
  EXPECT_EQ(buffer.GetLineText(1), "alpha!!!!");
  EXPECT_EQ(buffer.GetLineRect(3), gamma);
  // The changed line is measured anew, not taken from the cache.
  Ex_EditBuffer fresh;
  fresh.SetText("alpha!!!!", kMulti, 0, "*");
  fresh.MeasureLines(graphics.Get(), RectF{0, 0, 400, 100}, DefaultFont(), format.Get(), 3);
  EXPECT_EQ(buffer.GetLineRect(1).width, fresh.GetLineRect(1).width);
}

TEST_F(EditBufferMeasure, MeasuresKeptAcrossEditsMatchAFreshMeasure) {
  // Lines of different widths, so a measure kept for the wrong line shows.
  std::string text;
  // Line i holds 3 + (i*7) % 23 copies of m (3, 10, 17, 4, and so on). The closing CR LF leaves an
  // empty thirteenth line. Each edit below starts from a fresh buffer, so the cases do not
  // compound.
  for (int i = 0; i < 12; ++i) text += std::string(static_cast<size_t>(3 + (i * 7) % 23), 'm') + "\r\n";
  struct Edit {
    const char* name;
    bool insert;
    int a;
    int b;
    std::string inserted;
  };
  // An a of 0 or -1 in a deletion is a marker read below, not a position.
  const Edit edits[] = {
      {"a character in the middle", true, 40, 0, "w"},
      {"a line break in the middle", true, 40, 0, "\r\n"},
      {"several lines pasted", true, 60, 0, "ab\r\ncd\r\nef"},
      {"a line break deleted", false, 0, 0, ""},  // filled in below: the CR LF after line 3
      {"only the CR of a line break", false, -1, 0, ""},
      {"a span of lines", false, 20, 90, ""},
      {"at the very end", true, 100000, 0, "tail"},
      {"at the very start", true, 1, 0, "\r\nhead"},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    Ex_EditBuffer buffer;
    buffer.SetText(text, kMulti, 0, "*");
    buffer.MeasureLines(graphics.Get(), RectF{0, 0, 400, 100}, DefaultFont(), format.Get(), 3);
    const int crlf = buffer.GetLineStart(4) - 2;  // the CR ending line 3
    if (e.insert) {
      buffer.InsertText(e.a, e.inserted, kMulti);
    } else if (e.a == 0) {
      buffer.DeleteRange(crlf, crlf + 2, kMulti);
    } else if (e.a == -1) {
      // Deleting only the CR leaves a lone LF. Whatever the buffer keeps of it, the fresh buffer
      // built from GetText is the reference.
      buffer.DeleteRange(crlf, crlf + 1, kMulti);
    } else {
      buffer.DeleteRange(e.a, e.b, kMulti);
    }
    buffer.MeasureLines(graphics.Get(), RectF{0, 0, 400, 100}, DefaultFont(), format.Get(), 3);
    Ex_EditBuffer fresh;
    // The reference is measured from scratch. Any line rect, maximum width or total height carried
    // over wrongly from before the edit therefore shows up as a difference.
    fresh.SetText(buffer.GetText(), kMulti, 0, "*");
    fresh.MeasureLines(graphics.Get(), RectF{0, 0, 400, 100}, DefaultFont(), format.Get(), 3);
    ASSERT_EQ(buffer.GetLineCount(), fresh.GetLineCount());
    for (int line = 1; line <= fresh.GetLineCount(); ++line) {
      EXPECT_EQ(buffer.GetLineRect(line), fresh.GetLineRect(line)) << "line " << line;
    }
    EXPECT_EQ(buffer.GetMaxLineWidth(), fresh.GetMaxLineWidth());
    EXPECT_EQ(buffer.GetTotalHeight(), fresh.GetTotalHeight());
  }
}

TEST_F(EditBufferMeasure, ALongLineMeasuredAfterEachEditMatchesAFreshMeasure) {
  // After a small edit a long line is measured from its previous measure;
  // whatever the edit, the result is what measuring it whole gives.
  std::string text;
  // Pieces are appended until the single line reaches at least 4000 bytes, mixing two-byte
  // characters, blanks, and narrow and wide Latin letters.
  for (int i = 0; text.size() < 4000; ++i) text += i % 3 == 0 ? Gbk("中文 ") : (i % 3 == 1 ? "keyword " : "fjW. ");
  struct Edit {
    const char* name;
    bool insert;
    int at;  // byte position; 0 = the end
    int bytes;
    std::string inserted;
  };
  // A negative at counts back from length + 1. After "blanks at the end" appends three blanks, -4
  // gives length - 3, the first of those blanks, so Q goes in just before them.
  const Edit edits[] = {
      {"a character in the middle", true, 2001, 0, "x"},
      {"Backspace in the middle", false, 2001, 1, ""},
      {"a Chinese character", true, 1500, 0, Gbk("第")},
      {"a word replaced", false, 1000, 8, ""},
      {"a blank in the middle", true, 3000, 0, " "},
      {"at the very start", true, 1, 0, "W"},
      {"the first character deleted", false, 1, 1, ""},
      {"at the very end", true, 0, 0, "tail"},
      {"blanks at the end", true, 0, 0, "   "},
      {"a character before the blanks at the end", true, -4, 0, "Q"},
      {"a tab", true, 2500, 0, "\t"},
      {"after the tab", true, 2600, 0, "y"},
  };
  // Masks 1 and 3 both contain the bit that 3 adds to the wrapping mask 2 in the wrapping test.
  for (int mask : {1, 3}) {
    // One buffer takes every edit in turn, so each MeasureLines builds on the measure left by the
    // previous edit. The Backspace case deletes the x inserted at 2001 just before it.
    Ex_EditBuffer buffer;
    buffer.SetText(text, kSingle, 0, "*");
    buffer.MeasureLines(graphics.Get(), RectF{0, 0, 400, 100}, DefaultFont(), format.Get(), mask);
    for (const Edit& e : edits) {
      SCOPED_TRACE(testing::Message() << e.name << ", scroll mask " << mask);
      // end is one past the last byte, the position where an insert appends.
      const int end = buffer.GetLength() + 1;
      const int at = e.at > 0 ? e.at : end + e.at;
      if (e.insert) {
        buffer.InsertText(at, e.inserted, kSingle);
      } else {
        buffer.DeleteRange(at, at + e.bytes, kSingle);
      }
      buffer.MeasureLines(graphics.Get(), RectF{0, 0, 400, 100}, DefaultFont(), format.Get(), mask);
      Ex_EditBuffer fresh;
      fresh.SetText(buffer.GetText(), kSingle, 0, "*");
      fresh.MeasureLines(graphics.Get(), RectF{0, 0, 400, 100}, DefaultFont(), format.Get(), mask);
      EXPECT_EQ(buffer.GetLineRect(1), fresh.GetLineRect(1));
      EXPECT_EQ(buffer.GetMaxLineWidth(), fresh.GetMaxLineWidth());
    }
  }
}

TEST(EditBufferThreads, AnotherThreadAlwaysReadsAWholeText) {
  // The writer alternates between two texts of different lengths; a reader
  // must only ever see one of them.
  Ex_EditBuffer buffer;
  const std::string shortText(10, 'a');
  const std::string longText(5000, 'b');
  buffer.SetText(shortText, kSingle, 0, "*");
  std::atomic<bool> stop{false};
  std::atomic<int> torn{0};
  std::atomic<int> reads{0};
  // The reader counts as torn every text that is neither of the two, until stop is set.
  std::thread reader([&] {
    while (!stop) {
      const std::string seen = buffer.GetText();
      if (seen != shortText && seen != longText) ++torn;
      ++reads;
    }
  });
  // The writer runs at least 20000 rounds and keeps going until the reader has made 10000 reads,
  // so the reads expectation holds once the loop ends. Odd rounds store the long text.
  for (int i = 0; i < 20000 || reads < 10000; ++i) buffer.SetText(i % 2 ? longText : shortText, kSingle, 0, "*");
  // stop is set only after the writer finishes, and the join comes before the counters are read,
  // so the reader's last increments are included.
  stop = true;
  reader.join();
  EXPECT_EQ(torn.load(), 0);
  EXPECT_GE(reads.load(), 10000);
}

}  // namespace
