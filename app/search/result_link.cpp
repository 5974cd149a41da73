/*
 * Turns a code page 936 result link into an ASCII address for the shell, or rejects it, and opens
 * it. ShellLinkFor decodes the link strictly to UTF-16 and checks the scheme. It then copies the
 * ASCII authority for IsPlainHost and rebuilds the path, query and fragment with UTF-8 percent
 * escapes. IsOpenableLink and OpenResultLink both call it. OpenResultLink hands the result to the
 * test opener when one is set, and otherwise to ShellExecuteW.
 */
#include "app/search/result_link.h"

#include <windows.h>
#include <shellapi.h>

#include "web/same_site.h"

namespace {

// Longer links are not results a person opens.
constexpr std::size_t kMaxLinkBytes = 4096;

// The test hook: one function-local instance shared by every call, empty unless
// SetLinkOpenerForTesting has set it.
std::function<void(const std::string&)>& Opener() {
  static std::function<void(const std::string&)> opener;
  return opener;
}

// Code page 936 to UTF-16; nullopt for bytes that are not code page 936.
std::optional<std::wstring> StrictWide(std::string_view text) {
  // An empty text returns early, because its zero unit count would otherwise read as a failed
  // conversion. It then fails the scheme check.
  if (text.empty()) return std::wstring();
  // MB_ERR_INVALID_CHARS makes the sizing call return 0 on bytes that are not valid code page 936,
  // which rejects the link.
  const int units =
      MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (units <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), wide.data(), units);
  return wide;
}

void AppendEscaped(std::string& out, unsigned byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

// The UTF-8 escapes of one character of the basic plane (code page 936
// decodes to no surrogate pairs).
void AppendUtf8Escapes(std::string& out, wchar_t c) {
  const unsigned code = static_cast<unsigned>(c);
  // Code points below 0x800 take two UTF-8 bytes and the rest take three; the caller passes only
  // code points from 0x80 up. For U+4E2D: 0xE0|4 = E4, 0x80|(0x138&0x3F) = B8, and 0x80|0x2D = AD.
  if (code < 0x800) {
    AppendEscaped(out, 0xC0 | (code >> 6));
  } else {
    AppendEscaped(out, 0xE0 | (code >> 12));
    AppendEscaped(out, 0x80 | ((code >> 6) & 0x3F));
  }
  AppendEscaped(out, 0x80 | (code & 0x3F));
}

// Excludes blanks and control characters (up to 0x20), DEL, both quote characters and the
// backslash.
bool IsAllowedAsciiInRest(wchar_t c) { return c > 0x20 && c < 0x7F && c != L'"' && c != L'\'' && c != L'\\'; }

bool StartsWithIgnoringCase(std::wstring_view text, std::wstring_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    wchar_t c = text[i];
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> ShellLinkFor(std::string_view link) {
  // The length is checked on the raw code page 936 bytes, before decoding.
  if (link.size() > kMaxLinkBytes) return std::nullopt;
  const std::optional<std::wstring> wide = StrictWide(link);
  if (!wide) return std::nullopt;
  std::size_t at = 0;
  if (StartsWithIgnoringCase(*wide, L"http://")) at = 7;
  else if (StartsWithIgnoringCase(*wide, L"https://")) at = 8;
  else return std::nullopt;

  // The scheme is ASCII, so its bytes are the link's first `at` bytes.
  std::string out(link.substr(0, at));
  // The authority runs up to the first /, ? or #, or to the end of the link. It must be all ASCII
  // before IsPlainHost sees it, so a full-width character there rejects the link rather than being
  // escaped.
  std::size_t authorityEnd = wide->find_first_of(L"/?#", at);
  if (authorityEnd == std::wstring::npos) authorityEnd = wide->size();
  std::string authority;
  for (std::size_t i = at; i < authorityEnd; ++i) {
    if ((*wide)[i] >= 0x80) return std::nullopt;
    authority += static_cast<char>((*wide)[i]);
  }
  if (!IsPlainHost(authority)) return std::nullopt;
  out += authority;
  for (std::size_t i = authorityEnd; i < wide->size(); ++i) {
    const wchar_t c = (*wide)[i];
    if (c >= 0x80) AppendUtf8Escapes(out, c);
    else if (IsAllowedAsciiInRest(c)) out += static_cast<char>(c);
    else return std::nullopt;
  }
  return out;
}

bool IsOpenableLink(std::string_view link) { return ShellLinkFor(link).has_value(); }

bool OpenResultLink(std::string_view link) {
  const std::optional<std::string> address = ShellLinkFor(link);
  if (!address) return false;
  // With a test opener set, the shell is not called at all.
  if (Opener()) {
    Opener()(*address);
    return true;
  }
  // The address is ASCII: its UTF-16 form is one unit per byte.
  const std::wstring wide(address->begin(), address->end());
  ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return true;
}

void SetLinkOpenerForTesting(std::function<void(const std::string&)> opener) { Opener() = std::move(opener); }
