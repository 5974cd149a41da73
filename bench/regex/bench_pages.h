#pragma once
// Subjects for the regular-expression benchmark, in UTF-16.
#include <string>

// A result page of about `bytes` UTF-8 bytes shaped like the search engine's:
// minified style and script lines, the total-count sentence, ten result
// entries with highlighted titles and file details each on a line of its own,
// related links, and the page footer.
std::wstring BuildResultPage(size_t bytes);

// One line of `units` UTF-16 units made of link fragments with highlighted
// keywords and file details but without "分享者": the six-group pattern can
// never match, and a backtracking engine tries every split of its groups.
std::wstring BuildHostileLine(size_t units);

// The program's patterns.
extern const std::wstring kDetailPattern;
extern const std::wstring kTitlePattern;
extern const std::wstring kTotalCountPattern;
