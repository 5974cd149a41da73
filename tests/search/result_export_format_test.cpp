// What an export produces, as bytes: the CSV file (BOM, header, quoting,
// code page 936 to UTF-8), the links' text and the suggested file name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/search/result_export_format.h"
#include "tests/support/text.h"

using testing_support::Gbk;

namespace {

TEST(ResultExportFormat, CsvIsUtf8WithBomHeaderAndQuotedFields) {
  const std::vector<ExportRow> rows = {
      {"1", Gbk("电子书 三体全集.epub"), "12.4M", "http://pan.example.com/s/1", Gbk("有效")},
      {"2", Gbk("合集,第\"二\"部\r\n下册"), Gbk("未知"), "http://pan.example.com/s/2?a=1,2", ""},
      {"3", "=HYPERLINK(\"http://x\")", "5K", "", Gbk("失效")},
  };
  // A UTF-8 BOM, then the fixed header, and CR LF after every line including the last. Row 2's
  // field with a comma, quotes and CR LF is quoted with its quotes doubled. Its empty state leaves
  // nothing after the last comma. Row 3's formula gets an apostrophe and is quoted because of its
  // quotes.
  const std::string expected =
      "\xEF\xBB\xBF"
      "序号,文件标题,文件大小,链接,状态\r\n"
      "1,电子书 三体全集.epub,12.4M,http://pan.example.com/s/1,有效\r\n"
      "2,\"合集,第\"\"二\"\"部\r\n下册\",未知,\"http://pan.example.com/s/2?a=1,2\",\r\n"
      "3,\"'=HYPERLINK(\"\"http://x\"\")\",5K,,失效\r\n";
  EXPECT_EQ(ResultsCsv(rows), expected);
  // No rows: the mark and the header alone.
  EXPECT_EQ(ResultsCsv({}), "\xEF\xBB\xBF序号,文件标题,文件大小,链接,状态\r\n");
}

// A leading =, +, -, @ or tab gains an apostrophe only at the start ("a=b" is unchanged). Quoting
// happens only for a comma, quote, LF or CR. The empty text stays empty and unquoted.
TEST(ResultExportFormat, FieldsQuotedOnlyWhereNeededAndFormulasDisarmed) {
  struct Case {
    std::string text;  // code page 936
    std::string field;  // UTF-8
  };
  const Case cases[] = {
      {"plain", "plain"},
      {Gbk("中文"), "中文"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"line\nbreak", "\"line\nbreak\""},
      {"cr\ronly", "\"cr\ronly\""},
      {"", ""},
      {"=1+2", "'=1+2"},
      {"+86", "'+86"},
      {"-rf", "'-rf"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tx", "'\tx"},
      {"a=b", "a=b"},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvField(c.text), c.field) << c.text;
}

TEST(ResultExportFormat, AllLinksOneALineInOrderSkippingEmptyCells) {
  const std::vector<std::string> links = {"http://a/1", "", "http://a/3", "http://a/2"};
  // Empty cells are skipped and the lines are joined with CR LF, with none after the last, so
  // links that are all empty give "".
  EXPECT_EQ(AllLinksText(links), "http://a/1\r\nhttp://a/3\r\nhttp://a/2");
  EXPECT_EQ(AllLinksText(std::vector<std::string>{"", ""}), "");
}

TEST(ResultExportFormat, SuggestedFileNameHoldsNoCharacterAFileNameCannot) {
  struct Case {
    std::string keyword;
    std::string name;
  };
  const Case cases[] = {
      {Gbk("三体"), Gbk("三体.csv")},
      {"a/b:c*d?\"e<f>g|h\\i", "a_b_c_d__e_f_g_h_i.csv"},
      {"  report.  ", "report.csv"},
      {"", Gbk("搜索结果.csv")},
      {"...", Gbk("搜索结果.csv")},
      {"CON", "CON_.csv"},
      {"lpt1", "lpt1_.csv"},
      {"tab\there", "tab_here.csv"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExportFileName(c.keyword), c.name) << c.keyword;
  // A long keyword is cut at a whole character.
  EXPECT_EQ(ExportFileName(std::string(120, 'y')), std::string(100, 'y') + ".csv");
  std::string chinese;
  for (int i = 0; i < 80; ++i) chinese += Gbk("字");
  // The leading "x" puts the 100-byte limit on the first byte of the 50th two-byte character, so
  // that character is dropped and 99 bytes remain.
  const std::string cut = ExportFileName("x" + chinese);
  EXPECT_EQ(cut, "x" + chinese.substr(0, 98) + ".csv");  // 1 + 49 characters of 2 bytes
}

}  // namespace
