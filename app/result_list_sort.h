#pragma once
// Sorting the result list by a click on a column header: 序号, 文件标题,
// 文件大小 and 地址 sort (app/search/result_sort.h says by what), a second
// click on the same header reverses, and the header shows an arrow.
//
// Rows a search appends while the list is sorted go to their sorted place
// when the writer calls Ex_ListView::PlaceSorted after filling the row (the
// list keeps the order of the last sort); their 序号 stays the number they
// arrived with.
#include <span>
#include <string>
#include <vector>

#include "app/search/result_sort.h"
#include "ui/controls/list/list_view_model.h"

class Ex_ListView;

// The list's row order for `state`: the state's column compared by its key.
ListRowCompare ResultRowCompare(const ResultSortState& state, std::vector<std::string> checkStateOrder);

// Sorts `list` as a click on `column`'s header asks after `current`, sets the
// header arrow and returns the new state (`current` when the column does
// not sort). Any thread.
ResultSortState SortResultList(Ex_ListView& list, const ResultSortState& current, int column,
                               std::span<const std::string> checkStateOrder);

// Binds the list's header click to SortResultList, with a sort state of the
// binding's own. `checkStateOrder` ranks the 地址 cells (code page 936), first
// to last when ascending; other texts go last.
void BindResultListSorting(Ex_ListView& list, std::vector<std::string> checkStateOrder);
