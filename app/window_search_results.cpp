#include "app/window_search_results.h"

#include <optional>

#include "app/main_window.h"

namespace {

// A control that is still on the screen; calls arriving after the window
// closed find none.
bool Live(const Ex_Control* control) { return control && control->GetHandle(); }

}  // namespace

void WindowSearchResults::ClearRows() {
  if (Live(window.resultList.get())) window.resultList->DeleteAllItems();
}

void WindowSearchResults::AppendRows(const std::vector<SearchRow>& rows) {
  Ex_ListView* list = window.resultList.get();
  if (!Live(list)) return;
  Ex_ListView::UpdateScope scope(*list);
  for (const SearchRow& row : rows) {
    // Appended at the end, so the row's position is the count after it.
    const int index = list->InsertItem(std::nullopt, std::to_string(list->GetItemCount() + 1));
    if (index <= 0) return;
    list->SetItemText(index, 2, row.title);
    list->SetItemText(index, 3, row.size);
    list->SetItemText(index, 4, row.link);
    list->SetItemText(index, 5, row.action);
    // In a sorted list the row goes to its place; its number stays its own.
    list->PlaceSorted(index);
  }
}

void WindowSearchResults::SetStatus(const std::string& text, const std::string& detail) {
  Ex_Label* label = window.statusLabel.get();
  if (!Live(label)) return;
  label->Text(text);
  // The tooltip says why a search failed; otherwise it holds the whole status
  // line, which may be too long for the label. It shows at once when the
  // pointer rests on the label, else on the next hover.
  const bool hovered = window.mainWindow && window.mainWindow->HoverControl() == label;
  label->TooltipText(detail.empty() ? text : detail, hovered);
}

void WindowSearchResults::SetProgress(long long pagesDone, long long pages) {
  if (pages <= 0) underWay = false;
  window.progressLine.SetProgress(pagesDone, pages);
}
