/*
 * Converts between code page 936 bytes and UTF-16 with the Win32 conversion functions. Each is
 * called twice: once to size the output, once to convert.
 */
#include "regex/local_text.h"

#include <windows.h>

#include <climits>

namespace ex_regex {
namespace {
constexpr UINT kCodePage = 936;
}

std::wstring LocalToWide(std::string_view text) {
  // Empty input, or a length beyond what the int-sized API accepts, gives empty output.
  if (text.empty() || text.size() > INT_MAX) return {};
  const int length = static_cast<int>(text.size());
  const int units = MultiByteToWideChar(kCodePage, 0, text.data(), length, nullptr, 0);
  if (units <= 0) return {};
  std::wstring wide(static_cast<size_t>(units), L'\0');
  const int written = MultiByteToWideChar(kCodePage, 0, text.data(), length, wide.data(), units);
  // A failed second call leaves empty text.
  wide.resize(static_cast<size_t>(written > 0 ? written : 0));
  return wide;
}

int LocalByteCount(std::wstring_view wide) {
  if (wide.empty() || wide.size() > INT_MAX) return 0;
  const int bytes = WideCharToMultiByte(kCodePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                        nullptr, nullptr);
  return bytes > 0 ? bytes : 0;
}

}  // namespace ex_regex
