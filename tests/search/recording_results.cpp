/*
 * Records every SearchResults call under one mutex, so several workers can write at once while
 * tests read copies. Each writer also appends its own name to `calls`. AppendRows renumbers rows
 * from their position, so numbering restarts at 1 after a clear while `rowsAppended` keeps the
 * running total.
 */
#include "tests/search/recording_results.h"

#include <algorithm>

void RecordingResults::ClearRows() {
  std::lock_guard<std::mutex> guard(lock);
  rows.clear();
  calls.push_back("clear");
}

void RecordingResults::AppendRows(const std::vector<SearchRow>& page) {
  std::lock_guard<std::mutex> guard(lock);
  // Taken by value, so renumbering leaves the caller's page unchanged. With 3 rows already held,
  // the page's rows become "4", "5" and so on.
  for (SearchRow row : page) {
    row.number = std::to_string(rows.size() + 1);
    rows.push_back(std::move(row));
  }
  // Counts rows, not calls, and ClearRows never resets it.
  rowsAppended += static_cast<int>(page.size());
  calls.push_back("append");
}

void RecordingResults::SetStatus(const std::string& text, const std::string& detailText) {
  std::lock_guard<std::mutex> guard(lock);
  status = text;
  detail = detailText;
  calls.push_back("status");
}

void RecordingResults::SetProgress(long long pagesDone, long long pages) {
  std::lock_guard<std::mutex> guard(lock);
  progress.push_back({pagesDone, pages});
  calls.push_back("progress");
}

std::vector<SearchRow> RecordingResults::Rows() const {
  std::lock_guard<std::mutex> guard(lock);
  return rows;
}

std::string RecordingResults::Status() const {
  std::lock_guard<std::mutex> guard(lock);
  return status;
}

std::string RecordingResults::StatusDetail() const {
  std::lock_guard<std::mutex> guard(lock);
  return detail;
}

std::vector<RecordingResults::Progress> RecordingResults::ProgressSteps() const {
  std::lock_guard<std::mutex> guard(lock);
  return progress;
}

std::vector<std::string> RecordingResults::Calls() const {
  std::lock_guard<std::mutex> guard(lock);
  return calls;
}

int RecordingResults::RowsAppended() const {
  std::lock_guard<std::mutex> guard(lock);
  return rowsAppended;
}

int RecordingResults::AppendCalls() const {
  std::lock_guard<std::mutex> guard(lock);
  // Counts "append" entries, so an append of an empty page counts too.
  return static_cast<int>(std::count(calls.begin(), calls.end(), "append"));
}
