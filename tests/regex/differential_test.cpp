// The linear matcher against the platform engine: tables of syntax corners
// and thousands of generated (pattern, subject) pairs. Subjects stay short so
// that the backtracking platform engine answers quickly.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "regex/char_set.h"
#include "tests/regex/regex_test_util.h"
#include "tests/support/text.h"

using ex_regex::RegexOptions;
using regex_testing::EnginePair;
using regex_testing::Printable;
using regex_testing::RunBoth;
using regex_testing::SameMatches;
using testing_support::Wide;

namespace {

RegexOptions Options(bool ignoreCase, bool multiLine, bool global) {
  RegexOptions options;
  options.ignoreCase = ignoreCase;
  options.multiLine = multiLine;
  options.global = global;
  return options;
}

struct TableCase {
  std::string pattern;  // UTF-8
  std::string subject;
  bool ignoreCase = false;
  bool compareGroups = true;
};

class Differential : public regex_testing::RegexTest {
 protected:
  void CheckTable(const std::vector<TableCase>& cases) {
    for (const TableCase& c : cases) {
      for (bool multiLine : {false, true}) {
        const std::wstring pattern = Wide(c.pattern), subject = Wide(c.subject);
        EnginePair pair = RunBoth(pattern, subject, Options(c.ignoreCase, multiLine, true));
        EXPECT_TRUE(SameMatches(pair, c.compareGroups))
            << "/" << Printable(pattern) << "/ on \"" << Printable(subject) << "\" multiLine=" << multiLine;
      }
    }
  }
};

TEST_F(Differential, SyntaxCornersAgree) {
  CheckTable({
      // Quantifiers, their limits and what is not a quantifier.
      {"a{,3}", "a{,3}"}, {"a{1,2,3}", "a{1,2,3}"}, {"{a", "{a"}, {"a{2}", "aaaaa"}, {"a{2,}", "aaaaa"},
      {"a{2,3}?", "aaaaa"}, {"a{0}b", "ab"}, {"(a){0,0}", "a"}, {"x{65535}", "x"}, {"{1}", "a"},
      {"a{99999}", "a"}, {"a{1,99999}", "a"}, {"a{2}{3}", "aaaaaa"}, {"a**", "a"}, {"a*??", "a"},
      {"^*a", "a"}, {"\\b+a", "a"}, {"$?", "a"}, {"a|*", "a"}, {"(?<n>a)", "a"}, {"(?", "a"},
      {")", "a"}, {"(a", "a"}, {"a)", "a"}, {"\\", "a"}, {"}]", "}]"},
      // Classes.
      {"[z-a]", "a"}, {"[\\d-a]", "a-5"}, {"[a-\\d]", "a"}, {"[a-]", "-a"}, {"[-a]", "-a"},
      {"[]a]", "a]"}, {"[^]a", "ba\na"}, {"[]", "a"}, {"[\\]]", "]"}, {"[\\x4g]", "\\x4g"},
      {"[\\x41-\\x43]", "ABCD"}, {"[\\u4e2d-\\u4e2f]", "中丮丯"}, {"[\\b]", "\b"}, {"[\\B]", "B"},
      {"[\\1\\12\\123\\400]", "\x01\x0a\x53\x20" "0"}, {"[\\8]", "8"}, {"[\\s\\S]", "a\n"},
      {"[^\\s\\d]", "1 a"}, {"[\\W\\w]", "a!"}, {"[a-c-e]", "b-de"}, {"[\\n-\\r]", "\x0b\x0e"},
      {"[\\x]", std::string("\0x", 2)}, {"[^\\x]", std::string("\0x", 2)}, {"[\\0a]", std::string("\0a", 2)},
      {"[\\u00]", "\\u0"},
      // Escapes.
      {"\\x4g", "x4g"}, {"\\u00e9", "é"}, {"\\u4e2", "u4e2"}, {"\\x", "x"}, {"\\c", "\\c"},
      {"\\cJ", "\n"}, {"\\cj", "\n"}, {"\\c1", "\\c1"}, {"\\0", std::string("\0", 1)},
      {"\\012", "\n"}, {"\\0400", " 0"}, {"\\q\\.\\*\\/", "q.*/"}, {"\\f\\v\\t", "\f\v\t"},
      {"\\8", "\\8"}, {"\\18", "\x01" "8"}, {"\\1(a)", "\x01" "a"},
      // Anchors and boundaries.
      {"\\B", "ab"}, {"\\b", "ab cd"}, {"^", "a\nb\r\nc"}, {"$", "a\nb\r\nc"}, {"^$", "\n\n"},
      {"\\bx\\B", "x xy_"}, {"(?:\\bab)*\\b!", "abq ab!"}, {"a$\\n^b", "a\nb"}, {"\\u2028^x", "\u2028x"},
      // Empty matches and the global advance.
      {"", "ab"}, {"()", "ab"}, {"(?:)", "a"}, {"a*", "baaac"}, {"a*?", "aa"}, {"a|", "bab"},
      {"|a", "bab"}, {"(a*)+", "b"}, {"(a*)*", "b"}, {"(a|)+b", "aab"}, {"(|a)+b", "aab"},
      {"(a?){3}", "aa"}, {"(a?)*?$", "aa"}, {"(?:a|()){2,4}b", "aab"},
      // Priorities: greedy, lazy, alternation order.
      {"(a|ab)(c|bcd)(d*)", "abcd"}, {"(a+?)(a*)", "aaa"}, {"(.*)(\\d+)", "ab123"},
      {"(.*?)(\\d+)", "ab123"}, {"(a|b)*?b", "aabab"}, {"x(a|ab|abc)*y", "xababcay"},
      {"(z)((a+)?(b+)?(c))*", "zaacbbbcac"}, {"((a)|b)+", "ab"}, {"(a)|b", "b"},
      {"<(.*)>", "<a><b>"}, {"<(.*?)>", "<a><b>"}, {"\"(.*)\"\\s*t", "\"a\" t \"b\" t"},
      // Case folding is ASCII only.
      {"abc", "ABC aBc", true}, {"[a-c]+", "ABCabc", true}, {"[^a]", "aAb", true}, {"\\u00e0", "Àà", true},
      {"[à-ä]", "ÀÄàä", true}, {"σ", "Σσς", true}, {"k", "Kk\u212a", true}, {"[k]", "Kk\u212a", true},
      {"\\w+", "aB_9é", true}, {"ǅ", "Ǆǅǆ", true}, {"[ǅ]", "ǄǅǆA", true},
      // The program's patterns on short lines.
      {"href\\s*=\\s*\"(.*)\"\\s*target=\"_blank\"\\s*>(.*)<em>(.*)</em>(.*)</a></h3>",
       "<a href = \"u1\" target=\"_blank\">x<em>k</em>y</a></h3>", true},
      {"百度为您找到相关结果约(.*)个<", "百度为您找到相关结果约1,230个</span>个<"},
  });
}

// Where a repeated part holds an alternation, the platform engine keeps a
// group's value from an earlier iteration when a later iteration's first
// alternative did not reach the group (its captures depend on which paths
// failed before). The linear matcher clears the groups of a repeated part at
// every iteration, as the standard rule for this syntax says. Marked here
// rather than hidden: the matches agree, only these group values differ.
TEST_F(Differential, GroupsOfLaterIterationsStartCleared) {
  struct Deviation {
    const wchar_t* pattern;
    const wchar_t* subject;
    const wchar_t* platformGroup;  // what the platform engine reports
  };
  for (const Deviation& d : {Deviation{L"(?:b|(a)){2}", L"ab", L"a"}, Deviation{L"(?:a|(x)){2}", L"xa", L"x"},
                             Deviation{L"(?:b|(a))*?c", L"abc", L"a"}}) {
    EnginePair pair = RunBoth(d.pattern, d.subject, Options(false, false, true));
    EXPECT_TRUE(SameMatches(pair, false)) << Printable(d.pattern);
    ASSERT_TRUE(pair.linear && pair.linear->Count() == 1);
    EXPECT_EQ(pair.linear->Group(0, 0)->firstIndex, -1) << Printable(d.pattern);
    EXPECT_EQ(pair.platform->Group(0, 0)->text, d.platformGroup) << Printable(d.pattern);
  }
}

// Generates random patterns in the supported syntax (plus a few constructs
// left to the platform) and subjects drawn from the same small alphabet.
class CaseGenerator {
 public:
  explicit CaseGenerator(unsigned seed) : random_(seed) {}

  std::wstring Pattern() {
    groupsInRepeats_ = false;
    return Alternation(0, 0, false);
  }
  // Whether a capturing group sits inside a part repeated more than once;
  // the platform engine's group values there depend on its backtracking
  // history (see the report), so only the matches are compared then.
  bool GroupsInRepeats() const { return groupsInRepeats_; }

  std::wstring Subject(const std::wstring& pattern) {
    static const std::wstring kUnits = L"aabbcAB \n\r\u4e2d\u6587<>\"=_1.-";
    std::wstring subject;
    int length = Pick(16);
    for (int i = 0; i < length; ++i) {
      // Half of the units come from the pattern, to make matches likely.
      if (!pattern.empty() && Pick(2) == 0) {
        wchar_t c = pattern[Pick(static_cast<int>(pattern.size()))];
        if (c != L'\\' && c != L'[' && c != L']' && c != L'(' && c != L')' && c != L'{') {
          subject += c;
          continue;
        }
      }
      subject += kUnits[Pick(static_cast<int>(kUnits.size()))];
    }
    return subject;
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

 private:
  std::wstring Alternation(int depth, int repeatDepth, bool inRepeat) {
    std::wstring text = Sequence(depth, repeatDepth, inRepeat);
    while (depth < 3 && Pick(4) == 0) text += L"|" + Sequence(depth, repeatDepth, inRepeat);
    return text;
  }

  std::wstring Sequence(int depth, int repeatDepth, bool inRepeat) {
    std::wstring text;
    int items = Pick(4) + (depth == 0 ? 1 : 0);
    for (int i = 0; i < items; ++i) text += Item(depth, repeatDepth, inRepeat);
    return text;
  }

  std::wstring Item(int depth, int repeatDepth, bool inRepeat) {
    if (Pick(7) == 0) {
      static const wchar_t* kAnchors[] = {L"^", L"$", L"\\b", L"\\B"};
      return kAnchors[Pick(4)];
    }
    std::wstring quantifier;
    bool repeated = false;
    if (repeatDepth < 2 && Pick(3) == 0) {
      static const wchar_t* kQuantifiers[] = {L"*", L"+", L"?", L"{2}", L"{0,2}", L"{1,3}", L"{2,}", L"{0}"};
      int which = Pick(8);
      quantifier = kQuantifiers[which];
      repeated = which != 2 && which != 7;  // "?" and "{0}" run the part at most once
      if (Pick(3) == 0) quantifier += L"?";
    }
    std::wstring atom = Atom(depth, repeatDepth + (quantifier.empty() ? 0 : 1), inRepeat || repeated);
    return atom + quantifier;
  }

  std::wstring Atom(int depth, int repeatDepth, bool inRepeat) {
    static const wchar_t* kAtoms[] = {
        L"a", L"b", L"c", L"A", L"\u4e2d", L"\u6587", L" ", L"<", L">", L"\"", L"=", L"_", L"1", L"-",
        L".", L"\\s", L"\\S", L"\\d", L"\\D", L"\\w", L"\\W", L"\\n", L"\\r", L"\\.", L"\\u4e2d", L"\\x41",
        L"[ab]", L"[^a]", L"[a-c]", L"[\u4e2d\u6587]", L"[^\u4e2d\\n]", L"[\\s<]", L"[A-Z]", L"[^\\w]",
        L"[a\\-c]", L"[]", L"[^]"};
    int choice = Pick(depth < 3 ? 12 : 8);
    if (choice < 8 || depth >= 3) return kAtoms[Pick(static_cast<int>(std::size(kAtoms)))];
    if (choice < 10) {
      groupsInRepeats_ = groupsInRepeats_ || inRepeat;
      return L"(" + Alternation(depth + 1, repeatDepth, inRepeat) + L")";
    }
    if (choice < 11) return L"(?:" + Alternation(depth + 1, repeatDepth, inRepeat) + L")";
    // Rarely, a construct for the platform engine.
    return Pick(8) == 0 ? L"(?=a)" : L"(?:a|b)";
  }

  std::mt19937 random_;
  bool groupsInRepeats_ = false;
};

TEST_F(Differential, GeneratedPatternsAgree) {
  CaseGenerator generator(20240611);
  int compared = 0, withMatches = 0, replaced = 0;
  for (int i = 0; i < 2000; ++i) {
    const std::wstring pattern = generator.Pattern();
    const std::wstring subject = generator.Subject(pattern);
    RegexOptions options = Options(generator.Pick(2) == 0, generator.Pick(2) == 0, generator.Pick(5) != 0);
    const bool compareGroups = !generator.GroupsInRepeats();
    EnginePair pair = RunBoth(pattern, subject, options);
    ++compared;
    ASSERT_TRUE(SameMatches(pair, compareGroups))
        << "case " << i << ": /" << Printable(pattern) << "/ on \"" << Printable(subject)
        << "\" ignoreCase=" << options.ignoreCase << " multiLine=" << options.multiLine
        << " global=" << options.global;
    if (!pair.linear || pair.linear->Count() == 0) continue;
    ++withMatches;
    // Replace, where the platform's own Replace can run (no empty match).
    bool anyEmpty = false;
    for (int m = 0; m < pair.linear->Count(); ++m) anyEmpty = anyEmpty || pair.linear->Match(m)->text.empty();
    if (anyEmpty) continue;
    const std::wstring replacement = compareGroups ? L"<$1|$&|$$|$`|$'|$2$10$>" : L"<$&|$`$'$>";
    std::optional<std::wstring> expected = pair.platform->Replace(replacement);
    std::optional<std::wstring> actual = pair.linear->Replace(replacement);
    ASSERT_TRUE(expected && actual);
    ASSERT_EQ(Printable(*actual), Printable(*expected)) << "case " << i << ": /" << Printable(pattern) << "/";
    ++replaced;
  }
  // The generator must produce a useful mix, not mostly empty results.
  EXPECT_GT(withMatches, compared / 3);
  EXPECT_GT(replaced, compared / 10);
}

TEST_F(Differential, ClassShorthandsCoverTheSameUnits) {
  // Every code unit once: the shorthands must select exactly the same ones.
  std::wstring all;
  for (int c = 0; c < 0x10000; ++c) all += static_cast<wchar_t>(c);
  for (const wchar_t* pattern : {L"\\s", L"\\w", L"\\d", L"[\\S]", L"\\b."}) {
    EnginePair pair = RunBoth(pattern, all, Options(false, false, true));
    EXPECT_TRUE(SameMatches(pair, false)) << Printable(pattern);
  }
  // "." and the multi-line anchors know the same line terminators.
  const std::wstring lines = L"a\nb\rc\u2028d\u2029e\u0085f\u000bg";
  for (const wchar_t* pattern : {L".", L"^.", L".$"}) {
    EnginePair pair = RunBoth(pattern, lines, Options(false, true, true));
    EXPECT_TRUE(SameMatches(pair, false)) << Printable(pattern);
  }
}

}  // namespace
