#include "base/text_codec.h"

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

std::size_t WidePiece(std::wstring_view text) {
  if (text.size() <= kPiece) return text.size();
  std::size_t n = kPiece;
  if (IS_HIGH_SURROGATE(text[n - 1])) --n;  // keep a surrogate pair together
  return n;
}

}  // namespace

std::wstring DecodeCp936(std::string_view text) {
  std::wstring out;
  try {
    while (!text.empty()) {
      const std::size_t n = NarrowPiece(text);
      const int length = static_cast<int>(n);
      const int units = MultiByteToWideChar(kToolkitCodePage, 0, text.data(), length, nullptr, 0);
      if (units <= 0) return {};
      const std::size_t old = out.size();
      out.resize(old + static_cast<std::size_t>(units));
      const int written = MultiByteToWideChar(kToolkitCodePage, 0, text.data(), length, out.data() + old, units);
      out.resize(old + static_cast<std::size_t>(written > 0 ? written : 0));
      text.remove_prefix(n);
    }
  } catch (const std::bad_alloc&) {
    return {};
  }
  return out;
}

std::string EncodeCp936(std::wstring_view text) {
  std::string out;
  try {
    while (!text.empty()) {
      const std::size_t n = WidePiece(text);
      const int length = static_cast<int>(n);
      const int bytes = WideCharToMultiByte(kToolkitCodePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
      if (bytes <= 0) return {};
      const std::size_t old = out.size();
      out.resize(old + static_cast<std::size_t>(bytes));
      const int written =
          WideCharToMultiByte(kToolkitCodePage, 0, text.data(), length, out.data() + old, bytes, nullptr, nullptr);
      out.resize(old + static_cast<std::size_t>(written > 0 ? written : 0));
      text.remove_prefix(n);
    }
  } catch (const std::bad_alloc&) {
    return {};
  }
  return out;
}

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

std::wstring ToWide(std::string_view text) { return DecodeCp936(UpToNul(text)); }

std::string ToNarrow(std::wstring_view text) { return EncodeCp936(UpToNul(text)); }
