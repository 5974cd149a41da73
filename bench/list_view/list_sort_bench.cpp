// Sorting the result list by size against filling it, in one run: a shown
// list of 416 x 216 with the program's five columns is filled with 10,000
// rows the way the search fills it (one update scope per row: the number,
// then four cells), then sorted by the 文件大小 column, alternately
// descending and ascending, each sort followed by its repaint; three rounds,
// each sorting twice with a key per row (SortItemsByKey, as the program
// does) and twice with a compare callback (SortItems). Sizes mix every unit,
// decimals, blanks and unknown sizes. Prints the median fill and sort times
// and their ratios (aim: at most 0.5).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/search/result_sort.h"
#include "bench/support/median_time.h"
#include "ui/controls/list/list_view.h"
#include "ui/core/toolkit.h"
#include "ui/core/window.h"
#include "ui/host/toolkit_startup.h"

namespace {

constexpr int kRows = 10000;
constexpr int kRounds = 3;  // fills, each followed by kSorts sorts
constexpr int kSorts = 4;
const int kColumnWidths[] = {50, 200, 70, 0, 70};
const std::string kTitle = "\xB5\xE7\xD7\xD3\xCA\xE9 \xC8\xFD\xCC\xE5\xC8\xAB\xBC\xAF.epub";  // 电子书 三体全集.epub
const std::string kOpen = "\xCB\xAB\xBB\xF7\xB4\xF2\xBF\xAA";                              // 双击打开
const std::string kUnknown = "\xCE\xB4\xD6\xAA";                                           // 未知

void Drain() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// A size text of every kind the pages show, from a simple generator.
std::string SizeText(unsigned seed) {
  const unsigned value = (seed * 2654435761u) >> 8;
  switch (value % 8) {
    case 0: return std::to_string(value % 1000) + "B";
    case 1: return std::to_string(value % 1000) + "K";
    case 2: return std::to_string(value % 100) + "." + std::to_string(value % 10) + " KB";
    case 3: return std::to_string(value % 1000) + "." + std::to_string(value % 10) + "M";
    case 4: return std::to_string(value % 100) + " mb";
    case 5: return std::to_string(value % 10) + "." + std::to_string(value % 100) + "G";
    case 6: return std::to_string(value % 4) + " TB";
    default: return kUnknown;
  }
}

}  // namespace

int main() {
  ToolkitStartup();
  HWND host = CreateWindowExW(0, kToolkitWindowClass, L"bench", WS_POPUP, 40, 40, 438, 328, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  Ex_Window window;
  WindowCreateOptions options;
  options.backgroundColour = RGB(0x5A, 0x8C, 0xC8);
  options.captionFlags = 0;
  window.Create(host, options);
  Ex_ListView list;
  list.Create(host, 11, 100, 416, 216);
  const char* names[] = {"\xD0\xF2\xBA\xC5", "\xCE\xC4\xBC\xFE\xB1\xEA\xCC\xE2", "\xCE\xC4\xBC\xFE\xB4\xF3\xD0\xA1",
                         "URL", "\xB5\xD8\xD6\xB7"};
  for (int c = 0; c < 5; ++c) {
    list.InsertColumn(0, names[c], c == 0 ? std::nullopt : std::optional<int>(kColumnWidths[c]), 1);
  }
  window.Show(0);
  Drain();

  std::vector<std::string> sizes;
  for (int i = 0; i < kRows; ++i) sizes.push_back(SizeText(static_cast<unsigned>(i)));
  std::vector<double> fillMs;
  std::vector<double> keyedMs;  // SortItemsByKey, as the program sorts by size
  std::vector<double> compareMs;  // SortItems with CompareSizeCells
  for (int round = 0; round < kRounds; ++round) {
    list.DeleteAllItems();
    Drain();
    const double fillStart = bench_support::NowMilliseconds();
    for (int i = 0; i < kRows; ++i) {
      auto scope = list.LockForUpdate();
      const std::string number = std::to_string(list.GetItemCount() + 1);
      const int row = list.InsertItem(std::nullopt, number);
      list.SetItemText(row, 2, kTitle);
      list.SetItemText(row, 3, sizes[static_cast<std::size_t>(i)]);
      list.SetItemText(row, 4, "http://pan.example.com/s/1a2B3c4D5e6F7g" + number);
      list.SetItemText(row, 5, kOpen);
    }
    Drain();
    fillMs.push_back(bench_support::NowMilliseconds() - fillStart);

    for (int run = 0; run < kSorts; ++run) {
      // Descending first: every sort turns the order round.
      const SortDirection direction = run % 2 == 0 ? SortDirection::kDescending : SortDirection::kAscending;
      const double start = bench_support::NowMilliseconds();
      const int arrow = direction == SortDirection::kAscending ? kListSortAscending : kListSortDescending;
      if (run < kSorts / 2) {
        list.SortItemsByKey([](const ListRow& row) { return SizeInBytes(row.cellTexts[2]); },
                            direction == SortDirection::kDescending, 3, arrow);
      } else {
        list.SortItems(
            [direction](const ListRow& a, const ListRow& b) {
              return CompareSizeCells(a.cellTexts[2], b.cellTexts[2], direction);
            },
            3, arrow);
      }
      Drain();
      (run < kSorts / 2 ? keyedMs : compareMs).push_back(bench_support::NowMilliseconds() - start);
    }
  }
  // The result is checked, so a sort that did nothing cannot look fast.
  int misordered = 0;
  for (int row = 2; row <= kRows; ++row) {
    if (CompareSizeCells(list.GetItemText(row - 1, 3), list.GetItemText(row, 3), SortDirection::kAscending) > 0) {
      ++misordered;
    }
  }
  const double fillMedian = bench_support::Median(fillMs);
  const double keyedMedian = bench_support::Median(keyedMs);
  const double compareMedian = bench_support::Median(compareMs);
  std::printf("list sort: %d rows filled in %.1f ms (median of %d)\n", kRows, fillMedian, kRounds);
  std::printf("list sort: by size with a key per row %.1f ms, with a compare callback %.1f ms (medians of %d, each "
              "with its repaint)\n",
              keyedMedian, compareMedian, kRounds * kSorts / 2);
  std::printf("list sort: sort / fill = %.3f as the program sorts (aim <= 0.5); %.3f with the compare callback%s\n",
              keyedMedian / fillMedian, compareMedian / fillMedian,
              misordered == 0 ? "" : " -- THE ROWS ARE NOT IN ORDER");
  DestroyWindow(host);
  Drain();
  return misordered == 0 ? 0 : 1;
}
