#pragma once
// Runs a compiled program over a subject by simulating all automaton states
// at once (one pass per search, no backtracking): time is linear in the
// subject length times the program size, memory is linear in the program size.
#include "regex/regex_program.h"

#include <string_view>
#include <vector>

namespace ex_regex {

// The matches in text order: for each match 2 * (groupCount + 1) positions,
// start and end of the whole match and of every group, -1 for a group that
// did not take part. With `global` every match (at most `maxMatches` when it
// is above 0), else the first one. After an empty match the next search
// starts one unit further on.
std::vector<int> FindMatches(const RegexProgram& program, std::wstring_view subject, bool global,
                             int maxMatches = 0);

}  // namespace ex_regex
