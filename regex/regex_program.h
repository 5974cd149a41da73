#pragma once
// A parsed pattern compiled for the automaton matcher: a list of instructions
// where Split states carry the priority (first target preferred), which gives
// the leftmost-first answers of a backtracking engine without backtracking.
#include "regex/char_set.h"
#include "regex/pattern_parser.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ex_regex {

enum class OpCode : uint8_t {
  Char,             // a: the code unit
  CharFold,         // a: the upper-case unit; the subject unit is folded first
  Set,              // a: index into sets
  Split,            // try a, then b
  Jump,             // a
  Save,             // a: slot; records the position
  Reset,            // slots a..b-1 become -1 (groups of a repeated part)
  Mark,             // a: slot; records where an optional iteration began
  Check,            // a: slot; the iteration must have consumed something
  LineStart,
  LineEnd,
  WordBoundary,
  NotWordBoundary,
  Match,
};

struct Instruction {
  OpCode op = OpCode::Match;
  int a = 0;
  int b = 0;
};

struct RegexProgram {
  std::vector<Instruction> code;
  std::vector<CharSet> sets;
  int groupCount = 0;
  int slotCount = 0;  // 2 per group including group 0, then the iteration marks
  bool multiLine = false;
  // When present, a match can only begin at a unit of this set.
  std::optional<CharSet> firstUnits;
};

// nullopt when the expanded program would be too large for linear matching
// to pay off (large counted repetitions); the platform engine runs those.
std::optional<RegexProgram> CompileProgram(const ParsedPattern& pattern, bool ignoreCase,
                                           bool multiLine);

}  // namespace ex_regex
