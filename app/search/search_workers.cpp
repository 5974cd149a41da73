#include "app/search/search_workers.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "app/search/results_gate.h"

// What the workers share with their owner. Each worker holds it too, so it
// outlives the owner for as long as a worker thread lingers.
struct SearchWorkers::Shared {
  Shared(SearchResults& results, SearchEngine engineToUse) : gate(results), engine(std::move(engineToUse)) {}

  ResultsGate gate;
  const SearchEngine engine;
  std::mutex lock;
  std::condition_variable workerEnded;
  bool shutDown = false;
  std::vector<std::shared_ptr<RequestAbort>> running;  // one per live worker
};

SearchWorkers::SearchWorkers(SearchResults& results, SearchEngine engine)
    : shared(std::make_shared<Shared>(results, std::move(engine))) {}

SearchWorkers::~SearchWorkers() { Shutdown(); }

bool SearchWorkers::Start(SearchSnapshot snapshot) {
  auto abort = std::make_shared<RequestAbort>();
  {
    std::lock_guard<std::mutex> guard(shared->lock);
    if (shared->shutDown) return false;
    shared->running.push_back(abort);
  }
  try {
    std::thread([state = shared, abort, snapshot = std::move(snapshot)] {
      try {
        RunSearch(snapshot, state->engine, state->gate, abort);
      } catch (...) {
        // A search that runs out of memory just ends; the UI stays.
      }
      std::lock_guard<std::mutex> guard(state->lock);
      std::erase(state->running, abort);
      state->workerEnded.notify_all();
    }).detach();
  } catch (const std::exception&) {
    std::lock_guard<std::mutex> guard(shared->lock);
    std::erase(shared->running, abort);
    return false;
  }
  return true;
}

bool SearchWorkers::Shutdown(unsigned budgetMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(budgetMs);
  {
    std::lock_guard<std::mutex> guard(shared->lock);
    shared->shutDown = true;
    for (const std::shared_ptr<RequestAbort>& abort : shared->running) abort->Abort();
  }
  shared->gate.Close(budgetMs);
  std::unique_lock<std::mutex> guard(shared->lock);
  return shared->workerEnded.wait_until(guard, deadline, [&] { return shared->running.empty(); });
}

int SearchWorkers::Running() const {
  std::lock_guard<std::mutex> guard(shared->lock);
  return static_cast<int>(shared->running.size());
}
