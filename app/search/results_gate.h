#pragma once
// Stands between one search worker and the results target. While open it
// passes every call on; Close stops all further calls and waits for the one
// under way, so the target can be released (or another search can clear it)
// afterwards even if the worker thread is still alive.
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "app/search/search_results.h"

class ResultsGate final : public SearchResults {
 public:
  explicit ResultsGate(SearchResults& target) : target(target) {}

  // Returns true when no call was under way any more by `deadline`. While
  // it waits it handles messages sent to this thread, so a call that is
  // waiting for this (the UI) thread can finish.
  bool Close(std::chrono::steady_clock::time_point deadline);
  bool Closed() const;

  void ClearRows() override;
  void AppendRows(const std::vector<SearchRow>& rows) override;
  void SetStatus(const std::string& text, const std::string& detail) override;
  void SetProgress(long long pagesDone, long long pages) override;

 private:
  class Pass;
  // Counts a call in; false once closed.
  bool Enter();
  void Leave();

  SearchResults& target;
  mutable std::mutex lock;
  std::condition_variable idle;
  bool closed = false;
  int callsUnderWay = 0;
};
