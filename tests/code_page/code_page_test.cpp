// The main window's texts where Windows meets them: the title, the status
// and cell tooltips and the clipboard keep their characters whatever the
// system's ANSI code page is. The suite runs in the ordinary prefix (code
// page 936) and again in one whose code page is 1252, where a text handed
// over as ANSI would turn into mojibake ("µÚ2Ò³" for "第2页").
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "app/main_window_layout.h"
#include "tests/app/main_window_driver.h"
#include "tests/app/main_window_fixture.h"
#include "tests/app/showcase_engine.h"
#include "tests/support/text.h"

namespace driver = main_window_driver;
using testing_support::GbkToUtf8;
using testing_support::Wide;

namespace {

// The code page this run is made for: NETDISK_CODE_PAGE, which the test
// script sets for the second run, or 936.
UINT ExpectedCodePage() {
  wchar_t value[16] = {};
  const DWORD length = GetEnvironmentVariableW(L"NETDISK_CODE_PAGE", value, 16);
  return length > 0 && length < 16 ? static_cast<UINT>(std::wcstoul(value, nullptr, 10)) : 936;
}

// The text of the window's one tooltip tool, as the tooltip holds it.
std::wstring ToolText(const Ex_Window& window) {
  wchar_t text[512] = {};
  TOOLINFOW info = window.toolInfo;
  info.lpszText = text;
  SendMessageW(window.tooltipHwnd.Get(), TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&info));
  return text;
}

std::wstring ClipboardUnicodeText() {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return L"<clipboard busy>";
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = wide;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

}  // namespace

TEST(CodePage, TheSystemCodePageIsTheOneThisRunIsMadeFor) { EXPECT_EQ(GetACP(), ExpectedCodePage()); }

TEST_F(MainWindowTest, TitleTooltipsAndClipboardKeepTheirCharacters) {
  Open(showcase_engine::Engine(10, 1000));
  wchar_t title[64] = {};
  GetWindowTextW(host, title, 64);
  EXPECT_EQ(std::wstring(title), Wide("网盘资源搜索"));

  // A Chinese keyword typed, selected and copied reaches the clipboard as UTF-16.
  TypeInto(window_layout::kKeywordEdit, "资料");
  driver::CtrlKey('A');
  driver::CtrlKey('C');
  EXPECT_EQ(ClipboardUnicodeText(), Wide("资料"));

  ASSERT_TRUE(SearchAndWait());
  ASSERT_GE(App().resultList->GetItemCount(), 3);
  // Hovering the status line shows its whole text in the tooltip.
  const POINT status = driver::Centre(window_layout::kStatusLabel);
  driver::MoveTo(status.x, status.y);
  EXPECT_EQ(ToolText(*App().mainWindow), Wide("资源数:1,230"));
  // Hovering a cell shows the cell's text.
  const POINT cell = driver::RowPoint(2);
  driver::MoveTo(cell.x, cell.y);
  const std::string fileTitle = GbkToUtf8(App().resultList->GetItemText(2, 2));
  ASSERT_TRUE(std::any_of(fileTitle.begin(), fileTitle.end(), [](char c) { return c & 0x80; }))
      << fileTitle << " holds no Chinese character";
  EXPECT_EQ(ToolText(*App().mainWindow), Wide(fileTitle));
}
