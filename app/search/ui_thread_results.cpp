/*
 * Each SearchResults call becomes a lambda that captures its arguments by value and goes through
 * RunOnUiThread, which turns what the caller reports into exceptions here in the worker.
 */
#include "app/search/ui_thread_results.h"

#include <new>
#include <stdexcept>

UiThreadResults::UiThreadResults(SearchResults& uiTarget) : target(uiTarget) {}

void UiThreadResults::RunOnUiThread(std::function<void()> call) {
  // kNotDelivered returns quietly, so a worker that writes after the UI thread's receiver is gone
  // goes on without an error.
  switch (caller.Run(std::move(call))) {
    case UiCallResult::kOutOfMemory:
      throw std::bad_alloc();
    case UiCallResult::kFailed:
      throw std::runtime_error("a results call failed on the UI thread");
    case UiCallResult::kRan:
    case UiCallResult::kNotDelivered:
      return;
  }
}

void UiThreadResults::ClearRows() {
  RunOnUiThread([this] { target.ClearRows(); });
}

void UiThreadResults::AppendRows(const std::vector<SearchRow>& rows) {
  RunOnUiThread([this, rows] { target.AppendRows(rows); });
}

void UiThreadResults::SetStatus(const std::string& text, const std::string& detail) {
  RunOnUiThread([this, text, detail] { target.SetStatus(text, detail); });
}

void UiThreadResults::SetProgress(long long pagesDone, long long pages) {
  RunOnUiThread([this, pagesDone, pages] { target.SetProgress(pagesDone, pages); });
}
