#include "app/search/site_profiles.h"

SiteProfile ProfileFor(SearchService service, std::string_view customDomain) {
  switch (service) {
    case SearchService::First:
      return {std::string(search_config::kFirstServiceDomain), std::string(kDetailPattern)};
    case SearchService::Second:
      return {std::string(search_config::kSecondServiceDomain), std::string(kTitlePattern)};
    case SearchService::Third:
      return {std::string(search_config::kThirdServiceDomain), std::string(kTitlePattern)};
    case SearchService::Custom:
      break;
  }
  return {std::string(customDomain), std::string(kTitlePattern)};
}
