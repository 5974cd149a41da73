/*
 * Builds the SiteProfile for each search service: its domain, one of two patterns, and which match
 * groups give a row's link, title and size.
 */
#include "app/search/site_profiles.h"

SiteProfile DetailProfile(std::string_view domain) {
  return {std::string(domain), std::string(kDetailPattern), PatternKind::DetailPattern,
          MatchColumns{.linkGroup = 1, .firstTitleGroup = 5, .lastTitleGroup = 5, .sizeGroup = 6}};
}

SiteProfile TitleProfile(std::string_view domain) {
  // The title spans groups 2 to 4, and sizeGroup is 0 where the detail profile names group 6.
  return {std::string(domain), std::string(kTitlePattern), PatternKind::TitlePattern,
          MatchColumns{.linkGroup = 1, .firstTitleGroup = 2, .lastTitleGroup = 4, .sizeGroup = 0}};
}

SiteProfile ProfileFor(SearchService service, std::string_view customDomain) {
  switch (service) {
    case SearchService::First:
      return DetailProfile(search_config::kFirstServiceDomain);
    case SearchService::Second:
      return TitleProfile(search_config::kSecondServiceDomain);
    case SearchService::Third:
      return TitleProfile(search_config::kThirdServiceDomain);
    case SearchService::Custom:
      break;
  }
  // Custom, and any value outside the named cases, gets the title profile over the typed domain.
  return TitleProfile(customDomain);
}
