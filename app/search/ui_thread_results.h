#pragma once
// Runs the calls of a SearchResults on the UI thread. The main window
// implements SearchResults plainly over its controls (single-threaded) and
// hands the workers this adapter around it: every call from a worker is sent
// to the UI thread and runs there, in order, while the worker waits.
// Create and destroy it on the UI thread; destroy it only after the searches
// writing to it were ended (EndSearches).
#include <windows.h>

#include <functional>

#include "app/search/search_results.h"

class UiThreadResults final : public SearchResults {
 public:
  explicit UiThreadResults(SearchResults& uiTarget);
  ~UiThreadResults() override;
  UiThreadResults(const UiThreadResults&) = delete;
  UiThreadResults& operator=(const UiThreadResults&) = delete;

  void ClearRows() override;
  int RowCount() override;
  void AppendRow(const SearchRow& row) override;
  void SetStatus(const std::string& text, const std::string& detail) override;
  void SetProgress(long long pagesDone, long long pages) override;

 private:
  // Runs `call` on the UI thread and returns when it has run (or at once,
  // without running it, when the UI thread's window is gone).
  void RunOnUiThread(const std::function<void()>& call);

  SearchResults& target;
  DWORD uiThread;
  HWND receiver;  // message-only window of the UI thread
};
