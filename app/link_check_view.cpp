/*
 * Shows link-check verdicts in the main window's result list and status line. Check gives each
 * chosen row an id kept in its row data, hands the links to the checker and adds them to the
 * tally. The checker's reports pass through Hop, which carries them to the UI thread through
 * caller_, where OnChecked writes the row's state cell and updates the tally. The status text is
 * rebuilt from the tally on every report: progress while reports are owed, then the counts line.
 * Stop cancels the checker and marks the view inactive, so any later OnChecked is ignored.
 */
#include "app/link_check_view.h"

#include <optional>
#include <utility>

#include "app/link_check_view_texts.h"
#include "app/main_window.h"
#include "app/search/link_check_texts.h"
#include "app/search/result_sort.h"

namespace {

// A control counts only when it exists and still has its handle.
bool Live(const Ex_Control* control) { return control && control->GetHandle(); }

}  // namespace

ArgbColor LinkStateColour(LinkState state) {
  switch (state) {
    case LinkState::Valid:
      return 0xFF1E8A3C;  // green
    case LinkState::Dead:
      return 0xFFC8382C;  // red
    case LinkState::NeedsCode:
      return 0xFFC07000;  // amber
    case LinkState::Unknown:
      break;
  }
  return 0xFF3A70B0;  // blue
}

std::vector<std::string> CheckStateSortOrder() {
  return {std::string(link_check_text::kValid), std::string(link_check_text::kNeedsCode),
          std::string(link_check_text::kUnknown), std::string(link_check_text::kDead)};
}

void LinkCheckView::Hop::LinkChecked(int row, LinkState state, const std::string& reason) {
  // Row, state and reason are copied into the call, so OnChecked runs on the UI thread with its
  // own values.
  view_.caller_.Run([view = &view_, row, state, reason] { view->OnChecked(row, state, reason); });
}

LinkCheckView::LinkCheckView(MainWindow& window, LinkCheckSetup setup)
    : window_(window), checker_(hop_, setup.limits, std::move(setup.rules)) {}

bool LinkCheckView::Check(const std::vector<int>& rows, bool replace) {
  Ex_ListView* list = window_.resultList.get();
  if (!Live(list)) return false;
  std::vector<LinkToCheck> links;
  {
    auto scope = list->LockForUpdate();
    for (int row : rows) {
      if (!list->IsValidIndex(row)) continue;
      int id = list->GetItemData(row);
      // A row not checked before has no id yet. Ids grow from 1: checking rows {0, 3} first gives
      // them 1 and 2, and checking row 3 again reuses 2.
      if (id <= 0) {
        id = ++lastRowId_;
        list->SetItemData(row, id);
      }
      links.push_back({id, list->GetItemText(row, result_column::kLink)});
    }
  }
  if (links.empty()) return false;
  // Replacing cancels the old checks before the tally is reset, so none of their reports lands in
  // the new counts.
  if (replace && active_) checker_.Cancel();
  // Without replace, the new rows join the checks under way: 35/100 plus 20 rows shows 35/120.
  if (replace || !active_) tally_ = Tally{};
  const int count = static_cast<int>(links.size());
  if (!checker_.Check(std::move(links))) {
    // The checker refused the links, so the view stays active only if earlier checks still owe
    // reports.
    active_ = tally_.done < tally_.total;
    return false;
  }
  tally_.total += count;
  active_ = true;
  window_.ShowStatus(link_view_text::Checking() + Progress(), CountsLine() + UnknownList());
  return true;
}

bool LinkCheckView::Stop(unsigned budgetMs) {
  if (!active_) return false;
  // Reports already on their way run while Cancel waits for them; they
  // count, and the status below includes them.
  checker_.Cancel(budgetMs);
  active_ = false;
  window_.ShowStatus(link_view_text::Stopped() + Progress(),
                     link_view_text::StoppedLine() + Progress() + "\r\n" + CountsLine() + UnknownList());
  return true;
}

void LinkCheckView::OnChecked(int rowId, LinkState state, const std::string& reason) {
  // Once stopped or finished, late reports are dropped, so done never passes total.
  if (!active_) return;
  const std::optional<std::string> number = ShowState(rowId, state, reason);
  // An unknown verdict for a row that has gone is counted but not listed.
  if (number && state == LinkState::Unknown) {
    if (tally_.unknownLines.size() < kUnknownLines) {
      tally_.unknownLines.push_back(link_view_text::RowWord() + *number + ": " + reason);
    } else {
      ++tally_.unlisted;
    }
  }
  ++tally_.done;
  switch (state) {
    case LinkState::Valid:
      ++tally_.valid;
      break;
    case LinkState::Dead:
      ++tally_.dead;
      break;
    case LinkState::NeedsCode:
      ++tally_.needsCode;
      break;
    case LinkState::Unknown:
      ++tally_.unknown;
      break;
  }
  // Reports are still owed, so the status shows progress rather than the summary.
  if (tally_.done < tally_.total) {
    window_.ShowStatus(link_view_text::Checking() + Progress(), CountsLine() + UnknownList());
    return;
  }
  // The last report ends the check, and the status line becomes the counts.
  active_ = false;
  const std::string counts = CountsLine();
  window_.ShowStatus(counts, counts + UnknownList());
}

std::optional<std::string> LinkCheckView::ShowState(int rowId, LinkState state, const std::string& reason) {
  Ex_ListView* list = window_.resultList.get();
  if (!Live(list)) return std::nullopt;
  auto scope = list->LockForUpdate();
  const int row = list->FindItemByData(rowId);
  if (row <= 0) return std::nullopt;
  std::string number = list->GetItemText(row, result_column::kNumber);
  list->SetItemText(row, result_column::kState, std::string(LinkStateText(state)));
  list->SetCellTextColour(row, result_column::kState, LinkStateColour(state));
  list->SetCellTooltip(row, result_column::kState, reason);
  // A row checked again may have been dead before.
  list->SetItemTextColour(row, state == LinkState::Dead ? kDeadRowTextColour : list->textColour);
  // A list sorted by state keeps its order; under any other column the
  // row's key did not change.
  if (list->SortArrowColumn() == result_column::kState) list->PlaceSorted(row);
  return number;
}

std::string LinkCheckView::Progress() const {
  return std::to_string(tally_.done) + "/" + std::to_string(tally_.total);
}

std::string LinkCheckView::CountsLine() const {
  const std::string gap = link_view_text::Separator();
  return std::string(link_check_text::kValid) + " " + std::to_string(tally_.valid) + gap +
         std::string(link_check_text::kDead) + " " + std::to_string(tally_.dead) + gap +
         std::string(link_check_text::kNeedsCode) + " " + std::to_string(tally_.needsCode) + gap +
         std::string(link_check_text::kUnknown) + " " + std::to_string(tally_.unknown);
}

std::string LinkCheckView::UnknownList() const {
  if (tally_.unknownLines.empty()) return {};
  std::string text = "\r\n" + link_view_text::UnknownHeading();
  for (const std::string& line : tally_.unknownLines) text += "\r\n" + line;
  // With 25 unknown links, 20 are listed and the other 5 are reported as a count.
  if (tally_.unlisted > 0) {
    text += "\r\n" + link_view_text::MoreBefore() + std::to_string(tally_.unlisted) + link_view_text::MoreAfter();
  }
  return text;
}
