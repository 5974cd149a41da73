// The program as a user meets it, in one run:
//   1. start-up: process launch to the main window's first presented frame
//      (the show animation's first step), and to its fully shown last frame
//      with the animation's own pauses taken out, against a bare Win32
//      program that creates and paints one window (both started as child
//      processes of this one, alternately, median of several launches);
//   2. a 100-result search through the real window against a zero-latency
//      loopback engine with pages of the real engine's size: its total time
//      against the bare fetch of its 11 pages, and the UI thread's
//      99th-percentile message gap meanwhile;
//   3. private bytes over 300 searches in a row: the slope of the last 200
//      (a least-squares line, so the heap's wandering from one search to the
//      next cancels out), and with 1,000 rows in the list.
//   4. checking 100 links through the window (Ctrl+L) against a loopback
//      share service on five addresses answering in 50 ms: the UI thread's
//      99th-percentile message gap meanwhile, sent reports included.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/main_window_layout.h"
#include "base/text_codec.h"
#include "app/search/search_request.h"
#include "tests/app/main_window_driver.h"
#include "tests/app/showcase_engine.h"
#include "tests/app/showcase_shares.h"
#include "tests/support/pump.h"
#include "tests/web/loopback_http_server.h"
#include "web/fetch_page.h"
#include "bench/support/median_time.h"
#include "bench/support/table_row.h"

namespace driver = main_window_driver;

namespace {

using bench_support::Median;

constexpr wchar_t kReportVariable[] = L"NETDISK_APP_BENCH_REPORT";
constexpr int kLaunches = 7;

double NowMs() {
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  const ULONGLONG ticks = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return static_cast<double>(ticks) / 10000.0;
}

double CounterMs() {
  LARGE_INTEGER frequency;
  LARGE_INTEGER counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The report file's path, as the parent set it (UTF-16, like every path here).
std::wstring ReportPath() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(kReportVariable, path, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::wstring(path, length) : std::wstring();
}

void Report(double value, const std::string& breakdown = "") {
  const std::wstring path = ReportPath();
  if (path.empty()) return;
  std::ofstream(std::filesystem::path(path)) << std::to_string(value) << "\n" << breakdown;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
  return values[at];
}

std::size_t PrivateBytes() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
  // Wine leaves PrivateUsage at 0; its commit charge is the same figure there.
  return counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
}

// --- Children ---

// The bare peer: one window, created, shown and painted with GDI.
LRESULT CALLBACK BareProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = CreateSolidBrush(RGB(200, 225, 245));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &paint);
    GdiFlush();
    Report(NowMs());
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

int RunBareChild() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = BareProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"BareBenchWindow";
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  RegisterClassW(&wc);
  HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"bare", WS_OVERLAPPEDWINDOW, 50, 50, 438, 328, nullptr, nullptr,
                              wc.hInstance, nullptr);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  DestroyWindow(hwnd);
  return 0;
}

// The program itself; the first frame is the show animation's last one,
// less the pauses between its steps.
std::string steps;  // the program child's steps, " name@ms" each

void Note(const std::string& name, double ms) {
  steps += ' ';
  steps += name;
  steps += '@';
  steps += std::to_string(static_cast<int>(ms));
}

int RunProgramChild() {
  static double pauses = 0;
  static double entered = NowMs();
  static double firstFrame = 0;
  ApplicationOptions options;
  options.observer = [](std::string_view step, MainWindow& window) {
    Note(std::string(step), NowMs() - entered);
    if (step != "window-created") return;
    const HWND host = window.HostWindow();
    window.mainWindow->animationObserver = [host](const AnimationStep& s) {
      if (s.step != 0) {
        if (s.step == 1) {
          firstFrame = NowMs();
          Note("first-step", firstFrame - entered);
        }
        pauses += s.pauseMs;
        return;
      }
      Note("last-step", NowMs() - entered);
      Report(firstFrame, std::to_string(entered) + " " + std::to_string(NowMs() - pauses) + steps);
      PostMessageW(host, WM_CLOSE, 0, 0);
    };
  };
  return RunApplication(std::move(options));
}

std::string lastBreakdown;
double lastShown = -1;  // the program's fully shown frame less the animation's pauses

double LaunchChild(const char* mode) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring report =
      std::wstring(temp) + L"app_bench_" + std::to_wstring(GetCurrentProcessId()) + L".txt";
  DeleteFileW(report.c_str());
  SetEnvironmentVariableW(kReportVariable, report.c_str());
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(self) + L"\" " + ToWide(mode);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  const double launched = NowMs();
  if (!CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child)) return -1;
  WaitForSingleObject(child.hProcess, 30000);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  SetEnvironmentVariableW(kReportVariable, nullptr);
  std::ifstream in{std::filesystem::path(report)};
  double at = 0;
  if (!(in >> at)) return -1;
  double entered = 0;
  lastShown = -1;
  if (in >> entered >> lastShown) {
    lastShown -= launched;
    std::getline(in, lastBreakdown);
    lastBreakdown = "main() " + std::to_string(static_cast<int>(entered - launched)) + " ms after launch; then" +
                    lastBreakdown;
  }
  in.close();
  DeleteFileW(report.c_str());
  return at - launched;
}

// --- In-process measurements ---

// The slope of the least-squares line through the values, per step.
double SlopePerStep(const std::vector<double>& values) {
  const double n = static_cast<double>(values.size());
  if (n < 2) return 0;
  const double meanX = (n - 1) / 2;
  double meanY = 0;
  for (double v : values) meanY += v / n;
  double covariance = 0;
  double variance = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double dx = static_cast<double>(i) - meanX;
    covariance += dx * (values[i] - meanY);
    variance += dx * dx;
  }
  return covariance / variance;
}

struct SearchFigures {
  double totalMs = 0;
  double gapP99Ms = 0;
  double gapMaxMs = 0;
  UINT worstMessage = 0;
  std::size_t messages = 0;
};

// Starts a search through the window and runs the UI thread's loop until
// it ends, timing every message's handling.
SearchFigures SearchThroughWindow(const std::string& count) {
  driver::Window().countEdit->Text(count);
  const POINT button = driver::Centre(window_layout::kSearchButton);
  std::vector<double> gaps;
  double worst = 0;
  UINT worstMessage = 0;
  const double start = CounterMs();
  driver::Click(button.x, button.y);
  bool started = false;
  for (;;) {
    const int running = driver::Window().RunningSearches();
    started = started || running > 0;
    if (started && running == 0) break;
    if (!started && CounterMs() - start > 5000) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      const double before = CounterMs();
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      gaps.push_back(CounterMs() - before);
      if (gaps.back() > worst) {
        worst = gaps.back();
        worstMessage = msg.message;
      }
    }
  }
  SearchFigures figures;
  figures.totalMs = CounterMs() - start;
  figures.gapP99Ms = Percentile(gaps, 0.99);
  figures.gapMaxMs = gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
  figures.messages = gaps.size();
  figures.worstMessage = worstMessage;
  return figures;
}

struct CheckFigures {
  double totalMs = 0;
  double gapP99Ms = 0;
  double gapMaxMs = 0;
  std::size_t turns = 0;
};

// Ctrl+L in the list, then the UI thread's loop until every link has
// reported. A turn is one look at the queue with what it runs: the reports
// are sent messages, which run inside PeekMessage, so the look is timed
// with the dispatch of the message it returns.
CheckFigures CheckThroughWindow() {
  const POINT first = driver::RowPoint(1);
  driver::Click(first.x, first.y);
  std::vector<double> gaps;
  const double start = CounterMs();
  driver::CtrlKey('L');
  while (driver::Window().LinkChecksRunning() && CounterMs() - start < 60000) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    for (;;) {
      const double before = CounterMs();
      MSG msg;
      const bool got = PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
      if (got) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      gaps.push_back(CounterMs() - before);
      if (!got) break;
    }
  }
  CheckFigures figures;
  figures.totalMs = CounterMs() - start;
  figures.gapP99Ms = Percentile(gaps, 0.99);
  figures.gapMaxMs = gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
  figures.turns = gaps.size();
  return figures;
}

double BareFetchMs(const LoopbackHttpServer& server) {
  const std::string base = server.BaseUrl() + "/s?wd=site%3A%28pan.baidu.com%29%20k";
  const double start = CounterMs();
  FetchPage(base);
  for (int i = 0; i < 10; ++i) FetchPage(base + "&pn=" + std::to_string(i * 10));
  return CounterMs() - start;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--bare") return RunBareChild();
  if (mode == "--program") return RunProgramChild();

  // 1. Start-up.
  std::vector<double> bare;
  std::vector<double> program;
  std::vector<double> shown;
  LaunchChild("--bare");  // warm the file cache for both
  LaunchChild("--program");
  for (int i = 0; i < kLaunches; ++i) {
    bare.push_back(LaunchChild("--bare"));
    program.push_back(LaunchChild("--program"));
    shown.push_back(lastShown);
  }
  std::printf("program start-up (last launch): %s\n", lastBreakdown.c_str());
  const double bareMs = Median(bare);
  const double programMs = Median(program);
  const double shownMs = Median(shown);
  std::printf("start-up to the first presented frame: program %.1f ms, bare Win32 window %.1f ms, ratio %.2f "
              "(aim <= 1.5)\n",
              programMs, bareMs, programMs / bareMs);
  std::printf("start-up to the fully shown window, the animation's 400 ms of pauses taken out (its ten frames "
              "counted): %.1f ms, ratio %.2f\n",
              shownMs, shownMs / bareMs);

  // 2. A 100-result search through the window.
  // Pages about the size of the real engine's (250 KB).
  LoopbackHttpServer server(showcase_engine::Engine(10, 100000, "1,230", 250 * 1024));
  if (!driver::Open("127.0.0.1:" + std::to_string(server.Port()))) return 1;
  const size_t emptyWindowBytes = PrivateBytes();
  const POINT keyword = driver::Centre(window_layout::kKeywordEdit);
  driver::Click(keyword.x, keyword.y);
  driver::Type("k");
  SearchThroughWindow("100");  // warm-up
  std::vector<double> totals;
  std::vector<double> fetches;
  std::vector<double> gaps;
  double worstGap = 0;
  UINT worstMessage = 0;
  for (int i = 0; i < 5; ++i) {
    fetches.push_back(BareFetchMs(server));
    const SearchFigures figures = SearchThroughWindow("100");
    totals.push_back(figures.totalMs);
    gaps.push_back(figures.gapP99Ms);
    if (figures.gapMaxMs > worstGap) {
      worstGap = figures.gapMaxMs;
      worstMessage = figures.worstMessage;
    }
  }
  const double totalMs = Median(totals);
  const double fetchMs = Median(fetches);
  std::printf("100-result search through the window: %.1f ms, bare fetch of its 11 pages %.1f ms, ratio %.2f "
              "(aim <= 1.1); %d rows\n",
              totalMs, fetchMs, totalMs / fetchMs, driver::Window().resultList->GetItemCount());
  bench_support::PrintTableRow("a 100-result search through the window against the bare fetch",
                               bench_support::Cell("%.1f ms (%.2f x)", totalMs, totalMs / fetchMs),
                               bench_support::Cell("bare fetch of its 11 pages %.1f ms", fetchMs), "<= 1.1 x",
                               totalMs <= 1.1 * fetchMs);
  std::printf("UI thread message gap during the search: p99 %.2f ms (aim <= 16), worst %.2f ms (message %u)\n",
              Median(gaps), worstGap, worstMessage);

  // 3. Growth over time: 300 searches in a row (20 rows, 3 requests each),
  // the private bytes after each (the server's record of the requests
  // dropped, the requests' helper threads given a moment to end); the first
  // 100 let the heap settle, the slope of the last 200 says whether anything
  // still grows. The same requests made bare in the same way show the
  // platform's own share (Wine's WinInet keeps some 150 bytes per request).
  constexpr int kSearches = 300;
  constexpr int kSettling = 100;
  const auto growthPerStep = [&](const std::function<void()>& step) {
    std::vector<double> bytesAfter;
    for (int i = 0; i < kSearches; ++i) {
      step();
      server.ForgetRequests();
      testing_support::PumpFor(20);
      if (i >= kSettling) bytesAfter.push_back(static_cast<double>(PrivateBytes()));
    }
    return SlopePerStep(bytesAfter) / 1024.0;
  };
  const double searchKb = growthPerStep([] { SearchThroughWindow("20"); });
  const std::string base = "127.0.0.1:" + std::to_string(server.Port());
  const double bareKb = growthPerStep([&] {
    for (const std::optional<long long> offset : {std::optional<long long>{}, std::optional<long long>{0},
                                                  std::optional<long long>{10}}) {
      FetchOutcome outcome;
      const std::string url = offset ? BuildSearchUrl(base, "pan.baidu.com", "k", *offset)
                                     : BuildSearchUrl(base, "pan.baidu.com", "k");
      FetchPage(url, FetchControl{}, outcome);
    }
  });
  std::printf("private bytes over %d searches through the window, slope over the last %d: %+.2f KB per search; "
              "the same 3 requests made bare: %+.2f KB; the search's own: %+.2f KB per search (aim flat: within "
              "1 KB)\n",
              kSearches, kSearches - kSettling, searchKb, bareKb, searchKb - bareKb);

  // 4. 1,000 rows.
  SearchThroughWindow("1000");
  const size_t thousandRowsBytes = PrivateBytes();
  std::printf("private bytes: %.1f MB with 1,000 rows (aim <= 30 MB; %d rows), %.1f MB with the empty window "
              "before, rows cost %.1f MB\n",
              static_cast<double>(thousandRowsBytes) / 1048576.0, driver::Window().resultList->GetItemCount(),
              static_cast<double>(emptyWindowBytes) / 1048576.0,
              (static_cast<double>(thousandRowsBytes) - static_cast<double>(emptyWindowBytes)) / 1048576.0);
  driver::Close();

  // Checking 100 links through the window.
  const std::unique_ptr<LoopbackShareService> shares = showcase_shares::Service(nullptr, 50);
  LoopbackHttpServer shareEngine(showcase_engine::Engine(10, 100, "1,230", 0, showcase_shares::LinksOn(*shares)));
  if (!driver::Open("127.0.0.1:" + std::to_string(shareEngine.Port()), showcase_shares::Setup())) return 1;
  const POINT keywordBox = driver::Centre(window_layout::kKeywordEdit);
  driver::Click(keywordBox.x, keywordBox.y);
  driver::Type("k");
  SearchThroughWindow("100");
  std::vector<double> checkGaps;
  double worstCheckGap = 0;
  double checkMs = 0;
  std::size_t turns = 0;
  for (int i = 0; i < 3; ++i) {
    const CheckFigures figures = CheckThroughWindow();
    checkGaps.push_back(figures.gapP99Ms);
    worstCheckGap = std::max(worstCheckGap, figures.gapMaxMs);
    checkMs = figures.totalMs;
    turns = figures.turns;
  }
  std::printf("UI thread message gap while checking 100 links through the window (five hosts, 50 ms answers, "
              "%.0f ms, %zu turns of the loop): p99 %.2f ms (aim <= 16), worst %.2f ms\n",
              checkMs, turns, Median(checkGaps), worstCheckGap);
  driver::Close();
  return 0;
}
