#pragma once
// The one code page 936 (GBK) codec.
//
// The application's and toolkit's narrow texts are always code page 936,
// whatever the system's ANSI code page is. One rule for NUL: the counted
// conversions (`DecodeCp936`, `EncodeCp936`, `Cp936ByteCount`) convert every
// unit, NULs included, because a std::string is counted data (a regular
// expression's subject may hold NUL bytes). The C-string forms `ToWide` and
// `ToNarrow` are the same conversion applied up to the first NUL: they serve
// texts that end up in or come from a NUL-terminated OS string (window
// titles, property names, font faces, match texts handed to callers that
// treat them as C strings). Characters without a mapping become "?"; bytes
// that are not code page 936 become U+FFFD or the platform's default.
// Encoding composes a base character with a following nonspacing mark where
// code page 936 has the composed character (WC_COMPOSITECHECK).
#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr UINT kToolkitCodePage = 936;

// Code page 936 -> UTF-16, every byte (NULs too).
std::wstring DecodeCp936(std::string_view text);

// UTF-16 -> code page 936, every unit (NULs too).
std::string EncodeCp936(std::wstring_view text);

// Bytes `text` occupies in code page 936, character for character (no
// composition): the byte offset that a UTF-16 index into a decoded text
// stands for.
std::size_t Cp936ByteCount(std::wstring_view text);

// DecodeCp936 of the text up to its first NUL. There is no form for the
// system's ANSI code page: texts meet Windows as UTF-16 only.
std::wstring ToWide(std::string_view text);

// EncodeCp936 of the text up to its first NUL.
std::string ToNarrow(std::wstring_view text);
