#pragma once
// What a search writes to: the main window implements it over the result
// list, the status label and the progress line. Every call comes from a
// search worker thread; an implementation marshals to the UI thread as it
// needs (calls of one worker must keep their order). Texts are code page 936.
#include <string>
#include <vector>

// One result row, the five cells of the list in column order.
struct SearchRow {
  std::string number;  // given by the target: the row's 1-based position when it was added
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
  // Appends the rows of one result page at the end of the list, in order.
  // The one numbering rule: each row's number is its 1-based position in
  // the list at the moment it is added, decided by the target under the
  // same ordering as its clears and appends, so a number always matches
  // the place its row landed in.
  virtual void AppendRows(const std::vector<SearchRow>& rows) = 0;
  // The status line's text, and the detail its tooltip shows (empty: none).
  virtual void SetStatus(const std::string& text, const std::string& detail) = 0;
  // `pagesDone` of `pages` result pages are fetched; pages == 0 means the
  // search has ended and the progress line goes away.
  virtual void SetProgress(long long pagesDone, long long pages) = 0;
};
