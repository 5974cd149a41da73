#pragma once
// Runs a pattern through the platform's scripting engine ("VBScript.RegExp"),
// driven by late binding. The caller's thread must have COM initialised.
#include "regex/match_set.h"

#include <memory>

namespace ex_regex {

// The engine's own global loop never advances past an empty match and runs
// until memory is exhausted. A pattern that may match the empty text is
// therefore run one match at a time (mayMatchEmpty), advancing by one unit
// after an empty match. nullptr when the engine cannot be created or refuses
// the pattern.
std::shared_ptr<const MatchSet> ExecutePlatformRegex(std::wstring_view pattern,
                                                     std::wstring_view subject,
                                                     const RegexOptions& options,
                                                     bool mayMatchEmpty);

}  // namespace ex_regex
