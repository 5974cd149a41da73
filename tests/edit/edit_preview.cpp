// A window to look at: edit boxes as the program uses them (keyword with a
// selection and the caret, count, domain), a multi-line box, and on request
// the edit menu or a menu with a sub-menu. Run it under scripts/screenshot.sh:
//   scripts/screenshot.sh --crop 438x328+700+300 -- build/tests/edit/edit_preview.exe [--menu | --submenu]
// The window closes by itself after half a minute.
#include <windows.h>

#include <string>

#include "base/text_codec.h"
#include "tests/support/text.h"
#include "ui/controls/edit/edit.h"
#include "ui/controls/edit/edit_context_menu.h"
#include "ui/controls/display/label.h"
#include "ui/controls/menu/menu_model.h"
#include "ui/core/toolkit.h"
#include "ui/core/window.h"
#include "ui/host/toolkit_startup.h"

namespace {

using testing_support::Gbk;

// The position and size match the crop passed to scripts/screenshot.sh, so the window fills the
// captured area.
constexpr int kX = 700;
constexpr int kY = 300;
constexpr int kWidth = 438;
constexpr int kHeight = 328;
// The ids of host timers that OnTimer tells apart.
constexpr UINT_PTR kMenuTimer = 1;
constexpr UINT_PTR kQuitTimer = 2;

enum class Show { Boxes, EditMenu, Submenu, LongLine };
Show show = Show::Boxes;
HWND host = nullptr;
Ex_Window* mainWindow = nullptr;
Ex_Edit* keywordBox = nullptr;
Ex_MenuModel sampleMenu;
Ex_MenuModel sampleSubmenu;
// Set by the menu's show handler and read by a timer callback that has no captures, since only a
// captureless lambda converts to a TIMERPROC.
HWND openMenu = nullptr;

void CALLBACK OnTimer(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  // Killing each timer as it fires makes both timers one-shot.
  KillTimer(hwnd, id);
  if (id == kQuitTimer) {
    // Destroying the host leads to WM_DESTROY and PostQuitMessage, which ends the loop in main.
    DestroyWindow(hwnd);
    return;
  }
  if (show == Show::EditMenu) {
    // A right click on the keyword box, as the mouse would give it.
    const POINT at{static_cast<LONG>(keywordBox->rect.x + 60), static_cast<LONG>(keywordBox->rect.y + 12)};
    POINT screen = at;
    ClientToScreen(host, &screen);
    // The screen cursor is moved to the same point the messages carry, so the real cursor position
    // agrees with them.
    SetCursorPos(screen.x, screen.y);
    SendMessageW(host, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    SendMessageW(host, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageW(host, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  } else if (show == Show::Submenu) {
    POINT screen{300, 120};
    ClientToScreen(host, &screen);
    SetCursorPos(screen.x, screen.y);
    // The sub-menu case opens the sample menu directly, and its show handler then walks into the
    // sub-menu.
    sampleMenu.Popup(host, 0, 0);
  }
}

LRESULT CALLBACK PreviewProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Quitting on WM_DESTROY is what lets both the quit timer and closing the window end the
  // program.
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

void BuildSampleMenus() {
  // The sub-menu is filled first; the main menu's sorting item refers to it by address, and both
  // models are globals that outlive the menus.
  sampleSubmenu.AddItem(ToWide(Gbk("按文件名(&N)")), std::nullopt, 4, 0, true, 301);
  sampleSubmenu.AddItem(ToWide(Gbk("按大小(&S)")), std::nullopt, 0, 0, true, 302);
  sampleSubmenu.AddItem(ToWide(Gbk("按日期(&D)")), std::nullopt, 0, 0, true, 303);
  sampleMenu.AddItem(ToWide(Gbk("打开链接(&O)")), std::nullopt, 0, 0, true, 201);
  sampleMenu.AddItem(ToWide(Gbk("复制地址(&C)")), std::nullopt, 0, 0, true, 202);
  sampleMenu.AddItem(L"", std::nullopt, 0, 1, true, 0);
  // Passing &sampleSubmenu in place of an item id attaches the sub-menu to this item.
  sampleMenu.AddItem(ToWide(Gbk("排序方式(&R)")), std::nullopt, 0, 2, true, &sampleSubmenu);
  sampleMenu.AddItem(ToWide(Gbk("显示文件大小(&Z)")), std::nullopt, 4, 0, true, 204);
  // Once the menu is on screen, the keys walk down to the sub-menu item and open it.
  sampleMenu.SetShowHandler([](HWND menu, bool isTopLevel) {
    // The show handler also runs for the sub-menu, which must not restart the key walk.
    if (!isTopLevel) return;
    openMenu = menu;
    // A 300 ms delay lets the menu appear before the keys arrive.
    SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
      KillTimer(nullptr, id);
      // The keys are posted, not sent, so the menu handles them in order from its own queue, after
      // it has finished showing.
      for (int i = 0; i < 3; ++i) PostMessageW(openMenu, WM_KEYDOWN, VK_DOWN, 0);
      PostMessageW(openMenu, WM_KEYDOWN, VK_RIGHT, 0);
    });
  });
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    // Each argument is checked in turn, so when several flags are given the last one wins.
    if (std::string(argv[i]) == "--menu") show = Show::EditMenu;
    if (std::string(argv[i]) == "--submenu") show = Show::Submenu;
    if (std::string(argv[i]) == "--long") show = Show::LongLine;
  }
  ToolkitStartup();
  BuildSampleMenus();
  WNDCLASSW wc{};
  wc.lpfnWndProc = PreviewProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"EditPreview";
  // Without a class cursor the pointer shape over the host would be whatever it was when it
  // entered.
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  RegisterClassW(&wc);
  host = CreateWindowExW(0, L"EditPreview", ToWide(Gbk("文本输入")).c_str(), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                         kX, kY, kWidth, kHeight, nullptr, nullptr, wc.hInstance, nullptr);
  Ex_Window window;
  mainWindow = &window;
  WindowCreateOptions options;
  options.backgroundColour = RGB(0x4A, 0x86, 0xC8);
  window.Create(host, options);

  Ex_Label keywordLabel, countLabel, domainLabel, notesLabel;
  LabelOptions labelOptions;
  labelOptions.textColor = 0xF0FFFFFF;
  keywordLabel.Create(host, 16, 44, 60, 22, Gbk("关键词:"), labelOptions);
  countLabel.Create(host, 16, 78, 60, 22, Gbk("数量:"), labelOptions);
  domainLabel.Create(host, 170, 78, 60, 22, Gbk("域名:"), labelOptions);
  notesLabel.Create(host, 16, 112, 80, 22, Gbk("备注:"), labelOptions);

  Ex_Edit keyword, count, domain, notes;
  keywordBox = &keyword;
  EditOptions keywordOptions;
  keywordOptions.text = Gbk("网盘 资源 search");
  if (show == Show::LongLine) {
    // A 3,000-character line, to look at how its end is drawn when scrolled there.
    std::string longText;
    // size() counts bytes, so each two-byte character counts twice toward the 3,000.
    for (int i = 0; longText.size() < 3000; ++i) longText += Gbk("资源") + std::to_string(i) + " ";
    keywordOptions.text = longText;
  }
  keyword.Create(host, 76, 42, 340, 26, keywordOptions);
  EditOptions countOptions;
  countOptions.text = "100";
  countOptions.inputMode = edit_input_mode::kInteger;
  count.Create(host, 76, 76, 80, 26, countOptions);
  EditOptions domainOptions;
  domainOptions.text = "pan.example.com";
  domain.Create(host, 230, 76, 186, 26, domainOptions);
  // Fourteen long lines, each ending in CR LF, are meant to overflow the box both down and across.
  EditOptions notesOptions;
  notesOptions.multiLine = true;
  std::string notesText;
  for (int i = 1; i <= 14; ++i) {
    notesText += Gbk("第") + std::to_string(i) + Gbk("行：共享文件的说明文字，可以很长很长，超出宽度时出现横向滚动条") + "\r\n";
  }
  notesOptions.text = notesText;
  notes.Create(host, 76, 110, 340, 200, notesOptions);

  // Showing and updating the host before setting focus means the key messages below act on a box
  // that has already been laid out.
  ShowWindow(host, SW_SHOW);
  UpdateWindow(host);
  SetForegroundWindow(host);
  // The keyword box has the focus with "资源 search" selected (a long line:
  // its last ten characters).
  window.RequestFocus(&keyword);
  if (show == Show::LongLine) {
    SendMessageW(host, WM_KEYDOWN, VK_END, 0);
  } else {
    // The selection is made with real key messages, so the caret and selection follow the box's
    // own key handling.
    for (int i = 0; i < 3; ++i) SendMessageW(host, WM_KEYDOWN, VK_RIGHT, 0);
  }
  BYTE state[256] = {};
  GetKeyboardState(state);
  // Shift is marked as held in the thread's keyboard state, so the box treats the next keys as
  // extending the selection.
  state[VK_SHIFT] = 0x80;
  SetKeyboardState(state);
  if (show == Show::LongLine) {
    for (int i = 0; i < 10; ++i) SendMessageW(host, WM_KEYDOWN, VK_LEFT, 0);
  } else {
    SendMessageW(host, WM_KEYDOWN, VK_END, 0);
  }
  // Shift is released again, so later input is not treated as a selection.
  state[VK_SHIFT] = 0;
  SetKeyboardState(state);

  // The menu timer starts only for the menu modes; in the long-line mode OnTimer does nothing for
  // it. The 800 ms delay lets the boxes draw first.
  if (show != Show::Boxes) SetTimer(host, kMenuTimer, 800, OnTimer);
  SetTimer(host, kQuitTimer, 30000, OnTimer);
  MSG msg;
  // GetMessageW returns 0 on WM_QUIT and -1 on error, and either ends the loop. TranslateMessage
  // turns the key messages of a real keystroke into WM_CHAR.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
