#pragma once
// Builds the result of Replace from a match list, with the replacement
// syntax of the platform engine:
//   $$ a dollar sign          $& the match
//   $` the text before it     $' the text after it
//   $n, $nn group n (two digits when that group exists); a group that did not
//   take part gives nothing; any other "$" stays as it is.
#include "regex/match_set.h"

namespace ex_regex {

std::wstring ExpandReplacement(std::wstring_view subject, const MatchSet& matches,
                               std::wstring_view replacement);

}  // namespace ex_regex
