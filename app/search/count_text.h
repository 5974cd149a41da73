#pragma once
// How many results a search asks for, from the text of the count box.
#include <optional>
#include <string_view>

// The most results one search adds. A larger count is taken as this. A
// thousand rows cost the list about 8 MB (bench/app) and keep sorting,
// export and scrolling instant, and the engine serves fewer results than
// that for one query; beyond it the list would only grow for nothing.
inline constexpr int kMaxResultCount = 1000;

// The integer value of a count text (code page 936): full-width characters
// count as their half-width forms and the ideographic space as a blank; then
// blanks, one sign (blanks may follow it) and the leading decimal digits are
// read; 0 when there are no digits. A value beyond the int range gives the
// nearest int instead of overflowing.
int CountFromText(std::string_view text);

// The count one search asks for: CountFromText clamped to 0..kMaxResultCount.
int SearchCount(std::string_view text);

// Number of engine pages for a count: the ceiling of count over
// search_config::kRowsPerEnginePage for a positive count, 0 otherwise (with
// ten a page: 100 gives 10, 101 gives 11, 5 gives 1).
long long PagesForCount(int count);

// The engine's announced total ("资源数"), as the page writes it: digits,
// with ',' between groups and blanks around; nullopt for anything else
// ("约100万", an empty text) or a number beyond 10^15.
std::optional<long long> EngineTotal(std::string_view text);
