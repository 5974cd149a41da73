#pragma once
// How the share pages of each service answer a link check, kept as data: a
// service that changes its pages needs a changed table, not new code.
// Texts are code page 936 and found as whole characters (FindInText).
#include <string>
#include <string_view>
#include <vector>

struct ServiceLinkRules {
  std::string name;                // the service, for whoever reads the table
  std::vector<std::string> hosts;  // its share hosts (and their subdomains); empty: any other host
  std::vector<int> deadStatuses;   // HTTP statuses that mean the share is gone
  // A redirect to the link's own host whose path (before any "?") holds one
  // of these, ASCII letter case ignored: dead, or protected by a code.
  std::vector<std::string> deadRedirectPaths;
  std::vector<std::string> codeRedirectPaths;
  // Page texts, looked for in this order: dead, needs a code, alive.
  std::vector<std::string> deadTexts;
  std::vector<std::string> codeTexts;
  std::vector<std::string> liveTexts;
};

// The program's table: the first service's pages, then the rules for every
// other host (the third service's among them).
const std::vector<ServiceLinkRules>& BuiltInLinkRules();

// The entry of `rules` for a host (lower case, no port): the first whose
// hosts hold it or a parent domain of it, else the first entry without
// hosts. A host that neither matches gets rules that decide nothing.
const ServiceLinkRules& RulesForHost(const std::vector<ServiceLinkRules>& rules, std::string_view host);
