// RegexObject's interface: options, numbering, positions, Replace, the
// patterns left to the platform engine, copies and bad input.
#include "regex/regex_object.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "tests/regex/regex_test_util.h"
#include "tests/support/text.h"

using testing_support::Gbk;
using testing_support::GbkToUtf8;

namespace {

// One row per Execute call: count is the expected MatchCount and firstMatch the expected text of
// match 1, which is "" when nothing matches because out-of-range lookups give empty text.
struct OptionCase {
  const char* pattern;
  const char* subject;
  bool caseSensitive;
  bool multiLine;
  bool global;
  int count;
  const char* firstMatch;
};

TEST(RegexObject, OptionsDecideWhatMatches) {
  const std::vector<OptionCase> cases = {
      {"abc", "xABCx", false, true, true, 1, "ABC"},        // letter case ignored by default
      {"abc", "xABCx", true, true, true, 0, ""},            // unless asked
      {"[a-c]+", "xAbCx", false, true, true, 1, "AbC"},     // classes fold as well
      {"^b.", "a\nbx\nby", false, true, true, 2, "bx"},     // every line start with multiLine
      {"^b.", "a\nbx\nby", false, false, true, 0, ""},      // only the subject start without
      {"x$", "ax\r\nbx", false, true, true, 2, "x"},        // CR ends a line too
      {"x$", "ax\r\nbx", false, false, true, 1, "x"},
      {"a", "aaa", false, true, true, 3, "a"},              // global
      {"a", "aaa", false, true, false, 1, "a"},
      {"a.c", "a\rc a\nc abc", false, true, true, 1, "abc"},  // "." refuses CR and LF
      {"b(.*)", "ab1\r\nb2", false, true, true, 2, "b1"},   // so greedy groups end at the line end
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " on " + c.subject);
    RegexObject regex;
    // Argument order is pattern, subject, caseSensitive, multiLine, global; caseSensitive false is
    // what lets "abc" match "ABC" in the first row.
    EXPECT_TRUE(regex.Execute(c.pattern, c.subject, c.caseSensitive, c.multiLine, c.global));
    EXPECT_EQ(regex.MatchCount(), c.count);
    EXPECT_EQ(regex.GetMatchText(1), c.firstMatch);
  }
}

TEST(RegexObject, MatchesAndGroupsAreNumberedFromOne) {
  RegexObject regex;
  // Gbk turns the literals into code page 936 bytes. The optional fullwidth semicolon gives three
  // matches: "a=1；", "bb=；" and "c=33", the last without a semicolon.
  ASSERT_TRUE(regex.Execute(Gbk("(\\w+)=(\\d*)；?"), Gbk("a=1；bb=；c=33")));
  ASSERT_EQ(regex.MatchCount(), 3);
  EXPECT_EQ(regex.SubMatchCount(), 2);
  EXPECT_EQ(regex.GetMatchText(1), Gbk("a=1；"));
  EXPECT_EQ(regex.GetSubMatchText(2, 1), "bb");
  // Group 2 of match 2 is "", since \d* matched nothing between "=" and "；".
  EXPECT_EQ(regex.GetSubMatchText(2, 2), "");
  EXPECT_EQ(regex.GetSubMatchText(3, 2), "33");
  // Outside the ranges: the empty text.
  for (auto [match, group] : std::vector<std::pair<int, int>>{{0, 1}, {4, 1}, {-1, 1}, {1, 0}, {1, 3}}) {
    EXPECT_EQ(regex.GetSubMatchText(match, group), "") << match << "," << group;
  }
  EXPECT_EQ(regex.GetMatchText(0), "");
  EXPECT_EQ(regex.GetMatchText(4), "");
}

TEST(RegexObject, NoMatchGivesEmptyTextsAndZeroCounts) {
  RegexObject regex;
  EXPECT_EQ(regex.MatchCount(), 0);  // before any Execute
  EXPECT_EQ(regex.GetPattern(), "");
  EXPECT_EQ(regex.Replace("x"), "");
  // Execute still returns true when nothing matches; false is kept for a pattern that fails, as in
  // InvalidPatternFailsQuietly.
  EXPECT_TRUE(regex.Execute(Gbk(regex_testing::kTotalCountPattern), Gbk("没有总数的页面")));
  EXPECT_EQ(regex.MatchCount(), 0);
  EXPECT_EQ(regex.SubMatchCount(), 0);
  EXPECT_EQ(regex.GetSubMatchText(1, 1), "");
  // The position starts at 7 so the test can see it overwritten; -2 is reported for every text
  // that does not exist.
  int position = 7;
  EXPECT_EQ(regex.GetMatchText(1, &position), "");
  EXPECT_EQ(position, -2);
}

TEST(RegexObject, QuoteTokenStandsForADoubleQuote) {
  const std::string pattern = Gbk("href=#引号(.*?)#引号");
  const std::string subject = "<a href=\"x.htm\">";
  RegexObject regex;
  // The sixth argument turns the token on, and GetPattern then returns the rewritten pattern with
  // the token replaced by a double quote.
  ASSERT_TRUE(regex.Execute(pattern, subject, false, true, true, true));
  EXPECT_EQ(regex.GetSubMatchText(1, 1), "x.htm");
  EXPECT_EQ(regex.GetPattern(), "href=\"(.*?)\"");
  ASSERT_TRUE(regex.Execute(pattern, subject));  // without the option the token is literal text
  EXPECT_EQ(regex.MatchCount(), 0);
  EXPECT_EQ(regex.GetPattern(), pattern);
}

TEST(RegexObject, InvalidPatternFailsQuietly) {
  for (const char* pattern : {"(", "a**", "[z-a]", "x\\", "a{2,1}", "?", "(?<n>a)", "[a"}) {
    SCOPED_TRACE(pattern);
    RegexObject regex;
    // A successful Execute comes first, so the checks below prove that the failing call clears
    // those earlier results.
    ASSERT_TRUE(regex.Execute("a", "a"));
    EXPECT_FALSE(regex.Execute(pattern, "aaa"));
    EXPECT_EQ(regex.MatchCount(), 0);
    EXPECT_EQ(regex.SubMatchCount(), 0);
    EXPECT_EQ(regex.GetMatchText(1), "");
    EXPECT_EQ(regex.GetSubMatchText(1, 1), "");
    EXPECT_EQ(regex.Replace("x"), "");
    EXPECT_EQ(regex.GetPattern(), pattern);  // the engine still holds what it was given
  }
}

TEST(RegexObject, SecondExecuteDiscardsTheFirst) {
  RegexObject regex;
  ASSERT_TRUE(regex.Execute("(a)(b)", "ab ab ab"));
  ASSERT_EQ(regex.MatchCount(), 3);
  ASSERT_TRUE(regex.Execute("c", "abc"));
  EXPECT_EQ(regex.MatchCount(), 1);
  EXPECT_EQ(regex.SubMatchCount(), 0);
  EXPECT_EQ(regex.GetSubMatchText(1, 1), "");
  EXPECT_EQ(regex.GetMatchText(2), "");
  // Replace works only on the latest matches: the one "c" in "abc".
  EXPECT_EQ(regex.Replace("_"), "ab_");
}

struct ReplaceCase {
  const char* pattern;
  const char* subject;
  const char* replacement;
  bool global;
  const char* expected;
};

TEST(RegexObject, ReplaceExpandsTheEngineSyntax) {
  // "$10" with one group is read as $1 followed by "0", while $0, $2 and a final lone "$" stay
  // literal. In the "a*" row, "baac" gives empty matches at 0, 3 and 4 and "aa" at 1, which
  // produces "-b--c-".
  const std::vector<ReplaceCase> cases = {
      {"(\\w)(\\d)", "a1 b2", "$2$1", true, "1a 2b"},
      {"(\\w)(\\d)", "a1 b2", "$2$1", false, "1a b2"},
      {"b", "abc", "[$&|$`|$']", true, "a[b|a|c]c"},
      {"b", "abc", "$$", true, "a$c"},
      {"(b)", "abc", "$0$2$10$", true, "a$0$2b0$c"},  // unknown groups stay literal; $10 is $1 then 0
      {"b", "abcb", "", true, "ac"},                  // an empty replacement removes
      {"x", "abc", "y", true, "abc"},
      {"(中)(文)?", "中文中", "<$2$1>", true, "<文中><中>"},
      {"a*", "baac", "-", true, "-b--c-"},            // empty matches advance by one unit
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " / " + c.replacement);
    RegexObject regex;
    // Pattern, subject and replacement go in as code page 936 bytes, and the result is converted
    // back to UTF-8 so it can be compared with the row's literal.
    ASSERT_TRUE(regex.Execute(Gbk(c.pattern), Gbk(c.subject), false, true, c.global));
    EXPECT_EQ(GbkToUtf8(regex.Replace(Gbk(c.replacement))), c.expected);
  }
}

TEST(RegexObject, PositionsAreByteOffsetsInTheSubject) {
  // Code page 936: every Chinese character is two bytes.
  RegexObject regex;
  // "中中a中" in bytes: 中 at 0-1, 中 at 2-3, a at 4, 中 at 5-6, so the matches start at 0, 2 and 5.
  ASSERT_TRUE(regex.Execute(Gbk("中"), Gbk("中中a中")));
  ASSERT_EQ(regex.MatchCount(), 3);
  std::vector<int> positions;
  for (int i = 1; i <= 3; ++i) {
    int position = -1;
    regex.GetMatchText(i, &position);
    positions.push_back(position);
  }
  EXPECT_EQ(positions, (std::vector<int>{0, 2, 5}));

  // In "中a中a中" the second "a中" starts at byte 5, and its 中 at byte 6. Group 3 belongs to the other
  // alternative, so it reports -2.
  ASSERT_TRUE(regex.Execute(Gbk("(a)(中)|(x)"), Gbk("中a中a中")));
  ASSERT_EQ(regex.MatchCount(), 2);
  int position = -1;
  EXPECT_EQ(regex.GetSubMatchText(2, 1, &position), "a");
  EXPECT_EQ(position, 5);
  EXPECT_EQ(regex.GetSubMatchText(2, 2, &position), Gbk("中"));
  EXPECT_EQ(position, 6);
  EXPECT_EQ(regex.GetSubMatchText(2, 3, &position), "");  // did not take part
  EXPECT_EQ(position, -2);
  EXPECT_EQ(regex.GetSubMatchText(3, 1, &position), "");  // no such match
  EXPECT_EQ(position, -2);
}

TEST(RegexObject, LookAheadAndBackReferencesRunOnThePlatformEngine) {
  RegexObject regex;
  ASSERT_TRUE(regex.Execute("a(?=b)", "ab ac ab"));
  EXPECT_EQ(regex.MatchCount(), 2);
  // The back reference matches the doubled "aa" and "cc", and Replace rebuilds "aabcc" as
  // "<a>b<c>".
  ASSERT_TRUE(regex.Execute("(\\w)\\1", "aabcc"));
  ASSERT_EQ(regex.MatchCount(), 2);
  EXPECT_EQ(regex.GetMatchText(2), "cc");
  EXPECT_EQ(regex.GetSubMatchText(2, 1), "c");
  EXPECT_EQ(regex.Replace("<$1>"), "<a>b<c>");
  // Empty matches: the platform's own loop would never end here.
  ASSERT_TRUE(regex.Execute("(?=a)", "aXa"));
  // The empty look-ahead matches sit at units 0 and 2, before each "a", so Replace inserts "^"
  // there.
  ASSERT_EQ(regex.MatchCount(), 2);
  int position = -1;
  regex.GetMatchText(2, &position);
  EXPECT_EQ(position, 2);
  EXPECT_EQ(regex.Replace("^"), "^aX^a");
  // An unclosed look-ahead makes Execute fail.
  EXPECT_FALSE(regex.Execute("(?=a", "a"));
}

TEST(RegexObject, ExecuteAtMostStopsAfterTheMatchesWanted) {
  // The first n matches, as Execute gives them, on both engines: the linear
  // matcher and the platform's (look-ahead), an empty-matching pattern too.
  const std::string subject = "a1 b22 c333 d4444 e55555";
  // The second pattern holds a look-ahead and the third can match empty, so the limit is checked
  // on both engines and with empty matches.
  for (const char* pattern : {"([a-z])(\\d+)", "([a-z])(?=\\d)(\\d+)", "\\d*"}) {
    RegexObject all;
    ASSERT_TRUE(all.Execute(pattern, subject)) << pattern;
    // Asking for exactly the full count, and for more than it, must give min(wanted, all) and
    // never extra matches.
    for (int wanted : {1, 3, all.MatchCount(), all.MatchCount() + 5}) {
      RegexObject some;
      ASSERT_TRUE(some.ExecuteAtMost(pattern, subject, wanted)) << pattern;
      ASSERT_EQ(some.MatchCount(), std::min(wanted, all.MatchCount())) << pattern << " " << wanted;
      for (int m = 1; m <= some.MatchCount(); ++m) {
        int at = -1, atAll = -1;
        EXPECT_EQ(some.GetMatchText(m, &at), all.GetMatchText(m, &atAll)) << pattern << " match " << m;
        EXPECT_EQ(at, atAll);
        EXPECT_EQ(some.GetSubMatchText(m, 1), all.GetSubMatchText(m, 1));
      }
    }
  }
  RegexObject two;
  ASSERT_TRUE(two.ExecuteAtMost("\\d", "12345", 2));
  // Only two matches were found, so "345" stays even though a full Execute would match it.
  EXPECT_EQ(two.Replace("#"), "##345") << "Replace replaces the matches found";
  ASSERT_TRUE(two.ExecuteAtMost("(?=\\d)\\d", "12345", 2));
  EXPECT_EQ(two.Replace("#"), "##345") << "on the platform engine too";
}

TEST(RegexObject, CopiesShareTheMatchesOfTheirTime) {
  RegexObject original;
  ASSERT_TRUE(original.Execute("(b)", "abcb"));
  // The copy is taken before the original is called again with NoOperation and then re-executed;
  // the copy must still report "(b)" on "abcb".
  RegexObject copy(original);
  original.NoOperation(42);
  ASSERT_TRUE(original.Execute("c", "abcb"));
  EXPECT_EQ(copy.MatchCount(), 2);
  EXPECT_EQ(copy.GetSubMatchText(2, 1), "b");
  EXPECT_EQ(copy.GetPattern(), "(b)");
  // Both "b" in "abcb" are replaced, which gives "axcx".
  EXPECT_EQ(copy.Replace("x"), "axcx");
  // Assignment takes the original's state as it is now, with the "c" pattern and its one match.
  copy = original;
  EXPECT_EQ(copy.GetPattern(), "c");
  EXPECT_EQ(copy.MatchCount(), 1);
}

TEST(RegexObject, ObjectsAndCopiesGiveBackTheirComInitialisation) {
  HRESULT afterwards = E_FAIL;
  // A fresh thread starts with no COM initialisation of its own, so any initialisation left behind
  // by the objects shows up in the result below.
  std::thread worker([&] {
    {
      RegexObject regex;
      ASSERT_TRUE(regex.Execute("a(?=b)", "ab"));  // the platform engine too
      RegexObject copy(regex);
      RegexObject assigned;
      assigned = copy;
      EXPECT_EQ(assigned.MatchCount(), 1);
    }
    // Nothing is left initialised: a fresh CoInitialize is the first again.
    afterwards = CoInitialize(nullptr);
    if (SUCCEEDED(afterwards)) CoUninitialize();
  });
  worker.join();
  EXPECT_EQ(afterwards, S_OK);
}

TEST(RegexObject, BadInputGivesSoundResults) {
  RegexObject regex;
  // NUL bytes are ordinary units of the subject.
  const std::string withNul("a\0b\0a", 5);
  ASSERT_TRUE(regex.Execute("a", withNul));
  ASSERT_EQ(regex.MatchCount(), 2);
  int position = -1;
  regex.GetMatchText(2, &position);
  EXPECT_EQ(position, 4);
  // "." accepts the NUL after "b", which gives one match.
  ASSERT_TRUE(regex.Execute("b.", withNul));
  EXPECT_EQ(regex.MatchCount(), 1);
  // The engine reads a pattern up to its first NUL.
  ASSERT_TRUE(regex.Execute(std::string("b\0zzz", 5), withNul));
  EXPECT_EQ(regex.MatchCount(), 1);
  EXPECT_EQ(regex.GetPattern(), "b");
  // Bytes that are not code page 936 text.
  ASSERT_TRUE(regex.Execute("a.", "\x81\x20" "a\xFF" "a\x81"));
  EXPECT_EQ(regex.MatchCount(), 2);
  ASSERT_TRUE(regex.Execute(Gbk("文件名:(.*)"), "\xFE\xFF\x80" + Gbk("文件名:x") + "\x81"));
  EXPECT_EQ(regex.MatchCount(), 1);
  // Empty subject.
  ASSERT_TRUE(regex.Execute("a*", ""));
  EXPECT_EQ(regex.MatchCount(), 1);
  EXPECT_EQ(regex.GetMatchText(1), "");
  EXPECT_EQ(regex.Replace("x"), "x");
  ASSERT_TRUE(regex.Execute("a", ""));
  EXPECT_EQ(regex.MatchCount(), 0);
  EXPECT_EQ(regex.Replace("x"), "");
  // Empty pattern: an empty match at every position.
  ASSERT_TRUE(regex.Execute("", "ab"));
  EXPECT_EQ(regex.MatchCount(), 3);
}

}  // namespace
