/*
 * Table-driven tests of the cookie text helpers. CookieName, HasCookieName, IndexOfItem and
 * JoinUnique work on single items or on lists joined by semicolons. MergeCookies combines a stored
 * jar with freshly received cookies and changes both of its arguments, so each case checks the
 * returned text, the jar and the fresh text afterwards.
 */
#include "web/cookies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/text.h"

using testing_support::Gbk;

namespace {

TEST(Cookies, NamesAndLists) {
  struct NameCase {
    std::string item, name;
  };
  // A name is the text before the first "=", trimmed of blanks including the ideographic space in
  // code page 936; an item without "=" is all name.
  const std::vector<NameCase> names = {
      {"a=1", "a"}, {" a = 1 ", "a"}, {"flag", "flag"}, {" flag ", "flag"},
      {"=v", ""},   {"a=b=c", "a"},   {"", ""},         {Gbk("\u3000名=值"), Gbk("名")},
  };
  for (const NameCase& c : names) EXPECT_EQ(CookieName(c.item), c.name) << c.item;

  const std::vector<std::string> items = {"a=1", "b", "a=2"};
  EXPECT_TRUE(HasCookieName(items, "a"));
  EXPECT_TRUE(HasCookieName(items, "b"));
  EXPECT_FALSE(HasCookieName(items, "c"));
  EXPECT_FALSE(HasCookieName(items, "a=1"));
  EXPECT_FALSE(HasCookieName(items, "A"));

  // Positions count from 1 and need the whole item: "a=2" is the third item, and "a" matches none.
  EXPECT_EQ(IndexOfItem(items, "a=2"), 3);
  EXPECT_EQ(IndexOfItem(items, "b"), 2);
  EXPECT_EQ(IndexOfItem(items, "a"), -1);
  EXPECT_EQ(IndexOfItem({}, ""), -1);

  EXPECT_EQ(JoinUnique("a; b; a; c; b", "; "), "a; b; c");
  EXPECT_EQ(JoinUnique("a; A", "; "), "a; A");
  EXPECT_EQ(JoinUnique("a", "; "), "a");
  EXPECT_EQ(JoinUnique("", "; "), "");
  // The items are "a", "", "a" and "": the repeats go, leaving "a" and "", which join as "a;".
  EXPECT_EQ(JoinUnique("a;;a;", ";"), "a;");
}

TEST(Cookies, MergeCookies) {
  struct Case {
    const char* what;
    std::string jar, fresh, expected, freshAfter;
  };
  // Fresh items lead and jar items follow unless fresh has their name; a value of "deleted" keeps
  // that name out of the result.
  const std::vector<Case> cases = {
      {"empty fresh keeps the jar", "a=1; b=2", "", "a=1; b=2", ""},
      {"blanks and repeats go", " a=1 ;b=2;a=1", "", "a=1; b=2", ""},
      {"fresh value replaces old", "a=1; b=2", "a=9", "a=9; b=2", "a=9"},
      {"fresh first, then old", "a=1;b=2", "c=3; d=4", "c=3; d=4; a=1; b=2", "c=3;d=4"},
      {"deletion removes both", "a=1; b=2", "a=deleted", "b=2", "a=deleted"},
      {"old deleted item dropped", "a=deleted; b=2", "", "b=2", ""},
      {"first of two old items wins", "a=1; a=2", "", "a=1", ""},
      {"item without = survives", "flag; a=1", "b=2", "b=2; flag; a=1", "b=2"},
      {"blanks inside values go", "a=x y", "c = 3", "c=3; a=xy", "c=3"},
      {"ideographic blanks go", Gbk("a=中\u3000文"), "", Gbk("a=中文"), ""},
      {"empty item from a bare Set-Cookie", "a=1", "b=2; ", "b=2; a=1", "b=2;"},
      {"both empty", "", "", "", ""},
      {"names are case-sensitive", "A=1", "a=2", "a=2; A=1", "a=2"},
  };
  for (const Case& c : cases) {
    std::string jar = c.jar;
    std::string fresh = c.fresh;
    const std::string result = MergeCookies(jar, fresh);
    EXPECT_EQ(result, c.expected) << c.what;
    EXPECT_EQ(jar, c.expected) << c.what;
    EXPECT_EQ(fresh, c.freshAfter) << c.what;
  }
}

}  // namespace
