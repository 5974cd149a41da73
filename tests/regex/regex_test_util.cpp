/*
 * Support for the regex tests: reading fixture files, turning UTF-16 text and match sets into
 * ASCII for failure messages, and running one pattern through both engines so their results can be
 * compared. RunBoth fills an EnginePair and SameMatches checks it. On a mismatch, SameMatches
 * prints both sides through Describe, which uses Printable for each text.
 */
#include "tests/regex/regex_test_util.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace regex_testing {

std::string ReadFixture(const char* name) {
  // Opened in binary so the bytes arrive unchanged; if the file cannot be opened the stream yields
  // nothing and the result is empty.
  std::ifstream file(std::string(EX_FIXTURE_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string Printable(std::wstring_view text) {
  std::string out;
  for (wchar_t c : text) {
    if (c >= 0x20 && c < 0x7F && c != L'\\') {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      // Eight bytes hold the six-character escape plus its terminator.
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
      out += escaped;
    }
  }
  return out;
}

std::string Describe(const ex_regex::MatchSet* matches) {
  if (!matches) return "invalid";
  std::string out = std::to_string(matches->Count()) + " matches";
  for (int i = 0; i < matches->Count(); ++i) {
    std::optional<ex_regex::MatchPiece> match = matches->Match(i);
    if (!match) return out + " <unreadable>";
    out += " {" + std::to_string(match->firstIndex) + ":\"" + Printable(match->text) + "\"";
    for (int g = 0; g < matches->GroupCount(i); ++g) {
      std::optional<ex_regex::MatchPiece> group = matches->Group(i, g);
      // A group that is absent from the result, or has a negative firstIndex, prints as a dash.
      out += group && group->firstIndex >= 0 ? " \"" + Printable(group->text) + "\"" : std::string(" -");
    }
    out += "}";
  }
  return out;
}

EnginePair RunBoth(std::wstring_view pattern, std::wstring_view subject, const ex_regex::RegexOptions& options) {
  EnginePair pair;
  pair.platform = ex_regex::ExecuteRegex(pattern, subject, options, ex_regex::EngineChoice::PlatformOnly);
  // Same pattern, subject and options as the first run; only the engine choice differs, this call
  // keeping the default.
  pair.linear = ex_regex::ExecuteRegex(pattern, subject, options);
  return pair;
}

::testing::AssertionResult SameMatches(const EnginePair& pair, bool compareGroups) {
  auto differ = [&]() {
    return ::testing::AssertionFailure() << "\n  platform: " << Describe(pair.platform.get())
                                         << "\n  linear:   " << Describe(pair.linear.get());
  };
  if (!pair.platform || !pair.linear) {
    // A null result on just one side is a mismatch; null on both sides counts as agreement.
    if (pair.platform || pair.linear) return differ();
    return ::testing::AssertionSuccess();
  }
  const ex_regex::MatchSet& a = *pair.platform;
  const ex_regex::MatchSet& b = *pair.linear;
  if (a.Count() != b.Count()) return differ();
  for (int i = 0; i < a.Count(); ++i) {
    std::optional<ex_regex::MatchPiece> ma = a.Match(i), mb = b.Match(i);
    if (!ma || !mb || ma->firstIndex != mb->firstIndex || ma->text != mb->text) return differ();
    if (a.GroupCount(i) != b.GroupCount(i)) return differ();
    if (!compareGroups) continue;
    for (int g = 0; g < a.GroupCount(i); ++g) {
      // Through the object's interface a group that did not take part and an
      // empty group both read as the empty text; compare texts only.
      std::optional<ex_regex::MatchPiece> ga = a.Group(i, g), gb = b.Group(i, g);
      if (!ga || !gb || ga->text != gb->text) return differ();
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace regex_testing
