#pragma once
// A SearchResults that records what a search writes, for tests. Thread-safe:
// several workers may write to one. It numbers appended rows as the window
// does: each with its position when added.
#include <mutex>
#include <string>
#include <vector>

#include "app/search/search_results.h"

class RecordingResults : public SearchResults {
 public:
  struct Progress {
    long long done;
    long long pages;
    bool operator==(const Progress&) const = default;
  };

  void ClearRows() override;
  void AppendRows(const std::vector<SearchRow>& rows) override;
  void SetStatus(const std::string& text, const std::string& detail) override;
  void SetProgress(long long pagesDone, long long pages) override;

  std::vector<SearchRow> Rows() const;
  std::string Status() const;        // code page 936
  std::string StatusDetail() const;  // code page 936
  std::vector<Progress> ProgressSteps() const;
  // Every call by name ("clear", "append", "status", "progress"), in order.
  std::vector<std::string> Calls() const;
  int AppendCalls() const;
  // Rows appended in all, cleared ones included.
  int RowsAppended() const;

 private:
  mutable std::mutex lock;
  std::vector<SearchRow> rows;
  std::string status, detail;
  std::vector<Progress> progress;
  std::vector<std::string> calls;
  int rowsAppended = 0;
};
