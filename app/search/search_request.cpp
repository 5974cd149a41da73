/*
 * Builds the engine's search address. The query text is percent-escaped byte by byte, and a page
 * number becomes the engine's row offset.
 */
#include "app/search/search_request.h"

#include "app/search/site_profiles.h"

namespace {

bool NeedsEncoding(unsigned char byte) {
  // Only these bytes are escaped. Every other byte, including each byte of a code page 936
  // character, goes through as is, so a b&c becomes a%20b%26c.
  return byte <= 0x20 || byte == 0x7F || byte == '&' || byte == '#' || byte == '%' || byte == '+';
}

}  // namespace

std::string EncodeQueryText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (!NeedsEncoding(byte)) {
      encoded += c;
      continue;
    }
    encoded += '%';
    encoded += kHex[byte >> 4];
    encoded += kHex[byte & 0x0F];
  }
  return encoded;
}

// Page 1 starts at offset 0; page n skips n - 1 engine pages of kRowsPerEnginePage rows each.
long long PageOffset(long long page) { return (page - 1) * search_config::kRowsPerEnginePage; }

std::string BuildSearchUrl(std::string_view engineHost, std::string_view domain, std::string_view keyword,
                           std::optional<long long> offset) {
  std::string url = "http://";
  url += engineHost;
  url += "/s?wd=site%3A%28";
  url += EncodeQueryText(domain);
  url += "%29%20";
  url += EncodeQueryText(keyword);
  // Without an offset, the URL has no pn parameter.
  if (offset) {
    url += "&pn=";
    url += std::to_string(*offset);
  }
  return url;
}
