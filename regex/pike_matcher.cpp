#include "regex/pike_matcher.h"

#include <algorithm>
#include <utility>

namespace ex_regex {
namespace {

// Capture slots shared between threads. A new thread takes one more
// reference to its parent's block instead of a copy; the slot writes on its
// way are kept aside and only applied (to a copy) if the thread survives the
// next unit, which most threads waiting for a literal do not.
class CapturePool {
 public:
  explicit CapturePool(size_t slotCount) : slotCount_(slotCount) {}

  // A block with one reference and unspecified contents. Growing the pool
  // moves the blocks: take Slots() pointers only after allocating.
  int Allocate() {
    if (!free_.empty()) {
      int block = free_.back();
      free_.pop_back();
      refs_[block] = 1;
      return block;
    }
    data_.resize(data_.size() + slotCount_);
    refs_.push_back(1);
    return static_cast<int>(refs_.size()) - 1;
  }
  void Retain(int block) { ++refs_[block]; }
  void Release(int block) {
    if (--refs_[block] == 0) free_.push_back(block);
  }
  int* Slots(int block) { return &data_[static_cast<size_t>(block) * slotCount_]; }
  size_t SlotCount() const { return slotCount_; }

 private:
  size_t slotCount_;
  std::vector<int> data_;
  std::vector<int> refs_;
  std::vector<int> free_;
};

// A state that waits for a unit or reports the match, with its captures:
// the slots of `block` changed by the writes of reach `pendingReach` (none
// when negative) at position `pendingPosition`.
struct Thread {
  int pc;
  int block;
  int pendingReach = -1;
  int pendingPosition = 0;
};

// The states reached at one position, in priority order. The visited set
// holds every instruction the closure passed through (a sparse set, so
// clearing is free); the threads only those that consume or match.
class ThreadList {
 public:
  explicit ThreadList(size_t programSize) : sparse_(programSize), dense_(programSize) {
    threads_.reserve(programSize);
  }

  bool Visited(int pc) const {
    unsigned index = sparse_[pc];
    return index < visitedCount_ && dense_[index] == pc;
  }
  void Visit(int pc) {
    sparse_[pc] = visitedCount_;
    dense_[visitedCount_++] = pc;
  }
  // Takes over one reference to the thread's block.
  void AddThread(const Thread& thread) { threads_.push_back(thread); }
  // Gives back the threads' references and forgets every visited state.
  void Clear(CapturePool& pool) {
    for (const Thread& thread : threads_) pool.Release(thread.block);
    threads_.clear();
    visitedCount_ = 0;
  }
  bool Empty() const { return threads_.empty(); }
  const std::vector<Thread>& Threads() const { return threads_; }

 private:
  std::vector<unsigned> sparse_;
  std::vector<int> dense_;
  unsigned visitedCount_ = 0;
  std::vector<Thread> threads_;
};

class Matcher {
 public:
  Matcher(const RegexProgram& program, std::wstring_view subject)
      : program_(program),
        subject_(subject),
        pool_(program.slotCount),
        current_(program.code.size()),
        next_(program.code.size()),
        scratch_(program.slotCount, -1),
        best_(program.slotCount, -1),
        closureStart_(program.code.size(), -1),
        closureEnd_(program.code.size(), -1) {
    // Without assertions and emptiness checks the empty transitions from a
    // state do not depend on the position: they are worked out once per
    // state and replayed, which is what makes long subjects cheap.
    fixedClosures_ = std::none_of(program.code.begin(), program.code.end(), [](const Instruction& i) {
      return i.op == OpCode::LineStart || i.op == OpCode::LineEnd || i.op == OpCode::WordBoundary ||
             i.op == OpCode::NotWordBoundary || i.op == OpCode::Check;
    });
    blank_ = pool_.Allocate();  // the slots of every new start, all unset; kept for the whole run
    std::fill_n(pool_.Slots(blank_), program.slotCount, -1);
  }

  // Leftmost-first match starting at or after `from`; appends its positions.
  bool Search(size_t from, std::vector<int>& out) {
    const size_t length = subject_.size();
    const std::vector<Instruction>& code = program_.code;
    current_.Clear(pool_);
    bool matched = false;
    size_t pos = from;
    for (;;) {
      if (!matched) {
        if (current_.Empty()) {
          // States visited by paths that died may belong to another position
          // once the filter below moves on; start afresh.
          current_.Clear(pool_);
          if (program_.firstUnits) {
            while (pos < length && !program_.firstUnits->Contains(subject_[pos])) ++pos;
            if (pos >= length) break;  // such a pattern cannot match at the end
          }
        }
        Follow(current_, 0, pos, blank_);  // lowest priority: a new start
      }
      if (current_.Empty()) {
        if (matched || pos >= length) break;
        current_.Clear(pool_);  // forget the states visited at this position
        ++pos;
        continue;
      }
      next_.Clear(pool_);
      const bool atEnd = pos >= length;
      const wchar_t unit = atEnd ? wchar_t{0} : subject_[pos];
      for (const Thread& thread : current_.Threads()) {
        const Instruction& instruction = code[thread.pc];
        if (instruction.op == OpCode::Match) {
          // Every thread after this one has lower priority: drop them.
          const int* slots = pool_.Slots(thread.block);
          std::copy(slots, slots + program_.slotCount, best_.begin());
          ApplyPending(thread, best_.data());
          matched = true;
          break;
        }
        if (atEnd || !Accepts(instruction, unit)) continue;
        if (thread.pendingReach < 0) {
          Follow(next_, thread.pc + 1, pos + 1, thread.block);
          continue;
        }
        int block = pool_.Allocate();
        const int* source = pool_.Slots(thread.block);
        int* target = pool_.Slots(block);
        std::copy(source, source + program_.slotCount, target);
        ApplyPending(thread, target);
        Follow(next_, thread.pc + 1, pos + 1, block);
        pool_.Release(block);
      }
      current_.Clear(pool_);
      std::swap(current_, next_);
      if (atEnd) break;
      ++pos;
    }
    if (matched) out.insert(out.end(), best_.begin(), best_.begin() + 2 * (program_.groupCount + 1));
    return matched;
  }

 private:
  struct Frame {
    int pc;
    int slot;  // >= 0: a slot value to put back instead of a state to explore
    int value;
  };

  bool Accepts(const Instruction& instruction, wchar_t unit) const {
    switch (instruction.op) {
      case OpCode::Char:
        return unit == static_cast<wchar_t>(instruction.a);
      case OpCode::CharFold:
        return FoldUpper(unit) == static_cast<wchar_t>(instruction.a);
      case OpCode::Set:
        return program_.sets[instruction.a].Contains(unit);
      default:
        return false;
    }
  }

  bool Holds(OpCode op, size_t pos) const {
    const size_t length = subject_.size();
    switch (op) {
      case OpCode::LineStart:
        return pos == 0 || (program_.multiLine && IsLineTerminator(subject_[pos - 1]));
      case OpCode::LineEnd:
        return pos == length || (program_.multiLine && IsLineTerminator(subject_[pos]));
      case OpCode::WordBoundary:
      case OpCode::NotWordBoundary: {
        bool before = pos > 0 && IsWordChar(subject_[pos - 1]);
        bool after = pos < length && IsWordChar(subject_[pos]);
        return (before != after) == (op == OpCode::WordBoundary);
      }
      default:
        return false;
    }
  }

  void Follow(ThreadList& list, int start, size_t pos, int block) {
    if (fixedClosures_) {
      Replay(list, start, pos, block);
    } else {
      const int* slots = pool_.Slots(block);
      std::copy(slots, slots + program_.slotCount, scratch_.begin());
      AddClosure(list, start, pos, scratch_.data());
    }
  }

  // A slot written on the way to a state: the position, or -1 for a group
  // cleared at the start of an iteration.
  struct Write {
    int slot;
    bool position;
  };
  struct Reach {
    int pc;          // a state that consumes a unit or reports the match
    int firstWrite;  // its writes in writes_
    int writeCount;
  };

  // Adds the states reachable from `start` using the recorded closure. A state
  // already in the list came from a thread of higher priority and is kept.
  void Replay(ThreadList& list, int start, size_t pos, int block) {
    if (closureStart_[start] < 0) RecordClosure(start);
    for (int r = closureStart_[start]; r < closureEnd_[start]; ++r) {
      const Reach& reach = reaches_[r];
      if (list.Visited(reach.pc)) continue;
      list.Visit(reach.pc);
      pool_.Retain(block);
      list.AddThread({reach.pc, block, reach.writeCount > 0 ? r : -1, static_cast<int>(pos)});
    }
  }

  void ApplyPending(const Thread& thread, int* slots) const {
    if (thread.pendingReach < 0) return;
    const Reach& reach = reaches_[thread.pendingReach];
    for (int w = reach.firstWrite; w < reach.firstWrite + reach.writeCount; ++w) {
      slots[writes_[w].slot] = writes_[w].position ? thread.pendingPosition : -1;
    }
  }

  // Walks the empty transitions from `start` in priority order once and
  // records every state reached with the slot writes of its path.
  void RecordClosure(int start) {
    const std::vector<Instruction>& code = program_.code;
    std::vector<bool> seen(code.size(), false);
    std::vector<Write> path;
    std::vector<std::pair<int, size_t>> pending{{start, 0}};
    closureStart_[start] = static_cast<int>(reaches_.size());
    while (!pending.empty()) {
      auto [pc, pathLength] = pending.back();
      pending.pop_back();
      path.resize(pathLength);
      bool alive = true;
      while (alive && !seen[pc]) {
        seen[pc] = true;
        const Instruction& instruction = code[pc];
        switch (instruction.op) {
          case OpCode::Jump:
            pc = instruction.a;
            break;
          case OpCode::Split:
            pending.emplace_back(instruction.b, path.size());
            pc = instruction.a;
            break;
          case OpCode::Save:
          case OpCode::Mark:
            path.push_back({instruction.a, true});
            ++pc;
            break;
          case OpCode::Reset:
            for (int slot = instruction.a; slot < instruction.b; ++slot) path.push_back({slot, false});
            ++pc;
            break;
          default:  // Char, CharFold, Set, Match
            reaches_.push_back({pc, static_cast<int>(writes_.size()), static_cast<int>(path.size())});
            writes_.insert(writes_.end(), path.begin(), path.end());
            alive = false;
            break;
        }
      }
    }
    closureEnd_[start] = static_cast<int>(reaches_.size());
  }

  // Follows the empty transitions from `start` in priority order and adds
  // the states that consume a unit (or match) to `list`. `slots` is changed
  // on the way and restored before returning.
  void AddClosure(ThreadList& list, int start, size_t pos, int* slots) {
    const std::vector<Instruction>& code = program_.code;
    const int position = static_cast<int>(pos);
    stack_.clear();
    stack_.push_back({start, -1, 0});
    while (!stack_.empty()) {
      Frame frame = stack_.back();
      stack_.pop_back();
      if (frame.slot >= 0) {
        slots[frame.slot] = frame.value;
        continue;
      }
      int pc = frame.pc;
      bool alive = true;
      while (alive && !list.Visited(pc)) {
        list.Visit(pc);
        const Instruction& instruction = code[pc];
        switch (instruction.op) {
          case OpCode::Jump:
            pc = instruction.a;
            break;
          case OpCode::Split:
            stack_.push_back({instruction.b, -1, 0});
            pc = instruction.a;
            break;
          case OpCode::Save:
          case OpCode::Mark:
            stack_.push_back({0, instruction.a, slots[instruction.a]});
            slots[instruction.a] = position;
            ++pc;
            break;
          case OpCode::Reset:
            for (int slot = instruction.a; slot < instruction.b; ++slot) {
              stack_.push_back({0, slot, slots[slot]});
              slots[slot] = -1;
            }
            ++pc;
            break;
          case OpCode::Check:
            alive = slots[instruction.a] != position;
            ++pc;
            break;
          case OpCode::LineStart:
          case OpCode::LineEnd:
          case OpCode::WordBoundary:
          case OpCode::NotWordBoundary:
            alive = Holds(instruction.op, pos);
            ++pc;
            break;
          default: {  // Char, CharFold, Set, Match
            int block = pool_.Allocate();
            std::copy(slots, slots + program_.slotCount, pool_.Slots(block));
            list.AddThread({pc, block});
            alive = false;
            break;
          }
        }
      }
    }
  }

  const RegexProgram& program_;
  std::wstring_view subject_;
  CapturePool pool_;
  int blank_ = 0;
  ThreadList current_;
  ThreadList next_;
  std::vector<int> scratch_;
  std::vector<int> best_;
  std::vector<Frame> stack_;
  bool fixedClosures_ = false;
  std::vector<int> closureStart_;
  std::vector<int> closureEnd_;
  std::vector<Reach> reaches_;
  std::vector<Write> writes_;
};

}  // namespace

std::vector<int> FindMatches(const RegexProgram& program, std::wstring_view subject, bool global,
                             int maxMatches) {
  Matcher matcher(program, subject);
  std::vector<int> found;
  size_t pos = 0;
  int count = 0;
  while (pos <= subject.size()) {
    size_t first = found.size();
    if (!matcher.Search(pos, found) || !global) break;
    if (++count == maxMatches) break;
    int start = found[first];
    int end = found[first + 1];
    pos = static_cast<size_t>(end > start ? end : end + 1);
  }
  return found;
}

}  // namespace ex_regex
