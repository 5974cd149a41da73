#pragma once
// Chooses the engine for one Execute: the linear matcher whenever it can run
// the pattern, the platform engine for the rest (look-ahead, back-references,
// very large counted repetitions).
#include "regex/match_set.h"

#include <memory>

namespace ex_regex {

enum class EngineChoice { Automatic, PlatformOnly };

// nullptr for an invalid pattern, a missing engine or exhausted memory.
std::shared_ptr<const MatchSet> ExecuteRegex(std::wstring_view pattern, std::wstring_view subject,
                                             const RegexOptions& options,
                                             EngineChoice choice = EngineChoice::Automatic);

}  // namespace ex_regex
