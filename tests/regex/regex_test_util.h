#pragma once
// Helpers shared by the regular-expression tests.
#include "base/com_handles.h"
#include "regex/execute_regex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace regex_testing {

// The patterns of the search command and the search worker, in UTF-8.
inline constexpr std::string_view kDetailPattern =
    "href\\s*=\\s*\"(.*)\"\\s*target=\"_blank\"\\s*>(.*)<em>(.*)</em>(.*)>文件名:(.*)\\s*文件大小:(.*)\\s*分享者";
inline constexpr std::string_view kTitlePattern =
    "href\\s*=\\s*\"(.*)\"\\s*target=\"_blank\"\\s*>(.*)<em>(.*)</em>(.*)</a></h3>";
inline constexpr std::string_view kTotalCountPattern = "百度为您找到相关结果约(.*)个<";

// Every test that reaches the platform engine needs COM on its thread.
class RegexTest : public ::testing::Test {
 protected:
  ex_com::ComApartment apartment;
};

// The bytes of a file in tests/regex/fixtures.
std::string ReadFixture(const char* name);

// UTF-16 text for failure messages: printable ASCII as is, the rest as \uXXXX.
std::string Printable(std::wstring_view text);
// Every match and group of a result (or "invalid"), for failure messages.
std::string Describe(const ex_regex::MatchSet* matches);

// Both engines' view of one pattern over one subject.
struct EnginePair {
  std::shared_ptr<const ex_regex::MatchSet> platform;
  std::shared_ptr<const ex_regex::MatchSet> linear;
};
EnginePair RunBoth(std::wstring_view pattern, std::wstring_view subject, const ex_regex::RegexOptions& options);

// Same validity, same matches (FirstIndex and text); with `compareGroups` also
// the same group texts.
::testing::AssertionResult SameMatches(const EnginePair& pair, bool compareGroups);

}  // namespace regex_testing
