/*
 * Validates the search inputs and either names the refusal message or builds the snapshot of the
 * search to start. The snapshot takes the checked service's profile, or the current one when no
 * service is checked.
 */
#include "app/search/search_command.h"

#include "app/search/search_texts.h"

namespace {

// A refused result carries the box's text and no snapshot.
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
    // None has no box, so it falls through to the empty message.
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

SearchCommandResult SearchCommand(const SearchInputs& inputs, const SiteProfile& current) {
  // The keyword is checked first, so when both are empty the keyword box is shown. The domain is
  // checked only when Custom is the checked service; with no service checked, the comparison is
  // false.
  if (inputs.keyword.empty()) return Refused(SearchValidation::EmptyKeyword);
  if (inputs.service == SearchService::Custom && inputs.customDomain.empty())
    return Refused(SearchValidation::EmptyCustomDomain);

  SearchCommandResult result;
  result.snapshot = SearchSnapshot{inputs.keyword, inputs.countText,
                                   inputs.service ? ProfileFor(*inputs.service, inputs.customDomain) : current};
  return result;
}
