#pragma once
// What a search writes to: the main window implements it over the result
// list and the status label. Every call comes from a search worker thread,
// never from the UI thread; an implementation marshals to the UI thread as
// it needs (calls of one worker must keep their order). Texts are code page
// 936.
#include <string>

// One result row, the five cells of the list in column order.
struct SearchRow {
  std::string number;  // 1-based position in the list when the row was added
  std::string title;   // file title, highlight tags removed
  std::string size;    // size text as the page gives it, or "未知"
  std::string link;    // share page address (the hidden column)
  std::string action;  // always "双击打开"
};

class SearchResults {
 public:
  virtual ~SearchResults() = default;

  // Removes every row.
  virtual void ClearRows() = 0;
  // Number of rows in the list now.
  virtual int RowCount() = 0;
  // Appends `row` at the end of the list.
  virtual void AppendRow(const SearchRow& row) = 0;
  // The status line's text, and the detail its tooltip shows (empty: none).
  virtual void SetStatus(const std::string& text, const std::string& detail) = 0;
  // `pagesDone` of `pages` result pages are fetched; pages == 0 means the
  // search has ended and the progress line goes away.
  virtual void SetProgress(long long pagesDone, long long pages) = 0;
};
