#pragma once
// The running searches of one results target: starts a worker thread per
// search and ends them all on shutdown.
//
// Shutdown (the window is closing) aborts every request under way, closes
// the gate to the results target so no worker touches it again, and waits a
// bounded time for the threads. A thread that is still inside the platform's
// request call then touches nothing but its own data, and ends with its
// request or with the process.
#include <memory>

#include "app/search/search_worker.h"

// How long Shutdown waits by default: the process must be gone soon after
// the window closes, even while a request hangs.
inline constexpr unsigned kShutdownBudgetMs = 1000;

class SearchWorkers {
 public:
  // `results` must outlive Shutdown (or this object); it is not used after.
  explicit SearchWorkers(SearchResults& results, SearchEngine engine = SearchEngine{});
  ~SearchWorkers();
  SearchWorkers(const SearchWorkers&) = delete;
  SearchWorkers& operator=(const SearchWorkers&) = delete;

  // Starts one search on a new thread and returns at once. False after
  // Shutdown, or when no thread could be started.
  bool Start(SearchSnapshot snapshot);

  // Ends every search (see above). True when every worker thread ended
  // within `budgetMs`. Later calls do nothing more.
  bool Shutdown(unsigned budgetMs = kShutdownBudgetMs);

  // Worker threads that have not ended yet.
  int Running() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared;
};
