#pragma once
// Text, URL, header-line and encoding helpers shared by the web request, the
// cookie jar, the regular-expression object and the search worker.
//
// Types used throughout web/ (all in the global namespace):
//   - Text:  std::string holding code page 936 (GBK) bytes. ASCII is one byte;
//            another character is a lead byte 0x81-0xFE followed by a trail
//            byte 0x40-0xFE (not 0x7F). An absent text is the empty string.
//   - Bytes: std::vector<std::uint8_t>, a counted byte array that may hold NUL
//            bytes (HTTP bodies, UTF-8 input).
//   - UTF-16: std::wstring (wchar_t is 16 bits on Windows), no terminator.
// Positions are 1-based byte positions; a search that finds nothing gives -1.
//
// Every search here walks the text character by character, so a marker is
// only found where a character starts: the trail byte of a two-byte character
// that happens to equal an ASCII byte ("\", "|", "@", "[", ...) never matches.
// None of the functions keeps state, reports errors or throws for bad input.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// "#引号" in code page 936; markers use it to stand for one double quote.
inline constexpr std::string_view QuoteToken = "#\xD2\xFD\xBA\xC5";

// Ideographic space (U+3000) in code page 936; a blank like the ASCII space.
inline constexpr std::string_view IdeographicSpace = "\xA1\xA1";

// Length in bytes (1 or 2) of the character that starts at byte index `index`
// (0-based) of `text`. A lead byte without a valid trail byte after it is a
// character of its own.
std::size_t CharLengthAt(std::string_view text, std::size_t index);

// 1-based position of the first occurrence of `sub` in `text` that starts at
// or after byte position `start` (values below 1 count as 1) and begins and
// ends on character boundaries; -1 when there is none. `ignoreCase` folds
// ASCII A-Z only. An empty `sub` is found at `start` when start <= length+1.
int FindInText(std::string_view text, std::string_view sub, int start = 1, bool ignoreCase = false);

// ASCII A-Z to a-z; two-byte characters (whose trail bytes may lie in A-Z)
// are left alone.
std::string LowerAscii(std::string_view text);

// Removes leading and trailing blanks: ASCII spaces and ideographic spaces.
std::string TrimBlanks(std::string_view text);

// Removes every blank (ASCII space, ideographic space) anywhere in the text.
std::string RemoveBlanks(std::string_view text);

// Replaces every occurrence of `from` (found as by FindInText) with `to`.
std::string ReplaceText(std::string_view text, std::string_view from, std::string_view to);

// The pieces between separators, in order, including empty pieces between
// adjacent separators but no empty piece after a trailing separator; the
// empty text gives no pieces. An empty separator gives the whole text.
std::vector<std::string> SplitText(std::string_view text, std::string_view separator);

// The text between the first `leftMarker` at or after `start` and the first
// `rightMarker` after it; empty when either is missing. QuoteToken in either
// marker stands for a double quote.
std::string TextBetween(std::string_view text, std::string_view leftMarker, std::string_view rightMarker,
                        int start = 1, bool ignoreCase = false);

// Trimmed text after the line's first ":"; empty when there is no ":".
std::string HeaderValue(std::string_view line);

// Lower-case host of the URL; with keepPort, followed by ":" and the port
// when the URL names one. A URL without scheme is read as "http://".
std::string UrlHost(std::string_view url, bool keepPort = false);

// The explicit port, else 443 for "https" URLs (any letter case), else 80.
int UrlPort(std::string_view url);

// Path and query of the URL, in the caller's letter case, from the "/" after
// the host to the end; "/" when there is none.
std::string UrlPath(std::string_view url);

// UTF-8 to UTF-16. Invalid sequences become U+FFFD (the platform's default).
std::wstring Utf8ToWide(std::span<const std::uint8_t> utf8);
std::wstring Utf8ToWide(std::string_view utf8);

// UTF-16 to code page 936; characters without a mapping become "?". The
// result ends at the first NUL character of the input, if it holds one.
std::string WideToLocal(std::wstring_view wide);

// WideToLocal(Utf8ToWide(utf8)).
std::string Utf8ToLocal(std::span<const std::uint8_t> utf8);
std::string Utf8ToLocal(std::string_view utf8);
