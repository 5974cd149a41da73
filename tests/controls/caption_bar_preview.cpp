// A window to look at: a toolkit window with an icon, a title, a row of
// caption buttons and a status line over a coloured background, laid out as
// a skinned window's caption bar. Run it under scripts/screenshot.sh;
// "--hover" lights the close button up after a moment. The window closes by
// its close button or by itself after half a minute.
#include <windows.h>

#include <cstring>
#include <string>

#include "ui/controls/caption_button.h"
#include "ui/controls/label.h"
#include "ui/controls/picture.h"
#include "ui/controls/shapes.h"
#include "ui/controls/text_drawing.h"
#include "ui/core/compose.h"
#include "ui/core/handles.h"
#include "ui/core/surface.h"
#include "ui/core/toolkit.h"
#include "ui/core/window.h"
#include "ui/core/window_background.h"

namespace {

constexpr int kWidth = 438;
constexpr int kHeight = 200;
constexpr int kInset = 6;          // the native region leaves the shadow margin out
constexpr int kCaptionHeight = 34;
constexpr UINT_PTR kHoverTimer = 1;
constexpr UINT_PTR kQuitTimer = 2;

// UTF-8 -> code page 936, the toolkit's narrow text.
std::string Gbk(const char* utf8) {
  wchar_t wide[256] = {};
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 256);
  char narrow[512] = {};
  WideCharToMultiByte(936, 0, wide, -1, narrow, sizeof(narrow), nullptr, nullptr);
  return narrow;
}

LRESULT CALLBACK PreviewProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

// The background a skinned window would render: a deep blue gradient, a
// lighter caption band with a hairline under it, and a thin outline.
void PaintBackground(Ex_Window& window) {
  GpGraphics* created = nullptr;
  if (GdipCreateFromHDC(window.backgroundSurface.dc.Get(), &created) != Gdiplus::Ok) return;
  UniqueGpGraphics g(created);
  GdipSetSmoothingMode(created, Gdiplus::SmoothingModeAntiAlias);
  const RectF whole = MakeRectF(0, 0, kWidth + 1, kHeight + 1);
  draw::FillGradientRect(created, whole, 0xFF3B7DB8, 0xFF173C63, 1);
  const RectF band = MakeRectF(kInset, kInset, kWidth - 2 * kInset, kCaptionHeight - kInset + 1);
  draw::FillGradientRect(created, band, 0x2EFFFFFF, 0x0AFFFFFF, 1);
  draw::DrawLine(created, 0x38FFFFFF, kInset, kCaptionHeight, kWidth - kInset, kCaptionHeight);
  draw::DrawLine(created, 0x30000000, kInset, kCaptionHeight + 1, kWidth - kInset, kCaptionHeight + 1);
  // A soft panel for the content, and the window's outline.
  draw::FillRoundRect(created, MakeRectF(18, 54, kWidth - 36, 112), 8, 0x1CFFFFFF);
  draw::DrawRoundRect(created, MakeRectF(18, 54, kWidth - 36, 112), 8, 0x30FFFFFF, Gdiplus::DashStyleSolid);
  draw::DrawRoundRect(created, MakeRectF(kInset, kInset, kWidth - 2 * kInset + 1, kHeight - 2 * kInset + 1), 5,
                      0x80102A45, Gdiplus::DashStyleSolid);
  GdipFlush(created, Gdiplus::FlushIntentionSync);
  window.backgroundColour = RGB(0x29, 0x5C, 0x8E);
}

}  // namespace

int main(int argc, char** argv) {
  const bool hover = argc > 1 && std::strcmp(argv[1], "--hover") == 0;
  ToolkitStartup();
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = PreviewProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = L"CaptionBarPreview";
  RegisterClassExW(&wc);
  const std::wstring title = L"\u7F51\u76D8\u8D44\u6E90\u641C\u7D22";  // the product's name
  HWND host = CreateWindowExW(0, wc.lpszClassName, title.c_str(), WS_POPUP, 40, 40, kWidth, kHeight, nullptr, nullptr,
                              wc.hInstance, nullptr);
  if (!host) return 1;
  ApplyNativeWindowRegion(host, kWidth, kHeight, 2, false);

  Ex_Window window;
  if (!window.Attach(host)) return 1;
  PaintBackground(window);

  // The caption bar, laid out as the window host lays it out.
  UniqueIcon smallIcon(static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kProgramIconId), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR)));
  Ex_Picture icon;
  icon.CreateFromIcon(host, 11, 11, 16, 16, smallIcon.Get(), 0);
  icon.Focusable(false);

  const int kinds[] = {caption_kind::kClose, caption_kind::kMaximize, caption_kind::kMinimize, caption_kind::kMenu,
                       caption_kind::kSettings};
  Ex_CaptionButton buttons[5];
  int right = kWidth - 12;
  for (int i = 0; i < 5; ++i) {
    const int width = kinds[i] == caption_kind::kClose ? 39 : 28;
    right -= width;
    buttons[i].Create(host, static_cast<float>(right), 7, static_cast<float>(width), 19, kinds[i]);
  }

  Ex_Label titleLabel;
  LabelOptions titleOptions;
  titleOptions.textColor = draw::MakeArgb(kWhite, 250);
  titleOptions.textEffect = text_effect::kGlow;
  titleLabel.Create(host, 28, 10, static_cast<float>(right - 28), 20, Gbk("网盘资源搜索"), titleOptions);

  Ex_Label statusLabel;
  LabelOptions statusOptions;
  statusOptions.autoContrast = true;
  statusOptions.textColor = draw::MakeArgb(kBlack, 235);
  statusOptions.fontSize = 15;
  statusOptions.align = Gdiplus::StringAlignmentCenter;
  statusOptions.backMode = kNoBackground;
  statusLabel.Create(host, 18, 92, kWidth - 36, 36, Gbk("资源数:1024  ·  双击打开"), statusOptions);

  ShowWindow(host, SW_SHOWNOACTIVATE);
  RenderArea(host, MakeRectF(0, 0, kWidth, kHeight), window, true);
  if (hover) SetTimer(host, kHoverTimer, 600, nullptr);
  SetTimer(host, kQuitTimer, 30000, nullptr);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == host && msg.wParam == kHoverTimer) {
      KillTimer(host, kHoverTimer);
      buttons[0].SendEvent(control_event::kMouseEnter, 0, 0);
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
