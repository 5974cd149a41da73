#pragma once
// The pattern syntax run by the linear-time matcher, with the platform
// engine's meaning; patterns outside its reach are reported, not run.
#include "regex/match_set.h"

#include <memory>

namespace ex_regex {

enum class LinearVerdict {
  Ran,             // `matches` holds the result
  Invalid,         // the pattern is invalid for the platform engine as well
  LeftToPlatform,  // look-ahead, back-reference or too large a repetition
};

struct LinearRun {
  LinearVerdict verdict = LinearVerdict::Invalid;
  std::shared_ptr<const MatchSet> matches;
  bool mayMatchEmpty = true;  // for LeftToPlatform: may the pattern match the empty text?
};

// Whether the pattern may match the empty text; true when it cannot be parsed.
bool MayMatchEmpty(std::wstring_view pattern);

LinearRun ExecuteLinearRegex(std::wstring_view pattern, std::wstring_view subject,
                             const RegexOptions& options);

}  // namespace ex_regex
