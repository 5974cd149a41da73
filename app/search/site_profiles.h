#pragma once
// Where the search goes and how its result pages are read: the search
// engine's host and page size, the share domains of the three named
// services, the result patterns, and the site profiles built from them.
// Every fixed network name of the program is here. Texts are code page 936.
#include <string>
#include <string_view>

namespace search_config {

// The web search engine whose result pages the patterns below understand.
inline constexpr std::string_view kEngineHost = "www.baidu.com";

// Results on one page of the engine: a count asks for its ceiling over this
// many pages, and page n starts at result (n - 1) times this ("&pn=").
inline constexpr int kRowsPerEnginePage = 10;

// Host names of the public share pages of the three named services, in the
// order of their radio buttons.
inline constexpr std::string_view kFirstServiceDomain = "pan.baidu.com";
inline constexpr std::string_view kSecondServiceDomain = "dl.vmall.com";
inline constexpr std::string_view kThirdServiceDomain = "115.com";

// The two share domains that the empty-domain message gives as examples.
inline constexpr std::string_view kFirstExampleDomain = "yunpan.cn";
inline constexpr std::string_view kSecondExampleDomain = "vdisk.weibo.com";

}  // namespace search_config

// The six-group pattern: 1 link, 2 text before the highlight, 3 highlight,
// 4 text after it, 5 file name, 6 file size. Only the first service's result
// entries carry the file name and size words it looks for.
inline constexpr std::string_view kDetailPattern =
    "href\\s*=\\s*\"(.*)\"\\s*target=\"_blank\"\\s*>(.*)<em>(.*)</em>(.*)>"
    "\xCE\xC4\xBC\xFE\xC3\xFB:(.*)\\s*\xCE\xC4\xBC\xFE\xB4\xF3\xD0\xA1:(.*)\\s*\xB7\xD6\xCF\xED\xD5\xDF";

// The four-group pattern: 1 link, 2 text before the highlight, 3 highlight,
// 4 text after it.
inline constexpr std::string_view kTitlePattern =
    "href\\s*=\\s*\"(.*)\"\\s*target=\"_blank\"\\s*>(.*)<em>(.*)</em>(.*)</a></h3>";

// The engine's sentence about how many results it found; group 1 is the
// number as the page writes it.
inline constexpr std::string_view kTotalCountPattern =
    "\xB0\xD9\xB6\xC8\xCE\xAA\xC4\xFA\xD5\xD2\xB5\xBD\xCF\xE0\xB9\xD8\xBD\xE1\xB9\xFB\xD4\xBC(.*)\xB8\xF6<";

// Which of the two patterns a profile reads its pages with.
enum class PatternKind { DetailPattern, TitlePattern };

// How a match of a profile's pattern fills a row: the link is one group,
// the title the groups from firstTitleGroup to lastTitleGroup joined, the
// size one group, or none (sizeGroup 0: the page gives no size, "未知").
struct MatchColumns {
  int linkGroup = 1;
  int firstTitleGroup = 2;
  int lastTitleGroup = 4;
  int sizeGroup = 0;
  bool operator==(const MatchColumns&) const = default;
};

// The share domain the search is restricted to, the pattern that pulls rows
// out of its result pages, the pattern's kind and how a match becomes a row.
// Made only by the functions below, which decide the kind once; the empty
// profile (no domain, no pattern) reads no rows.
struct SiteProfile {
  std::string domain;
  std::string pattern;
  PatternKind kind = PatternKind::TitlePattern;
  MatchColumns columns;
  bool operator==(const SiteProfile&) const = default;
};

// The six-group pattern over `domain`: title group 5, size group 6, link group 1.
SiteProfile DetailProfile(std::string_view domain);
// The four-group pattern over `domain`: title groups 2 to 4, no size, link group 1.
SiteProfile TitleProfile(std::string_view domain);

// The service picked with the radio buttons.
enum class SearchService { First, Second, Third, Custom };

// The profile of a named service; for Custom, `customDomain` exactly as typed
// with the four-group pattern.
SiteProfile ProfileFor(SearchService service, std::string_view customDomain = {});
