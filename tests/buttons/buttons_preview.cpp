// Windows to look at: the buttons and radios on the sky window, and message
// boxes. Run under scripts/screenshot.sh, for example:
//   scripts/screenshot.sh --crop 438x328+700+300 -- build/tests/buttons/buttons_preview.exe controls
//   scripts/screenshot.sh -- build/tests/buttons/buttons_preview.exe msgbox 3 32
// "controls": push buttons in their four looks, a dialog button with the
// focus (its light spot running), and a radio group in every state.
// "radio-focus": the same with the keyboard focus on a radio.
// "msgbox SET ICON [round]": the window with a message box of that button
// set and icon type over it. Everything closes by itself after 20 seconds.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/text.h"
#include "ui/controls/buttons/button.h"
#include "ui/controls/buttons/dialog_button.h"
#include "ui/controls/display/label.h"
#include "ui/controls/msg_box/msg_box.h"
#include "ui/controls/buttons/radio.h"
#include "ui/core/toolkit.h"
#include "ui/core/window.h"
#include "ui/host/toolkit_startup.h"

namespace {

using testing_support::Gbk;

constexpr int kX = 700;
constexpr int kY = 300;
constexpr int kWidth = 438;
constexpr int kHeight = 328;
constexpr UINT_PTR kQuitTimer = 3;

std::vector<std::uint8_t> ReadFixture(const char* name) {
  std::ifstream file(std::string(EX_FIXTURE_DIR) + "/" + name, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

LRESULT CALLBACK PreviewProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_DESTROY) PostQuitMessage(0);
  if (msg == WM_TIMER && wparam == kQuitTimer) {
    // Also ends a message box's loop: the quit is passed on.
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

HWND CreateHost() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = PreviewProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hIcon = ClassIcon();
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = L"ButtonsPreview";
  RegisterClassExW(&wc);
  const std::wstring title = L"\u7F51\u76D8\u8D44\u6E90\u641C\u7D22";
  return CreateWindowExW(0, wc.lpszClassName, title.c_str(), WS_POPUP | WS_MINIMIZEBOX, kX, kY, kWidth, kHeight,
                         nullptr, nullptr, wc.hInstance, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "controls";
  ToolkitStartup();
  HWND host = CreateHost();
  if (!host) return 1;
  const std::vector<std::uint8_t> sky = ReadFixture("sky.jpg");
  Ex_Window window;
  WindowCreateOptions options;
  options.backgroundImage = sky;
  options.captionFlags = 1328;
  if (!window.Create(host, options)) return 1;

  Ex_Button search, hot, pressed, focused;
  Ex_DialogButton dialog, dialogHot;
  Ex_Radio radios[4];
  Ex_Label note;
  search.Create(host, 24, 48, 56, 20, Gbk("搜索"));
  hot.Create(host, 90, 48, 56, 20, Gbk("悬停"));
  pressed.Create(host, 156, 48, 56, 20, Gbk("按下"));
  focused.Create(host, 222, 48, 80, 20, Gbk("焦点(&F)"));
  dialog.Create(host, 24, 88, 70, 26, Gbk("确认"));
  dialogHot.Create(host, 104, 88, 70, 26, Gbk("取消"));
  const char* captions[4] = {"百度网盘", "华为网盘", "115网盘", "自定义"};
  for (int i = 0; i < 4; ++i) radios[i].Create(host, static_cast<float>(8 + 76 * i), 134, 76, 20, Gbk(captions[i]));
  LabelOptions noteLook;
  noteLook.textColor = draw::MakeArgb(RGB(0x1E, 0x3A, 0x5F), 230);
  note.Create(host, 24, 170, 390, 20, Gbk("普通 / 悬停 / 按下 / 焦点；对话按钮的光点；单选按钮的四种状态"), noteLook);

  window.Show(0);
  // The looks that need a pointer or a key are driven directly.
  hot.SendEvent(control_event::kMouseEnter, 0, 0);
  pressed.Draw(2);
  dialogHot.SendEvent(control_event::kMouseEnter, 0, 0);
  radios[1].SendEvent(control_event::kMouseEnter, 0, 0);
  radios[2].Checked(true);
  radios[3].Checked(true, false);
  radios[3].SendEvent(control_event::kMouseEnter, 0, 0);
  if (mode == "radio-focus") {
    window.RequestFocus(&radios[2], FocusCause::kKeyboard);
  } else {
    window.RequestFocus(&focused, FocusCause::kKeyboard);
    // The dialog button shows its focus with the running spot only.
    dialog.SendEvent(control_event::kFocusGained, 0, 0);
  }
  SetTimer(host, kQuitTimer, 20000, nullptr);

  if (mode == "msgbox" && argc > 3) {
    MsgBoxOptions box;
    box.buttonSet = std::atoi(argv[2]);
    box.iconType = std::atoi(argv[3]);
    box.beep = false;
    box.roundButtons = argc > 4 && std::strcmp(argv[4], "round") == 0;
    const char* texts[] = {"请先输入欲查询资料的名称！", "确定要取消这次搜索吗？",
                           "无法连接到服务器。\n请检查网络后重试。", "是否保存当前的搜索结果？",
                           "要打开这个分享链接吗？", "连接超时。"};
    const int set = box.buttonSet < 0 ? 0 : (box.buttonSet > 5 ? 5 : box.buttonSet);
    Ex_MsgBox(host, Gbk(texts[set]), box);
    DestroyWindow(host);
    return 0;
  }

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
