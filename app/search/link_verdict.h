#pragma once
// What a share page's answer says about its link: one of four states and
// the reason, decided by the service's rules (link_rules.h). Nothing is
// decided on a guess: a failed request, a redirect to another host or a
// page without a deciding text is "未知".
#include <string>
#include <string_view>

#include "app/search/link_rules.h"
#include "web/fetch_page.h"

enum class LinkState { Valid, Dead, NeedsCode, Unknown };

// The state's text: "有效", "失效", "需提取码", "未知".
std::string_view LinkStateText(LinkState state);

struct LinkVerdict {
  LinkState state = LinkState::Unknown;
  std::string reason;  // code page 936: the status, the redirect target or the page text that decided
  bool operator==(const LinkVerdict&) const = default;
};

// One answer of a share page, as the check received it (redirects not followed).
struct LinkAnswer {
  std::string url;       // the address requested
  int httpStatus = 0;
  std::string location;  // the Location header, if any
  std::string pageText;  // the body (its start) in code page 936
};

// Order of the decision:
//   1. a redirect (3xx with a Location): to another host, or to no web
//      address, "未知"; to the link's own host, the rules' redirect paths
//      decide "失效" or "需提取码", else "未知"; the reason names the target;
//   2. a status among the rules' dead statuses: "失效" ("HTTP 404");
//   3. any other status but 2xx: "未知";
//   4. the page text: a dead text, then a code text, then a live text
//      decide; none of them: "未知".
LinkVerdict ClassifyLinkAnswer(const ServiceLinkRules& rules, const LinkAnswer& answer);

// The verdict on a request that failed (timed out, refused, ...): "未知"
// with the failure as the reason.
LinkVerdict VerdictOnFailure(const FetchOutcome& outcome);
