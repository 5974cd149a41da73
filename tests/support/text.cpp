/*
 * Converts test text between UTF-8, UTF-16 and code page 936 with the Windows conversion calls,
 * always passing through UTF-16, so each public helper is a chain of the two private converters.
 */
#include "tests/support/text.h"

#include <windows.h>

namespace testing_support {
namespace {

std::wstring ToUtf16(std::string_view text, UINT codePage) {
  // Empty input returns at once without calling the platform.
  if (text.empty()) return {};
  // The first call, given no buffer, returns the length needed; the second fills a string of
  // exactly that size.
  int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string FromUtf16(std::wstring_view text, UINT codePage) {
  if (text.empty()) return {};
  int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace

std::string Gbk(std::string_view utf8) { return FromUtf16(ToUtf16(utf8, CP_UTF8), 936); }
std::wstring Wide(std::string_view utf8) { return ToUtf16(utf8, CP_UTF8); }
std::string GbkToUtf8(std::string_view gbk) { return FromUtf16(ToUtf16(gbk, 936), CP_UTF8); }

}  // namespace testing_support
