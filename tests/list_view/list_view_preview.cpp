// A window to look at: the result list as the program shows it, on the main
// window's background with the standard caption, filled with 50 rows,
// scrolled halfway, one row selected and the pointer over another. Run it
// under scripts/screenshot.sh:
//   scripts/screenshot.sh --crop 438x328+700+300 -- build/tests/list_view/list_view_preview.exe
// --icon and --list show the same rows in the icon grid and the list mode,
// --checks the report with check boxes, --sorted the report sorted by size,
// largest first, with the header's arrow. The window closes by its close
// button or by itself after half a minute.
#include <windows.h>

#include <cstdio>
#include <string>

#include "app/search/result_sort.h"
#include "embedded_resources.h"
#include "tests/list_view/list_view_fixture.h"
#include "tests/support/text.h"
#include "ui/controls/list/list_view.h"
#include "ui/core/toolkit.h"
#include "ui/core/window.h"
#include "ui/host/toolkit_startup.h"

namespace {

using testing_support::Gbk;

constexpr int kX = 700;
constexpr int kY = 300;
constexpr int kWidth = 438;
constexpr int kHeight = 328;
constexpr UINT_PTR kHoverTimer = 1;
constexpr UINT_PTR kQuitTimer = 2;

LRESULT CALLBACK PreviewProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

const char* const kTitles[] = {"2024 年度报告合集.pdf", "课程讲义 第三章.pptx", "摄影作品 原图打包.zip",
                               "旅行笔记.docx", "开源工具 安装包.exe", "音乐 精选专辑.rar",
                               "数据集 样本.csv", "电子书 三体全集.epub"};
const char* const kSizes[] = {"12.4M", "3.1M", "842M", "156K", "45.0M", "210M", "8.8M", "2.6M"};

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  ToolkitStartup();
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = PreviewProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = L"ListViewPreview";
  RegisterClassExW(&wc);
  HWND host = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"\u7F51\u76D8\u8D44\u6E90\u641C\u7D22",
                              WS_POPUP | WS_MINIMIZEBOX, kX, kY, kWidth, kHeight, nullptr, nullptr, wc.hInstance,
                              nullptr);
  if (!host) return 1;

  Ex_Window window;
  WindowCreateOptions options;
  options.backgroundImage = WindowImageBytes(embedded::MainBackgroundJpg,
                                             embedded::MainBackgroundJpg + embedded::MainBackgroundJpgSize);
  options.captionFlags = 1028;
  if (!window.Create(host, options)) return 1;

  Ex_ListView list;
  ListViewOptions listOptions;
  if (mode == "--icon") listOptions.viewMode = kListIconView;
  if (mode == "--list") listOptions.viewMode = kListListView;
  if (mode == "--checks") listOptions.checkBoxes = true;
  list.Create(host, 11, 100, 416, 216, listOptions);
  if (mode == "--icon" || mode == "--list") {
    list.InsertColumn(0, Gbk("文件标题"), 200);
    for (int i = 0; i < 50; ++i) list.InsertItem(std::nullopt, Gbk(kTitles[i % 8]));
  } else {
    list_view_tests::AddResultColumns(list);
    for (int i = 0; i < 50; ++i) {
      list_view_tests::AppendResultRow(list, Gbk(kTitles[i % 8]));
      list.SetItemText(i + 1, 3, kSizes[(i * 5) % 8]);
      if (mode == "--checks" && i % 3 == 0) list.SetItemChecked(i + 1, 1);
    }
  }
  if (mode == "--sorted") {
    list.SortItems(
        [](const ListRow& a, const ListRow& b) {
          return CompareSizeCells(a.cellTexts[2], b.cellTexts[2], SortDirection::kDescending);
        },
        3, kListSortDescending);
  }
  window.Show(1, 300);

  // Scrolled halfway, one row selected.
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  const int range = list.vScrollBar.Maximum();
  list.SendEvent(list_message::kScrollTo, 0, range / 2);
  list.SelectedItem(list.FirstVisible() + 2);
  SetTimer(host, kHoverTimer, 500, nullptr);
  SetTimer(host, kQuitTimer, 30000, nullptr);

  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == host && msg.wParam == kHoverTimer) {
      KillTimer(host, kHoverTimer);
      // The pointer over the sixth visible row, through the window's own routing.
      const int row = list.FirstVisible() + 5;
      const float y = list.rect.y + list.itemsRect.y + list.scrollY +
                      static_cast<float>((row - 1) * list.rowHeight + list.rowHeight / 2);
      SendMessageW(host, WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<int>(list.rect.x) + 120, static_cast<int>(y)));
      std::printf("preview: rows %d..%d shown, row %d selected, row %d hovered\n", list.FirstVisible(),
                  list.LastVisible(), list.SelectedItem(), list.HoverRow());
      std::fflush(stdout);
      continue;
    }
    if (msg.message == WM_TIMER && msg.hwnd == host && msg.wParam == kQuitTimer) {
      DestroyWindow(host);
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
