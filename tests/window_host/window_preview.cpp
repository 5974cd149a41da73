// A window to look at: a skinned toolkit window with the sky picture, the
// standard caption (icon, title, close, minimise, menu, settings) and two
// labels, shown with the fade-in. Run it under scripts/screenshot.sh:
//   scripts/screenshot.sh --crop 438x328+700+300 -- build/tests/window_host/window_host_preview.exe [--hover]
// With --hover the pointer is moved onto the close button after a moment
// (SetCursorPos: the real mouse path). The window closes by its close
// button or by itself after half a minute.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/text.h"
#include "ui/gfx/argb_color.h"
#include "ui/controls/buttons/caption_button.h"
#include "ui/controls/display/label.h"
#include "ui/gfx/text_drawing.h"
#include "ui/core/toolkit.h"
#include "ui/host/toolkit_startup.h"
#include "ui/core/window.h"
#include "ui/host/caption_bar.h"

namespace {

using testing_support::Gbk;

constexpr int kX = 700;
constexpr int kY = 300;
constexpr int kWidth = 438;
constexpr int kHeight = 328;
constexpr UINT_PTR kHoverTimer = 1;
constexpr UINT_PTR kCheckHoverTimer = 2;
constexpr UINT_PTR kQuitTimer = 3;

std::vector<std::uint8_t> ReadFixture(const char* name) {
  std::ifstream file(std::string(EX_FIXTURE_DIR) + "/" + name, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

LRESULT CALLBACK PreviewProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

}  // namespace

int main(int argc, char** argv) {
  const bool hover = argc > 1 && std::strcmp(argv[1], "--hover") == 0;
  ToolkitStartup();
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = PreviewProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hIcon = ClassIcon();
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = L"WindowHostPreview";
  RegisterClassExW(&wc);
  const std::wstring title = L"\u7F51\u76D8\u8D44\u6E90\u641C\u7D22";  // the product's name
  HWND host = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, title.c_str(), WS_POPUP | WS_MINIMIZEBOX, kX, kY,
                              kWidth, kHeight, nullptr, nullptr, wc.hInstance, nullptr);
  if (!host) return 1;

  const std::vector<std::uint8_t> sky = ReadFixture("sky.jpg");
  Ex_Window window;
  WindowCreateOptions options;
  options.backgroundImage = sky;
  options.captionFlags = 1328;
  options.blurBehind = true;
  if (!window.Create(host, options)) return 1;

  Ex_Label headline;
  LabelOptions headlineOptions;
  headlineOptions.textColor = draw::MakeArgb(kWhite, 250);
  headlineOptions.fontSize = 22;
  headlineOptions.fontStyle = 1;  // bold
  headlineOptions.textEffect = text_effect::kGlow;
  headlineOptions.effectColor = draw::MakeArgb(RGB(0x1D, 0x4E, 0x89), 150);
  // Laid out as a text block: a single line's layout height is one font
  // height, which cuts the glyphs of this font short at 22 pixels.
  headlineOptions.wordWrap = true;
  headline.Create(host, 24, 58, kWidth - 48, 36, Gbk("搜索网盘中的公开分享"), headlineOptions);

  Ex_Label status;
  LabelOptions statusOptions;
  statusOptions.textColor = draw::MakeArgb(RGB(0x1E, 0x3A, 0x5F), 235);
  statusOptions.fontSize = 13;
  statusOptions.backMode = 1;
  statusOptions.backColor1 = draw::MakeArgb(kWhite, 170);
  statusOptions.backColor2 = draw::MakeArgb(kWhite, 120);
  statusOptions.border = draw::MakeArgb(kWhite, 200);
  statusOptions.align = 1;  // centred
  status.Create(host, 24, 104, kWidth - 48, 26, Gbk("资源数:1024   ·   双击打开"), statusOptions);

  window.Show(1, 400);
  if (hover) SetTimer(host, kHoverTimer, 700, nullptr);
  SetTimer(host, kQuitTimer, 30000, nullptr);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == host && msg.wParam == kHoverTimer) {
      KillTimer(host, kHoverTimer);
      const RectF close = CaptionBarOf(window)->captionButtons.front()->rect;
      // From off the window first: a pointer already resting there would not move.
      SetCursorPos(kX - 100, kY - 100);
      MSG ignored;
      PeekMessageW(&ignored, nullptr, 0, 0, PM_NOREMOVE);
      Sleep(100);
      SetCursorPos(kX + static_cast<int>(close.x + close.width / 2), kY + static_cast<int>(close.y + close.height / 2));
      SetTimer(host, kCheckHoverTimer, 600, nullptr);
      continue;
    }
    if (msg.message == WM_TIMER && msg.hwnd == host && msg.wParam == kCheckHoverTimer) {
      KillTimer(host, kCheckHoverTimer);
      auto* button = CaptionBarOf(window)->captionButtons.front().get();
      if (button->skinState != skin_state::kHover) {
        // The pointer did not reach the window: light the button up directly.
        std::printf("preview: hover driven with event 10242\n");
        button->SendEvent(control_event::kMouseEnter, 0, 0);
      } else {
        std::printf("preview: hover reached the button through the mouse\n");
      }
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
