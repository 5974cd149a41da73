/*
 * Table-driven checks of host validation, registrable domains, same-site comparison and redirect
 * resolution. Each test walks a vector of cases and streams the input as the failure message, so a
 * failing row names itself.
 */
#include "web/same_site.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/text.h"

using testing_support::Gbk;

// The true cases allow letters of either case, digits, dots, hyphens and a port up to 65535. The
// false cases reject an empty or dots-only host, an empty, oversized or non-numeric port, user
// info, quotes, backslashes, spaces, underscores, non-ASCII text and a 254-byte name.
TEST(SameSite, PlainHosts) {
  struct Case {
    std::string host;
    bool plain;
  };
  const std::vector<Case> cases = {
      {"pan.baidu.com", true},
      {"127.0.0.1:8080", true},
      {"a-b.example.CN", true},
      {"x:65535", true},
      {"", false},
      {"...", false},
      {"x:", false},
      {"x:65536", false},
      {"x:123456", false},
      {"x:8a", false},
      {"a\"b", false},
      {"@evil", false},
      {"user@host.com", false},
      {"\\\\evil\\share", false},
      {"a b", false},
      {"a_b.com", false},
      {Gbk("中文.com"), false},
      {Gbk("evil／／"), false},
      {std::string(254, 'a'), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPlainHost(c.host), c.plain) << c.host;
}

TEST(SameSite, RegistrableDomainsAndSites) {
  struct Case {
    std::string host, site;
  };
  // The site keeps the last two labels, or three under a two-level suffix such as com.cn
  // ("news.sina.com.cn" gives "sina.com.cn"). Case, port and a trailing dot are dropped, while
  // addresses and single labels stay whole.
  const std::vector<Case> cases = {
      {"www.baidu.com", "baidu.com"},     {"WWW.Baidu.COM:8080", "baidu.com"},
      {"baidu.com", "baidu.com"},         {"a.b.c.example.org.", "example.org"},
      {"news.sina.com.cn", "sina.com.cn"}, {"sina.com.cn", "sina.com.cn"},
      {"com.cn", "com.cn"},               {"x.y.gd.cn", "y.gd.cn"},
      {"127.0.0.1", "127.0.0.1"},         {"localhost", "localhost"},
  };
  for (const Case& c : cases) EXPECT_EQ(RegistrableDomain(c.host), c.site) << c.host;

  EXPECT_TRUE(IsSameSite("http://www.baidu.com/s?wd=1", "https://m.baidu.com/x"));
  EXPECT_TRUE(IsSameSite("www.baidu.com/s", "http://baidu.com:81/"));
  // Ports are ignored, but addresses and names are compared whole, as the following lines show.
  EXPECT_TRUE(IsSameSite("http://127.0.0.1:80/", "http://127.0.0.1:9000/"));
  EXPECT_FALSE(IsSameSite("http://www.baidu.com/", "http://www.baidu.com.evil.net/"));
  EXPECT_FALSE(IsSameSite("http://a.com.cn/", "http://b.com.cn/"));
  EXPECT_FALSE(IsSameSite("http://127.0.0.1/", "http://127.0.0.2/"));
  EXPECT_FALSE(IsSameSite("http://127.0.0.1/", "http://localhost/"));
}

TEST(SameSite, RedirectTargets) {
  const std::string from = "http://www.e.com:81/dir/page?q=1#top";
  struct Case {
    const char* location;
    const char* target;  // nullptr: none
  };
  // The from address has port 81, the query q=1 and a fragment. "//" keeps only the scheme, "?"
  // replaces the query, "#" keeps the query and drops the fragment, a relative path replaces
  // "page", and "../" is left unresolved.
  const std::vector<Case> cases = {
      {"https://m.e.com/x?y=2", "https://m.e.com/x?y=2"},
      {"HTTP://Other.net", "HTTP://Other.net"},
      {"  /error/404.html ", "http://www.e.com:81/error/404.html"},
      {"//cdn.e.com/a", "http://cdn.e.com/a"},
      {"?p=2", "http://www.e.com:81/dir/page?p=2"},
      {"#frag", "http://www.e.com:81/dir/page?q=1"},
      {"next.html#x", "http://www.e.com:81/dir/next.html"},
      {"../up", "http://www.e.com:81/dir/../up"},
      {"", nullptr},
      {"javascript:alert(1)", nullptr},
      {"file:///C:/x", nullptr},
      {"ftp://e.com/", nullptr},
      {"http://e.com@evil.net/", nullptr},
      {"http://a\"b/", nullptr},
      {"/\\evil.net/", nullptr},
      {"http://\\\\evil\\share", nullptr},
      {"/a b", nullptr},
      {"/a\r\nX-Header: 1", nullptr},
  };
  for (const Case& c : cases) {
    // A null target becomes nullopt so that both sides compare as optionals.
    const std::optional<std::string> expected = c.target ? std::optional<std::string>(c.target) : std::nullopt;
    EXPECT_EQ(ResolveRedirect(from, c.location), expected) << c.location;
  }
  EXPECT_EQ(ResolveRedirect(from, std::string("/") + Gbk("中")), std::nullopt) << "non-ASCII path";
  EXPECT_EQ(ResolveRedirect(from, std::string("http://") + Gbk("中文.com")), std::nullopt) << "non-ASCII host";
  // From an address without path, scheme or query.
  EXPECT_EQ(ResolveRedirect("e.com", "?p=1"), "http://e.com/?p=1");
  EXPECT_EQ(ResolveRedirect("https://e.com", "x"), "https://e.com/x");
}
