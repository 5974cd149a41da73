#pragma once
// The main window as the searches' SearchResults, on the UI thread only:
// rows go into the result list, the status text and its tooltip detail into
// the status label, progress into the progress line. The workers never call
// it directly: MainWindow hands them a UiThreadResults around it, which
// carries every call here in order.
#include "app/search/search_results.h"

class MainWindow;

class WindowSearchResults final : public SearchResults {
 public:
  explicit WindowSearchResults(MainWindow& window) : window(window) {}

  void ClearRows() override;
  // Numbers and fills the page's rows under one UpdateScope: every number is
  // the row's position, and the list repaints once for the page.
  void AppendRows(const std::vector<SearchRow>& rows) override;
  void SetStatus(const std::string& text, const std::string& detail) override;
  // pages == 0 ends the search: its last call.
  void SetProgress(long long pagesDone, long long pages) override;

  // The window started a search; it is under way until its progress ends.
  void SearchStarted() { underWay = true; }
  bool UnderWay() const { return underWay; }

 private:
  MainWindow& window;
  bool underWay = false;
};
