/*
 * Builds the text of a replace: the subject between matches is copied verbatim, and each match
 * becomes the expansion of the template. ExpandReplacement walks the matches in order and skips
 * any match that starts before the end of the last one replaced. AppendExpansion scans the
 * template for dollar sequences, reading groups from the same MatchSet.
 */
#include "regex/replacement.h"

namespace ex_regex {
namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

void AppendExpansion(std::wstring& out, std::wstring_view subject, const MatchSet& matches,
                     int matchIndex, const MatchPiece& match, std::wstring_view replacement) {
  int groupCount = matches.GroupCount(matchIndex);
  size_t matchEnd = static_cast<size_t>(match.firstIndex) + match.text.size();
  size_t i = 0;
  while (i < replacement.size()) {
    wchar_t c = replacement[i];
    // A dollar sign as the template's last unit is copied as is.
    if (c != L'$' || i + 1 >= replacement.size()) {
      out += c;
      ++i;
      continue;
    }
    wchar_t next = replacement[i + 1];
    if (next == L'$') {
      out += L'$';
      i += 2;
    } else if (next == L'&') {
      out += match.text;
      i += 2;
    } else if (next == L'`') {
      out += subject.substr(0, match.firstIndex);
      i += 2;
    } else if (next == L'\'') {
      out += subject.substr(matchEnd);
      i += 2;
    } else if (IsDigit(next)) {
      int index = next - L'0';
      size_t used = 2;
      // A second digit is taken only when the two-digit number names an existing group. With 3
      // groups, $12 gives group 1 followed by a literal 2. A single digit of 0, or one beyond
      // groupCount, leaves the dollar sign literal, and scanning resumes at the digit.
      if (i + 2 < replacement.size() && IsDigit(replacement[i + 2]) &&
          index * 10 + (replacement[i + 2] - L'0') <= groupCount) {
        index = index * 10 + (replacement[i + 2] - L'0');
        used = 3;
      } else if (index == 0 || index > groupCount) {
        out += L'$';
        ++i;
        continue;
      }
      // Template group numbers start at 1, while the MatchSet counts groups from 0.
      std::optional<MatchPiece> group = matches.Group(matchIndex, index - 1);
      if (group) out += group->text;
      i += used;
    } else {
      out += L'$';
      ++i;
    }
  }
}

}  // namespace

std::wstring ExpandReplacement(std::wstring_view subject, const MatchSet& matches,
                               std::wstring_view replacement) {
  std::wstring out;
  size_t copied = 0;
  for (int i = 0; i < matches.Count(); ++i) {
    std::optional<MatchPiece> match = matches.Match(i);
    if (!match || static_cast<size_t>(match->firstIndex) < copied) continue;
    out += subject.substr(copied, match->firstIndex - copied);
    AppendExpansion(out, subject, matches, i, *match, replacement);
    copied = static_cast<size_t>(match->firstIndex) + match->text.size();
  }
  out += subject.substr(copied);
  return out;
}

}  // namespace ex_regex
