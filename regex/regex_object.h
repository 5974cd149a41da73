#pragma once
// The regular-expression object of the search worker. Code page 936 texts go
// in, are matched in UTF-16 and come out as code page 936 texts; match and
// group numbers are 1-based. Patterns use the syntax of the platform's
// "VBScript.RegExp". They run on a linear-time matcher of our own (no
// backtracking, so a long line without a match cannot stall a search);
// look-ahead and back-references, which need backtracking, go to the
// platform engine itself.
//
// The object owns its thread's COM initialisation: it must be constructed and
// destroyed on the same thread, and is used by that thread only. Several
// threads may each own one. No operation reports an error: failures give the
// empty text, 0 or false.
#include "base/com_handles.h"
#include "regex/match_set.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class RegexObject {
 public:
  // Initialises COM on the constructing thread.
  RegexObject();
  // Releases the matches, then ends this object's COM initialisation.
  virtual ~RegexObject();
  // Refers to the same matches with a copy of the subject; the copy holds a
  // COM initialisation of its own on the copying thread, which its
  // destruction gives back.
  RegexObject(const RegexObject& other);
  RegexObject& operator=(const RegexObject& other);

  // Matches `pattern` against `subject`. Letter case is ignored unless
  // `caseSensitive`; with `quoteToken` every "#引号" in the pattern stands
  // for a double quote. True when the pattern was valid (even with no
  // match); the previous matches are discarded either way.
  virtual bool Execute(std::string_view pattern, std::string_view subject, bool caseSensitive = false,
                       bool multiLine = true, bool global = true, bool quoteToken = false);
  // Execute with the default options (case ignored, multi-line, global)
  // that stops after `maxMatches` matches (0: every match): the matching
  // work ends with the last match wanted, not with the subject.
  bool ExecuteAtMost(std::string_view pattern, std::string_view subject, int maxMatches);
  // Does nothing.
  virtual void NoOperation(int ignored);
  // The pattern of the last Execute (after the "#引号" replacement); empty
  // before the first one.
  virtual std::string GetPattern() const;
  // The subject with every match (only the first without `global`) replaced;
  // "$1".."$99", "$&", "$`", "$'" and "$$" expand as in the platform engine.
  virtual std::string Replace(std::string_view replacement) const;
  virtual int MatchCount() const;
  // Text of match `matchIndex` (1-based). `position`, when given, receives
  // the match's 0-based byte offset in the subject, or -2 when there is no
  // such match.
  virtual std::string GetMatchText(int matchIndex, int* position = nullptr) const;
  // Text of group `groupIndex` (1-based) of match `matchIndex` (1-based); a
  // group that did not take part gives the empty text and position -2.
  virtual std::string GetSubMatchText(int matchIndex, int groupIndex, int* position = nullptr) const;
  // Number of groups of the first match; 0 without a match.
  virtual int SubMatchCount() const;

 private:
  int ByteOffset(int firstIndex) const;
  bool Run(std::string_view pattern, std::string_view subject, bool quoteToken, const ex_regex::RegexOptions& options);

  // Declared first so that it is released last, after the engine objects.
  ex_com::ComApartment apartment;
  // The pattern as the last Execute gave it to the engine; nullopt before.
  std::optional<std::wstring> pattern;
  // The engine's matches of the last Execute; empty when it failed.
  std::shared_ptr<const ex_regex::MatchSet> matches;
  // The subject of the last Execute in UTF-16.
  std::wstring subject;
};
