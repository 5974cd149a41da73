#pragma once
// Rows out of one result page, read with the site profile's pattern.
#include <string>
#include <string_view>
#include <vector>

#include "app/search/search_results.h"
#include "app/search/site_profiles.h"

class RegexObject;

// `text` without any "<em>" and "</em>" (exact, case-sensitive).
std::string RemoveHighlight(std::string_view text);

// Runs `pattern` over `page` with `regex` and turns every match into a row,
// in page order. The number cell is left empty: it is given when the row is
// added to the list.
//   DetailPattern: title = group 5, size = group 6, link = group 1.
//   TitlePattern:  title = groups 2, 3, 4 joined, size = "未知", link = group 1.
std::vector<SearchRow> RowsOfPage(RegexObject& regex, std::string_view pattern, std::string_view page);
