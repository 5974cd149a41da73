#pragma once
// What "导出结果…" and "复制全部链接" produce from the result rows: the CSV
// file's bytes and the links' text. Pure: no file, no clipboard.
#include <span>
#include <string>
#include <string_view>

// One row as exported; every text in code page 936.
struct ExportRow {
  std::string number;
  std::string title;
  std::string size;
  std::string link;
  std::string state;  // the link's check state; empty when it was not checked
};

// The whole CSV file: the UTF-8 byte-order mark (spreadsheet programs then
// read the Chinese text right), the header row 序号,文件标题,文件大小,链接,状态
// and one line per row, lines ended by CR LF, every text in UTF-8.
std::string ResultsCsv(std::span<const ExportRow> rows);

// One CSV field from a code page 936 text: UTF-8, in double quotes (inner
// quotes doubled) when it holds a comma, a double quote or a line break. A
// text a spreadsheet would run as a formula (starting with =, +, -, @, a tab
// or a carriage return) gets a leading apostrophe: the titles come from web
// pages, and a crafted one must not run when the file is opened.
std::string CsvField(std::string_view text);

// Every non-empty link, one a line (CR LF between lines), in the given order.
std::string AllLinksText(std::span<const std::string> links);

// The save dialog's suggested file name: the keyword with the characters a
// file name cannot hold replaced by "_", and ".csv"; "搜索结果.csv" for an
// empty keyword. Code page 936.
std::string ExportFileName(std::string_view keyword);
