#pragma once
// Watches the C++ heap blocks one thread allocates: between Start and Stop
// every block the calling thread takes with operator new is remembered
// until it is freed, on any thread. The executable that links this file
// replaces the global operator new and delete to do so.
#include <cstddef>

namespace core_tests {

class AllocationWatch {
 public:
  AllocationWatch() = default;
  ~AllocationWatch();
  AllocationWatch(const AllocationWatch&) = delete;
  AllocationWatch& operator=(const AllocationWatch&) = delete;

  // Starts remembering this thread's allocations (one watch at a time).
  void Start();
  void Stop();
  // Blocks allocated while watching that are still not freed.
  int Outstanding() const;
};

}  // namespace core_tests
