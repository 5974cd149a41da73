// What each input mode lets in, typed and pasted, and how pasted line
// breaks and oversized pastes are read.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/text.h"
#include "ui/controls/edit/edit_buffer.h"
#include "ui/controls/edit/edit_input_filter.h"

using namespace edit_input_filter;
using testing_support::Gbk;

namespace {

// Types `keys` one by one into a text, as the box's character handling does.
std::string Typed(int mode, const std::string& keys) {
  // The text typed so far goes to each check, so rules that depend on earlier input, such as one
  // decimal point, see that input.
  std::string text;
  for (char c : keys) {
    // A rejected key is simply left out, so the result is the text that would stay in the box.
    if (AcceptsCharacter(mode, static_cast<unsigned char>(c), text)) text.push_back(c);
  }
  return text;
}

TEST(EditInputFilter, TypedCharactersPerMode) {
  struct Case {
    int mode;
    std::string keys;
    std::string kept;
  };
  // "-7.5" keeps the minus sign but loses the dot in integer mode. "1/2x" keeps the slash but
  // loses the letter in decimal mode.
  const Case cases[] = {
      {edit_input_mode::kInteger, "12a", "12"},
      {edit_input_mode::kInteger, "-7.5", "-75"},
      {edit_input_mode::kDecimal, "3.14", "3.14"},
      {edit_input_mode::kDecimal, "3.1.4", "3.14"},
      {edit_input_mode::kDecimal, "1/2x", "1/2"},
      {edit_input_mode::kNormal, "a b~", "a b~"},
      {edit_input_mode::kMasked, "pw!", "pw!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(Typed(c.mode, c.keys), c.kept);
  }
  // Only codes 28..126 are characters the box takes.
  for (int code : {8, 9, 13, 27, 127, 200}) EXPECT_FALSE(AcceptsCharacter(edit_input_mode::kNormal, code, ""));
  // Code 28 is the lowest code the box takes.
  EXPECT_TRUE(AcceptsCharacter(edit_input_mode::kNormal, 28, ""));
}

TEST(EditInputFilter, PastedTextKeepsLinesAndRespectsTheMode) {
  struct Case {
    const char* name;
    int mode;
    std::string current;
    std::string pasted;
    std::string inserted;
  };
  const std::string zh = Gbk("中文");
  // These cases pass 0 as the mode. Each line-break case expects a lone LF or CR to become CR LF,
  // while an existing CR LF stays as one pair.
  const Case cases[] = {
      {"CR LF stays", 0, "", "a\r\nb", "a\r\nb"},
      {"a lone LF becomes CR LF", 0, "", "a\nb\n", "a\r\nb\r\n"},
      {"a lone CR becomes CR LF", 0, "", "a\rb", "a\r\nb"},
      {"NUL bytes are dropped", 0, "", std::string("a\0b", 3), "ab"},
      {"two-byte characters pass whole", 0, "", zh, zh},
      {"integer box drops letters", edit_input_mode::kInteger, "", "12ab3", "123"},
      {"integer box drops line breaks and Chinese", edit_input_mode::kInteger, "", "1\r\n2" + zh, "12"},
      {"decimal box keeps one dot", edit_input_mode::kDecimal, "", "3.1.4", "3.14"},
      {"decimal box with a dot already", edit_input_mode::kDecimal, "2.5", "1.5", "15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PrepareForInsert(c.mode, c.pasted, c.current), c.inserted);
  }
}

TEST(EditInputFilter, CapacityCutsOnCharacterBoundaries) {
  const std::string zh = Gbk("中");
  // The second argument acts as space already used: 0 of 4 leaves room for four bytes, and 4 or 9
  // used leave none, giving an empty string instead of an error.
  EXPECT_EQ(LimitToCapacity("abcdef", 0, 4), "abcd");
  EXPECT_EQ(LimitToCapacity("abcdef", 4, 4), "");
  EXPECT_EQ(LimitToCapacity("abcdef", 9, 4), "");
  // A capacity of 2 would fit "a" plus half of the two-byte character, so the cut moves back to
  // "a".
  EXPECT_EQ(LimitToCapacity("a" + zh + "b", 0, 2), "a") << "never half a two-byte character";
  // A capacity of 3 would end between CR and LF, so the cut falls before the pair.
  EXPECT_EQ(LimitToCapacity("ab\r\ncd", 0, 3), "ab") << "never half a line break";
  EXPECT_EQ(LimitToCapacity("abc", 0, 100), "abc");
}

}  // namespace
