#pragma once
// Parses a pattern in the platform engine's syntax into a tree. The parser
// accepts and rejects exactly what the platform engine does, so that an
// invalid pattern fails the same way whichever engine would have run it.
#include "regex/char_set.h"

#include <optional>
#include <string_view>
#include <vector>

namespace ex_regex {

enum class NodeKind {
  Empty,
  Char,             // ch
  Set,              // index into ParsedPattern::sets
  LineStart,        // ^
  LineEnd,          // $
  WordBoundary,     // \b
  NotWordBoundary,  // \B
  Group,            // capturing group number `index` (1-based), one child
  Concat,           // children in order
  Alternation,      // children in priority order
  Repeat,           // one child, min..max (kUnbounded), greedy or lazy
  LookAhead,        // (?=...) or (?!...): left to the platform engine
  BackReference,    // \1 ... \9...: left to the platform engine
};

inline constexpr int kUnbounded = -1;

struct PatternNode {
  NodeKind kind = NodeKind::Empty;
  wchar_t ch = 0;
  int index = 0;
  int min = 0;
  int max = 0;
  bool greedy = true;
  std::vector<PatternNode> children;
};

struct ParsedPattern {
  PatternNode root;
  std::vector<CharSet> sets;
  int groupCount = 0;
  // The pattern uses a construct this matcher leaves to the platform engine
  // (look-ahead, back-reference, "\c" inside a class, nesting too deep).
  bool needsPlatform = false;
};

// nullopt when the pattern is invalid.
std::optional<ParsedPattern> ParsePattern(std::wstring_view pattern, bool ignoreCase);

// Shortest text the node can match (saturating); 0 means it may match empty.
int MinimumLength(const PatternNode& node);

}  // namespace ex_regex
