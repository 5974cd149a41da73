#include "app/search/result_rows.h"

#include "app/search/search_texts.h"
#include "regex/regex_object.h"
#include "web/text_helpers.h"

std::string RemoveHighlight(std::string_view text) {
  return ReplaceText(ReplaceText(text, "<em>", ""), "</em>", "");
}

std::vector<SearchRow> RowsOfPage(RegexObject& regex, std::string_view pattern, std::string_view page) {
  std::vector<SearchRow> rows;
  if (!regex.Execute(pattern, page)) return rows;
  const bool detail = pattern == kDetailPattern;
  const int matches = regex.MatchCount();
  rows.reserve(static_cast<std::size_t>(matches));
  for (int j = 1; j <= matches; ++j) {
    SearchRow row;
    if (detail) {
      row.title = RemoveHighlight(regex.GetSubMatchText(j, 5));
      row.size = regex.GetSubMatchText(j, 6);
    } else {
      row.title = RemoveHighlight(regex.GetSubMatchText(j, 2) + regex.GetSubMatchText(j, 3) +
                                  regex.GetSubMatchText(j, 4));
      row.size = std::string(search_text::kUnknownSize);
    }
    row.link = regex.GetSubMatchText(j, 1);
    row.action = std::string(search_text::kOpenAction);
    rows.push_back(std::move(row));
  }
  return rows;
}
