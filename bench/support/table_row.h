#pragma once
// One row of the speed table: the benchmark prints it as a tab-separated line
// starting with "table-row", and scripts/bench.sh gathers every such line of
// the run into one table at the end. Our figure and the peer's (or the
// floor's) come from the same run.
#include <cstdio>
#include <string>

namespace bench_support {

// "%.1f ms" and the like, for the table's cells.
template <typename... Args>
std::string Cell(const char* format, Args... args) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

inline void PrintTableRow(const std::string& measure, const std::string& ours, const std::string& peer,
                          const std::string& aim, bool met) {
  std::printf("table-row\t%s\t%s\t%s\t%s\t%s\n", measure.c_str(), ours.c_str(), peer.c_str(), aim.c_str(),
              met ? "met" : "MISSED");
  std::fflush(stdout);
}

}  // namespace bench_support
