/*
 * Replaces the global operator new and delete so a test can count the heap blocks one thread
 * allocated between Start and Stop that are still not freed. Every allocation goes through malloc;
 * while the calling thread is watching, the block is written into a fixed table of 256 slots
 * guarded by a spin lock. While a watch exists, a free on any thread clears the matching slot, and
 * Outstanding counts the filled slots. A block that arrives when all 256 slots are full is not
 * recorded.
 */
#include "tests/core/allocation_watch.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// A few blocks are enough: the watched calls allocate little or nothing.
constexpr int kSlots = 256;
void* slots[kSlots];
// Set from Start until the watch is destroyed; Release searches the table only while it is
// non-zero.
std::atomic<int> watchers{0};
std::atomic_flag slotLock = ATOMIC_FLAG_INIT;
// Only allocations made on a thread that called Start are recorded.
thread_local bool watchingThisThread = false;

class SlotLock {
 public:
  SlotLock() {
    // Spins without yielding; each hold is one scan of the table.
    while (slotLock.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~SlotLock() { slotLock.clear(std::memory_order_release); }
};

void Remember(void* block) {
  SlotLock lock;
  for (void*& slot : slots) {
    if (!slot) {
      slot = block;
      return;
    }
  }
}

void Forget(void* block) {
  SlotLock lock;
  for (void*& slot : slots) {
    // Clears every slot that holds block, not just the first one.
    if (slot == block) slot = nullptr;
  }
}

void* Allocate(std::size_t size) {
  // A zero-size request still gets its own block, as operator new requires.
  void* block = std::malloc(size ? size : 1);
  if (!block) throw std::bad_alloc();
  if (watchingThisThread) Remember(block);
  return block;
}

void Release(void* block) noexcept {
  if (block && watchers.load(std::memory_order_relaxed) > 0) Forget(block);
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }

namespace core_tests {

AllocationWatch::~AllocationWatch() {
  Stop();
  // Zeroing watchers after Stop means that later frees no longer search the table.
  watchers = 0;
}

void AllocationWatch::Start() {
  {
    SlotLock lock;
    for (void*& slot : slots) slot = nullptr;
  }
  watchers = 1;
  watchingThisThread = true;
}

// Frees are still followed after Stop, until the watch ends.
void AllocationWatch::Stop() { watchingThisThread = false; }

int AllocationWatch::Outstanding() const {
  SlotLock lock;
  int count = 0;
  for (void* slot : slots) count += slot != nullptr;
  return count;
}

}  // namespace core_tests
