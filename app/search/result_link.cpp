#include "app/search/result_link.h"

#include <windows.h>
#include <shellapi.h>

#include "web/text_helpers.h"

namespace {

std::function<void(const std::string&)>& Opener() {
  static std::function<void(const std::string&)> opener;
  return opener;
}

std::wstring WideFrom936(std::string_view text) {
  const int units = MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (units <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), wide.data(), units);
  return wide;
}

}  // namespace

bool IsOpenableLink(std::string_view link) {
  if (link.size() > 4096) return false;
  const std::string lower = LowerAscii(link.substr(0, 8));
  std::size_t hostStart = 0;
  if (lower.starts_with("http://")) hostStart = 7;
  else if (lower.starts_with("https://")) hostStart = 8;
  else return false;
  for (const char c : link) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return false;
  }
  // A host must follow the scheme.
  return hostStart < link.size() && link[hostStart] != '/' && link[hostStart] != '?' && link[hostStart] != '#';
}

bool OpenResultLink(std::string_view link) {
  if (!IsOpenableLink(link)) return false;
  if (Opener()) {
    Opener()(std::string(link));
    return true;
  }
  const std::wstring wide = WideFrom936(link);
  ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return true;
}

void SetLinkOpenerForTesting(std::function<void(const std::string&)> opener) { Opener() = std::move(opener); }
