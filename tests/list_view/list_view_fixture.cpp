/*
 * Implements the shared list-view fixture. SetUpTestSuite starts the toolkit once, and SetUp
 * creates a shown popup host of the toolkit window class with an Ex_Window on it: square frame, no
 * caption flags, no dragging and no resizing. Tests call CreateList to place `list` on the host
 * and AppendRows to fill it. Input helpers send mouse and key messages synchronously to the host
 * at window-client points worked out from the list's layout fields. Readers return the tooltip
 * text and pixels from the list's bitmap, and TearDown destroys the list before the host.
 */
#include "tests/list_view/list_view_fixture.h"

#include <commctrl.h>

#include <iterator>

#include "base/text_codec.h"
#include "tests/support/pump.h"
#include "tests/support/text.h"
#include "ui/core/toolkit.h"
#include "ui/gfx/bitmap_lock.h"
#include "ui/host/toolkit_startup.h"

using testing_support::Gbk;
using testing_support::PumpPending;

namespace list_view_tests {

// Position 0 appends, so the columns end up in call order. The nullopt width takes the default,
// and the zero width makes the URL column hidden.
void AddResultColumns(Ex_ListView& list) {
  list.InsertColumn(0, Gbk("序号"), std::nullopt, 1);
  list.InsertColumn(0, Gbk("文件标题"), 200, 1);
  list.InsertColumn(0, Gbk("文件大小"), 70, 1);
  list.InsertColumn(0, "URL", 0, 1);
  list.InsertColumn(0, Gbk("地址"), 70, 1);
}

// The update lock is held for the whole row, so the count read for the number and all five cells
// belong to one append. For example, with 3 rows the new row gets "4" and ".../s/4".
int AppendResultRow(Ex_ListView& list, const std::string& title) {
  auto scope = list.LockForUpdate();
  const std::string number = std::to_string(list.GetItemCount() + 1);
  const int row = list.InsertItem(std::nullopt, number);
  list.SetItemText(row, 2, title);
  list.SetItemText(row, 3, "1.5M");
  list.SetItemText(row, 4, "http://pan.example.com/s/" + number);
  list.SetItemText(row, 5, Gbk("双击打开"));
  return row;
}

void ListViewTest::SetUpTestSuite() { ToolkitStartup(); }

// SW_SHOWNOACTIVATE shows the host without taking focus. The pump lets the creation and show
// messages finish before the test body runs.
void ListViewTest::SetUp() {
  host = CreateWindowExW(0, kToolkitWindowClass, L"list view", WS_POPUP, 40, 40, kHostWidth, kHostHeight, nullptr,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(host, nullptr);
  WindowCreateOptions options;
  options.backgroundColour = kBackground;
  options.captionFlags = 0;
  options.frameStyle = window_frame::kSquare;
  options.draggable = false;
  options.resizable = false;
  ASSERT_TRUE(window.Create(host, options));
  ShowWindow(host, SW_SHOWNOACTIVATE);
  PumpPending();
}

// The list is destroyed while its host still exists, then the destruction messages are pumped.
void ListViewTest::TearDown() {
  list.Destroy();
  if (host) DestroyWindow(host);
  PumpPending();
}

void ListViewTest::CreateList(Ex_ListView& target, const ListViewOptions& options, bool resultColumns) {
  ASSERT_EQ(target.Create(host, kListRect.x, kListRect.y, kListRect.width, kListRect.height, options), &target);
  if (resultColumns) AddResultColumns(target);
  PumpPending();
}

void ListViewTest::AppendRows(int count, const std::string& prefix) {
  // The title number equals the row number AppendResultRow assigns, so the first rows are titled
  // "file 1", "file 2" and so on. One pump follows the whole batch.
  for (int i = 0; i < count; ++i) AppendResultRow(list, prefix + " " + std::to_string(list.GetItemCount() + 1));
  PumpPending();
}

// The y coordinate is the list top, plus the items-area top, plus scrollY, plus (row - 1) rows,
// plus half a row. With a row height of 18, row 3 lands 45 pixels below the items top, before the
// scroll is added.
POINT ListViewTest::RowPoint(int row, int dx) const {
  const float top = list.rect.y + list.itemsRect.y + list.scrollY +
                    static_cast<float>((row - 1) * list.rowHeight) + static_cast<float>(list.rowHeight) / 2;
  return POINT{static_cast<LONG>(list.rect.x + list.itemsRect.x + static_cast<float>(dx)), static_cast<LONG>(top)};
}

// The button bit is added to down messages so wParam looks like real input; up messages carry only
// the caller's flags.
void ListViewTest::Mouse(UINT msg, POINT at, WPARAM flags) {
  if (msg == WM_LBUTTONDOWN) flags |= MK_LBUTTON;
  if (msg == WM_RBUTTONDOWN) flags |= MK_RBUTTON;
  SendMessageW(host, msg, flags, MAKELPARAM(at.x, at.y));
}

// The move comes first so the list sees the cursor over the point before the press.
void ListViewTest::Click(POINT at, WPARAM flags) {
  Move(at);
  Mouse(WM_LBUTTONDOWN, at, flags);
  Mouse(WM_LBUTTONUP, at, flags);
}

// This follows the real double-click order: down, up, double-click, up.
void ListViewTest::DoubleClick(POINT at) {
  Click(at);
  Mouse(WM_LBUTTONDBLCLK, at, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, at);
}

// The wheel delta is notches × WHEEL_DELTA in the high word of wParam, and the cursor point is the
// centre of row 1.
void ListViewTest::Wheel(int notches) {
  const POINT at = RowPoint(1);
  SendMessageW(host, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<short>(notches * WHEEL_DELTA)), MAKELPARAM(at.x, at.y));
}

// An lParam of 1 is a repeat count of 1. The key-up value also sets bits 30 and 31 (previously
// down, now released), as a real WM_KEYUP does.
void ListViewTest::Key(WPARAM key) {
  SendMessageW(host, WM_KEYDOWN, key, 1);
  SendMessageW(host, WM_KEYUP, key, 0xC0000001);
}

// The window's own TOOLINFO is copied so TTM_GETTEXTW asks about the same tool; only the text
// pointer is swapped for the local 512-character buffer.
std::string ListViewTest::TooltipText() const {
  if (!window.tooltipHwnd) return "<no tooltip window>";
  wchar_t text[512] = {};
  TOOLINFOW info = window.toolInfo;
  info.lpszText = text;
  SendMessageW(window.tooltipHwnd.Get(), TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&info));
  return ToNarrow(text);
}

// The pixel is read through a read-only lock on the list's bitmap, and 0 is returned when the lock
// fails.
std::uint32_t ListViewTest::ListPixel(int x, int y) const {
  BitmapBitsLock lock(list.bitmap.Get(), Gdiplus::ImageLockModeRead);
  if (!lock.Locked()) return 0;
  return lock.Row(static_cast<UINT>(y))[x];
}

}  // namespace list_view_tests
