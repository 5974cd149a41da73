#pragma once
// The list model's lock: recursive, and fair. Threads get the lock in the
// order they asked for it (a ticket each), so a worker appending rows in a
// tight loop cannot keep the UI thread waiting for the whole fill, as an
// unfair mutex that hands the lock straight back to its last owner can.
#include <atomic>
#include <thread>

class FairRecursiveMutex {
 public:
  FairRecursiveMutex() = default;
  FairRecursiveMutex(const FairRecursiveMutex&) = delete;
  FairRecursiveMutex& operator=(const FairRecursiveMutex&) = delete;

  void lock() {
    const std::thread::id self = std::this_thread::get_id();
    if (owner_.load(std::memory_order_acquire) == self) {
      ++depth_;
      return;
    }
    const unsigned ticket = next_.fetch_add(1, std::memory_order_relaxed);
    // Critical sections are short: spin a little, then give the processor away.
    for (int spins = 0; serving_.load(std::memory_order_acquire) != ticket; ++spins) {
      if (spins > 64) std::this_thread::yield();
    }
    owner_.store(self, std::memory_order_release);
    depth_ = 1;
  }

  void unlock() {
    if (--depth_ != 0) return;
    owner_.store(std::thread::id(), std::memory_order_release);
    serving_.fetch_add(1, std::memory_order_release);
  }

 private:
  std::atomic<unsigned> next_{0};
  std::atomic<unsigned> serving_{0};
  std::atomic<std::thread::id> owner_{};
  int depth_ = 0;  // only the owner touches it
};
