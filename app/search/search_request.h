#pragma once
// The address of one search request:
//   "http://" host "/s?wd=site%3A%28" domain "%29%20" keyword ["&pn=" offset]
// Decoded, the query reads "site:(domain) keyword". The domain and the
// keyword go to the server byte for byte as typed (code page 936), except
// the bytes that would break the request line or change the query: blanks,
// control bytes (CR and LF among them), "&", "#", "%" and "+" are
// percent-encoded. Every trail byte of a two-byte character lies at 0x40 or
// above, so no character is split.
#include <optional>
#include <string>
#include <string_view>

// `text` with the bytes above percent-encoded ("%20", "%0D", ...).
std::string EncodeQueryText(std::string_view text);

// The offset ("pn") of 1-based result page `page`: 0, then one engine page
// (search_config::kRowsPerEnginePage) further for each page after it.
long long PageOffset(long long page);

// The request address; `offset` given adds "&pn=" and its decimal text.
std::string BuildSearchUrl(std::string_view engineHost, std::string_view domain, std::string_view keyword,
                           std::optional<long long> offset = std::nullopt);
