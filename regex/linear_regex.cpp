/*
 * Runs a pattern with the linear matcher when it can, and reports when it cannot.
 * ExecuteLinearRegex parses the pattern and compiles it unless the parser flagged a construct for
 * the platform engine. It then collects match positions with FindMatches. LinearMatchSet serves
 * matches and groups from those positions and from its own copy of the subject. MayMatchEmpty
 * answers the same emptiness question for the platform path.
 */
#include "regex/linear_regex.h"

#include "regex/pattern_parser.h"
#include "regex/pike_matcher.h"
#include "regex/regex_program.h"
#include "regex/replacement.h"

#include <utility>
#include <vector>

namespace ex_regex {
namespace {

// Matches as positions into a subject the set owns.
class LinearMatchSet final : public MatchSet {
 public:
  // Positions hold, for each match, the start and end of the whole match, then of each group. With
  // two groups the stride is 6: match k begins at k*6, and group g's pair sits at k*6+2*(g+1).
  LinearMatchSet(std::wstring pattern, std::wstring subject, int groupCount, std::vector<int> positions)
      : pattern_(std::move(pattern)),
        subject_(std::move(subject)),
        stride_(2 * (groupCount + 1)),
        positions_(std::move(positions)) {}

  int Count() const override { return static_cast<int>(positions_.size() / stride_); }

  int GroupCount(int matchIndex) const override {
    // An out-of-range match index gives 0 groups, which also makes Group reject it.
    return matchIndex >= 0 && matchIndex < Count() ? static_cast<int>(stride_ / 2 - 1) : 0;
  }

  std::optional<MatchPiece> Match(int matchIndex) const override {
    if (matchIndex < 0 || matchIndex >= Count()) return std::nullopt;
    return Piece(static_cast<size_t>(matchIndex) * stride_);
  }

  std::optional<MatchPiece> Group(int matchIndex, int groupIndex) const override {
    if (groupIndex < 0 || groupIndex >= GroupCount(matchIndex)) return std::nullopt;
    return Piece(static_cast<size_t>(matchIndex) * stride_ + 2 * (groupIndex + 1));
  }

  std::optional<std::wstring> Replace(std::wstring_view replacement) const override {
    return ExpandReplacement(subject_, *this, replacement);
  }

  std::wstring Pattern() const override { return pattern_; }

 private:
  MatchPiece Piece(size_t at) const {
    int start = positions_[at];
    int end = positions_[at + 1];
    // Yields a default piece: empty text, firstIndex -1.
    if (start < 0 || end < start) return MatchPiece{};  // did not take part
    return MatchPiece{subject_.substr(start, end - start), start};
  }

  std::wstring pattern_;
  std::wstring subject_;
  size_t stride_;
  std::vector<int> positions_;
};

}  // namespace

bool MayMatchEmpty(std::wstring_view pattern) {
  // Case is not folded here: ignoreCase only changes the contents of character classes, never a
  // minimum length.
  std::optional<ParsedPattern> parsed = ParsePattern(pattern, false);
  return !parsed || MinimumLength(parsed->root) == 0;
}

LinearRun ExecuteLinearRegex(std::wstring_view pattern, std::wstring_view subject,
                             const RegexOptions& options) {
  LinearRun run;
  std::optional<ParsedPattern> parsed = ParsePattern(pattern, options.ignoreCase);
  // A parse failure keeps the default verdict, Invalid.
  if (!parsed) return run;
  run.mayMatchEmpty = MinimumLength(parsed->root) == 0;
  std::optional<RegexProgram> program;
  if (!parsed->needsPlatform) program = CompileProgram(*parsed, options.ignoreCase, options.multiLine);
  // Either a flagged construct or a compile that yields nothing sends the pattern to the platform
  // engine.
  if (!program) {
    run.verdict = LinearVerdict::LeftToPlatform;
    return run;
  }
  std::vector<int> positions = FindMatches(*program, subject, options.global, options.maxMatches);
  run.verdict = LinearVerdict::Ran;
  run.matches = std::make_shared<LinearMatchSet>(std::wstring(pattern), std::wstring(subject),
                                                 program->groupCount, std::move(positions));
  return run;
}

}  // namespace ex_regex
