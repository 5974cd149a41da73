/*
 * Builds a real host window with a toolkit window on it for each test, and drives it by sending
 * the same window messages the system would send for typing, keys and clicks. SetUp creates the
 * host, and the test then calls CreateEdit before any of the input helpers, because those helpers
 * target the host and count on the focused box receiving the messages. The clipboard helpers,
 * RunSoon and OpenMenuWindows are free functions that share no state with the fixture. RunSoon
 * keeps its callbacks in a process-wide map keyed by timer id.
 */
#include "tests/edit/edit_fixture.h"

#include <cstring>
#include <map>

#include "base/text_codec.h"
#include "tests/support/pump.h"
#include "ui/controls/edit/edit_clipboard.h"
#include "ui/core/compose.h"
#include "ui/core/toolkit.h"
#include "ui/host/toolkit_startup.h"

namespace edit_tests {

// Runs once per suite, before any SetUp creates a window of the toolkit's class.
void EditWindowTest::SetUpTestSuite() { ToolkitStartup(); }

void EditWindowTest::SetUp() {
  // A borderless popup placed at 80,80, so host client coordinates and window coordinates are the
  // same for the click helpers.
  host = CreateWindowExW(0, kToolkitWindowClass, L"edit boxes", WS_POPUP, 80, 80, kHostWidth, kHostHeight, nullptr,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(host, nullptr);
  WindowCreateOptions options;
  options.backgroundColour = kHostColour;
  options.captionFlags = 0;
  options.frameStyle = window_frame::kSquare;
  ASSERT_TRUE(window.Create(host, options));
  ShowWindow(host, SW_SHOW);
  // The host is brought to the foreground so keyboard state and focus behave as they do for a
  // window the user is typing into.
  SetForegroundWindow(host);
  // Lets the queued creation, show and paint messages finish before the test body starts sending
  // its own.
  testing_support::PumpPending();
}

void EditWindowTest::TearDown() {
  // A test may already have destroyed the host, so IsWindow keeps DestroyWindow from acting on a
  // stale handle.
  if (host && IsWindow(host)) DestroyWindow(host);
  testing_support::PumpPending();
}

void EditWindowTest::CreateEdit(Ex_Edit& edit, const RectF& r, const EditOptions& options) {
  // Create must hand back the same object; anything else fails the test here instead of in later
  // input steps.
  ASSERT_EQ(edit.Create(host, r.x, r.y, r.width, r.height, options), &edit);
  window.RequestFocus(&edit);
  testing_support::PumpPending();
}

void EditWindowTest::Type(const std::string& text) {
  // The cast to unsigned char keeps bytes above 127 from being sign-extended into a huge WPARAM.
  // An lParam of 1 is a repeat count of one.
  for (char c : text) SendMessageW(host, WM_CHAR, static_cast<unsigned char>(c), 1);
}

void EditWindowTest::Key(int key, bool shift, bool ctrl) {
  BYTE state[256] = {};
  GetKeyboardState(state);
  // Only Shift and Control are overwritten; every other key keeps the state read above. 0x80 is
  // the "key down" bit that GetKeyState reports.
  state[VK_SHIFT] = shift ? 0x80 : 0;
  state[VK_CONTROL] = ctrl ? 0x80 : 0;
  SetKeyboardState(state);
  SendMessageW(host, WM_KEYDOWN, static_cast<WPARAM>(key), 1);
  // Both modifiers are cleared afterwards, not put back to their earlier values, so later keys
  // always start without them.
  state[VK_SHIFT] = 0;
  state[VK_CONTROL] = 0;
  SetKeyboardState(state);
}

void EditWindowTest::Click(int x, int y, bool second) {
  const LPARAM at = MAKELPARAM(x, y);
  // The move comes first, so the control under the point is hit-tested and hovered before the
  // press reaches it.
  SendMessageW(host, WM_MOUSEMOVE, 0, at);
  if (second) {
    SendMessageW(host, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  } else {
    SendMessageW(host, WM_LBUTTONDOWN, MK_LBUTTON, at);
  }
  SendMessageW(host, WM_LBUTTONUP, 0, at);
}

void EditWindowTest::RightClick(int x, int y) {
  const LPARAM at = MAKELPARAM(x, y);
  SendMessageW(host, WM_MOUSEMOVE, 0, at);
  SendMessageW(host, WM_RBUTTONDOWN, MK_RBUTTON, at);
  SendMessageW(host, WM_RBUTTONUP, 0, at);
}

POINT EditWindowTest::PointOfColumn(Ex_Edit& edit, int line, int column) {
  // The caret rectangle is where the boundary is drawn; aim at its middle.
  const int savedX = edit.scrollX;
  const int savedY = edit.scrollY;
  // Column 1 maps to index 0.
  int index = column - 1;
  const RectF caret = edit.GetCaretRect(line, index, CaretScroll::kStay);
  // Restoring the scroll offsets undoes any scrolling the caret query did, so measuring a point
  // never moves the text.
  edit.scrollX = savedX;
  edit.scrollY = savedY;
  // The x value is the caret's left edge and the y value is its vertical middle, both shifted by
  // the box's origin into host coordinates.
  return POINT{static_cast<LONG>(edit.rect.x + caret.x), static_cast<LONG>(edit.rect.y + caret.y + caret.height / 2)};
}

std::uint32_t EditWindowTest::ComposedPixel(int x, int y) {
  // The synchronous GDI+ flush and the GDI batch flush make sure the drawing has reached the
  // surface before the pixel is read.
  GdipFlush(window.composeSurface.graphics.Get(), Gdiplus::FlushIntentionSync);
  GdiFlush();
  return window.composeSurface.PixelAt(x, y);
}

std::optional<std::string> ClipboardText() { return edit_clipboard::ReadText(nullptr); }

void SetClipboardText(const std::wstring& text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // The size counts the terminating NUL, as CF_UNICODETEXT requires.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  std::memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(block);
  // After SetClipboardData succeeds, the clipboard owns the memory block, so it is not freed here.
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
}

void EmptyTheClipboard() {
  // If another process holds the clipboard open, this does nothing.
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    CloseClipboard();
  }
}

namespace {
std::map<UINT_PTR, std::function<void()>>& Pending() {
  // A function-local static, so the map exists before the first timer is set, whatever the order
  // of static initialisation.
  static std::map<UINT_PTR, std::function<void()>> pending;
  return pending;
}
}  // namespace

void RunSoon(std::function<void()> fn, UINT ms) {
  // Thread timers fire only while this thread dispatches messages, so the entry stored just below
  // is always present before the callback can look it up.
  const UINT_PTR id = SetTimer(nullptr, 0, ms, [](HWND, UINT, UINT_PTR timer, DWORD) {
    // Killing the timer first makes the call happen once, even if the callback runs long.
    KillTimer(nullptr, timer);
    auto found = Pending().find(timer);
    if (found == Pending().end()) return;
    // The function is moved out and erased before it runs, so it can safely call RunSoon again.
    std::function<void()> run = std::move(found->second);
    Pending().erase(found);
    run();
  });
  Pending()[id] = std::move(fn);
}

void PostKeystroke(HWND hwnd, WPARAM virtualKey) {
  // The scan code goes in bits 16 to 23 of lParam.
  const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC)) << 16;
  PostMessageW(hwnd, WM_KEYDOWN, virtualKey, 1 | scan);
  // 0xC0000000 sets the previous-state bit and the transition bit, which mark a key release.
  PostMessageW(hwnd, WM_KEYUP, virtualKey, 1 | scan | static_cast<LPARAM>(0xC0000000));
}

int OpenMenuWindows() {
  struct Count {
    int n = 0;
  } count;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND hwnd, LPARAM data) -> BOOL {
        // Titles are read into 64 characters, which is enough for the name compared below.
        wchar_t title[64] = {};
        GetWindowTextW(hwnd, title, 64);
        // Only top-level windows of the calling thread are enumerated, and a window counts when
        // its title matches exactly.
        if (std::wstring(title) == L"Ex_DirectUI_Menu") ++reinterpret_cast<Count*>(data)->n;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count.n;
}

}  // namespace edit_tests
