/*
 * Sorts the result list by a clicked header column: BindResultListSorting keeps one sort state,
 * each click hands it to SortResultList, which asks NextResultSort for the new column and
 * direction, sorts the rows and returns the state to be stored for the next click.
 */
#include "app/result_list_sort.h"

#include <memory>
#include <utility>

#include "ui/controls/list/list_view.h"

ListRowCompare ResultRowCompare(const ResultSortState& state, std::vector<std::string> checkStateOrder) {
  // Columns are 1-based and cell texts 0-based: column 2 reads cell 1.
  const std::size_t cell = static_cast<std::size_t>(state.column - 1);
  return [state, cell, order = std::move(checkStateOrder)](const ListRow& a, const ListRow& b) {
    // A row missing the cell compares as equal to the other.
    if (cell >= a.cellTexts.size() || cell >= b.cellTexts.size()) return 0;
    return CompareResultCells(state, a.cellTexts[cell], b.cellTexts[cell], order);
  };
}

ResultSortState SortResultList(Ex_ListView& list, const ResultSortState& current, int column,
                               std::span<const std::string> checkStateOrder) {
  // An unsortable column leaves both the list and the state as they were.
  if (!IsSortableResultColumn(column)) return current;
  const ResultSortState next = NextResultSort(current, column);
  const int arrow = next.direction == SortDirection::kAscending ? kListSortAscending : kListSortDescending;
  if (next.column == result_column::kSize) {
    // Sizes take parsing: read once per row, not twice per comparison.
    const std::size_t cell = static_cast<std::size_t>(result_column::kSize - 1);
    list.SortItemsByKey(
        [cell](const ListRow& row) {
          return cell < row.cellTexts.size() ? SizeInBytes(row.cellTexts[cell]) : std::nullopt;
        },
        next.direction == SortDirection::kDescending, next.column, arrow);
  } else {
    list.SortItems(ResultRowCompare(next, std::vector<std::string>(checkStateOrder.begin(), checkStateOrder.end())),
                   next.column, arrow);
  }
  return next;
}

void BindResultListSorting(Ex_ListView& list, std::vector<std::string> checkStateOrder) {
  // Shared pointers let every copy of the handler read and update one state; the list is captured
  // by reference and must outlive the binding.
  auto state = std::make_shared<ResultSortState>();
  auto order = std::make_shared<const std::vector<std::string>>(std::move(checkStateOrder));
  list.BindEvent(control_event::kListHeaderClicked, [&list, state, order](Ex_Control*, UINT, WPARAM column, LPARAM) {
    *state = SortResultList(list, *state, static_cast<int>(column), *order);
  });
}
