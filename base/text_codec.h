#pragma once
// Conversion between the toolkit's narrow texts and UTF-16.
//
// The application's and toolkit's narrow texts are always code page 936
// (GBK), whatever the system's ANSI code page is, so every narrow conversion
// in the toolkit goes through kToolkitCodePage.
#include <windows.h>

#include <string>
#include <string_view>

inline constexpr UINT kToolkitCodePage = 936;

// Narrow text -> UTF-16. Stops at the first NUL, like a C string would.
std::wstring ToWide(std::string_view text, UINT codePage = kToolkitCodePage);

// UTF-16 -> narrow text. Stops at the first NUL.
std::string ToNarrow(std::wstring_view text, UINT codePage = kToolkitCodePage);
