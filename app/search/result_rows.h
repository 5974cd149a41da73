#pragma once
// Rows out of one result page, read with the site profile's pattern.
#include <string>
#include <string_view>
#include <vector>

#include "app/search/count_text.h"
#include "app/search/search_results.h"
#include "app/search/site_profiles.h"

class RegexObject;

// `text` without any "<em>" and "</em>" (exact, case-sensitive).
std::string RemoveHighlight(std::string_view text);

// Runs the profile's pattern over `page` with `regex` and turns the first
// `maxRows` matches into rows, in page order, as the profile's MatchColumns
// say: the link group, the title groups joined with the highlight removed,
// the size group or "未知", and "双击打开". Matching stops at the last row
// wanted, so the work follows `maxRows`, not the page. The number cell is
// left empty: the list gives it when the row is added. A profile without a
// pattern, or maxRows below 1, reads no rows.
std::vector<SearchRow> RowsOfPage(RegexObject& regex, const SiteProfile& profile, std::string_view page,
                                  int maxRows = kMaxResultCount);
