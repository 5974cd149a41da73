#pragma once
// The running searches of one results target: starts a worker thread per
// search, can stop one of them, and ends them all on shutdown.
//
// Each search writes through a gate of its own (ResultsGate). Stopping a
// search aborts its request under way and closes its gate: once Stop
// returns, none of its calls reaches the target any more, so a search that
// takes its place can clear the list without the old one's rows following.
// Shutdown (the window is closing) stops every search, refuses new ones and
// waits a bounded time for the threads. A thread that is still inside the
// platform's request call then touches nothing but its own data, and ends
// with its request or with the process.
#include <chrono>
#include <memory>

#include "app/search/search_worker.h"

// How long ending the searches may take in all: the process must be gone
// soon after the window closes, even while a request hangs.
inline constexpr unsigned kShutdownBudgetMs = 1000;

// Names one search of a SearchWorkers; 0 names none.
using SearchId = unsigned long long;

class SearchWorkers {
 public:
  // `results` must outlive Shutdown (or this object); it is not used after.
  explicit SearchWorkers(SearchResults& results, SearchEngine engine = SearchEngine{});
  ~SearchWorkers();
  SearchWorkers(const SearchWorkers&) = delete;
  SearchWorkers& operator=(const SearchWorkers&) = delete;

  // Starts one search on a new thread and returns its id at once (ids grow
  // with every start). 0 after Shutdown, or when no thread could be started.
  SearchId Start(SearchSnapshot snapshot);

  // Stops one search (see above). True when its call under way, if any,
  // finished within `budgetMs`; an unknown or ended search is stopped already.
  bool Stop(SearchId id, unsigned budgetMs = kShutdownBudgetMs);

  // Stops every search and refuses new ones. The first call fixes a deadline
  // `budgetMs` ahead; it and every later call wait at most until that
  // deadline, so closing the window waits once, however often it asks.
  // True when every worker thread ended by then.
  bool Shutdown(unsigned budgetMs = kShutdownBudgetMs);

  // Worker threads that have not ended yet.
  int Running() const;

 private:
  struct Search;
  struct Shared;
  std::shared_ptr<Shared> shared;
};
