/*
 * Turns the answer to a link check into a state and a tooltip reason. ClassifyLinkAnswer tries a
 * redirect that has a location first, then the service's dead statuses, then any other status
 * outside 2xx, and last the page's dead, code and live texts. RedirectVerdict judges a redirect
 * only when it stays on the link's own host. VerdictOnFailure covers fetches that ended without an
 * answer, and LinkStateText gives the text each state shows.
 */
#include "app/search/link_verdict.h"

#include <algorithm>

#include "app/search/link_check_texts.h"
#include "app/search/search_worker.h"
#include "web/same_site.h"
#include "web/text_helpers.h"

namespace {

// A redirect target in a reason stays short enough for a tooltip.
constexpr std::size_t kMaxTargetBytes = 160;

std::string Shortened(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && end + CharLengthAt(text, end) <= kMaxTargetBytes) end += CharLengthAt(text, end);
  std::string cut(text.substr(0, end));
  if (end < text.size()) cut += "...";
  return cut;
}

// The first of `texts` found in `page`, or nullptr.
const std::string* FirstFound(const std::vector<std::string>& texts, std::string_view page, bool ignoreCase = false) {
  for (const std::string& text : texts)
    if (!text.empty() && FindInText(page, text, 1, ignoreCase) != -1) return &text;
  return nullptr;
}

bool IsRedirectStatus(int status) { return status >= 300 && status < 400; }

LinkVerdict Verdict(LinkState state, std::string reason) { return {state, std::move(reason)}; }

LinkVerdict RedirectVerdict(const ServiceLinkRules& rules, const LinkAnswer& answer) {
  const std::optional<std::string> target = ResolveRedirect(answer.url, answer.location);
  // When ResolveRedirect gives nothing, the reason shows the raw Location value instead.
  std::string reason = std::string(link_check_text::kRedirectedTo) + Shortened(target.value_or(answer.location));
  // A redirect that does not resolve, or that goes to another host, stays Unknown; the rule
  // table's notes call such a redirect a verification page.
  if (!target || UrlHost(*target) != UrlHost(answer.url)) return Verdict(LinkState::Unknown, std::move(reason));
  const std::string path = UrlPath(*target);
  // Only the path before '?' is searched, so a query that holds "error" cannot mark the link dead.
  // Dead paths are tried before code paths: "/share/init?x=1" matches the code path.
  const std::string_view pathOnly = std::string_view(path).substr(0, path.find('?'));
  if (FirstFound(rules.deadRedirectPaths, pathOnly, true)) return Verdict(LinkState::Dead, std::move(reason));
  if (FirstFound(rules.codeRedirectPaths, pathOnly, true)) return Verdict(LinkState::NeedsCode, std::move(reason));
  return Verdict(LinkState::Unknown, std::move(reason));
}

}  // namespace

std::string_view LinkStateText(LinkState state) {
  switch (state) {
    case LinkState::Valid:
      return link_check_text::kValid;
    case LinkState::Dead:
      return link_check_text::kDead;
    case LinkState::NeedsCode:
      return link_check_text::kNeedsCode;
    case LinkState::Unknown:
      // Unknown, and any value outside the enum, falls through to the unknown text.
      break;
  }
  return link_check_text::kUnknown;
}

LinkVerdict ClassifyLinkAnswer(const ServiceLinkRules& rules, const LinkAnswer& answer) {
  const std::string status = "HTTP " + std::to_string(answer.httpStatus);
  // A 3xx with a blank Location is not handled as a redirect. Unless it is a dead status, it ends
  // as Unknown with its HTTP status as the reason.
  if (IsRedirectStatus(answer.httpStatus) && !TrimBlanks(answer.location).empty())
    return RedirectVerdict(rules, answer);
  if (std::find(rules.deadStatuses.begin(), rules.deadStatuses.end(), answer.httpStatus) != rules.deadStatuses.end())
    return Verdict(LinkState::Dead, status);
  // For example, a 404 on a host whose rules list 404 is Dead with the reason "HTTP 404", while a
  // 500 is Unknown with "HTTP 500".
  if (answer.httpStatus < 200 || answer.httpStatus >= 300) return Verdict(LinkState::Unknown, status);
  const auto byText = [&](LinkState state, const std::string* text) {
    return Verdict(state, std::string(link_check_text::kPageText) + *text);
  };
  // Dead texts are tried before code texts, so a page that both says the share is gone and
  // mentions a code counts as dead.
  if (const std::string* text = FirstFound(rules.deadTexts, answer.pageText)) return byText(LinkState::Dead, text);
  if (const std::string* text = FirstFound(rules.codeTexts, answer.pageText)) return byText(LinkState::NeedsCode, text);
  if (const std::string* text = FirstFound(rules.liveTexts, answer.pageText)) return byText(LinkState::Valid, text);
  return Verdict(LinkState::Unknown, status + ", " + std::string(link_check_text::kNothingDecides));
}

LinkVerdict VerdictOnFailure(const FetchOutcome& outcome) {
  std::string reason = FailureDetail(outcome, false);
  // When FailureDetail gives nothing, the HTTP status serves as the reason.
  if (reason.empty()) reason = "HTTP " + std::to_string(outcome.httpStatus);
  return Verdict(LinkState::Unknown, std::move(reason));
}
