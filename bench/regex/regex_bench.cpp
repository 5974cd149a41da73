// The linear matcher against the platform's "VBScript.RegExp" on the
// program's three patterns: a realistic 300 KB result page, then one long
// line that no pattern matches. The platform engine backtracks on that line,
// so it only gets small sizes, each in a child process that is ended when it
// passes its time cap.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bench/regex/bench_pages.h"
#include "base/com_handles.h"
#include "regex/execute_regex.h"
#include "regex/regex_object.h"
#include "web/text_helpers.h"

using ex_regex::EngineChoice;
using ex_regex::ExecuteRegex;
using ex_regex::RegexOptions;

namespace {

// This cap applies to each child process and is printed in seconds.
constexpr DWORD kPlatformCapMs = 30000;

double Now() {
  // The counter frequency is read once, and Now returns seconds.
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / frequency;
}

// Best of `runs` timings of one Execute, in milliseconds, and its match count.
std::pair<double, int> TimeExecute(const std::wstring& pattern, const std::wstring& subject, EngineChoice engine,
                                   int runs) {
  // The best time is the minimum over all runs. The count comes from the last run and is -1 when
  // ExecuteRegex returns nothing.
  double best = 1e300;
  int count = -1;
  for (int i = 0; i < runs; ++i) {
    double start = Now();
    auto matches = ExecuteRegex(pattern, subject, RegexOptions{}, engine);
    best = std::min(best, (Now() - start) * 1000.0);
    count = matches ? matches->Count() : -1;
  }
  return {best, count};
}

// Owns a process or thread handle.
class ScopedHandle {
 public:
  // A null handle is never closed. Copying is deleted, so each handle is closed only once.
  explicit ScopedHandle(HANDLE handle) : handle_(handle) {}
  ~ScopedHandle() {
    if (handle_) CloseHandle(handle_);
  }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

// Child mode: one platform Execute on a hostile line; the exit code is the
// time in milliseconds.
int RunPlatformHostile(size_t units) {
  ex_com::ComApartment apartment;
  const std::wstring line = BuildHostileLine(units);
  double start = Now();
  auto matches = ExecuteRegex(kDetailPattern, line, RegexOptions{}, EngineChoice::PlatformOnly);
  int elapsed = static_cast<int>((Now() - start) * 1000.0);
  // A failed Execute or any match returns -1. That value becomes exit code 0xFFFFFFFF, and
  // PlatformHostileMs reports it as -2.
  return matches && matches->Count() == 0 ? elapsed : -1;
}

// Runs the child mode; nullopt-like -1 on timeout, -2 on failure.
double PlatformHostileMs(size_t units) {
  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  // This relaunches the same executable in child mode, which main dispatches before it does
  // anything else.
  std::wstring command = L"\"" + std::wstring(exe) + L"\" --platform-hostile " + std::to_wstring(units);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    return -2;
  }
  ScopedHandle process(info.hProcess);
  ScopedHandle thread(info.hThread);
  // On timeout the child is killed and awaited before its handles close. The -1 returned here
  // stops BenchHostile's size loop.
  if (WaitForSingleObject(process.Get(), kPlatformCapMs) == WAIT_TIMEOUT) {
    TerminateProcess(process.Get(), 1);
    WaitForSingleObject(process.Get(), INFINITE);
    return -1;
  }
  DWORD code = 0;
  GetExitCodeProcess(process.Get(), &code);
  // A crashed child's status code or the child's -1 reads as a negative int here and maps to -2.
  return static_cast<int>(code) >= 0 ? static_cast<double>(code) : -2;
}

void BenchResultPage() {
  const std::wstring page = BuildResultPage(300 * 1024);
  const std::string local = WideToLocal(page);
  std::printf("Result page: %zu UTF-16 units, %zu bytes as code page 936\n\n", page.size(), local.size());
  std::printf("%-14s %8s %14s %14s %10s\n", "pattern", "matches", "linear ms", "platform ms", "ratio");
  struct Case {
    const char* name;
    const std::wstring* pattern;
  };
  for (const Case& c : {Case{"six-group", &kDetailPattern}, Case{"four-group", &kTitlePattern},
                        Case{"total-count", &kTotalCountPattern}}) {
    // The linear engine gets 20 runs and the platform engine 3. A differing match count is flagged
    // on the row.
    auto [linearMs, linearCount] = TimeExecute(*c.pattern, page, EngineChoice::Automatic, 20);
    auto [platformMs, platformCount] = TimeExecute(*c.pattern, page, EngineChoice::PlatformOnly, 3);
    std::printf("%-14s %8d %14.3f %14.3f %9.1fx%s\n", c.name, linearCount, linearMs, platformMs,
                platformMs / linearMs, linearCount == platformCount ? "" : "  (MATCH COUNTS DIFFER)");
  }

  // The worker's whole use on one page: code page 936 in, rows out.
  RegexObject regex;
  double best = 1e300;
  int rows = 0;
  // Each timed run includes converting the pattern to the local code page. It also reads groups 1,
  // 5 and 6 of every match, with match indices starting at 1.
  for (int i = 0; i < 20; ++i) {
    double start = Now();
    regex.Execute(WideToLocal(kDetailPattern), local);
    rows = regex.MatchCount();
    for (int j = 1; j <= rows; ++j) {
      for (int g : {1, 5, 6}) regex.GetSubMatchText(j, g);
    }
    best = std::min(best, (Now() - start) * 1000.0);
  }
  std::printf("\nRegexObject, six-group pattern, Execute + %d rows of texts: %.3f ms\n", rows, best);
}

void BenchHostile() {
  std::printf("\nHostile line (link fragments, no \"\xe5\x88\x86\xe4\xba\xab\xe8\x80\x85\"), linear matcher:\n");
  // This counts UTF-16 units, not bytes.
  const size_t megabyte = 1 << 20;
  const std::wstring line = BuildHostileLine(megabyte);
  for (const auto& [name, pattern] : {std::pair{"six-group", &kDetailPattern}, std::pair{"four-group", &kTitlePattern}}) {
    auto [ms, count] = TimeExecute(*pattern, line, EngineChoice::Automatic, 3);
    // The rate is units / ms / 1000. For example, 1,048,576 units in 50 ms gives 21.0 M units/s.
    std::printf("  %-11s %zu units: %9.1f ms  (%d matches, %.1f M units/s)\n", name, line.size(), ms, count,
                line.size() / ms / 1000.0);
  }

  std::printf("\nSame line, six-group pattern, platform engine (cap %lu s per size):\n", kPlatformCapMs / 1000);
  std::printf("%10s %14s %14s %12s\n", "units", "platform ms", "linear ms", "ratio");
  std::vector<std::pair<double, double>> finished;  // units, ms
  // The sizes double. A timeout ends the loop, and a failure skips only that size.
  for (size_t units : {250, 500, 1000, 2000}) {
    double platformMs = PlatformHostileMs(units);
    auto [linearMs, count] = TimeExecute(kDetailPattern, BuildHostileLine(units), EngineChoice::Automatic, 5);
    (void)count;
    if (platformMs == -1) {
      std::printf("%10zu %14s %14.3f %12s\n", units, "timeout", linearMs, "-");
      break;
    }
    if (platformMs < 0) {
      std::printf("%10zu %14s %14.3f %12s\n", units, "failed", linearMs, "-");
      continue;
    }
    // Flooring the linear time at 0.001 ms keeps the ratio finite.
    std::printf("%10zu %14.0f %14.3f %11.0fx\n", units, platformMs, linearMs, platformMs / std::max(linearMs, 1e-3));
    // A 0 ms result is stored as 1 ms, so the logarithms below never see zero.
    finished.emplace_back(static_cast<double>(units), std::max(platformMs, 1.0));
  }
  if (finished.size() >= 2) {
    auto [n1, t1] = finished[finished.size() - 2];
    auto [n2, t2] = finished.back();
    // The growth exponent comes from the last two finished sizes. With 1000 units at 400 ms and
    // 2000 at 3200 ms it is log 8 / log 2 = 3. Extrapolating gives 3200 × 524.288³ / 1000 ≈ 4.61e8
    // s.
    double exponent = std::log(t2 / t1) / std::log(n2 / n1);
    double extrapolated = t2 * std::pow(static_cast<double>(megabyte) / n2, exponent) / 1000.0;
    std::printf("Platform growth ~ n^%.1f; extrapolated to %zu units: %.3g s (linear matcher: see above)\n",
                exponent, megabyte, extrapolated);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--platform-hostile") == 0) {
    // A non-numeric size argument parses as 0 units. The child sets up its own apartment in
    // RunPlatformHostile.
    return RunPlatformHostile(static_cast<size_t>(std::strtoul(argv[2], nullptr, 10)));
  }
  // The apartment stays alive across both benchmarks.
  ex_com::ComApartment apartment;
  BenchResultPage();
  BenchHostile();
  return 0;
}
