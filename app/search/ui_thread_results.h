#pragma once
// Runs the calls of a SearchResults on the UI thread. The main window
// implements SearchResults plainly over its controls (UI thread only) and
// hands the workers this adapter around it: every call from a worker is sent
// to the UI thread and runs there, in order, while the worker waits.
//
// The calls travel through a UiThreadCaller, so what they read (rows, texts)
// travels with them as owned copies. A call that runs out of memory on the
// UI thread throws std::bad_alloc in the worker (which ends its search with
// a status); the UI thread goes on.
// Create and destroy it on the UI thread; destroy it only after the searches
// writing to it were ended.
#include <functional>

#include "app/search/search_results.h"
#include "app/search/ui_thread_call.h"

class UiThreadResults final : public SearchResults {
 public:
  explicit UiThreadResults(SearchResults& uiTarget);
  UiThreadResults(const UiThreadResults&) = delete;
  UiThreadResults& operator=(const UiThreadResults&) = delete;

  void ClearRows() override;
  void AppendRows(const std::vector<SearchRow>& rows) override;
  void SetStatus(const std::string& text, const std::string& detail) override;
  void SetProgress(long long pagesDone, long long pages) override;

 private:
  // Runs `call` on the UI thread and returns when it has run (or at once,
  // without running it, when the UI thread's receiver is gone); a call that
  // failed there throws here.
  void RunOnUiThread(std::function<void()> call);

  SearchResults& target;
  UiThreadCaller caller;
};
