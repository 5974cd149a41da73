// ListViewModel: putting the rows in an order, all at once or one row at a
// time, with every row number the model keeps following its row.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "ui/controls/list/list_view_model.h"

// Sorts the rows by `compare` (a negative result puts its first row first) and returns the same
// old-to-new numbering ApplyOrder returns. std::stable_sort keeps rows that compare equal in their
// current order. With no comparer or no rows it returns an empty vector and nothing moves.
std::vector<int> ListViewModel::SortRows(const ListRowCompare& compare) {
  Lock lock(mutex_);
  if (!compare || rows_.empty()) return {};
  // Indexes are sorted, not the rows: a comparison reads two rows in place
  // and the rows move once, at the end.
  std::vector<std::size_t> order(rows_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return compare(rows_[a], rows_[b]) < 0; });
  return ApplyOrder(order);
}

// Sorts by a number read once per row, so `key` runs exactly rows_.size() times. Rows with no key
// or a NaN key go after every keyed row in both directions, and they keep their current order
// among themselves.
std::vector<int> ListViewModel::SortRowsByKey(const ListRowKey& key, bool descending) {
  Lock lock(mutex_);
  if (!key || rows_.empty()) return {};
  std::vector<double> keys(rows_.size());
  std::vector<bool> keyed(rows_.size());
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const std::optional<double> value = key(rows_[i]);
    // NaN compares false both ways, so it would break the strict ordering std::stable_sort needs.
    // It is treated like a missing key.
    keyed[i] = value.has_value() && !std::isnan(*value);
    keys[i] = keyed[i] ? *value : 0;
  }
  std::vector<std::size_t> order(rows_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    // When either row is unkeyed, `a` comes first only if it is keyed and `b` is not. Two unkeyed
    // rows compare equal, so they stay in their current order. Example, ascending with keys {3,
    // none, 1}: order becomes [2, 0, 1].
    if (!keyed[a] || !keyed[b]) return keyed[a] && !keyed[b];
    return descending ? keys[a] > keys[b] : keys[a] < keys[b];
  });
  return ApplyOrder(order);
}

// Both callers hold the lock; this method takes none. newNumber is indexed by old 1-based row
// number, and slot 0 stays 0. Continuing the example, order [2, 0, 1] gives newNumber {0, 2, 3,
// 1}: old row 1 becomes row 2, and old row 3 becomes row 1.
std::vector<int> ListViewModel::ApplyOrder(const std::vector<std::size_t>& order) {
  std::vector<ListRow> sorted;
  sorted.reserve(rows_.size());
  std::vector<int> newNumber(rows_.size() + 1, 0);
  for (std::size_t at = 0; at < order.size(); ++at) {
    sorted.push_back(std::move(rows_[order[at]]));
    newNumber[order[at] + 1] = static_cast<int>(at) + 1;
  }
  // The moved-from shells end up in `sorted` after the swap and are destroyed with it.
  rows_.swap(sorted);
  RenumberRows(newNumber);
  return newNumber;
}

// Returns the row's new number, 0 for an invalid row, or `row` unchanged when there is no
// comparer. The binary search assumes the other rows are already in `compare` order.
int ListViewModel::MoveRowToSortedPlace(int row, const ListRowCompare& compare) {
  Lock lock(mutex_);
  if (!ValidRow(row)) return 0;
  if (!compare) return row;
  const std::size_t from = static_cast<std::size_t>(row - 1);
  ListRow moving = std::move(rows_[from]);
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(from));
  // The first row that `moving` goes before: binary search over the others.
  const auto place = std::upper_bound(rows_.begin(), rows_.end(), moving,
                                      [&](const ListRow& value, const ListRow& element) {
                                        return compare(value, element) < 0;
                                      });
  const std::size_t to = static_cast<std::size_t>(place - rows_.begin());
  rows_.insert(place, std::move(moving));
  const int placed = static_cast<int>(to) + 1;
  if (placed != row) {
    // Only rows between the old and new places shift by one. Example: moving row 5 to row 2 maps 5
    // to 2 and rows 2..4 to 3..5. Moving row 2 to row 5 maps rows 3..5 to 2..4.
    std::vector<int> newNumber(rows_.size() + 1);
    std::iota(newNumber.begin(), newNumber.end(), 0);
    newNumber[static_cast<std::size_t>(row)] = placed;
    if (placed < row) {
      for (int r = placed; r < row; ++r) newNumber[static_cast<std::size_t>(r)] = r + 1;
    } else {
      for (int r = row + 1; r <= placed; ++r) newNumber[static_cast<std::size_t>(r)] = r - 1;
    }
    RenumberRows(newNumber);
  }
  return placed;
}

// Selection entries, the current row and the hover row follow their rows. Values below 1 (such as
// 0) and values past the table are kept as they are.
void ListViewModel::RenumberRows(const std::vector<int>& newNumber) {
  const auto renumber = [&](int row) {
    return row >= 1 && static_cast<std::size_t>(row) < newNumber.size() ? newNumber[static_cast<std::size_t>(row)]
                                                                          : row;
  };
  for (int& entry : selection_) entry = renumber(entry);
  currentRow_ = renumber(currentRow_);
  hoverRow_ = renumber(hoverRow_);
}
