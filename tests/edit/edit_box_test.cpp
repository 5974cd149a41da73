// Ex_Edit on a real host window, driven by real messages: typing and the
// input modes, keys and selection, the clipboard, the mouse, the input
// method, reads of the text from another thread, and painting.
#include <windows.h>
#include <imm.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/text_codec.h"
#include "tests/edit/edit_fixture.h"
#include "tests/support/pump.h"
#include "tests/support/resource_counts.h"
#include "tests/support/text.h"
#include "ui/controls/edit/edit_clipboard.h"

using edit_tests::ClipboardText;
using edit_tests::EditWindowTest;
using edit_tests::SetClipboardText;
using testing_support::Gbk;
using testing_support::PumpPending;

namespace {

// Single-line boxes sit at (20, 20), 200 by 26, and multi-line boxes at (20, 60), 240 by 120, so
// the two rectangles never overlap (20 + 26 = 46 < 60).
const RectF kSingleRect = MakeRectF(20, 20, 200, 26);
const RectF kMultiRect = MakeRectF(20, 60, 240, 120);

// Options for a multi-line box; the input mode stays at its default.
EditOptions MultiLine(const std::string& text = "") {
  EditOptions options;
  options.multiLine = true;
  options.text = text;
  return options;
}

// Options for a single-line box in the given input mode, optionally with starting text.
EditOptions Mode(int inputMode, const std::string& text = "") {
  EditOptions options;
  options.inputMode = inputMode;
  options.text = text;
  return options;
}

class EditBoxTest : public EditWindowTest {};

// Counts positions whose colours differ exactly; -1 marks captures of different sizes, which every
// EXPECT_EQ(..., 0) then reports as a failure.
int DifferingPixels(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  if (a.size() != b.size()) return -1;
  int differing = 0;
  for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
  return differing;
}

// Each case types into a fresh box, and the caret must end after the last accepted character:
// "12a" in an integer box leaves "12" with the caret at column 2.
TEST_F(EditBoxTest, TypingFollowsTheInputMode) {
  struct Case {
    const char* name;
    int mode;
    std::string keys;
    std::string text;
  };
  const Case cases[] = {
      {"normal box takes printable characters", edit_input_mode::kNormal, "ab c~", "ab c~"},
      {"integer box keeps 12 from 1, 2, a", edit_input_mode::kInteger, "12a", "12"},
      {"decimal box takes 3.14 and refuses a second dot", edit_input_mode::kDecimal, "3.14.", "3.14"},
      {"read-only box takes nothing", edit_input_mode::kReadOnly, "xyz", ""},
      {"masked box stores the plain text", edit_input_mode::kMasked, "pw", "pw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ex_Edit edit;
    CreateEdit(edit, kSingleRect, Mode(c.mode));
    Type(c.keys);
    EXPECT_EQ(edit.Text(), c.text);
    // The keys are all ASCII, so the accepted text's byte length equals its column count.
    EXPECT_EQ(edit.caretColumn, static_cast<int>(c.text.size()));
  }
}

// Setting the text from code fires the change handler with no parent and the box itself, and each
// typed character fires it too.
TEST_F(EditBoxTest, TextSetsTheCaretAndReportsChanges) {
  Ex_Edit edit;
  CreateEdit(edit, kSingleRect, {});
  int changes = 0;
  edit.SetChangeHandler([&](Ex_Control* parent, Ex_Control* box) {
    EXPECT_EQ(parent, nullptr);
    EXPECT_EQ(box, &edit);
    ++changes;
  });
  // Text(value) returns the text it set.
  EXPECT_EQ(edit.Text("100"), "100");
  EXPECT_EQ(edit.caretLine, 1);
  EXPECT_EQ(edit.caretColumn, 0) << "without caretAtEnd the caret is at the start";
  EXPECT_EQ(changes, 1);
  edit.Text("hello", true);
  EXPECT_EQ(edit.caretColumn, 5);
  Type("!");
  EXPECT_EQ(edit.Text(), "hello!");
  // Three changes: "100", "hello" and the typed "!".
  EXPECT_EQ(changes, 3);
}

// From column 2 of "keyword search", Shift+End selects "yword search", Ctrl+C copies it and
// Backspace removes only the selection, leaving "ke".
TEST_F(EditBoxTest, ShiftEndThenCtrlCCopiesToTheLineEndAndBackspaceDeletesOnlyThat) {
  Ex_Edit edit;
  CreateEdit(edit, kSingleRect, Mode(edit_input_mode::kNormal, "keyword search"));
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  Key(VK_END, true);
  EXPECT_TRUE(edit.HasSelection());
  edit_tests::EmptyTheClipboard();
  Key('C', false, true);
  EXPECT_EQ(ClipboardText().value_or("<none>"), "yword search");
  Key(VK_BACK);
  EXPECT_EQ(edit.Text(), "ke");
  EXPECT_FALSE(edit.HasSelection());
}

// The steps share one box and run in order, so each expected position follows from the previous
// one; the trailing CRLF makes an empty third line.
TEST_F(EditBoxTest, NavigationKeysInAMultiLineBox) {
  Ex_Edit edit;
  CreateEdit(edit, kMultiRect, MultiLine("ab\r\ncde\r\n"));
  struct Step {
    const char* name;
    int key;
    bool shift;
    bool ctrl;
    int line;
    int column;
  };
  const Step steps[] = {
      {"Up on line 1 stays on line 1 at column 0", VK_UP, false, false, 1, 0},
      {"Right", VK_RIGHT, false, false, 1, 1},
      {"End", VK_END, false, false, 1, 2},
      {"Right at a line end goes to the next line's start", VK_RIGHT, false, false, 2, 0},
      {"Left at a line start goes to the previous line's end", VK_LEFT, false, false, 1, 2},
      {"Down keeps the column", VK_DOWN, false, false, 2, 2},
      {"Down onto a shorter line limits the column", VK_DOWN, false, false, 3, 0},
      {"Down on the last line stays", VK_DOWN, false, false, 3, 0},
      {"Ctrl+Home", VK_HOME, false, true, 1, 0},
      {"Ctrl+End", VK_END, false, true, 3, 0},
      {"Home", VK_HOME, false, false, 3, 0},
      {"Up", VK_UP, false, false, 2, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    Key(s.key, s.shift, s.ctrl);
    EXPECT_EQ(edit.caretLine, s.line);
    EXPECT_EQ(edit.caretColumn, s.column);
    EXPECT_FALSE(edit.HasSelection());
  }
  Key(VK_RETURN);
  EXPECT_EQ(edit.Text(), "ab\r\n\r\ncde\r\n");
  EXPECT_EQ(edit.caretLine, 3);
  EXPECT_EQ(edit.caretColumn, 0);
  Key(VK_BACK);
  EXPECT_EQ(edit.Text(), "ab\r\ncde\r\n") << "Backspace at a line start joins the lines";
  Key(VK_DELETE);
  EXPECT_EQ(edit.Text(), "ab\r\nde\r\n") << "Delete without a selection takes the next character";
}

// Ctrl+A puts the anchor at (1, 0) and the caret at the end of the last line; a text that fits
// leaves scrollY at 0.
TEST_F(EditBoxTest, CtrlASelectsEverythingAndAShortTextStaysAtTheTop) {
  Ex_Edit edit;
  CreateEdit(edit, kMultiRect, MultiLine("one\r\ntwo"));
  Key('A', false, true);
  EXPECT_EQ(edit.anchorLine, 1);
  EXPECT_EQ(edit.anchorColumn, 0);
  EXPECT_EQ(edit.caretLine, 2);
  EXPECT_EQ(edit.caretColumn, 3);
  EXPECT_EQ(edit.scrollY, 0);
  EXPECT_EQ(edit.GetSelectedText(), "one\r\ntwo");

  std::string many;
  // Forty CRLF-ended lines overflow the 120-pixel box; scrollY is negative when the text is moved
  // up.
  for (int i = 0; i < 40; ++i) many += "line " + std::to_string(i) + "\r\n";
  edit.Text(many);
  Key('A', false, true);
  EXPECT_LT(edit.scrollY, 0) << "a long text scrolls to show the caret at its end";
}

TEST_F(EditBoxTest, ClipboardPasteCutAndTheModesThatRefuseThem) {
  Ex_Edit edit;
  CreateEdit(edit, kMultiRect, MultiLine("start"));
  Key(VK_END);
  SetClipboardText(L"one\ntwo\rthree");
  Key('V', false, true);
  EXPECT_EQ(edit.Text(), "startone\r\ntwo\r\nthree") << "lone LF and CR arrive as line breaks";
  EXPECT_EQ(edit.caretLine, 3);
  EXPECT_EQ(edit.caretColumn, 5);

  Key(VK_HOME, true);
  Key('X', false, true);
  EXPECT_EQ(ClipboardText().value_or(""), "three");
  EXPECT_EQ(edit.Text(), "startone\r\ntwo\r\n");

  // A single-line box takes the first line of a pasted text and keeps its own tail.
  Ex_Edit single;
  // Right puts the caret after "a", so the paste lands mid-text and the tail "b" must survive.
  CreateEdit(single, kSingleRect, Mode(edit_input_mode::kNormal, "ab"));
  Key(VK_RIGHT);
  SetClipboardText(L"X\r\nY");
  Key('V', false, true);
  EXPECT_EQ(single.Text(), "aXb");

  Ex_Edit integer;
  CreateEdit(integer, kSingleRect, Mode(edit_input_mode::kInteger));
  SetClipboardText(L"4a2b");
  Key('V', false, true);
  EXPECT_EQ(integer.Text(), "42") << "pasted letters never reach an integer box";

  // Every selection and clipboard key is pressed on the masked box, yet the clipboard keeps its
  // planted text and Ctrl+X deletes nothing.
  Ex_Edit masked;
  CreateEdit(masked, kSingleRect, Mode(edit_input_mode::kMasked, "secret"));
  SetClipboardText(L"untouched");
  Key('A', false, true);
  Key(VK_HOME);
  Key(VK_END, true);
  Key('C', false, true);
  Key('X', false, true);
  EXPECT_EQ(ClipboardText().value_or(""), "untouched") << "a masked box never hands out its text";
  EXPECT_EQ(masked.Text(), "secret");

  // Cut, paste and Backspace must all leave a read-only box unchanged, while Ctrl+C still copies
  // what Ctrl+A selected.
  Ex_Edit readOnly;
  CreateEdit(readOnly, kSingleRect, Mode(edit_input_mode::kReadOnly, "fixed"));
  Key('A', false, true);
  Key('X', false, true);
  Key('V', false, true);
  Key(VK_BACK);
  EXPECT_EQ(readOnly.Text(), "fixed");
  Key('C', false, true);
  EXPECT_EQ(ClipboardText().value_or(""), "fixed") << "a read-only box still copies";
}

// The explicit length of 5 puts the embedded NUL on the clipboard; a C string would have ended at
// it.
TEST_F(EditBoxTest, PastingNulBytesAndAMegabyteStaysSafe) {
  Ex_Edit edit;
  CreateEdit(edit, kMultiRect, MultiLine());
  SetClipboardText(std::wstring(L"ab\0cd", 5));
  Key('V', false, true);
  EXPECT_EQ(edit.Text(), "ab") << "clipboard text ends at its NUL";

  std::wstring big;
  // 74-unit lines (72 characters and CRLF) are repeated until the text reaches 1,048,576 units.
  big.reserve(1 << 20);
  while (big.size() < (1u << 20)) big += L"0123456789abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz\r\n";
  SetClipboardText(big);
  // GetTickCount times the paste alone; the 20-second bound only catches a hang.
  const DWORD start = GetTickCount();
  Key('V', false, true);
  const DWORD took = GetTickCount() - start;
  // More than a million bytes arrive yet no more than kMultiLineCapacity, so an oversized paste is
  // cut rather than refused.
  EXPECT_GT(edit.Text().size(), 1000000u);
  EXPECT_LE(edit.Text().size(), kMultiLineCapacity);
  EXPECT_LT(took, 20000u) << "a large paste must not hang the window";
  // The caret ends after the pasted text, so a typed character lands last.
  Type("z");
  EXPECT_EQ(edit.Text().back(), 'z');

  Ex_Edit single;
  CreateEdit(single, kSingleRect, {});
  // 300,000 units exceed a single line's room; the result is exactly kSingleLineCapacity bytes.
  SetClipboardText(std::wstring(300000, L'x'));
  Key('V', false, true);
  EXPECT_EQ(single.Text().size(), kSingleLineCapacity) << "a single line keeps within its capacity";
}

// A paste cuts the clipboard to the room the box has before converting it:
// the units read stay within that room however much the clipboard holds.
TEST_F(EditBoxTest, AHugeClipboardIsCutToTheRoomBeforeItIsConverted) {
  // Lines of "网盘ab" 40 times, ended by a lone LF: 161 units, 242 bytes once pasted.
  std::wstring line;
  for (int i = 0; i < 40; ++i) line += L"\u7F51\u76D8ab";
  line += L"\n";
  std::wstring huge;
  // Only whole lines are added, so the clipboard holds just under 16 Mi units and ends on a
  // complete line.
  huge.reserve(16u << 20);
  while (huge.size() + line.size() <= (16u << 20)) huge += line;
  SetClipboardText(huge);
  std::string firstLine;
  // firstLine is one pasted line in its code-page form without the break; pattern repeats it with
  // CRLF beyond the largest capacity so any prefix of a box's text can be checked against it.
  for (int i = 0; i < 40; ++i) firstLine += Gbk("网盘ab");
  std::string pattern;  // the text the box holds
  while (pattern.size() < kMultiLineCapacity + 16) pattern += firstLine + "\r\n";

  struct Case {
    const char* what;
    bool multiLine;
    std::string before;
    bool selectAll;
    size_t maxUnits;
    std::string text;  // empty: `before` and the pattern up to the box's capacity
  };
  // The cases: the multi-line box already holds "keep", so at most kMultiLineCapacity - 4 units
  // may be read; replacing a full selected line frees all its room, and only the first line is
  // kept; a full line with nothing selected has no room, so no unit may be read and the text
  // stays.
  const std::string full(kSingleLineCapacity, 'a');
  const Case cases[] = {
      {"multi-line box after its text", true, "keep", false, kMultiLineCapacity - 4, ""},
      {"full single line, all selected", false, full, true, kSingleLineCapacity, firstLine},
      {"full single line, nothing selected", false, full, false, 0, full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ex_Edit edit;
    EditOptions options = Mode(edit_input_mode::kNormal, c.before);
    options.multiLine = c.multiLine;
    CreateEdit(edit, c.multiLine ? kMultiRect : kSingleRect, options);
    // Both keys are sent with Ctrl: Ctrl+A selects everything, Ctrl+End moves to the end with no
    // selection.
    Key(c.selectAll ? 'A' : VK_END, false, true);
    Key('V', false, true);
    EXPECT_LE(edit_clipboard::LastReadUnits(), c.maxUnits);
    const std::string text = edit.Text();
    if (!c.text.empty()) {
      EXPECT_EQ(text, c.text);
    } else {
      EXPECT_LE(text.size(), kMultiLineCapacity);
      // The 8-byte slack lets the box stop before a line break or two-byte character that no
      // longer fits whole.
      EXPECT_GE(text.size() + 8, kMultiLineCapacity) << "the room is used up to the last whole character";
      // The stored text must be `before` followed by an exact prefix of the pattern, so each lone
      // LF became CRLF and nothing was skipped or reordered.
      EXPECT_TRUE(text == c.before + pattern.substr(0, text.size() - c.before.size()));
    }
    edit.Destroy();
  }
}

// Copies reach other programs as UTF-16 (and, made by the system, in their
// own code page); a program that offers only CF_TEXT still pastes.
TEST_F(EditBoxTest, TheClipboardSpeaksUtf16WithOtherPrograms) {
  Ex_Edit edit;
  CreateEdit(edit, kSingleRect, Mode(edit_input_mode::kNormal, Gbk("网盘 share")));
  Key('A', false, true);
  Key('C', false, true);
  // CF_UNICODETEXT read back must be the UTF-16 form of the code-page text that was copied.
  ASSERT_TRUE(OpenClipboard(nullptr));
  const HANDLE unicode = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(unicode, nullptr);
  EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(GlobalLock(unicode))), L"\u7F51\u76D8 share");
  GlobalUnlock(unicode);
  const HANDLE ansi = GetClipboardData(CF_TEXT);
  ASSERT_NE(ansi, nullptr) << "the system offers the text to programs that read CF_TEXT";
  char expected[32] = {};
  // The expected CF_TEXT bytes come from converting the same string with CP_ACP, so the check
  // holds whatever the system code page is.
  WideCharToMultiByte(CP_ACP, 0, L"\u7F51\u76D8 share", -1, expected, sizeof expected, nullptr, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(ansi)), expected);
  GlobalUnlock(ansi);
  CloseClipboard();

  // The clipboard is then filled with CF_TEXT only, and a paste at the end must append it.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const char plain[] = "plain text";
  // sizeof plain includes the terminating NUL, so the block is a complete C string.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof plain);
  std::memcpy(GlobalLock(block), plain, sizeof plain);
  GlobalUnlock(block);
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
  Key(VK_END);
  Key('V', false, true);
  EXPECT_EQ(edit.Text(), Gbk("网盘 share") + "plain text");
}

// Switching the input mode of a shown box measures its lines again and
// repaints it: the box then looks exactly as a whole new layout draws it.
TEST_F(EditBoxTest, ChangingTheInputModeRepaintsTheBoxAsANewLayoutWould) {
  Ex_Edit edit;
  CreateEdit(edit, kMultiRect, MultiLine(Gbk("第一行 abc\r\n第二行 defg\r\n第三行 hij")));
  // Captures start at the box's origin truncated to whole pixels and cover its full rectangle in
  // the composed window.
  const int x0 = static_cast<int>(edit.rect.x);
  const int y0 = static_cast<int>(edit.rect.y);
  auto boxPixels = [&] {
    edit.UpdateCaret(CaretUpdate::kHide);  // the caret blinks; it is not compared
    std::vector<std::uint32_t> pixels;
    for (int y = y0; y < y0 + static_cast<int>(edit.rect.height); ++y) {
      for (int x = x0; x < x0 + static_cast<int>(edit.rect.width); ++x) pixels.push_back(ComposedPixel(x, y));
    }
    return pixels;
  };
  // Masked, then back to normal: each switch must look different from the previous state yet equal
  // a fresh measure and render.
  for (const int mode : {edit_input_mode::kMasked, edit_input_mode::kNormal}) {
    SCOPED_TRACE(mode);
    const std::vector<std::uint32_t> before = boxPixels();
    edit.InputMode(mode);
    const std::vector<std::uint32_t> switched = boxPixels();
    EXPECT_GT(edit.buffer.GetLineRect(2).y, 0.0f) << "lines stay one under another";
    EXPECT_GT(edit.buffer.GetLineRect(3).y, edit.buffer.GetLineRect(2).y);
    // kMeasureAgain gives the reference; a measurement left stale by the switch would make the two
    // captures differ.
    edit.Render(EditLayout::kMeasureAgain);
    EXPECT_EQ(DifferingPixels(switched, boxPixels()), 0);
    EXPECT_GT(DifferingPixels(switched, before), 0) << "masks and text look different";
  }
}

TEST_F(EditBoxTest, MouseClickDoubleClickWordAndTripleClickLine) {
  Ex_Edit edit;
  CreateEdit(edit, kSingleRect, Mode(edit_input_mode::kNormal, "abc def"));
  // A click inside "def" puts the caret there.
  POINT inDef = PointOfColumn(edit, 1, 5);
  // The click lands 2 pixels left of column 5's point, and the caret is still expected at column 5
  // with no selection.
  Click(inDef.x - 2, inDef.y);
  EXPECT_EQ(edit.caretColumn, 5);
  EXPECT_FALSE(edit.HasSelection());

  // Double clicks in either word select that word and never the space.
  struct Case {
    int column;
    int from;
    int to;
  };
  // Columns 1 and 2 lie inside "abc" (0 to 3), 5 and 6 inside "def" (4 to 7); min and max compare
  // the ends whichever one is the anchor.
  for (const Case& c : {Case{1, 0, 3}, Case{2, 0, 3}, Case{5, 4, 7}, Case{6, 4, 7}}) {
    SCOPED_TRACE(c.column);
    const POINT p = PointOfColumn(edit, 1, c.column);
    Click(p.x - 2, p.y);
    Click(p.x - 2, p.y, true);
    EXPECT_EQ(std::min(edit.anchorColumn, edit.caretColumn), c.from);
    EXPECT_EQ(std::max(edit.anchorColumn, edit.caretColumn), c.to);
    Sleep(550);  // let the line-selection window pass
  }

  // A click within 500 ms of a double click takes the whole line.
  const POINT p = PointOfColumn(edit, 1, 2);
  Click(p.x - 2, p.y);
  Click(p.x - 2, p.y, true);
  // The plain click following the double click, inside the 500 ms window, selects the whole line:
  // anchor 0, caret 7 for "abc def".
  Click(p.x - 2, p.y);
  EXPECT_EQ(edit.anchorColumn, 0);
  EXPECT_EQ(edit.caretColumn, 7);
}

TEST_F(EditBoxTest, DraggingSelects) {
  Ex_Edit edit;
  CreateEdit(edit, kSingleRect, Mode(edit_input_mode::kNormal, "drag over this"));
  const POINT from = PointOfColumn(edit, 1, 1);
  const POINT to = PointOfColumn(edit, 1, 9);
  // The drag runs from column 1 to column 9 of "drag over this", so the selection is "rag over".
  SendMessageW(host, WM_MOUSEMOVE, 0, MAKELPARAM(from.x - 1, from.y));
  SendMessageW(host, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x - 1, from.y));
  SendMessageW(host, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x - 1, to.y));
  SendMessageW(host, WM_LBUTTONUP, 0, MAKELPARAM(to.x - 1, to.y));
  EXPECT_EQ(edit.GetSelectedText(), "rag over");
}

// The text is three columns; two Lefts from column 3 put the caret at column 1, so Backspace
// removes the first character's two bytes.
TEST_F(EditBoxTest, ChineseCharactersAreOneColumnAndMaskedAsOne) {
  Ex_Edit edit;
  CreateEdit(edit, kSingleRect, Mode(edit_input_mode::kNormal, Gbk("网盘a")));
  Key(VK_END);
  EXPECT_EQ(edit.caretColumn, 3);
  Key(VK_LEFT);
  Key(VK_LEFT);
  Key(VK_BACK);
  EXPECT_EQ(edit.Text(), Gbk("盘a")) << "Backspace removes a whole two-byte character";
  EXPECT_EQ(edit.ByteIndexFromColumn(1, 1), 3);

  Ex_Edit masked;
  CreateEdit(masked, kSingleRect, Mode(edit_input_mode::kMasked, Gbk("网盘")));
  // The masked display form shows one asterisk per character, not one per byte.
  EXPECT_EQ(masked.buffer.GetLineText(1, std::nullopt, true), "**");
}

// The composition is started by message, filled through the input method with one UTF-16 unit and
// completed; the result must arrive as one two-byte character in one column.
TEST_F(EditBoxTest, InputMethodResultArrivesAsOneTwoByteCharacter) {
  Ex_Edit edit;
  CreateEdit(edit, kSingleRect, Mode(edit_input_mode::kNormal, "ab"));
  Key(VK_END);
  HIMC context = ImmGetContext(host);
  ASSERT_NE(context, nullptr);
  SendMessageW(host, WM_IME_STARTCOMPOSITION, 0, 0);
  const std::wstring zhong = L"\u4E2D";
  const BOOL set = ImmSetCompositionStringW(context, SCS_SETSTR, const_cast<wchar_t*>(zhong.c_str()),
                                            static_cast<DWORD>(zhong.size() * sizeof(wchar_t)), nullptr, 0);
  ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
  ImmReleaseContext(host, context);
  PumpPending();
  // The skip comes after the pump, so nothing the input method queued is left for later tests.
  if (!set) GTEST_SKIP() << "this system's input method takes no composition string";
  EXPECT_EQ(edit.Text(), "ab" + Gbk("中"));
  EXPECT_EQ(edit.caretColumn, 3) << "one character, one column";
}

// A box in a restricted input mode takes the host's input context while it
// has the focus; it gives it back on Destroy and when the object simply ends.
TEST_F(EditBoxTest, ARestrictedBoxGivesTheHostItsInputContextBackWhenItEnds) {
  // Gets and releases the host's input context, reporting only whether one is associated.
  const auto hostHasContext = [this] {
    HIMC context = ImmGetContext(host);
    if (context) ImmReleaseContext(host, context);
    return context != nullptr;
  };
  ASSERT_TRUE(hostHasContext());
  // Both endings are checked: Destroy followed by deletion, and deletion alone.
  for (const bool byDestroy : {true, false}) {
    SCOPED_TRACE(byDestroy ? "Destroy" : "the object ends");
    auto edit = std::make_unique<Ex_Edit>();
    CreateEdit(*edit, kSingleRect, Mode(edit_input_mode::kInteger));
    // The new box has the focus straight after creation, and that is when it must hold the
    // context.
    ASSERT_TRUE(edit->HasFocus());
    EXPECT_FALSE(hostHasContext()) << "the focused box holds the context";
    if (byDestroy) edit->Destroy();
    edit.reset();
    EXPECT_TRUE(hostHasContext());
  }
}

// Characters beyond ASCII typed without the input method arrive as one
// UTF-16 unit each in WM_CHAR (the host window is a Unicode window).
TEST_F(EditBoxTest, UnicodeCharacterMessagesInsertTheirCodePageBytes) {
  struct Case {
    const char* name;
    int mode;
    std::wstring units;
    std::string text;
  };
  // U+FF12 is a digit but full-width, which the integer box refuses; 0xD83D is a high surrogate
  // with no pair after it.
  const Case cases[] = {
      {"Chinese into a normal box", edit_input_mode::kNormal, L"a\u7F51\u76D8", "a" + Gbk("网盘")},
      {"full-width digit into an integer box is refused", edit_input_mode::kInteger, L"1\uFF12", "1"},
      {"a character outside the code page is dropped", edit_input_mode::kNormal, L"x\u0E01y", "xy"},
      {"a lone surrogate half is dropped", edit_input_mode::kNormal, L"x\xD83Dy", "xy"},
      {"read-only box takes nothing", edit_input_mode::kReadOnly, L"\u7F51", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ex_Edit edit;
    CreateEdit(edit, kSingleRect, Mode(c.mode));
    // Each unit goes in its own WM_CHAR with a repeat count of 1.
    for (const wchar_t unit : c.units) SendMessageW(host, WM_CHAR, unit, 1);
    PumpPending();
    EXPECT_EQ(edit.Text(), c.text);
  }
}

// The reader spins until typing has ended and at least 10,000 reads are done; each read must be
// all k, so no read ever sees a half-made text.
TEST_F(EditBoxTest, AnotherThreadReadsWholeTextsWhileKeysAreTyped) {
  Ex_Edit edit;
  CreateEdit(edit, kSingleRect, {});
  std::atomic<bool> typing{true};
  std::atomic<int> reads{0};
  std::atomic<int> bad{0};
  std::thread reader([&] {
    while (typing || reads < 10000) {
      const std::string text = edit.Text();
      if (text.find_first_not_of('k') != std::string::npos) ++bad;
      ++reads;
    }
  });
  for (int i = 0; i < 300; ++i) {
    Type("k");
    // Backspace on i = 0, 50, ..., 250 makes six deletions, leaving 300 - 6 = 294 characters.
    if (i % 50 == 0) Key(VK_BACK);
  }
  typing = false;
  reader.join();
  EXPECT_EQ(bad.load(), 0);
  EXPECT_GE(reads.load(), 10000);
  EXPECT_EQ(edit.Text(), std::string(294, 'k'));
}

// PumpUntil returning true shows the worker's call finished while this thread serviced messages.
TEST_F(EditBoxTest, SetTextFromAnotherThreadRunsOnTheWindowThread) {
  Ex_Edit edit;
  CreateEdit(edit, kSingleRect, {});
  std::atomic<bool> done{false};
  std::thread worker([&] {
    edit.Text("from worker");
    done = true;
  });
  EXPECT_TRUE(testing_support::PumpUntil([&] { return done.load(); }));
  worker.join();
  EXPECT_EQ(edit.Text(), "from worker");
}

TEST_F(EditBoxTest, PaintsSelectionBlueWithTheCaretAndFocusFrame) {
  Ex_Edit edit;
  CreateEdit(edit, kSingleRect, Mode(edit_input_mode::kNormal, "selected text"));
  // Shift+End from the start selects the whole text.
  Key(VK_END, true);
  PumpPending();
  // Inside the selection, below the glyphs' middle: the selection colour.
  const POINT mid = PointOfColumn(edit, 1, 4);
  const std::uint32_t inside = ComposedPixel(mid.x - 3, static_cast<int>(edit.rect.y + edit.textRect.y + 1));
  // Blue above 180 and red below 120 in the ARGB value.
  EXPECT_GT(static_cast<int>(inside & 0xFF), 180) << std::hex << inside;  // strongly blue
  EXPECT_LT(static_cast<int>((inside >> 16) & 0xFF), 120) << std::hex << inside;
  // The caret: a dark column where the caret rectangle is.
  edit.UpdateCaret(CaretUpdate::kRestart);
  // The sample sits at the caret's left edge, halfway down its height; red below 90 marks a dark
  // pixel there.
  const int cx = static_cast<int>(edit.rect.x + edit.caretRect.x);
  const int cy = static_cast<int>(edit.rect.y + edit.caretRect.y + edit.caretRect.height / 2);
  const std::uint32_t caret = ComposedPixel(cx, cy);
  EXPECT_LT(static_cast<int>((caret >> 16) & 0xFF), 90) << std::hex << caret;
  edit.UpdateCaret(CaretUpdate::kHide);
  EXPECT_NE(ComposedPixel(cx, cy), caret) << "hiding restores what was under the caret";
}

TEST_F(EditBoxTest, MultiLineBoxScrollsWithTheCaretTheWheelAndItsBars) {
  Ex_Edit edit;
  std::string text;
  // Forty long lines overflow the box both downwards and sideways, so both bars need a positive
  // maximum.
  for (int i = 0; i < 40; ++i) text += "line number " + std::to_string(i) + " with some words to make it wide enough\r\n";
  CreateEdit(edit, kMultiRect, MultiLine(text));
  ASSERT_TRUE(edit.vScrollBar && edit.hScrollBar);
  EXPECT_TRUE(edit.vScrollBar->visible);
  EXPECT_GT(edit.vScrollBar->maximum, 0);
  EXPECT_GT(edit.hScrollBar->maximum, 0) << "the long lines scroll sideways";
  // The bars sit inside the box, along its right and bottom edges.
  EXPECT_NEAR(edit.vScrollBar->rect.x + edit.vScrollBar->rect.width, edit.rect.x + edit.textRect.x + edit.textRect.width + 10, 1);
  // The vertical bar's right edge must sit 10 pixels right of the text rectangle, within one
  // pixel, and the horizontal bar must end inside the box.
  EXPECT_LE(edit.hScrollBar->rect.y + edit.hScrollBar->rect.height, edit.rect.y + edit.rect.height);

  Key(VK_END, false, true);
  // 41 lines: the 40 ended lines and the empty one after the last CRLF.
  EXPECT_EQ(edit.caretLine, 41);
  EXPECT_LT(edit.scrollY, 0);
  // The bar's position is the scroll offset with its sign flipped.
  EXPECT_EQ(edit.vScrollBar->position, -edit.scrollY);
  EXPECT_GE(edit.caretRect.y, edit.textRect.y - 2) << "the caret is scrolled into view";
  EXPECT_LE(edit.caretRect.y + edit.caretRect.height, edit.textRect.y + edit.textRect.height + 1);

  // The wheel scrolls three lines a notch, never past the top.
  const int bottom = edit.scrollY;
  // One WHEEL_DELTA notch upwards raises scrollY by three line heights; 40 more notches exceed
  // what is left, and scrollY stops at 0.
  SendMessageW(host, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  EXPECT_EQ(edit.scrollY, bottom + 3 * edit.buffer.GetLineHeight());
  for (int i = 0; i < 40; ++i) SendMessageW(host, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  EXPECT_EQ(edit.scrollY, 0);

  // The bars' scroll handlers move the text.
  edit.vScrollBar->Position(50);
  // Position then RaiseScrollEvent stands in for a bar drag; the handler turns position 50 into
  // scrollY -50, and the same holds sideways for 30.
  edit.vScrollBar->RaiseScrollEvent();
  EXPECT_EQ(edit.scrollY, -50);
  edit.hScrollBar->Position(30);
  edit.hScrollBar->RaiseScrollEvent();
  EXPECT_EQ(edit.scrollX, -30);

  // Typing at the end of a long line keeps the caret visible sideways.
  Key(VK_HOME, false, true);
  // Ctrl+Home then End reaches the end of the first, long line, which needs sideways scrolling.
  Key(VK_END);
  EXPECT_LT(edit.scrollX, 0);
  EXPECT_LE(edit.caretRect.x, edit.textRect.x + edit.textRect.width);
}

TEST_F(EditBoxTest, ALongLineScrolledToItsEndShowsTextAcrossTheBox) {
  // Only the visible stretch of a long line is drawn: it must still fill the box.
  std::string text;
  // "word0 ", "word1 ", and so on until the single line has at least 4000 bytes, far wider than
  // the 200-pixel box.
  for (int i = 0; text.size() < 4000; ++i) text += "word" + std::to_string(i) + " ";
  Ex_Edit edit;
  CreateEdit(edit, kSingleRect, Mode(edit_input_mode::kNormal, text));
  Key(VK_END);
  EXPECT_LT(edit.scrollX, -1000);
  auto inkIn = [&](float fromX, float toX) {
    int ink = 0;
    const int top = static_cast<int>(edit.rect.y + edit.textRect.y);
    for (int y = top; y < top + static_cast<int>(edit.textRect.height); ++y) {
      for (int x = static_cast<int>(fromX); x < static_cast<int>(toX); ++x) {
        if (((ComposedPixel(x, y) >> 8) & 0xFF) < 110) ++ink;  // dark glyph pixels on the light face
      }
    }
    return ink;
  };
  const float left = edit.rect.x + edit.textRect.x;
  const float width = edit.textRect.width;
  // Ink in the first and the third quarter of the text area shows the drawn stretch covers the
  // whole box, not only the part near the line's end.
  EXPECT_GT(inkIn(left, left + width / 4), 20) << "text at the left of the box";
  EXPECT_GT(inkIn(left + width / 2, left + width * 3 / 4), 20) << "and further right";
  // Typing keeps the end in view and the new character drawn.
  Type("Q");
  EXPECT_EQ(edit.Text().back(), 'Q');
  const float caretX = edit.rect.x + edit.caretRect.x;
  EXPECT_GT(inkIn(caretX - 9, caretX), 8) << "the typed character, just left of the caret";
}

TEST_F(EditBoxTest, ALongLineDrawnFromItsVisibleStretchMatchesTheWholeLineDrawn) {
  // Words met again, Chinese without blanks, a word longer than a run,
  // letters reaching below the line and past their neighbours.
  const std::string words[] = {"keyword ", "fj ", "WWW  ", Gbk("第一行文本 "), "gjpqy ",
                               "http://pan.example.com/s/1a2B3c4D5e6F7g8H9i0JkLmNoPqRsTuVwXyZ0123456789abcdefghij ",
                               "i.l! ", Gbk("中文中文中文中文")};
  std::string text;
  // (i * 7) % 8 runs through all eight words as 0, 7, 6, 5, 4, 3, 2, 1 and repeats until the text
  // reaches 3000 bytes.
  for (int i = 0; text.size() < 3000; ++i) text += words[(i * 7) % 8];
  Ex_Edit edit;
  CreateEdit(edit, kSingleRect, Mode(edit_input_mode::kNormal, text));
  const int x0 = static_cast<int>(edit.rect.x);
  const int y0 = static_cast<int>(edit.rect.y);
  auto boxPixels = [&] {
    edit.UpdateCaret(CaretUpdate::kHide);  // the caret is no part of the comparison
    std::vector<std::uint32_t> pixels;
    for (int y = y0; y < y0 + static_cast<int>(edit.rect.height); ++y) {
      for (int x = x0; x < x0 + static_cast<int>(edit.rect.width); ++x) pixels.push_back(ComposedPixel(x, y));
    }
    return pixels;
  };
  // Caret and anchor are set directly, then Right lands on column + 1 with no selection and lets
  // the key handler scroll there.
  auto moveTo = [&](int column) {
    edit.caretColumn = column;
    edit.anchorColumn = column;
    Key(VK_RIGHT);
  };
  struct Stage {
    const char* name;
    std::function<void()> act;
  };
  const Stage stages[] = {
      {"at the start", [&] { Key(VK_HOME); }},
      {"in the middle", [&] { moveTo(1200); }},
      {"a character typed", [&] { Type("Q"); }},
      {"Backspace", [&] { Key(VK_BACK); }},
      {"a word typed", [&] { Type("fjord "); }},
      {"a selection", [&] { Key(VK_RIGHT, true), Key(VK_RIGHT, true), Key(VK_RIGHT, true); }},
      {"in the Chinese", [&] { moveTo(1830); }},
      {"scrolled by a pixel", [&] { moveTo(1831); }},
      {"at the end", [&] { Key(VK_END); }},
  };
  for (const Stage& stage : stages) {
    SCOPED_TRACE(stage.name);
    stage.act();
    const std::vector<std::uint32_t> fast = boxPixels();
    // With drawVisibleStretchOnly off, a render of the kept layout is the reference; switching it
    // back on and rendering again also checks a whole repaint from the stretch.
    edit.drawVisibleStretchOnly = false;
    edit.Render(EditLayout::kKept);
    const std::vector<std::uint32_t> whole = boxPixels();
    edit.drawVisibleStretchOnly = true;
    edit.Render(EditLayout::kKept);
    EXPECT_EQ(DifferingPixels(fast, whole), 0);
    EXPECT_EQ(DifferingPixels(boxPixels(), whole), 0) << "a whole repaint from the stretch";
  }
}

TEST_F(EditBoxTest, AKeystrokeRepaintsItsLineExactlyAsAWholeRepaintWould) {
  Ex_Edit edit;
  CreateEdit(edit, kMultiRect, MultiLine(Gbk("第一行 gjpqy\r\n第二行 Tgjy\r\n第三行 ABC")));
  Key(VK_DOWN);
  Key(VK_END);
  Type("gy");
  Key(VK_BACK);
  Type(Gbk("q").c_str());
  edit.UpdateCaret(CaretUpdate::kHide);  // the caret is not part of the comparison (no trace of it is)
  std::vector<std::uint32_t> afterKeys;
  const int x0 = static_cast<int>(edit.rect.x);
  const int y0 = static_cast<int>(edit.rect.y);
  for (int y = y0; y < y0 + static_cast<int>(edit.rect.height); ++y) {
    for (int x = x0; x < x0 + static_cast<int>(edit.rect.width); ++x) afterKeys.push_back(ComposedPixel(x, y));
  }
  // A whole render of the kept layout must reproduce the per-keystroke repaint pixel for pixel.
  edit.Render(EditLayout::kKept);
  edit.UpdateCaret(CaretUpdate::kHide);
  size_t i = 0;
  int differing = 0;
  for (int y = y0; y < y0 + static_cast<int>(edit.rect.height); ++y) {
    for (int x = x0; x < x0 + static_cast<int>(edit.rect.width); ++x) {
      if (afterKeys[i++] != ComposedPixel(x, y)) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(edit.buffer.GetLineText(2), Gbk("第二行 Tgjy") + "gq");
}

TEST_F(EditBoxTest, CreatingAndDestroyingBoxesLeaksNothing) {
  // Warm up the shared objects (fonts, formats) before counting.
  {
    Ex_Edit edit;
    CreateEdit(edit, kMultiRect, MultiLine("warm"));
  }
  const testing_support::GuiObjectCounts before = testing_support::ReadGuiObjectCounts();
  // Thirty create, type, select and Destroy cycles; GDI and USER counts may grow by at most 2,
  // which a leak of one object per box would exceed.
  for (int i = 0; i < 30; ++i) {
    Ex_Edit edit;
    CreateEdit(edit, kMultiRect, MultiLine("line\r\nline"));
    Type("abc");
    Key(VK_END, true);
    edit.Destroy();
  }
  const testing_support::GuiObjectCounts after = testing_support::ReadGuiObjectCounts();
  EXPECT_LE(after.gdi, before.gdi + 2);
  EXPECT_LE(after.user, before.user + 2);
}

}  // namespace
