#include "base/text_codec.h"

#include <algorithm>
#include <climits>
#include <new>

namespace {

// The OS calls take int lengths; longer texts go in pieces of at most this.
constexpr std::size_t kPiece = INT_MAX / 4;

template <typename Char>
std::basic_string_view<Char> UpToNul(std::basic_string_view<Char> text) {
  const auto nul = text.find(Char{0});
  return nul == std::basic_string_view<Char>::npos ? text : text.substr(0, nul);
}

// The longest prefix of at most kPiece bytes that does not split a two-byte
// character, found by walking characters from the start (a lead byte is
// 0x81-0xFE and takes the byte after it).
std::size_t NarrowPiece(std::string_view text) {
  if (text.size() <= kPiece) return text.size();
  std::size_t i = 0;
  while (i < kPiece) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::size_t length = (byte >= 0x81 && byte <= 0xFE && i + 1 < text.size()) ? 2 : 1;
    if (i + length > kPiece) break;
    i += length;
  }
  return i;
}

// WC_COMPOSITECHECK only changes a base character followed by a nonspacing
// mark. Without such a mark the conversion is the same without the flag,
// which some platforms (Wine) run a hundred times faster.
bool HasNonspacingMark(std::wstring_view wide) {
  WORD types[4096];
  for (std::size_t at = 0; at < wide.size(); at += 4096) {
    const int n = static_cast<int>(std::min<std::size_t>(4096, wide.size() - at));
    if (!GetStringTypeW(CT_CTYPE3, wide.data() + at, n, types)) return true;
    for (int i = 0; i < n; ++i) {
      if (types[i] & C3_NONSPACING) return true;
    }
  }
  return false;
}

std::size_t WidePiece(std::wstring_view text) {
  if (text.size() <= kPiece) return text.size();
  std::size_t n = kPiece;
  if (IS_HIGH_SURROGATE(text[n - 1])) --n;  // keep a surrogate pair together
  return n;
}

std::wstring Decode(std::string_view text, UINT codePage) {
  std::wstring out;
  try {
    while (!text.empty()) {
      const std::size_t n = NarrowPiece(text);
      const int length = static_cast<int>(n);
      const int units = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
      if (units <= 0) return {};
      const std::size_t old = out.size();
      out.resize(old + static_cast<std::size_t>(units));
      const int written = MultiByteToWideChar(codePage, 0, text.data(), length, out.data() + old, units);
      out.resize(old + static_cast<std::size_t>(written > 0 ? written : 0));
      text.remove_prefix(n);
    }
  } catch (const std::bad_alloc&) {
    return {};
  }
  return out;
}

std::string Encode(std::wstring_view text, UINT codePage) {
  const DWORD flags = HasNonspacingMark(text) ? WC_COMPOSITECHECK : 0;
  std::string out;
  try {
    while (!text.empty()) {
      const std::size_t n = WidePiece(text);
      const int length = static_cast<int>(n);
      const int bytes =
          WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, nullptr, nullptr);
      if (bytes <= 0) return {};
      const std::size_t old = out.size();
      out.resize(old + static_cast<std::size_t>(bytes));
      const int written =
          WideCharToMultiByte(codePage, flags, text.data(), length, out.data() + old, bytes, nullptr, nullptr);
      out.resize(old + static_cast<std::size_t>(written > 0 ? written : 0));
      text.remove_prefix(n);
    }
  } catch (const std::bad_alloc&) {
    return {};
  }
  return out;
}

}  // namespace

std::size_t Cp936ByteCount(std::wstring_view text) {
  std::size_t total = 0;
  while (!text.empty()) {
    const std::size_t n = WidePiece(text);
    const int bytes =
        WideCharToMultiByte(kToolkitCodePage, 0, text.data(), static_cast<int>(n), nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return 0;
    total += static_cast<std::size_t>(bytes);
    text.remove_prefix(n);
  }
  return total;
}

std::wstring DecodeCp936(std::string_view text) { return Decode(text, kToolkitCodePage); }

std::string EncodeCp936(std::wstring_view text) { return Encode(text, kToolkitCodePage); }

std::wstring ToWide(std::string_view text) { return Decode(UpToNul(text), kToolkitCodePage); }

std::string ToNarrow(std::wstring_view text) { return Encode(UpToNul(text), kToolkitCodePage); }
