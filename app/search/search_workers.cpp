/*
 * Keeps the running searches of one results target. Start registers a Search in the shared list
 * and runs RunSearch on a detached thread that writes only through that search's ResultsGate. Stop
 * and Shutdown abort the requests and close the gates. Shared state sits behind a shared_ptr held
 * by the owner and by every thread, so a thread that outlives the owner still removes itself from
 * a live list.
 */
#include "app/search/search_workers.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "app/search/results_gate.h"

using Clock = std::chrono::steady_clock;

// One running search: what stops it.
struct SearchWorkers::Search {
  Search(SearchId id, SearchResults& target) : id(id), gate(target) {}

  const SearchId id;
  // Shared with the running request: aborting it ends the request under way, and RunSearch checks
  // it between steps.
  const std::shared_ptr<RequestAbort> abort = std::make_shared<RequestAbort>();
  // RunSearch is given this gate as its SearchResults, so closing it cuts the search off from the
  // target.
  ResultsGate gate;
};

// What the workers share with their owner. Each worker holds it too, so it
// outlives the owner for as long as a worker thread lingers.
struct SearchWorkers::Shared {
  Shared(SearchResults& results, SearchEngine engineToUse) : target(results), engine(std::move(engineToUse)) {}

  SearchResults& target;  // reached only through an open gate
  const SearchEngine engine;
  std::mutex lock;
  std::condition_variable workerEnded;
  // Pre-incremented in Start, so ids begin at 1 and 0 stays free to mean none.
  SearchId lastId = 0;
  std::optional<Clock::time_point> shutdownDeadline;  // set by the first Shutdown
  std::vector<std::shared_ptr<Search>> running;       // one per live worker
};

SearchWorkers::SearchWorkers(SearchResults& results, SearchEngine engine)
    : shared(std::make_shared<Shared>(results, std::move(engine))) {}

SearchWorkers::~SearchWorkers() { Shutdown(); }

SearchId SearchWorkers::Start(SearchSnapshot snapshot) {
  std::shared_ptr<Search> search;
  {
    std::lock_guard<std::mutex> guard(shared->lock);
    if (shared->shutdownDeadline) return 0;
    search = std::make_shared<Search>(++shared->lastId, shared->target);
    // Registered before the thread exists, so a Shutdown in between still finds and aborts it.
    shared->running.push_back(search);
  }
  try {
    // The lambda copies the shared_ptr and owns the snapshot, so the thread depends on nothing its
    // owner might destroy.
    std::thread([state = shared, search, snapshot = std::move(snapshot)] {
      try {
        RunSearch(snapshot, state->engine, search->gate, search->abort);
      } catch (...) {
        // A search that runs out of memory just ends; the UI stays.
      }
      // Erasing and notifying under the lock lets Shutdown's wait predicate see the emptied list.
      std::lock_guard<std::mutex> guard(state->lock);
      std::erase(state->running, search);
      state->workerEnded.notify_all();
    }).detach();
  } catch (const std::exception&) {
    // Thread creation throws std::system_error; the entry is dropped so that no one waits for a
    // thread that never ran.
    std::lock_guard<std::mutex> guard(shared->lock);
    std::erase(shared->running, search);
    return 0;
  }
  return search->id;
}

bool SearchWorkers::Stop(SearchId id, unsigned budgetMs) {
  std::shared_ptr<Search> search;
  {
    std::lock_guard<std::mutex> guard(shared->lock);
    for (const std::shared_ptr<Search>& s : shared->running) {
      if (s->id == id) search = s;
    }
  }
  if (!search) return true;
  search->abort->Abort();
  return search->gate.Close(Clock::now() + std::chrono::milliseconds(budgetMs));
}

bool SearchWorkers::Shutdown(unsigned budgetMs) {
  std::vector<std::shared_ptr<Search>> searches;
  Clock::time_point deadline;
  {
    std::lock_guard<std::mutex> guard(shared->lock);
    // Only the first call fixes the deadline. For example, a call at 0 ms with a 1000 ms budget,
    // then another at 400 ms: the second waits at most 600 ms.
    if (!shared->shutdownDeadline) shared->shutdownDeadline = Clock::now() + std::chrono::milliseconds(budgetMs);
    deadline = *shared->shutdownDeadline;
    // Copied so that the aborts and gate closes run without the lock, which the ending workers
    // need.
    searches = shared->running;
  }
  // Every request is aborted first, so all of them wind down at once before any gate close waits.
  for (const std::shared_ptr<Search>& search : searches) search->abort->Abort();
  for (const std::shared_ptr<Search>& search : searches) search->gate.Close(deadline);
  std::unique_lock<std::mutex> guard(shared->lock);
  return shared->workerEnded.wait_until(guard, deadline, [&] { return shared->running.empty(); });
}

int SearchWorkers::Running() const {
  std::lock_guard<std::mutex> guard(shared->lock);
  return static_cast<int>(shared->running.size());
}
