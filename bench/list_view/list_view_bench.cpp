// Measures the result list in one run, side by side with the platform's own
// report list (SysListView32 of comctl32), both visible, 416 x 216, five
// columns, filled the way the search worker fills: GetItemCount, an append
// with the row number, then four cell texts, redraw at its default.
//
//   1. 10,000 rows appended on the UI thread: total time and time per row;
//   2. the same from a worker thread while the UI thread keeps pumping:
//      total time, and the UI thread's longest and 99th-percentile time
//      spent on one message (the gap before it can take the next);
//   3. SysListView32 with the same 10,000 rows on the UI thread;
//   4. one wheel notch on a 10,000-row list against one BitBlt of the window;
//   5. private bytes per row at 10,000 rows.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "base/text_codec.h"
#include "bench/support/median_time.h"
#include "bench/support/table_row.h"
#include "tests/support/resource_counts.h"
#include "ui/controls/list/list_view.h"
#include "ui/core/toolkit.h"
#include "ui/core/window.h"
#include "ui/host/toolkit_startup.h"

namespace {

constexpr int kRows = 10000;
constexpr int kWidth = 438;
constexpr int kHeight = 328;
constexpr float kListX = 11;
constexpr float kListY = 100;
constexpr int kListWidth = 416;
constexpr int kListHeight = 216;
const int kColumnWidths[] = {50, 200, 70, 0, 70};

// GBK texts as the worker writes them.
const std::string kTitle = "\xB5\xE7\xD7\xD3\xCA\xE9 \xC8\xFD\xCC\xE5\xC8\xAB\xBC\xAF 2024 \xD0\xDE\xB6\xA9\xB0\xE6.epub";
const std::string kSize = "12.4M";
const std::string kOpen = "\xCB\xAB\xBB\xF7\xB4\xF2\xBF\xAA";  // "double-click to open"
std::string Link(int n) { return "http://pan.example.com/s/1a2B3c4D5e6F7g" + std::to_string(n); }

double NowMs() {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void Drain() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Private committed bytes (Wine reports no PrivateUsage; the shared test
// support walks the address space there).
size_t PrivateBytes() { return testing_support::ProcessPrivateBytes(); }

void AppendRow(Ex_ListView& list) {
  const std::string number = std::to_string(list.GetItemCount() + 1);
  const int row = list.InsertItem(std::nullopt, number);
  list.SetItemText(row, 2, kTitle);
  list.SetItemText(row, 3, kSize);
  list.SetItemText(row, 4, Link(row));
  list.SetItemText(row, 5, kOpen);
}

struct ToolkitWindow {
  HWND host = nullptr;
  Ex_Window window;
  Ex_ListView list;

  explicit ToolkitWindow(int x) {
    host = CreateWindowExW(0, kToolkitWindowClass, L"bench", WS_POPUP, x, 40, kWidth, kHeight, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    WindowCreateOptions options;
    options.backgroundColour = RGB(0x5A, 0x8C, 0xC8);
    options.captionFlags = 0;
    window.Create(host, options);
    list.Create(host, kListX, kListY, kListWidth, kListHeight);
    const char* names[] = {"\xD0\xF2\xBA\xC5", "\xCE\xC4\xBC\xFE\xB1\xEA\xCC\xE2", "\xCE\xC4\xBC\xFE\xB4\xF3\xD0\xA1",
                           "URL", "\xB5\xD8\xD6\xB7"};
    for (int c = 0; c < 5; ++c) {
      list.InsertColumn(0, names[c], c == 0 ? std::nullopt : std::optional<int>(kColumnWidths[c]), 1);
    }
    window.Show(0);
    Drain();
  }
  ~ToolkitWindow() {
    DestroyWindow(host);
    Drain();
  }
};

// --- The platform's report list ---

// The texts an owner-data peer hands out (the quick run's peer for the notch).
std::wstring peerTexts[5];

LRESULT CALLBACK PeerHostProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NOTIFY) {
    auto* info = reinterpret_cast<NMLVDISPINFOW*>(lparam);
    if (info->hdr.code == LVN_GETDISPINFOW && (info->item.mask & LVIF_TEXT)) {
      const int column = info->item.iSubItem;
      std::wstring& text = peerTexts[column];
      if (column == 0) text = std::to_wstring(info->item.iItem + 1);
      if (column == 3) text = ToWide(Link(info->item.iItem + 1));
      lstrcpynW(info->item.pszText, text.c_str(), info->item.cchTextMax);
    }
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

struct PeerFigures {
  double fillMs = 0;   // 0 when the peer was not filled (quick run)
  double notchMs = 0;  // one wheel notch with its repaint
};

// One wheel notch of a native report list, with its repaint: down eight
// notches, then up eight, like ours.
double PeerNotchMs(HWND peer) {
  const LPARAM at = MAKELPARAM(static_cast<int>(kListX) + 550, static_cast<int>(kListY) + 100);
  int notch = 0;
  return bench_support::MedianMilliseconds(
      [&] {
        const short delta = (notch++ / 8) % 2 == 0 ? -WHEEL_DELTA : WHEEL_DELTA;
        SendMessageW(peer, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), at);
        UpdateWindow(peer);
      },
      16, 400);
}

// The platform's report list: filled with the same 10,000 rows (minutes
// under Wine), or with `quick` an owner-data list showing the same rows.
PeerFigures MeasurePeer(bool quick) {
  INITCOMMONCONTROLSEX init{sizeof(init), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&init);
  WNDCLASSW wc{};
  wc.lpfnWndProc = PeerHostProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"ListBenchPeerHost";
  RegisterClassW(&wc);
  HWND host = CreateWindowExW(0, wc.lpszClassName, L"peer", WS_POPUP | WS_VISIBLE, 500, 40, kWidth, kHeight, nullptr,
                              nullptr, wc.hInstance, nullptr);
  HWND peer = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | (quick ? LVS_OWNERDATA : 0),
                              static_cast<int>(kListX), static_cast<int>(kListY), kListWidth, kListHeight, host, nullptr,
                              wc.hInstance, nullptr);
  const wchar_t* names[] = {L"No", L"Title", L"Size", L"URL", L"Open"};
  for (int c = 0; c < 5; ++c) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = kColumnWidths[c];
    column.pszText = const_cast<wchar_t*>(names[c]);
    SendMessageW(peer, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
  }
  peerTexts[1] = ToWide(kTitle);
  peerTexts[2] = ToWide(kSize);
  peerTexts[4] = ToWide(kOpen);
  UpdateWindow(host);
  Drain();
  PeerFigures figures;
  if (quick) {
    SendMessageW(peer, LVM_SETITEMCOUNT, kRows, 0);
  } else {
    const double start = NowMs();
    for (int i = 0; i < kRows; ++i) {
      // The texts are code page 936, like the toolkit's: converted here as
      // the toolkit converts them, and handed over as UTF-16.
      const int count = static_cast<int>(SendMessageW(peer, LVM_GETITEMCOUNT, 0, 0));
      std::wstring number = ToWide(std::to_string(count + 1));
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = count;
      item.pszText = number.data();
      const int row = static_cast<int>(SendMessageW(peer, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
      std::wstring texts[4] = {ToWide(kTitle), ToWide(kSize), ToWide(Link(row + 1)), ToWide(kOpen)};
      for (int c = 0; c < 4; ++c) {
        LVITEMW sub{};
        sub.iSubItem = c + 1;
        sub.pszText = texts[c].data();
        SendMessageW(peer, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&sub));
      }
    }
    UpdateWindow(host);
    Drain();
    figures.fillMs = NowMs() - start;
  }
  const int count = static_cast<int>(SendMessageW(peer, LVM_GETITEMCOUNT, 0, 0));
  figures.notchMs = PeerNotchMs(peer);
  DestroyWindow(host);
  Drain();
  if (count != kRows) std::printf("  (peer list holds %d rows)\n", count);
  return figures;
}

// --- Ours ---

double UiThreadFillMs() {
  std::vector<double> runs;
  for (int run = 0; run < 3; ++run) {
    ToolkitWindow w(40);
    const double start = NowMs();
    for (int i = 0; i < kRows; ++i) AppendRow(w.list);
    Drain();  // the coalesced content-height update runs
    runs.push_back(NowMs() - start);
    if (w.list.GetItemCount() != kRows || !w.list.vScrollBar.visible) std::printf("  (fill incomplete)\n");
  }
  std::sort(runs.begin(), runs.end());
  return runs[1];
}

struct WorkerFill {
  double totalMs = 0;
  double longestGapMs = 0;
  double p99GapMs = 0;
  int turns = 0;
};

WorkerFill WorkerThreadFill() {
  ToolkitWindow w(40);
  std::atomic<bool> done{false};
  WorkerFill result;
  std::vector<double> gaps;
  const double start = NowMs();
  std::thread worker([&] {
    for (int i = 0; i < kRows; ++i) AppendRow(w.list);
    done = true;
  });
  // A gap is the time one turn of the loop keeps the thread from taking the
  // next message: the message's handling, with anything sent to it meanwhile.
  while (!done.load()) {
    const double turnStart = NowMs();
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      gaps.push_back(NowMs() - turnStart);
    } else {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
  }
  worker.join();
  Drain();
  result.totalMs = NowMs() - start;
  std::sort(gaps.begin(), gaps.end());
  result.turns = static_cast<int>(gaps.size());
  if (!gaps.empty()) {
    result.longestGapMs = gaps.back();
    result.p99GapMs = gaps[std::min(gaps.size() - 1, gaps.size() * 99 / 100)];
  }
  if (w.list.GetItemCount() != kRows) std::printf("  (worker fill incomplete)\n");
  return result;
}

void WheelAgainstBitBlt(double& notchMs, double& bitBltMs, bool breakdown) {
  ToolkitWindow w(40);
  for (int i = 0; i < kRows; ++i) AppendRow(w.list);
  Drain();
  w.window.RequestFocus(&w.list);
  const LPARAM at = MAKELPARAM(static_cast<int>(kListX) + 50, static_cast<int>(kListY) + 60);
  int notch = 0;
  notchMs = bench_support::MedianMilliseconds(
      [&] {
        // Down eight notches, then up eight, so the view stays inside the list.
        const short delta = (notch++ / 8) % 2 == 0 ? -WHEEL_DELTA : WHEEL_DELTA;
        SendMessageW(w.host, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), at);
      },
      16, 400);
  if (breakdown) {
    // Where a notch goes: all visible rows drawn, one row, the composition
    // of the three bitmaps with its push, the window's recomposition of the
    // list's area alone, and one repaint of the bar.
    std::printf("   rows %.3f ms, one row %.3f ms, present %.3f ms, recompose %.3f ms, bar %.3f ms\n",
                bench_support::MedianMilliseconds([&] { w.list.RenderRows(RowsBitmap::kReuse); }, 5, 50),
                bench_support::MedianMilliseconds([&] { w.list.RenderRow(w.list.FirstVisible() + 1, RowOutput::kRowsBitmap); }, 5, 50),
                bench_support::MedianMilliseconds([&] { w.list.Present(); }, 5, 50),
                bench_support::MedianMilliseconds(
                    [&] {
                      SendMessageW(w.host, toolkit_message::kRecompose, 0,
                                   HandOverBlock(std::make_unique<RectF>(w.list.rect)));
                    },
                    5, 50),
                bench_support::MedianMilliseconds([&] { w.list.vScrollBar.Paint(); }, 5, 50));
  }
  HDC screen = GetDC(w.host);
  HDC compose = w.window.composeSurface.dc.Get();
  bitBltMs = bench_support::MedianMilliseconds(
      [&] { BitBlt(screen, 0, 0, kWidth, kHeight, compose, 0, 0, SRCCOPY); }, 16, 400);
  ReleaseDC(w.host, screen);
}

double BytesPerRow() {
  ToolkitWindow w(40);
  Drain();
  const size_t before = PrivateBytes();
  for (int i = 0; i < kRows; ++i) AppendRow(w.list);
  Drain();
  const size_t after = PrivateBytes();
  return static_cast<double>(after > before ? after - before : 0) / kRows;
}

}  // namespace

int main(int argc, char** argv) {
  // --quick leaves out the platform list, whose fill takes minutes under Wine;
  // --breakdown prints where the time of a wheel notch goes.
  bool quick = false;
  bool breakdown = false;
  for (int i = 1; i < argc; ++i) {
    quick = quick || std::string(argv[i]) == "--quick";
    breakdown = breakdown || std::string(argv[i]) == "--breakdown";
  }
  ToolkitStartup();
  std::printf("list view benchmark: %d rows, 5 columns, 416 x 216 visible list\n", kRows);

  const double ours = UiThreadFillMs();
  std::printf("1. UI-thread fill:      %8.1f ms total, %6.2f us/row   (aim <= 200 ms, <= 20 us/row)\n", ours,
              1000.0 * ours / kRows);

  const WorkerFill fill = WorkerThreadFill();
  std::printf("2. worker-thread fill:  %8.1f ms total; UI gaps between messages: longest %.2f ms, p99 %.2f ms over %d messages"
              "   (aim <= 500 ms, p99 <= 16 ms)\n",
              fill.totalMs, fill.longestGapMs, fill.p99GapMs, fill.turns);

  const PeerFigures peerFigures = MeasurePeer(quick);
  const double peer = peerFigures.fillMs;
  if (!quick) std::printf("3. SysListView32 fill:  %8.1f ms total, %6.2f us/row;  ours is %.1fx faster   (aim >= 50x)\n", peer,
              1000.0 * peer / kRows, peer / ours);

  double notch = 0, bitBlt = 0;
  WheelAgainstBitBlt(notch, bitBlt, breakdown);
  std::printf("4. wheel notch:         %8.3f ms; one window BitBlt %.3f ms; ratio %.1fx   (aim <= 20x)\n", notch,
              bitBlt, notch / bitBlt);
  std::printf("   SysListView32 notch with the same rows%s: %.3f ms; ours / native %.2f\n",
              quick ? " (owner data)" : "", peerFigures.notchMs, notch / peerFigures.notchMs);
  bench_support::PrintTableRow("one wheel notch on a 10,000-row list",
                               bench_support::Cell("%.3f ms = %.0f x BitBlt", notch, notch / bitBlt),
                               bench_support::Cell("SysListView32 notch %.3f ms; BitBlt %.4f ms", peerFigures.notchMs, bitBlt),
                               "<= native notch and <= 50 x BitBlt",
                               notch <= peerFigures.notchMs && notch <= 50 * bitBlt);

  const double perRow = BytesPerRow();
  std::printf("5. memory:              %8.0f private bytes per row at %d rows   (aim <= 1024)\n", perRow, kRows);
  return 0;
}
