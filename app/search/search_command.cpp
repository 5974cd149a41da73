#include "app/search/search_command.h"

#include <mutex>

#include "app/search/search_texts.h"

namespace {

// The profile the last valid search command chose. Read and replaced only
// under `profileLock`; workers get their own copy in the snapshot.
std::mutex profileLock;
std::string currentDomain;
std::string currentPattern;

SearchCommandResult Refused(SearchValidation validation) {
  SearchCommandResult result;
  result.validation = validation;
  result.message = ValidationMessage(validation);
  return result;
}

}  // namespace

std::string ValidationMessage(SearchValidation validation) {
  using namespace search_text;
  switch (validation) {
    case SearchValidation::None:
      break;
    case SearchValidation::EmptyKeyword:
      return std::string(kEmptyKeyword);
    case SearchValidation::EmptyCustomDomain:
      return std::string(kEmptyDomainStart) + std::string(search_config::kFirstExampleDomain) +
             std::string(kEmptyDomainBetween) + std::string(search_config::kSecondExampleDomain) +
             std::string(kEmptyDomainEnd);
  }
  return {};
}

SearchCommandResult SearchCommand(const SearchInputs& inputs) {
  if (inputs.keyword.empty()) return Refused(SearchValidation::EmptyKeyword);
  if (inputs.service == SearchService::Custom && inputs.customDomain.empty())
    return Refused(SearchValidation::EmptyCustomDomain);

  SearchCommandResult result;
  std::lock_guard<std::mutex> guard(profileLock);
  if (inputs.service) {
    const SiteProfile chosen = ProfileFor(*inputs.service, inputs.customDomain);
    currentDomain = chosen.domain;
    currentPattern = chosen.pattern;
  }
  result.snapshot = SearchSnapshot{inputs.keyword, inputs.countText, SiteProfile{currentDomain, currentPattern}};
  return result;
}

SiteProfile CurrentSiteProfile() {
  std::lock_guard<std::mutex> guard(profileLock);
  return {currentDomain, currentPattern};
}

void ReleaseSiteProfile() {
  std::lock_guard<std::mutex> guard(profileLock);
  std::string().swap(currentDomain);
  std::string().swap(currentPattern);
}
