/*
 * Extracts result rows from a page with the regex. RowsOfPage runs the profile's pattern once,
 * bounded by maxRows, then reads each match's groups by the column numbers in the profile.
 */
#include "app/search/result_rows.h"

#include "app/search/search_texts.h"
#include "regex/regex_object.h"
#include "web/text_helpers.h"

std::string RemoveHighlight(std::string_view text) {
  return ReplaceText(ReplaceText(text, "<em>", ""), "</em>", "");
}

std::vector<SearchRow> RowsOfPage(RegexObject& regex, const SiteProfile& profile, std::string_view page,
                                  int maxRows) {
  std::vector<SearchRow> rows;
  // An empty pattern would match between every two bytes of the page.
  if (profile.pattern.empty() || maxRows < 1 || !regex.ExecuteAtMost(profile.pattern, page, maxRows)) return rows;
  const MatchColumns& columns = profile.columns;
  const int matches = regex.MatchCount();
  rows.reserve(static_cast<std::size_t>(matches));
  // GetSubMatchText numbers matches from 1.
  for (int j = 1; j <= matches; ++j) {
    SearchRow row;
    std::string title;
    // Every group from the first title group to the last is appended. If the first is greater than
    // the last, the title is left empty.
    for (int group = columns.firstTitleGroup; group <= columns.lastTitleGroup; ++group)
      title += regex.GetSubMatchText(j, group);
    row.title = RemoveHighlight(title);
    // A sizeGroup of 0 or below means the pattern has no size group.
    row.size = columns.sizeGroup > 0 ? regex.GetSubMatchText(j, columns.sizeGroup)
                                     : std::string(search_text::kUnknownSize);
    row.link = regex.GetSubMatchText(j, columns.linkGroup);
    row.action = std::string(search_text::kOpenAction);
    rows.push_back(std::move(row));
  }
  return rows;
}
