#pragma once
// What the list-view suites share: a shown host window with a toolkit
// window over a plain background, the application's result list on it
// (416 x 216, five columns with the hidden "URL" column), real mouse and
// key messages, and readers for rows, pixels and the tooltip.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ui/controls/list/list_view.h"
#include "ui/core/window.h"

namespace list_view_tests {

inline constexpr int kHostWidth = 460;
inline constexpr int kHostHeight = 300;
inline constexpr COLORREF kBackground = RGB(0x3C, 0x78, 0xB4);
inline constexpr RectF kListRect{11, 30, 416, 216};

// The application's five columns: widths absent (50), 200, 70, 0, 70.
void AddResultColumns(Ex_ListView& list);
// One row as the search worker writes it: its number, then four cells.
int AppendResultRow(Ex_ListView& list, const std::string& title);

class ListViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Creates `list` at kListRect with the result columns (or none) and pumps.
  void CreateList(Ex_ListView& target, const ListViewOptions& options = {}, bool resultColumns = true);
  void AppendRows(int count, const std::string& prefix = "file");

  // Window-client point inside `row` (as currently scrolled), `dx` pixels into the content.
  POINT RowPoint(int row, int dx = 20) const;
  void Mouse(UINT msg, POINT at, WPARAM flags = 0);
  void Move(POINT at) { Mouse(WM_MOUSEMOVE, at); }
  void Click(POINT at, WPARAM flags = 0);
  void DoubleClick(POINT at);
  void Wheel(int notches);  // positive: up
  void Key(WPARAM key);
  // Text the window's tooltip shows now (code page 936).
  std::string TooltipText() const;
  // Pixel of the list's own bitmap (0xAARRGGBB) at list-local coordinates.
  std::uint32_t ListPixel(int x, int y) const;

  HWND host = nullptr;
  Ex_Window window;
  Ex_ListView list;
};

}  // namespace list_view_tests
