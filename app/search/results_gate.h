#pragma once
// Stands between the search workers and the window's SearchResults. While
// open it passes every call on; Close stops all further calls and waits for
// the ones under way, so the window's objects can be released afterwards
// even if a worker thread is still alive.
#include <condition_variable>
#include <mutex>

#include "app/search/search_results.h"

class ResultsGate final : public SearchResults {
 public:
  explicit ResultsGate(SearchResults& target) : target(target) {}

  // UI thread. Returns true when no call was under way any more within
  // `timeoutMs`. While it waits it handles messages sent to this thread, so
  // a call that is waiting for the UI thread can finish.
  bool Close(unsigned timeoutMs);
  bool Closed() const;

  void ClearRows() override;
  int RowCount() override;  // 0 once closed
  void AppendRow(const SearchRow& row) override;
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
