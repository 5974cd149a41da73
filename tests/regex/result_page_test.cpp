// The program's three patterns on result pages shaped like the search
// engine's, hostile lines, very large subjects and concurrent use.
#include "regex/regex_object.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/regex/regex_test_util.h"
#include "tests/support/text.h"
#include "web/text_helpers.h"

using regex_testing::kDetailPattern;
using regex_testing::kTitlePattern;
using regex_testing::kTotalCountPattern;
using testing_support::Gbk;
using testing_support::GbkToUtf8;
using testing_support::Wide;

namespace {

// One row as the worker builds it; the defaulted == lets EXPECT_EQ compare whole vectors, and
// operator<< below prints them on failure.
struct Row {
  std::string title;  // UTF-8 for readable failures
  std::string size;
  std::string link;
  bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
  return out << "{" << row.title << " | " << row.size << " | " << row.link << "}";
}

// Drops the keyword highlight tags, so a title split across groups joins as plain text.
std::string WithoutHighlight(std::string text) {
  return ReplaceText(ReplaceText(text, "<em>", ""), "</em>", "");
}

// The rows the search worker builds from one page.
std::vector<Row> ExtractRows(const RegexObject& regex, bool detail) {
  std::vector<Row> rows;
  for (int j = 1; j <= regex.MatchCount(); ++j) {
    Row row;
    if (detail) {
      // Detail pages take the title from group 5, after "文件名:", and the size from group 6.
      row.title = GbkToUtf8(WithoutHighlight(regex.GetSubMatchText(j, 5)));
      row.size = GbkToUtf8(regex.GetSubMatchText(j, 6));
    } else {
      // Title pages have no name field: the title is groups 2, 3 and 4 joined with the highlight
      // removed, and the size is fixed.
      row.title = GbkToUtf8(WithoutHighlight(regex.GetSubMatchText(j, 2) + regex.GetSubMatchText(j, 3) +
                                             regex.GetSubMatchText(j, 4)));
      row.size = "未知";
    }
    // Left unconverted; the expected links are plain ASCII.
    row.link = regex.GetSubMatchText(j, 1);
    rows.push_back(row);
  }
  return rows;
}

// The trailing spaces are expected: the greedy (.*) keeps them because the following \s* may match
// nothing.
const std::vector<Row> kDetailRows = {
    {"教程合集.rar ", "1.2G ", "http://www.example.com/link?url=Q1w2E3r4T5"},
    {"视频教程(1).mp4 ", "356.7M ", "http://www.example.com/link?url=Zx9_cV8-bN7"},
    {"Python教程.pdf ", "12KB ", "http://www.example.com/link?url=Lm6Kj5Hg4"},
    {"繁體.doc ", "88K ", "http://www.example.com/link?url=Pq0Ow9Ie8"},
};

const std::vector<Row> kTitleRows = {
    {"华为网盘 教程 下载", "未知", "https://www.example.com/link?url=aaa111"},
    {"教程开头的标题", "未知", "https://www.example.com/link?url=bbb222"},
    {"两个教程关键词教程结尾", "未知", "https://www.example.com/link?url=ccc333"},
    {"115网盘_免费教程", "未知", "https://www.example.com/link?url=ddd444"},
};

class ResultPage : public regex_testing::RegexTest {};

TEST_F(ResultPage, DetailPageGivesItsRowsAndTotal) {
  // Converted to the local code page, the same encoding Gbk() gives the patterns.
  const std::string page = Utf8ToLocal(regex_testing::ReadFixture("detail_page.html"));
  ASSERT_GT(page.size(), 10000u);
  RegexObject regex;
  // Group 1 of the count pattern is the number between the fixed text and "个<".
  ASSERT_TRUE(regex.Execute(Gbk(kTotalCountPattern), page));
  EXPECT_EQ(regex.GetSubMatchText(1, 1), "1,230");
  ASSERT_TRUE(regex.Execute(Gbk(kDetailPattern), page));
  EXPECT_EQ(regex.SubMatchCount(), 6);
  EXPECT_EQ(ExtractRows(regex, true), kDetailRows);
  // The greedy group before "文件名:" runs to the abstract's opening tag.
  EXPECT_EQ(regex.GetSubMatchText(1, 4), Gbk("合集 - 网盘资源</a></h3><div class=\"c-abstract\""));
}

TEST_F(ResultPage, TitlePageGivesItsRows) {
  const std::string page = Utf8ToLocal(regex_testing::ReadFixture("title_page.html"));
  RegexObject regex;
  ASSERT_TRUE(regex.Execute(Gbk(kTotalCountPattern), page));
  EXPECT_EQ(regex.GetSubMatchText(1, 1), "100,000");
  ASSERT_TRUE(regex.Execute(Gbk(kTitlePattern), page));
  EXPECT_EQ(ExtractRows(regex, false), kTitleRows);
  // The greedy second group keeps an earlier highlighted keyword.
  EXPECT_EQ(regex.GetSubMatchText(3, 2), Gbk("两个<em>教程</em>关键词"));
}

TEST_F(ResultPage, BothEnginesAgreeOnTheFixtures) {
  for (const char* name : {"detail_page.html", "title_page.html"}) {
    // Wide text here, because ExecuteRegex takes UTF-16 pattern and subject.
    const std::wstring page = Wide(regex_testing::ReadFixture(name));
    for (std::string_view pattern : {kDetailPattern, kTitlePattern, kTotalCountPattern}) {
      regex_testing::EnginePair pair = regex_testing::RunBoth(Wide(pattern), page, ex_regex::RegexOptions{});
      // SameMatches then also requires a platform result, since a null result on one side only
      // counts as a difference.
      ASSERT_TRUE(pair.linear);
      EXPECT_TRUE(regex_testing::SameMatches(pair, true)) << name << " " << pattern;
    }
  }
}

// One line of `length` units with many link fragments and no "分享者": a
// backtracking engine needs seconds for 2,000 units and minutes for 4,000.
std::string HostileLine(size_t length, bool sharerAtEnd) {
  // Each fragment has href, target, <em> and 文件名/文件大小 but never 分享者, so the detail pattern cannot
  // finish anywhere in the line.
  const std::string fragment =
      Gbk("<a href=\"http://x.cn/s/1a\" target=\"_blank\">资料<em>关键词</em>合集</a><p>文件名:a.rar 文件大小:1M</p>");
  std::string line;
  while (line.size() < length) line += fragment;
  // Only at the very end, so the one possible match spans from the first href to here.
  if (sharerAtEnd) line += Gbk(" 分享者:某人");
  return line;
}

TEST_F(ResultPage, HostileLineIsAnsweredCorrectly) {
  RegexObject regex;
  ASSERT_TRUE(regex.Execute(Gbk(kDetailPattern), HostileLine(2000, false)));
  EXPECT_EQ(regex.MatchCount(), 0);
  // The title pattern fails too: fragments close with "</a><p>", never "</a></h3>".
  ASSERT_TRUE(regex.Execute(Gbk(kTitlePattern), HostileLine(2000, false)));
  EXPECT_EQ(regex.MatchCount(), 0);

  // With the sharer at the very end the greedy groups reach across the line.
  ASSERT_TRUE(regex.Execute(Gbk(kDetailPattern), HostileLine(2000, true)));
  ASSERT_EQ(regex.MatchCount(), 1);
  int position = -1;
  regex.GetMatchText(1, &position);
  // The fragment begins "<a ", so "href" starts at byte 3.
  EXPECT_EQ(position, 3);  // the first "href"
  // The greedy groups end in the last fragment: group 5 is its file name, and group 6 runs through
  // "</p>" to the space before the sharer.
  EXPECT_EQ(regex.GetSubMatchText(1, 5), "a.rar ");
  EXPECT_EQ(regex.GetSubMatchText(1, 6), "1M</p> ");
  EXPECT_EQ(regex.GetSubMatchText(1, 4), Gbk("合集</a><p"));
  EXPECT_EQ(regex.GetSubMatchText(1, 3), Gbk("关键词"));
  const std::string link = regex.GetSubMatchText(1, 1);
  EXPECT_EQ(link.substr(0, 16), "http://x.cn/s/1a");
  EXPECT_EQ(link.substr(link.size() - 16), "http://x.cn/s/1a");

  // A megabyte of it, and a line just long enough to end mid-fragment.
  ASSERT_TRUE(regex.Execute(Gbk(kDetailPattern), HostileLine(1 << 20, false)));
  EXPECT_EQ(regex.MatchCount(), 0);
}

TEST_F(ResultPage, TensOfMegabytesAreHandled) {
  // 16 MB of text holding the detail page's entries every 4 MB.
  const std::string page = Utf8ToLocal(regex_testing::ReadFixture("detail_page.html"));
  const std::string filler = Gbk("这是一段很长的没有链接的正文内容，用来把页面撑大。\n");
  std::string block;
  while (block.size() < (4u << 20)) block += filler;
  std::string subject;
  for (int i = 0; i < 4; ++i) subject += block + page;
  ASSERT_GT(subject.size(), 16u << 20);
  RegexObject regex;
  ASSERT_TRUE(regex.Execute(Gbk(kDetailPattern), subject));
  // Four copies of four rows give 16 matches; match 16 is the last row of the last copy.
  EXPECT_EQ(regex.MatchCount(), 16);
  EXPECT_EQ(GbkToUtf8(regex.GetSubMatchText(16, 6)), "88K ");
  int position = -1;
  regex.GetMatchText(5, &position);
  // Positions are byte offsets into the local-code-page subject; match 5 is the first row of the
  // second copy.
  EXPECT_EQ(subject.compare(position, 4, "href"), 0);
  ASSERT_TRUE(regex.Execute(Gbk(kTotalCountPattern), subject));
  EXPECT_EQ(regex.MatchCount(), 4);
  // Replacing every match with nothing removes four copies of the count text, each reading 1,230
  // as the page's own total does.
  EXPECT_EQ(regex.Replace("").size(), subject.size() - 4 * Gbk("百度为您找到相关结果约1,230个<").size());
}

TEST_F(ResultPage, ObjectsOnTwoThreadsAtOnce) {
  const std::string detail = Utf8ToLocal(regex_testing::ReadFixture("detail_page.html"));
  const std::string title = Utf8ToLocal(regex_testing::ReadFixture("title_page.html"));
  // Each thread gets its own counter through std::ref, so no counter is shared.
  auto work = [&](bool detailFirst, int& failures) {
    RegexObject regex;  // each thread owns its object and its COM initialisation
    for (int round = 0; round < 30; ++round) {
      // Thread a starts on detail and thread b on title, so in every round the two threads run
      // different patterns.
      const bool useDetail = (round % 2 == 0) == detailFirst;
      if (!regex.Execute(Gbk(useDetail ? kDetailPattern : kTitlePattern), useDetail ? detail : title) ||
          ExtractRows(regex, useDetail) != (useDetail ? kDetailRows : kTitleRows)) {
        ++failures;
      }
      // A pattern for the platform engine in between.
      if (!regex.Execute("(\\w)\\1", "aabcc") || regex.MatchCount() != 2) ++failures;
    }
  };
  int failuresA = 0, failuresB = 0;
  std::thread a(work, true, std::ref(failuresA));
  std::thread b(work, false, std::ref(failuresB));
  a.join();
  b.join();
  EXPECT_EQ(failuresA, 0);
  EXPECT_EQ(failuresB, 0);
}

}  // namespace
