// Measures, in one run: the time of one keystroke in an edit box including
// its repaint and presentation (at the end of a 2,000-line, 100 KB
// multi-line text, and in the middle of a 10 KB single line), ours against
// the whole-text re-measure every keystroke would cost without the line
// measure cache and against a native EDIT control of the same size; and the
// time from the right-button release to the edit menu on screen, against
// a native popup menu. Every figure is also given as a ratio to one BitBlt
// of the whole window.
#include <windows.h>

#include <cstdio>
#include <algorithm>
#include <functional>
#include <vector>
#include <string>

#include "base/text_codec.h"
#include "bench/support/median_time.h"
#include "bench/support/table_row.h"
#include "ui/controls/edit/edit.h"
#include "ui/controls/edit/edit_context_menu.h"
#include "ui/core/toolkit.h"
#include "ui/core/window.h"
#include "ui/host/toolkit_startup.h"

namespace {

constexpr int kWidth = 438;
constexpr int kHeight = 328;

double Median(const std::function<void()>& work, int runs = 200) {
  return bench_support::MedianMilliseconds(work, 10, runs);
}

std::string MultiLineText() {
  // 2,000 lines of 50 bytes (48 characters and CR LF): 100 KB.
  std::string text;
  text.reserve(100 * 1024);
  for (int i = 0; i < 2000; ++i) {
    std::string line = "line " + std::to_string(i) + " of the notes, typed by someone";
    line.resize(48, '.');
    text += line + "\r\n";
  }
  return text;
}

std::string SingleLineText() {
  std::string text;
  while (text.size() < 10 * 1024) text += "keyword ";
  return text.substr(0, 10 * 1024);
}

LARGE_INTEGER Now() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t;
}

double MsBetween(LARGE_INTEGER a, LARGE_INTEGER b) {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return 1000.0 * static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(f.QuadPart);
}

// The moment a menu window of ours is shown: its content was already
// presented to the layered window, so this is its first frame on screen.
LARGE_INTEGER menuShownAt{};
HHOOK showHook = nullptr;

LRESULT CALLBACK OnShowWindow(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION) {
    const auto* message = reinterpret_cast<CWPRETSTRUCT*>(lparam);
    if (message->message == WM_SHOWWINDOW && message->wParam) {
      wchar_t title[32] = {};
      GetWindowTextW(message->hwnd, title, 32);
      if (std::wstring(title) == L"Ex_DirectUI_Menu" && menuShownAt.QuadPart == 0) {
        menuShownAt = Now();
        PostMessageW(message->hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
      }
    }
  }
  return CallNextHookEx(showHook, code, wparam, lparam);
}

// A native popup menu: the time until its owner hears it is idle on screen.
LARGE_INTEGER nativeMenuIdleAt{};
LRESULT CALLBACK NativeOwnerProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_ENTERIDLE && wparam == MSGF_MENU && nativeMenuIdleAt.QuadPart == 0) {
    nativeMenuIdleAt = Now();
    EndMenu();
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

}  // namespace

int main() {
  ToolkitStartup();
  HWND host = CreateWindowExW(0, kToolkitWindowClass, L"edit bench", WS_POPUP, 40, 40, kWidth, kHeight, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  Ex_Window window;
  WindowCreateOptions options;
  options.backgroundColour = RGB(0x4A, 0x86, 0xC8);
  options.captionFlags = 0;
  window.Create(host, options);
  ShowWindow(host, SW_SHOW);
  SetForegroundWindow(host);

  HDC composeDC = window.composeSurface.dc.Get();
  HDC screenDC = window.windowDC.Get();
  const double blit = Median([&] { BitBlt(screenDC, 0, 0, kWidth, kHeight, composeDC, 0, 0, SRCCOPY); }, 400);

  // Multi-line: typing at the end of 2,000 lines.
  Ex_Edit notes;
  EditOptions multi;
  multi.multiLine = true;
  multi.text = MultiLineText();
  notes.Create(host, 10, 10, 418, 200, multi);
  window.RequestFocus(&notes);
  BYTE keys[256] = {};
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(host, WM_KEYDOWN, VK_END, 0);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  // A keystroke pair: a character and Backspace, so the line keeps its
  // length over the runs (a line growing past the box's width would turn
  // every keystroke into a sideways scroll); each figure is per keystroke.
  auto type = [&] {
    SendMessageW(host, WM_CHAR, 'x', 0);
    SendMessageW(host, WM_KEYDOWN, VK_BACK, 0);
  };
  const double multiOurs = Median(type) / 2;
  // Where a keystroke's time goes: measuring the lines, painting the box.
  const double multiMeasure = Median([&] {
    notes.buffer.InsertText(notes.buffer.GetLength() + 1, "y", 1);
    notes.buffer.MeasureLines(notes.graphics.Get(), notes.textRect, notes.font, notes.stringFormat.Get(), 1);
  });
  const double multiPaint = Median([&] { notes.Render(EditLayout::kKept); });
  const double multiEdit = Median([&] { notes.buffer.InsertText(notes.buffer.GetLength() + 1, "y", 1); });
  const double multiCaret = Median([&] {
    int index = notes.caretColumn - 1;
    notes.GetCaretRect(notes.caretLine, index, CaretScroll::kIntoView);
  });
  const double multiCaretDraw = Median([&] { notes.UpdateCaret(CaretUpdate::kRestart); });
  const double multiFull = Median([&] {
    notes.buffer.ForgetMeasures();  // what every keystroke costs when all lines are measured again
    SendMessageW(host, WM_CHAR, 'x', 0);
    notes.buffer.ForgetMeasures();
    SendMessageW(host, WM_KEYDOWN, VK_BACK, 0);
  }, 30) / 2;

  // Single line: typing in the middle of 10 KB.
  Ex_Edit keyword;
  EditOptions single;
  single.text = SingleLineText();
  keyword.Create(host, 10, 220, 418, 26, single);
  window.RequestFocus(&keyword);
  for (int i = 0; i < 5 * 1024; ++i) {
    ++keyword.caretColumn;  // straight to the middle, without repainting 5,000 times
  }
  keyword.anchorColumn = keyword.caretColumn;
  SendMessageW(host, WM_KEYDOWN, VK_RIGHT, 0);
  const double singleOurs = Median(type) / 2;
  const double singlePaint = Median([&] { keyword.Render(EditLayout::kKept); }, 60);
  // Where a keystroke's time goes: measuring the line, placing the caret.
  const double singleMeasure = Median([&] {
    keyword.buffer.InsertText(keyword.buffer.GetLength() / 2, "y", 1);
    keyword.buffer.MeasureLines(keyword.graphics.Get(), keyword.textRect, keyword.font, keyword.stringFormat.Get(), 1);
    keyword.buffer.DeleteRange(keyword.buffer.GetLength() / 2, keyword.buffer.GetLength() / 2 + 1, 1);
    keyword.buffer.MeasureLines(keyword.graphics.Get(), keyword.textRect, keyword.font, keyword.stringFormat.Get(), 1);
  }, 60) / 2;
  const double singleCaret = Median([&] {
    int index = keyword.caretColumn - 1;
    keyword.GetCaretRect(keyword.caretLine, index, CaretScroll::kIntoView);
  }, 60);
  const double singleFull = Median([&] {
    keyword.buffer.ForgetMeasures();
    SendMessageW(host, WM_CHAR, 'x', 0);
    keyword.buffer.ForgetMeasures();
    SendMessageW(host, WM_KEYDOWN, VK_BACK, 0);
  }, 60) / 2;

  // A native multi-line EDIT control of the same size with the same text.
  HWND native = CreateWindowExW(0, L"EDIT", nullptr, WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL | WS_HSCROLL | ES_AUTOHSCROLL | ES_AUTOVSCROLL,
                                10, 10, 418, 200, host, nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(native, EM_LIMITTEXT, 0, 0);
  SetWindowTextW(native, ToWide(MultiLineText()).c_str());
  SendMessageW(native, EM_SETSEL, static_cast<WPARAM>(-1), -1);
  const double multiNative = Median([&] {
    SendMessageW(native, WM_CHAR, 'x', 0);
    UpdateWindow(native);
    SendMessageW(native, WM_CHAR, VK_BACK, 0);
    UpdateWindow(native);
  }) / 2;
  DestroyWindow(native);

  // The edit menu: right-button release to the menu on screen.
  notes.Visible(false);
  POINT at{200, 232};
  POINT screen = at;
  ClientToScreen(host, &screen);
  SetCursorPos(screen.x, screen.y);
  showHook = SetWindowsHookExW(WH_CALLWNDPROCRET, OnShowWindow, nullptr, GetCurrentThreadId());
  double menuOpen = 0;
  {
    std::vector<double> times;
    for (int i = 0; i < 25; ++i) {
      menuShownAt.QuadPart = 0;
      SendMessageW(host, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
      const LARGE_INTEGER start = Now();
      SendMessageW(host, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));  // returns when the menu has closed
      if (menuShownAt.QuadPart) times.push_back(MsBetween(start, menuShownAt));
    }
    std::sort(times.begin(), times.end());
    if (!times.empty()) menuOpen = times[times.size() / 2];
  }
  UnhookWindowsHookEx(showHook);

  // A native popup menu of the same four commands, for comparison.
  WNDCLASSW wc{};
  wc.lpfnWndProc = NativeOwnerProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"NativeMenuOwner";
  RegisterClassW(&wc);
  HWND owner = CreateWindowExW(0, L"NativeMenuOwner", L"", WS_POPUP | WS_VISIBLE, 40, 40, 50, 50, nullptr, nullptr,
                               wc.hInstance, nullptr);
  HMENU menu = CreatePopupMenu();
  for (int i = 1; i <= 5; ++i) {
    if (i == 4) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(i), EditContextMenu().ItemTextW(i).c_str());
    }
  }
  SetForegroundWindow(owner);
  double nativeOpen = 0;
  {
    std::vector<double> times;
    for (int i = 0; i < 25; ++i) {
      nativeMenuIdleAt.QuadPart = 0;
      const LARGE_INTEGER start = Now();
      TrackPopupMenu(menu, TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner, nullptr);
      if (nativeMenuIdleAt.QuadPart) times.push_back(MsBetween(start, nativeMenuIdleAt));
    }
    std::sort(times.begin(), times.end());
    if (!times.empty()) nativeOpen = times[times.size() / 2];
  }
  DestroyMenu(menu);
  DestroyWindow(owner);

  std::printf("edit box benchmark (median ms; ratio to one %dx%d BitBlt = %.4f ms)\n", kWidth, kHeight, blit);
  std::printf("  keystroke at the end of 2,000 lines / 100 KB, with repaint (a character and Backspace, per key)\n");
  std::printf("    ours (cached line measures)        %8.3f ms  %7.1fx BitBlt\n", multiOurs, multiOurs / blit);
  std::printf("      of which measuring lines %.3f ms, painting and presenting %.3f ms\n", multiMeasure, multiPaint);
  std::printf("      (parts: the text edit alone %.3f ms, the caret rectangle %.3f ms, drawing the caret %.3f ms)\n",
              multiEdit, multiCaret, multiCaretDraw);
  std::printf("    every line measured again           %8.3f ms  %7.1fx BitBlt  (ours is %.1fx faster)\n", multiFull,
              multiFull / blit, multiFull / multiOurs);
  std::printf("    native EDIT control, same text      %8.3f ms  %7.1fx BitBlt\n", multiNative, multiNative / blit);
  std::printf("  keystroke in the middle of a 10 KB single line, with repaint (a character and Backspace, per key)\n");
  std::printf("    ours (cached line measures)        %8.3f ms  %7.1fx BitBlt\n", singleOurs, singleOurs / blit);
  std::printf("      of which painting and presenting %.3f ms, measuring the line %.3f ms, the caret rectangle %.3f ms\n",
              singlePaint, singleMeasure, singleCaret);
  std::printf("    the line measured again             %8.3f ms  %7.1fx BitBlt\n", singleFull, singleFull / blit);
  std::printf("  edit menu: right-button release to the menu on screen\n");
  std::printf("    ours                                %8.3f ms  %7.1fx BitBlt\n", menuOpen, menuOpen / blit);
  if (nativeOpen > 0) {
    std::printf("    native popup menu (to its first idle) %6.3f ms  %7.1fx BitBlt\n", nativeOpen, nativeOpen / blit);
  }
  using bench_support::Cell;
  bench_support::PrintTableRow("keystroke in the middle of a 10 KB single line",
                               Cell("%.3f ms = %.0f x BitBlt", singleOurs, singleOurs / blit),
                               Cell("BitBlt of the window %.4f ms", blit), "<= 150 x BitBlt",
                               singleOurs / blit <= 150);
  bench_support::PrintTableRow("edit menu: right-button release to the menu on screen", Cell("%.2f ms", menuOpen),
                               Cell("native popup menu %.2f ms (%.2f x)", nativeOpen,
                                    nativeOpen > 0 ? menuOpen / nativeOpen : 0.0),
                               "<= 1.5 x native popup menu", nativeOpen > 0 && menuOpen <= 1.5 * nativeOpen);
  DestroyWindow(host);
  return 0;
}
