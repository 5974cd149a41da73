/*
 * Turns result rows into CSV bytes and link text, and a keyword into a save-file name. ResultsCsv
 * writes the byte-order mark and the header, then one line per row through AppendLine, which runs
 * each cell through CsvField. CsvField converts code page 936 to UTF-8 with Utf8Of before it
 * guards and quotes. ExportFileName works on whole characters of the code page 936 keyword and
 * never converts it.
 */
#include "app/search/result_export_format.h"

#include <windows.h>

#include "base/text_codec.h"
#include "web/text_helpers.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";
// 序号,文件标题,文件大小,链接,状态 in code page 936.
constexpr std::string_view kHeaderCells[] = {
    "\xD0\xF2\xBA\xC5",                  // 序号
    "\xCE\xC4\xBC\xFE\xB1\xEA\xCC\xE2",  // 文件标题
    "\xCE\xC4\xBC\xFE\xB4\xF3\xD0\xA1",  // 文件大小
    "\xC1\xB4\xBD\xD3",                  // 链接
    "\xD7\xB4\xCC\xAC",                  // 状态
};
constexpr std::string_view kDefaultFileName = "\xCB\xD1\xCB\xF7\xBD\xE1\xB9\xFB";  // 搜索结果
// Longest keyword part of a suggested file name, in bytes.
constexpr std::size_t kMaxNameBytes = 100;

// Two passes of WideCharToMultiByte: the first, with no buffer, gets the UTF-8 byte count, and the
// second fills a string of exactly that size. An empty decode, or a count of zero, gives an empty
// string.
std::string Utf8Of(std::string_view cp936) {
  const std::wstring wide = DecodeCp936(cp936);
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(std::max(0, size)), '\0');
  if (size > 0) {
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr,
                        nullptr);
  }
  return utf8;
}

void AppendLine(std::string& out, std::span<const std::string_view> cells) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += ',';
    out += CsvField(cells[i]);
  }
  out += kLineEnd;
}

}  // namespace

std::string CsvField(std::string_view text) {
  std::string field = Utf8Of(text);
  // The guard is checked on the UTF-8 text and before quoting, so the apostrophe lands inside the
  // quotes: =1,2 becomes '=1,2 and then, because of its comma, "'=1,2".
  if (!field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos) {
    field.insert(field.begin(), '\'');
  }
  // Fields without a comma, quote or line break go out bare. Otherwise each quote is doubled
  // inside surrounding quotes, so a"b becomes "a""b".
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string ResultsCsv(std::span<const ExportRow> rows) {
  // Every line, the header included, ends with CR LF, so with no rows the file is the mark and the
  // header line.
  std::string out(kByteOrderMark);
  AppendLine(out, kHeaderCells);
  for (const ExportRow& row : rows) {
    const std::string_view cells[] = {row.number, row.title, row.size, row.link, row.state};
    AppendLine(out, cells);
  }
  return out;
}

std::string AllLinksText(std::span<const std::string> links) {
  std::string out;
  // Empty links are skipped without leaving a blank line, and the line end goes only between
  // links, so there is no trailing CR LF. No links, or only empty ones, give an empty string.
  for (const std::string& link : links) {
    if (link.empty()) continue;
    if (!out.empty()) out += kLineEnd;
    out += link;
  }
  return out;
}

std::string ExportFileName(std::string_view keyword) {
  std::string name;
  const std::string trimmed = TrimBlanks(keyword);
  // Walks the trimmed keyword one character at a time, so a two-byte character is never split. The
  // loop stops at the first character that would go past kMaxNameBytes.
  for (std::size_t at = 0; at < trimmed.size();) {
    const std::size_t length = CharLengthAt(trimmed, at);
    if (name.size() + length > kMaxNameBytes) break;  // whole characters only
    const char c = trimmed[at];
    // Only single-byte characters are checked, so a trail byte of a two-byte character that equals
    // one of these symbols is kept. For example, a/b gives a_b, and each control byte also becomes
    // an underscore.
    if (length == 1 && (static_cast<unsigned char>(c) < 0x20 || std::string_view("\\/:*?\"<>|").find(c) !=
                                                                     std::string_view::npos)) {
      name += '_';
    } else {
      name.append(trimmed, at, length);
    }
    at += length;
  }
  // Windows drops trailing dots and spaces from a file name.
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
  // Checked after the trailing trim, so a keyword made only of dots and blanks also gets the
  // default name.
  if (name.empty()) name = kDefaultFileName;
  // A device name ("con.csv" is the console) is not a file.
  const std::string lower = LowerAscii(name);
  // Compared without the extension and in lower case, while the name keeps its own case: COM3
  // becomes COM3_.csv, but com0 and com10 are left alone.
  const bool device = lower == "con" || lower == "prn" || lower == "aux" || lower == "nul" ||
                      (lower.size() == 4 && (lower.starts_with("com") || lower.starts_with("lpt")) &&
                       lower[3] >= '1' && lower[3] <= '9');
  if (device) name += '_';
  return name + ".csv";
}
