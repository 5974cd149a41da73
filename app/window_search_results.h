#pragma once
// The main window as the search's SearchResults: rows go into the result
// list (whose data operations are safe from any thread), the status text,
// its tooltip detail and the progress line are handed to the UI thread as
// a message sent to the host window, so they never race its painting and
// keep the worker's order.
#include <windows.h>

#include <atomic>

#include "app/search/search_results.h"

class WindowSearchResults final : public SearchResults {
 public:
  // The host window that applies status and progress changes; set on the
  // UI thread before any search starts (nullptr: changes are dropped).
  void SetHostWindow(HWND host) { hostWindow_.store(host); }

  void ClearRows() override;
  int RowCount() override;
  void AppendRow(const SearchRow& row) override;
  void SetStatus(const std::string& text, const std::string& detail) override;
  void SetProgress(long long pagesDone, long long pages) override;

 private:
  // Hands a change to the UI thread and waits until it is applied.
  void SendToWindow(UINT msg, const void* block);

  std::atomic<HWND> hostWindow_{nullptr};
};

// The one instance the main window binds its searches to.
WindowSearchResults& MainWindowSearchResults();

// The host window's message hook part: applies a status or progress change
// sent by SetStatus/SetProgress. Returns -1 for any other message.
LRESULT HandleSearchResultsMessage(UINT msg, WPARAM wparam, LPARAM lparam);
