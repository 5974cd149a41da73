#pragma once
// Runs the calls of a SearchResults on the UI thread. The main window
// implements SearchResults plainly over its controls (UI thread only) and
// hands the workers this adapter around it: every call from a worker is sent
// to the UI thread and runs there, in order, while the worker waits.
//
// What a call reads travels with it: the worker moves an owned copy of the
// call and its arguments (rows, texts) into the message, and the receiver
// adopts it on arrival and frees it when the call has run, so it never reads
// the worker's stack. A call that runs out of memory on the UI thread is
// answered as such and throws std::bad_alloc in the worker (which ends its
// search with a status); the UI thread goes on. A UI thread that ends its
// searches answers these sends while it waits (ResultsGate::Close).
// Create and destroy it on the UI thread; destroy it only after the searches
// writing to it were ended.
#include <windows.h>

#include <functional>

#include "app/search/search_results.h"
#include "base/handles.h"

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
  // without running it, when the UI thread's receiver is gone).
  void RunOnUiThread(std::function<void()> call);

  SearchResults& target;
  DWORD uiThread;
  UniqueWindow receiver;  // message-only window of the UI thread
};
