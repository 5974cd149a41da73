#pragma once
// Where the search goes and how its result pages are read: the search
// engine's host, the share domains of the three named services, and the
// result patterns. Every fixed network name of the program is here.
// Texts are code page 936.
#include <string>
#include <string_view>

namespace search_config {

// The web search engine whose result pages the patterns below understand.
inline constexpr std::string_view kEngineHost = "www.baidu.com";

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

// How the worker reads a match: the six-group pattern byte for byte gives
// DetailPattern, any other pattern TitlePattern.
enum class PatternKind { DetailPattern, TitlePattern };

// The share domain the search is restricted to and the pattern that pulls
// rows out of its result pages.
struct SiteProfile {
  std::string domain;
  std::string pattern;

  PatternKind Kind() const { return pattern == kDetailPattern ? PatternKind::DetailPattern : PatternKind::TitlePattern; }
  bool operator==(const SiteProfile&) const = default;
};

// The service picked with the radio buttons.
enum class SearchService { First, Second, Third, Custom };

// The profile of a named service; for Custom, `customDomain` exactly as typed
// with the four-group pattern.
SiteProfile ProfileFor(SearchService service, std::string_view customDomain = {});
