/*
 * Compiles a parsed pattern tree into a flat instruction list for the automaton matcher, and works
 * out which units can begin a match. A Compiler wraps the pattern in saves of slots 0 and 1 and
 * emits code node by node, unrolling counted repeats and patching Split and Jump targets once they
 * are known. Overflowing kMaxInstructions, or meeting a node it cannot compile, sets a flag, and
 * CompileProgram then returns nullopt. The first-unit set is kept only when no match can be empty.
 */
#include "regex/regex_program.h"

#include <algorithm>

namespace ex_regex {
namespace {

// Every subject unit costs up to one visit per instruction; beyond this size
// the platform engine is the better choice.
constexpr size_t kMaxInstructions = 4000;

// The 0 sentinel relies on group nodes never having index 0, since slots 0 and 1 belong to the
// whole match.
struct GroupRange {
  int first = 0;  // 0: no group inside
  int last = 0;
};

void CollectGroups(const PatternNode& node, GroupRange& range) {
  if (node.kind == NodeKind::Group) {
    if (range.first == 0 || node.index < range.first) range.first = node.index;
    range.last = std::max(range.last, node.index);
  }
  for (const PatternNode& child : node.children) CollectGroups(child, range);
}

class Compiler {
 public:
  // Group slots fill 0 to 2*groupCount+1, and mark slots are handed out after them: with 2 groups,
  // the first mark is slot 6.
  Compiler(const ParsedPattern& pattern, bool ignoreCase)
      : pattern_(pattern), ignoreCase_(ignoreCase), nextSlot_(2 * (pattern.groupCount + 1)) {}

  std::optional<RegexProgram> Run(bool multiLine) {
    Emit({OpCode::Save, 0});
    Compile(pattern_.root);
    Emit({OpCode::Save, 1});
    Emit({OpCode::Match});
    // This is checked after the final Match, so an overflow anywhere, even in the closing saves,
    // discards the whole program.
    if (tooLarge_) return std::nullopt;
    RegexProgram program;
    program.code = std::move(code_);
    program.sets = pattern_.sets;
    program.groupCount = pattern_.groupCount;
    program.slotCount = nextSlot_;
    program.multiLine = multiLine;
    return program;
  }

 private:
  // Past the limit nothing is appended; the returned index only has to stay in range, because the
  // program will be dropped.
  int Emit(Instruction instruction) {
    if (code_.size() >= kMaxInstructions) {
      tooLarge_ = true;
      return static_cast<int>(code_.size()) - 1;
    }
    code_.push_back(instruction);
    return static_cast<int>(code_.size()) - 1;
  }
  int Here() const { return static_cast<int>(code_.size()); }
  void Patch(int at, int a, int b) {
    if (at >= 0 && at < Here()) {
      code_[at].a = a;
      code_[at].b = b;
    }
  }

  void Compile(const PatternNode& node) {
    if (tooLarge_) return;
    switch (node.kind) {
      case NodeKind::Empty:
        break;
      case NodeKind::Char:
        // A character with no case pair stays a plain Char even when ignoring case.
        if (ignoreCase_ && FoldUpper(node.ch) != FoldLower(node.ch)) {
          Emit({OpCode::CharFold, FoldUpper(node.ch)});
        } else {
          Emit({OpCode::Char, node.ch});
        }
        break;
      case NodeKind::Set:
        Emit({OpCode::Set, node.index});
        break;
      case NodeKind::LineStart:
        Emit({OpCode::LineStart});
        break;
      case NodeKind::LineEnd:
        Emit({OpCode::LineEnd});
        break;
      case NodeKind::WordBoundary:
        Emit({OpCode::WordBoundary});
        break;
      case NodeKind::NotWordBoundary:
        Emit({OpCode::NotWordBoundary});
        break;
      case NodeKind::Group:
        Emit({OpCode::Save, 2 * node.index});
        Compile(node.children.front());
        Emit({OpCode::Save, 2 * node.index + 1});
        break;
      case NodeKind::Concat:
        for (const PatternNode& child : node.children) Compile(child);
        break;
      case NodeKind::Alternation:
        CompileAlternation(node);
        break;
      case NodeKind::Repeat:
        CompileRepeat(node);
        break;
      case NodeKind::LookAhead:
      case NodeKind::BackReference:
        tooLarge_ = true;  // never reached: such patterns go to the platform engine
        break;
    }
  }

  void CompileAlternation(const PatternNode& node) {
    std::vector<int> exits;
    // a|b|c gives 0 Split(1,3), 1 a, 2 Jump, 3 Split(4,6), 4 b, 5 Jump, 6 c, and both jumps are
    // then patched to 7. Each Split prefers its own branch.
    for (size_t i = 0; i + 1 < node.children.size(); ++i) {
      int split = Emit({OpCode::Split});
      int first = Here();
      Compile(node.children[i]);
      exits.push_back(Emit({OpCode::Jump}));
      Patch(split, first, Here());
    }
    Compile(node.children.back());
    for (int jump : exits) Patch(jump, Here(), 0);
  }

  // One pass through the repeated part. `reset` clears the groups inside it;
  // a mark slot makes an optional iteration that consumed nothing fail.
  void CompileIteration(const PatternNode& child, const GroupRange& groups, bool reset, int markSlot) {
    // Reset's end is exclusive, so 2*last+2 also clears the end slot of the highest group.
    if (reset && groups.first != 0) Emit({OpCode::Reset, 2 * groups.first, 2 * groups.last + 2});
    if (markSlot >= 0) Emit({OpCode::Mark, markSlot});
    Compile(child);
    if (markSlot >= 0) Emit({OpCode::Check, markSlot});
  }

  // Counted repetitions are unrolled: the mandatory iterations first, then
  // either a loop or nested optional iterations. Every iteration after the
  // first starts with the groups inside it cleared, so a group reports what
  // it captured in the last iteration that reached it.
  void CompileRepeat(const PatternNode& node) {
    const PatternNode& child = node.children.front();
    if (node.max == 0) return;
    GroupRange groups;
    CollectGroups(child, groups);
    // Only a child that can match empty text gets a mark slot. Mandatory passes never use it.
    int markSlot = MinimumLength(child) == 0 ? nextSlot_++ : -1;
    for (int k = 1; k <= node.min && !tooLarge_; ++k) {
      CompileIteration(child, groups, k >= 2, -1);
    }
    // Greedy x{1,} gives 0 x, 1 Split(2,4), 2 x, 3 Jump 1, with the exit at 4. A lazy repeat swaps
    // the Split targets, so leaving is tried first.
    if (node.max == kUnbounded) {
      int loop = Emit({OpCode::Split});
      int body = Here();
      CompileIteration(child, groups, true, markSlot);
      Emit({OpCode::Jump, loop});
      int exit = Here();
      node.greedy ? Patch(loop, body, exit) : Patch(loop, exit, body);
      return;
    }
    std::vector<std::pair<int, int>> splits;  // split, body start
    // Each optional pass gets its own Split that can skip straight to the common exit, so x{1,3}
    // becomes x, Split, x, Split, x.
    for (int k = node.min + 1; k <= node.max && !tooLarge_; ++k) {
      int split = Emit({OpCode::Split});
      splits.emplace_back(split, Here());
      CompileIteration(child, groups, k >= 2, markSlot);
    }
    int exit = Here();
    for (const auto& [split, body] : splits) {
      node.greedy ? Patch(split, body, exit) : Patch(split, exit, body);
    }
  }

  const ParsedPattern& pattern_;
  bool ignoreCase_;
  int nextSlot_;
  bool tooLarge_ = false;
  std::vector<Instruction> code_;
};

// The units that can begin a match; nullopt when the pattern may match the
// empty text at some position, so that every position must be tried.
struct FirstUnits {
  CharSet units;
  bool mayBeEmpty = false;
};

// mayBeEmpty is true when the node can match without consuming a unit. Set nodes are copied as
// parsed.
FirstUnits ComputeFirstUnits(const PatternNode& node, const ParsedPattern& pattern, bool ignoreCase) {
  FirstUnits result;
  switch (node.kind) {
    case NodeKind::Char:
      result.units.Add(node.ch);
      if (ignoreCase) {
        result.units.Add(FoldUpper(node.ch));
        result.units.Add(FoldLower(node.ch));
      }
      return result;
    case NodeKind::Set:
      result.units = pattern.sets[node.index];
      return result;
    case NodeKind::Group:
      return ComputeFirstUnits(node.children.front(), pattern, ignoreCase);
    // Units accumulate until a child that must consume something, so a?bc yields {a, b}.
    case NodeKind::Concat:
      result.mayBeEmpty = true;
      for (const PatternNode& child : node.children) {
        FirstUnits part = ComputeFirstUnits(child, pattern, ignoreCase);
        result.units.AddSet(part.units);
        if (!part.mayBeEmpty) {
          result.mayBeEmpty = false;
          break;
        }
      }
      return result;
    case NodeKind::Alternation:
      for (const PatternNode& child : node.children) {
        FirstUnits part = ComputeFirstUnits(child, pattern, ignoreCase);
        result.units.AddSet(part.units);
        result.mayBeEmpty = result.mayBeEmpty || part.mayBeEmpty;
      }
      return result;
    case NodeKind::Repeat:
      if (node.max == 0) {
        result.mayBeEmpty = true;
        return result;
      }
      // With min 0 the repeat can be skipped, so it is empty-capable even when its child is not.
      result = ComputeFirstUnits(node.children.front(), pattern, ignoreCase);
      result.mayBeEmpty = result.mayBeEmpty || node.min == 0;
      return result;
    default:
      // Assertions consume nothing; the units after them decide.
      result.mayBeEmpty = true;
      return result;
  }
}

}  // namespace

std::optional<RegexProgram> CompileProgram(const ParsedPattern& pattern, bool ignoreCase,
                                           bool multiLine) {
  std::optional<RegexProgram> program = Compiler(pattern, ignoreCase).Run(multiLine);
  if (!program) return std::nullopt;
  FirstUnits first = ComputeFirstUnits(pattern.root, pattern, ignoreCase);
  // Otherwise firstUnits stays unset, and every position must be tried.
  if (!first.mayBeEmpty) program->firstUnits = std::move(first.units);
  return program;
}

}  // namespace ex_regex
