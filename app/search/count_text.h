#pragma once
// How many results a search asks for, from the text of the count box.
#include <string_view>

// The integer value of a count text (code page 936): full-width characters
// count as their half-width forms and the ideographic space as a blank; then
// blanks, one sign (blanks may follow it) and the leading decimal digits are
// read; 0 when there are no digits. A value beyond the int range gives the
// nearest int instead of overflowing.
int CountFromText(std::string_view text);

// Number of engine pages for a count: the ceiling of count over
// search_config::kRowsPerEnginePage for a positive count, 0 otherwise (with
// ten a page: 100 gives 10, 101 gives 11, 5 gives 1).
long long PagesForCount(int count);
