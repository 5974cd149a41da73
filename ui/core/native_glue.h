#pragma once
// Small helpers that tie the toolkit to native windows: style bits, the work
// area, window icons, plain popup host windows and text measuring.
#include <windows.h>

#include <optional>
#include <string>

#include "base/gdiplus_api.h"
#include "ui/gfx/rect_f.h"

// Which style word a style helper works on.
enum class StyleWord { Normal, Extended };

// Adds `bits` unless any of them is already set (the word is then left untouched).
void AddWindowStyle(HWND hwnd, LONG_PTR bits, StyleWord word = StyleWord::Normal);
// Clears `bits` when any of them is set.
void RemoveWindowStyle(HWND hwnd, LONG_PTR bits, StyleWord word = StyleWord::Normal);
// True when any of `bits` is set.
bool HasWindowStyle(HWND hwnd, LONG_PTR bits, StyleWord word = StyleWord::Normal);

struct WorkArea {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};
// The desktop's work area; all zero when the system cannot tell.
WorkArea GetWorkArea();

// True on the thread that owns `hwnd` (the UI thread for a host window).
bool OnWindowThread(HWND hwnd);

// The window's big or small icon, falling back to its class icon.
HICON GetWindowIcon(HWND hwnd, bool big);

struct PopupHostOptions {
  std::optional<std::string> title;  // code page 936
  std::optional<int> x;
  std::optional<int> y;
  std::optional<int> width;
  std::optional<int> height;
  std::optional<std::string> className;  // defaults to "Ex_DirectUI"
  std::optional<DWORD> style;
  std::optional<DWORD> extendedStyle;
  std::optional<bool> show;
};

inline constexpr DWORD kPopupHostDefaultStyle = WS_POPUP | WS_CLIPCHILDREN | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_SYSMENU;

// Creates a plain toolkit-class window for popups (menus, message boxes).
// The caller owns the window; nullptr on failure.
HWND CreatePopupHostWindow(HWND owner, const PopupHostOptions& options = {});

bool MakeTopmost(HWND hwnd);

// Measures UTF-16 text in `layout` with GDI+; false when GDI+ fails.
bool MeasureString(GpGraphics* graphics, const std::wstring& text, GpFont* font, const RectF& layout,
                   GpStringFormat* format, RectF& measured);

// Message hook installed by toolkit popups (menus, message boxes). It closes
// the popup on Esc or when focus leaves a menu chain, lets menu items answer
// to the characters typed without Alt (WM_CHAR, never key codes), and
// removes the popup's properties when it is destroyed.
// Always answers -1 so that normal processing continues.
LRESULT PopupHook(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
