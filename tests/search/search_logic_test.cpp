// The search's pure parts: the count, the request address, the search
// command's validation and profiles, and which links may be opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/search/count_text.h"
#include "app/search/result_link.h"
#include "app/search/search_command.h"
#include "app/search/search_request.h"
#include "app/search/search_texts.h"
#include "tests/support/text.h"
#include "web/text_helpers.h"

using testing_support::Gbk;

// Each case's UTF-8 text is converted to GBK and then parsed. CountFromText skips leading blanks
// (ASCII or ideographic) and one sign (ASCII or full-width). It reads digits, including full-width
// ones, up to the first other character. It clamps values beyond int's range to INT_MAX or
// INT_MIN. PagesForCount rounds up to ten results per page and gives 0 for counts of zero or
// below. For example, 101 gives 11, 12 gives 2, and INT_MAX gives 214748365.
TEST(SearchCount, TextsAndTheirPages) {
  struct Case {
    const char* text;  // UTF-8
    int count;
    long long pages;
  };
  const std::vector<Case> cases = {
      {"100", 100, 10},
      {"101", 101, 11},
      {"5", 5, 1},
      {"10", 10, 1},
      {"0", 0, 0},
      {"", 0, 0},
      {"abc", 0, 0},
      {"12abc", 12, 2},
      {"  42", 42, 5},
      {"\t+7", 7, 1},
      {"-5", -5, 0},
      {"- 15", -15, 0},
      {"１００", 100, 10},          // full-width digits
      {"　－１２", -12, 0},          // ideographic space, full-width minus
      {"＋３５", 35, 4},
      {"2147483647", INT_MAX, 214748365},
      {"2147483648", INT_MAX, 214748365},  // clamped, not wrapped to a negative
      {"99999999999999999999999", INT_MAX, 214748365},
      {"-2147483648", INT_MIN, 0},
      {"-99999999999999999999", INT_MIN, 0},
      {"1 2", 1, 1},
      {"+-3", 0, 0},
  };
  // `<< c.text` names the failing case, since one loop checks every row.
  for (const Case& c : cases) {
    EXPECT_EQ(CountFromText(Gbk(c.text)), c.count) << c.text;
    // The pages come from the parsed count, not the text, so "-5" reaches PagesForCount as -5 and
    // must give 0.
    EXPECT_EQ(PagesForCount(CountFromText(Gbk(c.text))), c.pages) << c.text;
    // What a search asks for: the count within 0..kMaxResultCount.
    EXPECT_EQ(SearchCount(Gbk(c.text)), std::clamp(c.count, 0, kMaxResultCount)) << c.text;
  }
}

// EngineTotal accepts digits with single commas between them and with blanks around them. Empty
// text, a comma at either end, two commas in a row, or any other character gives nullopt. So do
// values past 10^15, so "1,230" is 1230 but "100万" is no number.
TEST(SearchCount, TheEnginesTotalAsANumber) {
  const std::vector<std::pair<const char*, std::optional<long long>>> cases = {
      {"1,230", 1230},
      {"0", 0},
      {"100,000,000", 100000000},
      {" 25 ", 25},
      {"999999999999999", 999999999999999},
      {"", std::nullopt},
      {"1,", std::nullopt},
      {",5", std::nullopt},
      {"1,,2", std::nullopt},
      {"100万", std::nullopt},
      {"约5", std::nullopt},
      {"5 个", std::nullopt},
      {"1000000000000001", std::nullopt},  // past 10^15
      {"99999999999999999999999", std::nullopt},
  };
  // nullopt in a case means EngineTotal finds no number in that text.
  for (const auto& [text, total] : cases) EXPECT_EQ(EngineTotal(Gbk(text)), total) << text;
}

namespace {

// The query's parameters, split at "&" as a server would.
std::vector<std::string> QueryParameters(const std::string& url) {
  // Without a '?', find returns npos and npos + 1 wraps to 0, so the whole address is split.
  return SplitText(url.substr(url.find('?') + 1), "&");
}

}  // namespace

// The wd value is "site:(domain) keyword" with ':', '(', ')' and the space percent-encoded. The
// three-argument call adds no pn. An offset, even 0 as in the next test, appends "&pn=" and that
// offset.
TEST(SearchRequest, AddressAsTypedWithOnlyTheDangerousBytesEncoded) {
  EXPECT_EQ(BuildSearchUrl("www.engine.test", "pan.example.com", Gbk("教程")),
            "http://www.engine.test/s?wd=site%3A%28pan.example.com%29%20" + Gbk("教程"));
  EXPECT_EQ(BuildSearchUrl("h:8080", "d", "k", 90), "http://h:8080/s?wd=site%3A%28d%29%20k&pn=90");
  // '%' itself is escaped, so "%2B" becomes "%252B" and no typed escape is decoded later. '+'
  // becomes %2B so a server cannot read it as a space. '=' stays as typed.
  EXPECT_EQ(EncodeQueryText("a b\r\nc&pn=0#f%2B+\x01\x7F"), "a%20b%0D%0Ac%26pn=0%23f%252B%2B%01%7F");
  // GBK, including trail bytes that are ASCII letters or "|" "@" "[", goes as typed.
  const std::string gbk = Gbk("中文｜表格@[功能]") + "\x81\x40\xFE\xFE";
  // Bytes from 0x80 up pass unchanged, and so does an ASCII-looking trail byte such as the 0x40
  // after 0x81.
  EXPECT_EQ(EncodeQueryText(gbk), gbk);
}

// Each hostile text is used once as the domain and once as the keyword. The address must then hold
// no control byte, space, DEL, '#' or '+', and splitting it at '&' must still give exactly wd and
// pn.
TEST(SearchRequest, NoKeywordOrDomainAddsALineAFragmentOrAParameter) {
  std::vector<std::string> hostile = {"&pn=0", "x#frag", "a\r\nHost: evil", "100%", "c++", " ", "\t", ""};
  std::string everyByte;
  // Every byte value from 1 to 255 goes into one text.
  for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
  hostile.push_back(everyByte);
  // Every one of these 10240 '&' must become %26, or the split gives more than two parameters.
  hostile.push_back(std::string(10 * 1024, '&'));
  for (const std::string& text : hostile) {
    for (const std::string& url : {BuildSearchUrl("e", text, "k", 0), BuildSearchUrl("e", "d", text, 0)}) {
      for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        // ASSERT stops at the first bad byte, so one address does not fill the log.
        ASSERT_TRUE(byte > 0x20 && byte != 0x7F && c != '#' && c != '+') << url;
      }
      const std::vector<std::string> parameters = QueryParameters(url);
      ASSERT_EQ(parameters.size(), 2u) << url;
      EXPECT_TRUE(parameters[0].starts_with("wd=site%3A%28"));
      EXPECT_EQ(parameters[1], "pn=0");
    }
  }
}

TEST(SearchCommand, ValidationBoxesAndProfiles) {
  const std::string emptyDomainBox =
      Gbk("请输入欲查询网盘的域名，如‘") + "yunpan.cn" + Gbk("’，‘") + "vdisk.weibo.com" + Gbk("’等等！");
  EXPECT_EQ(ValidationMessage(SearchValidation::EmptyKeyword), Gbk("请先输入欲查询资料的名称！"));
  EXPECT_EQ(ValidationMessage(SearchValidation::EmptyCustomDomain), emptyDomainBox);

  // A valid custom search leaves a domain behind; the empty-domain box must still come.
  SearchCommandResult custom = SearchCommand({"k", "10", SearchService::Custom, "my.share.example"}, SiteProfile{});
  // Custom with a nonempty domain validates. Its profile then seeds `current`, so the empty-domain
  // case below starts from a profile that has a domain and must still be refused.
  ASSERT_TRUE(custom.snapshot);
  EXPECT_EQ(custom.snapshot->profile, TitleProfile("my.share.example"));

  struct Case {
    const char* what;
    SearchInputs inputs;
    SearchValidation validation;
    SiteProfile profileAfter;  // the window's current profile afterwards
  };
  // The fixed services map to these profiles: First to the detail profile of pan.baidu.com, Second
  // to the title profile of dl.vmall.com, and Third to the title profile of 115.com.
  const SiteProfile first = DetailProfile("pan.baidu.com");
  const SiteProfile second = TitleProfile("dl.vmall.com");
  const SiteProfile third = TitleProfile("115.com");
  // The cases run in order and share `current`. The row with no radio checked therefore expects
  // `second`, which the row before it set.
  const std::vector<Case> cases = {
      {"empty keyword: box only, profile unchanged", {"", "100", SearchService::First, ""},
       SearchValidation::EmptyKeyword, custom.snapshot->profile},
      {"custom with empty domain", {"k", "100", SearchService::Custom, ""}, SearchValidation::EmptyCustomDomain,
       custom.snapshot->profile},
      {"first service", {"k", "100", SearchService::First, "ignored"}, SearchValidation::None, first},
      {"blanks are a keyword", {"   ", "100", SearchService::Second, ""}, SearchValidation::None, second},
      {"no radio checked keeps the profile", {"k", "1", std::nullopt, ""}, SearchValidation::None, second},
      {"third service", {"k", "1", SearchService::Third, ""}, SearchValidation::None, third},
      {"custom domain exactly as typed", {"k", "1", SearchService::Custom, " a b\r\n"}, SearchValidation::None,
       TitleProfile(" a b\r\n")},
  };
  // The window keeps its current profile and replaces it with every
  // snapshot's; the command itself keeps nothing.
  SiteProfile current = custom.snapshot->profile;
  for (const Case& c : cases) {
    const SearchCommandResult result = SearchCommand(c.inputs, current);
    EXPECT_EQ(result.validation, c.validation) << c.what;
    EXPECT_EQ(result.message, ValidationMessage(c.validation)) << c.what;
    // A snapshot comes exactly when validation is None. The message is compared with
    // ValidationMessage for None as well.
    EXPECT_EQ(result.snapshot.has_value(), c.validation == SearchValidation::None) << c.what;
    if (result.snapshot) {
      // Only a snapshot replaces `current`; a refused command leaves the previous row's profile.
      current = result.snapshot->profile;
      // Keyword and count text are carried untouched, so "   " stays three blanks.
      EXPECT_EQ(result.snapshot->keyword, c.inputs.keyword) << c.what;
      EXPECT_EQ(result.snapshot->countText, c.inputs.countText) << c.what;
    }
    EXPECT_EQ(current, c.profileAfter) << c.what;
  }
}

// Only First gets the detail pattern with columns {1, 5, 5, 6}. Every other service gets the title
// pattern with {1, 2, 4, 0}, where 0 stands for no size column.
TEST(SiteProfile, KindAndColumnsAreDecidedWhereTheProfileIsMade) {
  const SiteProfile detail = ProfileFor(SearchService::First);
  EXPECT_EQ(detail.pattern, kDetailPattern);
  EXPECT_EQ(detail.kind, PatternKind::DetailPattern);
  // The braced list needs parentheses because the macro would otherwise split its argument at the
  // commas.
  EXPECT_EQ(detail.columns, (MatchColumns{1, 5, 5, 6}));
  for (const SearchService service : {SearchService::Second, SearchService::Third, SearchService::Custom}) {
    const SiteProfile title = ProfileFor(service, "d.example");
    EXPECT_EQ(title.pattern, kTitlePattern);
    EXPECT_EQ(title.kind, PatternKind::TitlePattern);
    EXPECT_EQ(title.columns, (MatchColumns{1, 2, 4, 0})) << "no size group: the size reads \"未知\"";
  }
  EXPECT_EQ(ProfileFor(SearchService::Custom, "d.example").domain, "d.example");
}

// ShellLinkFor gives the text handed to the shell, or nullopt. The cases expect IsOpenableLink to
// be true exactly when that text exists. They expect OpenResultLink to pass that same text to the
// installed opener. An accepted link has an http or https scheme in any case, an ASCII host, a
// port no higher than 65535 when one is given, and no blank, quote, backslash or user-info. GBK
// characters become UTF-8 percent escapes.
TEST(ResultLink, OnlyWebAddressesAreOpened) {
  struct Case {
    std::string link;
    std::string shell;  // what reaches the shell; empty: nothing does
  };
  const std::vector<Case> cases = {
      {"http://www.baidu.com/link?url=abc", "http://www.baidu.com/link?url=abc"},
      {"https://pan.example.com/s/1a2b", "https://pan.example.com/s/1a2b"},
      {"HTTP://EXAMPLE.COM", "HTTP://EXAMPLE.COM"},
      {"http://host:8080?q=1#f", "http://host:8080?q=1#f"},
      {"https://pan.example.com/s/1a-_~.!$&()*+,;=:@%2F", "https://pan.example.com/s/1a-_~.!$&()*+,;=:@%2F"},
      // Non-ASCII characters of the path go as UTF-8 escapes, including a
      // character whose trail byte is the backslash's (0x81 0x5C) and a
      // full-width slash.
      {"hTTpS://example.com/" + Gbk("中文"), "hTTpS://example.com/%E4%B8%AD%E6%96%87"},
      {"http://e.com/a\x81\x5C?q=" + Gbk("／"), "http://e.com/a%E4%B9%97?q=%EF%BC%8F"},
      {"", ""},
      {"http://", ""},
      {"https:///path", ""},
      {"file:///C:/Windows/System32/calc.exe", ""},
      {"javascript:alert(1)", ""},
      {"C:\\Windows\\notepad.exe", ""},
      {"\\\\server\\share\\x.exe", ""},
      {"notepad.exe", ""},
      {"ftp://example.com/x", ""},
      {"mailto:a@b.c", ""},
      {" http://example.com", ""},
      {"http://example.com/a b", ""},
      {"http://example.com/\r\nx", ""},
      {"http://example.com/\tx", ""},
      {"httpx://example.com", ""},
      {"//example.com", ""},
      // Quotes, user-info, backslashes, full-width slashes, non-ASCII hosts.
      {"http://a\"b", ""},
      {"http://e.com/\"-a", ""},
      {"http://e.com/it's", ""},
      {"http://@evil", ""},
      {"http://user:pw@evil.com/", ""},
      {"http://\\\\evil\\share", ""},
      {"http://e.com/a\\b", ""},
      {"http:" + Gbk("／／") + "evil.com/", ""},
      {"http://evil.com" + Gbk("／／") + "x", ""},
      {"http://" + Gbk("中文") + ".com/", ""},
      {"http://e.com:99999/", ""},
      {"http://e.com:/", ""},
      {"http://e.com/\x81", ""},  // a lead byte without its trail byte
  };
  // The opener installed below collects links here instead of starting a program.
  std::vector<std::string> opened;
  SetLinkOpenerForTesting([&](const std::string& link) { opened.push_back(link); });
  std::vector<std::string> expectedOpened;
  for (const Case& c : cases) {
    // An empty expected shell text marks a link that must be refused.
    const bool openable = !c.shell.empty();
    // value_or("") turns nullopt into "", so one comparison covers refused and accepted links.
    EXPECT_EQ(ShellLinkFor(c.link).value_or(""), c.shell) << c.link;
    EXPECT_EQ(IsOpenableLink(c.link), openable) << c.link;
    EXPECT_EQ(OpenResultLink(c.link), openable) << c.link;
    if (openable) expectedOpened.push_back(c.shell);
  }
  SetLinkOpenerForTesting(nullptr);
  // The opener must have seen the accepted links in order and nothing else, so no refused link
  // reached it.
  EXPECT_EQ(opened, expectedOpened);
}
