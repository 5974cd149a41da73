#include "web/text_helpers.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/text.h"

using testing_support::Gbk;

namespace {

// Two-byte characters whose trail byte equals an ASCII marker byte.
const std::string kTrailBackslash = "\x81\x5C";  // U+4E57, trail byte "\"
const std::string kTrailBar = "\x81\x7C";        // U+4E85, trail byte "|"
const std::string kTrailAt = "\x81\x40";         // U+4E02, trail byte "@"
const std::string kTrailUpperA = "\x81\x41";     // U+4E04, trail byte "A"
const std::string kTrailLowerA = "\x81\x61";     // U+4E64, trail byte "a"

TEST(TextHelpers, TrailByteCharactersAreWhatTheTestsAssume) {
  EXPECT_EQ(Gbk("\u4E57"), kTrailBackslash);
  EXPECT_EQ(Gbk("\u4E85"), kTrailBar);
  EXPECT_EQ(Gbk("\u4E02"), kTrailAt);
  EXPECT_EQ(Gbk("\u4E04"), kTrailUpperA);
  EXPECT_EQ(Gbk("\u4E64"), kTrailLowerA);
  EXPECT_EQ(Gbk("#引号"), QuoteToken);
  EXPECT_EQ(Gbk("\u3000"), IdeographicSpace);
}

TEST(TextHelpers, FindInText) {
  struct Case {
    std::string text, sub;
    int start;
    bool ignoreCase;
    int expected;
  };
  const std::vector<Case> cases = {
      {"abcabc", "bc", 1, false, 2},
      {"abcabc", "bc", 3, false, 5},
      {"abcabc", "bc", 0, false, 2},  // a start below 1 counts as 1
      {"abc", "c", 3, false, 3},
      {"abc", "c", 4, false, -1},
      {"abc", "", 2, false, 2},
      {"abc", "", 4, false, 4},
      {"abc", "", 5, false, -1},
      {"", "a", 1, false, -1},
      {"aBc", "BC", 1, false, -1},
      {"aBc", "bC", 1, true, 2},
      // A trail byte equal to the marker is not a match; the real marker is.
      {"a" + kTrailBackslash + "b\\c", "\\", 1, false, 5},
      {kTrailBar + "|", "|", 1, false, 3},
      {kTrailAt + "x", "@", 1, false, -1},
      {kTrailUpperA + "A", "a", 1, true, 3},
      {kTrailLowerA + "a", "A", 1, true, 3},
      {kTrailLowerA, "a", 1, false, -1},
      // Starting inside a character still only matches whole characters.
      {kTrailBackslash + "\\", "\\", 2, false, 3},
      // A marker of one lone lead byte does not take half a character.
      {Gbk("中"), Gbk("中").substr(0, 1), 1, false, -1},
      {Gbk("x中文y"), Gbk("文"), 1, false, 4},
      {Gbk("x中文y"), Gbk("中文Y"), 1, true, 2},
      // A lead byte before a byte that cannot be a trail byte stands alone.
      {"\x81" "0", "0", 1, false, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindInText(c.text, c.sub, c.start, c.ignoreCase), c.expected)
        << "text=" << c.text << " sub=" << c.sub << " start=" << c.start;
  }
}

TEST(TextHelpers, TextBetween) {
  struct Case {
    std::string text, left, right;
    int start;
    bool ignoreCase;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"<a>x</a>", "<a>", "</a>", 1, false, "x"},
      {"]x[y", "[", "]", 1, false, ""},  // right marker only before the left one
      {"x]", "[", "]", 1, false, ""},
      {"[x", "[", "]", 1, false, ""},
      {"[]", "[", "]", 1, false, ""},
      {"[1][2]", "[", "]", 2, false, "2"},
      {"<A>x</a>", "<a>", "</A>", 1, true, "x"},
      {"<A>x</a>", "<a>", "</A>", 1, false, ""},
      {"Set-Cookie: a=1; path=/", "Set-Cookie:", ";", 1, false, " a=1"},
      {"href=\"u\" x", "href=" + std::string(QuoteToken), std::string(QuoteToken), 1, false, "u"},
      {"a\"b\"", std::string(QuoteToken), std::string(QuoteToken), 1, false, "b"},
      {"no quote", std::string(QuoteToken), "e", 1, false, ""},
      // Markers that equal the trail byte of a character before them.
      {Gbk("\u4E85名|值|"), "|", "|", 1, false, Gbk("值")},
      {kTrailBackslash + "\\path\\", "\\", "\\", 1, false, "path"},
      {"user" + kTrailAt + "@host;", "@", ";", 1, false, "host"},
      {Gbk("甲“乙”"), Gbk("“"), Gbk("”"), 1, false, Gbk("乙")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextBetween(c.text, c.left, c.right, c.start, c.ignoreCase), c.expected)
        << "text=" << c.text << " left=" << c.left << " right=" << c.right;
  }
}

TEST(TextHelpers, HeaderValueAndBlanks) {
  EXPECT_EQ(HeaderValue("Location: http://x/a"), "http://x/a");
  EXPECT_EQ(HeaderValue("Location:http://h:8/"), "http://h:8/");
  EXPECT_EQ(HeaderValue("No colon here"), "");
  EXPECT_EQ(HeaderValue("X:   "), "");
  EXPECT_EQ(HeaderValue(Gbk(" X :\u3000 值 \u3000")), Gbk("值"));

  EXPECT_EQ(TrimBlanks("  a b  "), "a b");
  EXPECT_EQ(TrimBlanks("   "), "");
  EXPECT_EQ(TrimBlanks(""), "");
  EXPECT_EQ(TrimBlanks(Gbk("\u3000中\u3000 ")), Gbk("中"));
  EXPECT_EQ(RemoveBlanks(Gbk("a b\u3000c")), "abc");
  // "啊“" is B0 A1 A1 B0: the bytes A1 A1 in its middle are no blank.
  EXPECT_EQ(RemoveBlanks(Gbk("啊“")), Gbk("啊“"));
  EXPECT_EQ(TrimBlanks(Gbk("啊“")), Gbk("啊“"));

  EXPECT_EQ(LowerAscii("AbC-Z"), "abc-z");
  EXPECT_EQ(LowerAscii(kTrailUpperA + "A"), kTrailUpperA + "a");
  EXPECT_EQ(ReplaceText("<em>a</em>b<em>", "<em>", ""), "a</em>b");
  EXPECT_EQ(ReplaceText(kTrailBar + "|", "|", "/"), kTrailBar + "/");
}

TEST(TextHelpers, SplitText) {
  using Pieces = std::vector<std::string>;
  EXPECT_EQ(SplitText("a;b", ";"), (Pieces{"a", "b"}));
  EXPECT_EQ(SplitText("a;;b", ";"), (Pieces{"a", "", "b"}));
  EXPECT_EQ(SplitText("a;", ";"), (Pieces{"a"}));
  EXPECT_EQ(SplitText(";a", ";"), (Pieces{"", "a"}));
  EXPECT_EQ(SplitText(";", ";"), (Pieces{""}));
  EXPECT_EQ(SplitText("", ";"), Pieces{});
  EXPECT_EQ(SplitText("l1\r\nl2\r\n\r\n", "\r\n"), (Pieces{"l1", "l2", ""}));
  EXPECT_EQ(SplitText(kTrailBar + "|x", "|"), (Pieces{kTrailBar, "x"}));
}

TEST(TextHelpers, UrlParts) {
  struct Case {
    std::string url, host, hostWithPort;
    int port;
    std::string path;
  };
  const std::vector<Case> cases = {
      {"http://Example.COM/Path?Q=1", "example.com", "example.com", 80, "/Path?Q=1"},
      {"HTTPS://Example.com:8443/a", "example.com", "example.com:8443", 8443, "/a"},
      {"http://example.com:8080", "example.com", "example.com:8080", 8080, "/"},
      {"https://example.com", "example.com", "example.com", 443, "/"},
      {"HttpS://example.com/x", "example.com", "example.com", 443, "/x"},
      {"example.com/p/q", "example.com", "example.com", 80, "/p/q"},
      {"Example.com:81", "example.com", "example.com:81", 81, "/"},
      {"http://example.com?q=1", "example.com?q=1", "example.com?q=1", 80, "/"},
      {"http://example.com:abc/", "example.com", "example.com:abc", 0, "/"},
      {"http://127.0.0.1:5000/s?wd=a%20b", "127.0.0.1", "127.0.0.1:5000", 5000, "/s?wd=a%20b"},
      {"http://host:99999999999999/", "host", "host:99999999999999", 2147483647, "/"},  // saturates
      // A host that also occurs inside the scheme is looked up after it.
      {"http://t/x", "t", "t", 80, "/x"},
      {"https://s:8/y", "s", "s:8", 8, "/y"},
      {"hTTp://TP/z", "tp", "tp", 80, "/z"},
      {"", "", "", 80, "/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UrlHost(c.url), c.host) << c.url;
    EXPECT_EQ(UrlHost(c.url, true), c.hostWithPort) << c.url;
    EXPECT_EQ(UrlPort(c.url), c.port) << c.url;
    EXPECT_EQ(UrlPath(c.url), c.path) << c.url;
  }
}

TEST(TextHelpers, EncodingConversions) {
  EXPECT_EQ(Utf8ToLocal(Bytes{}), "");
  EXPECT_EQ(Utf8ToWide(Bytes{}), L"");
  EXPECT_EQ(WideToLocal(L""), "");
  EXPECT_EQ(Utf8ToLocal(std::string_view("中文abc")), Gbk("中文abc"));
  EXPECT_EQ(Utf8ToWide(std::string_view("中a")), std::wstring(L"\u4E2Da"));
  EXPECT_EQ(WideToLocal(L"\u4E2Da"), Gbk("中a"));
  // The local text ends at the first NUL character.
  EXPECT_EQ(WideToLocal(std::wstring(L"a\0b", 3)), "a");
  EXPECT_EQ(Utf8ToLocal(Bytes{'a', 0, 'b'}), "a");
  // Invalid UTF-8 and lone surrogates give replacement characters, not a failure.
  EXPECT_EQ(Utf8ToWide(Bytes{0xFF, 'a', 0xC3}), std::wstring(L"\uFFFDa\uFFFD"));
  EXPECT_EQ(Utf8ToLocal(Bytes{0xFF, 'a', 0xC3}), "?a?");
  EXPECT_EQ(WideToLocal(std::wstring(L"x\xD800y")), "x?y");
}

// Text without nonspacing marks skips the composite check; the result must
// be what the platform gives with it, with and without such marks.
TEST(TextHelpers, ConversionMatchesTheCompositeCheck) {
  const auto withCheck = [](const std::wstring& wide) {
    std::string out(wide.size() * 2 + 8, '\0');
    const int n = WideCharToMultiByte(936, WC_COMPOSITECHECK, wide.data(), static_cast<int>(wide.size()), out.data(),
                                      static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(static_cast<std::size_t>(std::max(n, 0)));
    return out;
  };
  for (const std::wstring& wide : {std::wstring(L"\u4E2D\u6587 abc \u00E9"), std::wstring(L"e\u0301 a\u0300 n\u0303"),
                                   std::wstring(L"\u304B\u3099 \u4E2D"), std::wstring(L"x\u0301")}) {
    EXPECT_EQ(WideToLocal(wide), withCheck(wide));
  }
}

TEST(TextHelpers, LargeTextsStayCorrect) {
  // 24 MB of UTF-8, as a large page would arrive, with a marker at its end.
  std::string utf8;
  for (int i = 0; i < 2'000'000; ++i) utf8 += "中文a\\|@x";
  utf8 += "<end>";
  const std::string local = Utf8ToLocal(std::string_view(utf8));
  ASSERT_EQ(local.size(), 2'000'000u * 9 + 5);
  EXPECT_EQ(FindInText(local, "<end>"), static_cast<int>(local.size()) - 4);
  EXPECT_EQ(TextBetween(local, "|@", "<end>", static_cast<int>(local.size()) - 10), "x");
}

}  // namespace
