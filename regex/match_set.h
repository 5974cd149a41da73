#pragma once
// The outcome of one Execute: the matches of one pattern over one subject,
// whichever engine produced them. Texts and indices are UTF-16, indices 0-based.
#include <optional>
#include <string>
#include <string_view>

namespace ex_regex {

struct RegexOptions {
  bool ignoreCase = true;
  bool multiLine = true;
  bool global = true;
  // With global: stop after this many matches (0: every match). The work
  // then ends with the last match wanted, wherever the subject ends.
  int maxMatches = 0;
};

// One match or one group of a match. A group that did not take part in its
// match has an empty text and firstIndex -1.
struct MatchPiece {
  std::wstring text;
  int firstIndex = -1;
};

class MatchSet {
 public:
  virtual ~MatchSet() = default;

  virtual int Count() const = 0;
  // Number of capturing groups of the match (the same for every match).
  virtual int GroupCount(int matchIndex) const = 0;
  // nullopt when the index is out of range or the engine fails.
  virtual std::optional<MatchPiece> Match(int matchIndex) const = 0;
  virtual std::optional<MatchPiece> Group(int matchIndex, int groupIndex) const = 0;
  // The subject with the matches replaced; nullopt when the engine fails.
  virtual std::optional<std::wstring> Replace(std::wstring_view replacement) const = 0;
  // The pattern as the engine holds it.
  virtual std::wstring Pattern() const = 0;
};

}  // namespace ex_regex
