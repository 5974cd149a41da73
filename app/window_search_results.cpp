#include "app/window_search_results.h"

#include <optional>

#include "app/main_window.h"
#include "app/main_window_objects.h"
#include "app/progress_line.h"

namespace {

// Messages to the host window, answered by HandleSearchResultsMessage.
constexpr UINT kStatusMessage = WM_APP + 40;    // lparam: const StatusChange*
constexpr UINT kProgressMessage = WM_APP + 41;  // lparam: const ProgressChange*

struct StatusChange {
  std::string text;
  std::string detail;
};
struct ProgressChange {
  long long done;
  long long pages;
};

}  // namespace

// The block may live on the caller's stack: the call waits until the UI
// thread has applied it. Nothing happens once the window is gone.
void WindowSearchResults::SendToWindow(UINT msg, const void* block) {
  const HWND host = hostWindow_.load();
  if (!host) return;
  DWORD_PTR ignored = 0;
  // A bounded wait: a UI thread that is gone or stuck never holds a worker forever.
  SendMessageTimeoutW(host, msg, 0, reinterpret_cast<LPARAM>(block), SMTO_NORMAL, 5000, &ignored);
}

WindowSearchResults& MainWindowSearchResults() {
  static WindowSearchResults* results = new WindowSearchResults;  // used by late workers too
  return *results;
}

void WindowSearchResults::ClearRows() {
  if (resultList) resultList->DeleteAllItems();
}

int WindowSearchResults::RowCount() { return resultList ? resultList->GetItemCount() : 0; }

void WindowSearchResults::AppendRow(const SearchRow& row) {
  if (!resultList) return;
  // One scope: nobody sees the row half filled, and its repaints go out together.
  Ex_ListView::UpdateScope scope(*resultList);
  const int index = resultList->InsertItem(std::nullopt, row.number);
  if (index <= 0) return;
  resultList->SetItemText(index, 2, row.title);
  resultList->SetItemText(index, 3, row.size);
  resultList->SetItemText(index, 4, row.link);
  resultList->SetItemText(index, 5, row.action);
}

void WindowSearchResults::SetStatus(const std::string& text, const std::string& detail) {
  const StatusChange change{text, detail};
  SendToWindow(kStatusMessage, &change);
}

void WindowSearchResults::SetProgress(long long pagesDone, long long pages) {
  const ProgressChange change{pagesDone, pages};
  SendToWindow(kProgressMessage, &change);
}

LRESULT HandleSearchResultsMessage(UINT msg, WPARAM, LPARAM lparam) {
  switch (msg) {
    case kStatusMessage: {
      const auto* change = reinterpret_cast<const StatusChange*>(lparam);
      if (statusLabel && statusLabel->GetHandle()) {
        statusLabel->Text(change->text);
        // The tooltip says why a search failed; otherwise it holds the
        // whole status line, which may be too long for the label. It shows
        // at once when the pointer rests on the label, else on the next hover.
        const bool hovered = mainWindow && mainWindow->HoverControl() == statusLabel.get();
        statusLabel->TooltipText(change->detail.empty() ? change->text : change->detail, hovered);
      }
      return 0;
    }
    case kProgressMessage: {
      const auto* change = reinterpret_cast<const ProgressChange*>(lparam);
      SearchProgress().SetProgress(change->done, change->pages);
      return 0;
    }
    default:
      return -1;
  }
}
