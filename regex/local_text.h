#pragma once
// Conversions between the program's code page 936 texts and the UTF-16 the
// matchers work in, for the parts web/text_helpers.h does not cover.
#include <string>
#include <string_view>

namespace ex_regex {

// Code page 936 to UTF-16 (MultiByteToWideChar, flags 0) over the whole text,
// NUL bytes included.
std::wstring LocalToWide(std::string_view text);

// Number of code page 936 bytes the UTF-16 text converts to, NULs included:
// the byte offset that a UTF-16 index of a converted subject stands for.
int LocalByteCount(std::wstring_view wide);

}  // namespace ex_regex
