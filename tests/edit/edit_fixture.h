#pragma once
// A real host window with a toolkit window attached, for the edit box and
// menu suites, and helpers that drive it with real window messages.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ui/controls/edit/edit.h"
#include "ui/core/window.h"

namespace edit_tests {

inline constexpr int kHostWidth = 360;
inline constexpr int kHostHeight = 240;
inline constexpr COLORREF kHostColour = RGB(0x2E, 0x6E, 0xB0);

class EditWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Creates `edit` on the host and gives it the focus.
  void CreateEdit(Ex_Edit& edit, const RectF& r, const EditOptions& options = {});
  // WM_CHAR for every byte of `text` (ASCII), as typing sends them.
  void Type(const std::string& text);
  // WM_KEYDOWN of `key` with Shift and/or Ctrl held.
  void Key(int key, bool shift = false, bool ctrl = false);
  // A left click (press and release) at host coordinates; `second` makes
  // the press the second one of a double click.
  void Click(int x, int y, bool second = false);
  void RightClick(int x, int y);
  // The window point of the boundary before `column` on `line` of `edit`.
  POINT PointOfColumn(Ex_Edit& edit, int line, int column);
  // Renders the whole window and returns the composed pixel (0xAARRGGBB).
  std::uint32_t ComposedPixel(int x, int y);

  HWND host = nullptr;
  Ex_Window window;
};

// The clipboard's text in code page 936, or nothing.
std::optional<std::string> ClipboardText();
void SetClipboardText(const std::wstring& text);
void EmptyTheClipboard();

// Runs `fn` once from a timer of the thread, `ms` from now: what a menu's
// show handler uses to act once the menu is on screen (the handler itself
// runs before the window is shown).
void RunSoon(std::function<void()> fn, UINT ms = 40);

// Menu windows of this process that still exist.
int OpenMenuWindows();

// Posts one keystroke of `virtualKey` to `hwnd` as the keyboard sends it
// (down and up, with the key's scan code), so that the receiving loop's
// TranslateMessage types whatever character the key makes, or none.
void PostKeystroke(HWND hwnd, WPARAM virtualKey);

}  // namespace edit_tests
