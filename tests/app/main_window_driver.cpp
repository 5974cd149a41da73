/*
 * Turns test steps into real window messages for the driven main window. Mouse and key input is
 * posted to its host window and then pumped, so the window handles it through its own message
 * loop, as it would handle input from a device. Open and Close manage an owned window, while Drive
 * points every helper at another window instead; all helpers reach the host through the single
 * `driven` pointer. Await and Later let a test wait for work on other threads or act inside a
 * modal loop. The remaining helpers find other toolkit windows, read their labels and save
 * screenshots.
 */
#include "tests/app/main_window_driver.h"

#include <windowsx.h>
#include <imm.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>

#include "app/application.h"
#include "tests/support/pump.h"
#include "tests/support/text.h"
#include "ui/controls/display/label.h"
#include "ui/core/toolkit.h"
#include "ui/host/toolkit_startup.h"

using testing_support::PumpPending;

namespace main_window_driver {
namespace {

// The window the driver opened, and the one it drives (that one or another's).
std::unique_ptr<MainWindow> ownWindow;
// Either `ownWindow`'s object or a window handed to Drive; nullptr when nothing is driven, which
// makes Host return nullptr.
MainWindow* driven = nullptr;

// Close relies on this turning nullptr once the window has gone, so it can tell when the close
// finished.
HWND Host() { return driven ? driven->HostWindow() : nullptr; }

// Client coordinates go into the low and high words of lParam as given; no scaling happens here.
LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }

// Posting queues the messages in order, and the following pump handles them the way it handles
// real input. A null target means the host window.
void Post(UINT msg, WPARAM wparam, LPARAM lparam, HWND target = nullptr) {
  PostMessageW(target ? target : Host(), msg, wparam, lparam);
}

// A function-local static, so the map is built on first use; it maps each thread timer id to its
// action.
std::map<UINT_PTR, std::function<void()>>& Pending() {
  static std::map<UINT_PTR, std::function<void()>> pending;
  return pending;
}

// The timer is killed first, so it fires only once. The action is moved out and erased before it
// runs, so an action that calls Later or enters a nested loop never meets its own entry.
void CALLBACK LaterProc(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  auto it = Pending().find(id);
  if (it == Pending().end()) return;
  std::function<void()> action = std::move(it->second);
  Pending().erase(it);
  action();
}

// EnumThreadWindows callback: `context` is the vector OtherToolkitWindows passed in, and returning
// TRUE keeps the enumeration going.
BOOL CALLBACK CollectThreadWindow(HWND hwnd, LPARAM context) {
  auto* found = reinterpret_cast<std::vector<HWND>*>(context);
  wchar_t className[64] = {};
  GetClassNameW(hwnd, className, 64);
  // Keeps only visible windows of the toolkit's class, leaving out the host window itself.
  if (hwnd != Host() && IsWindowVisible(hwnd) && std::wstring(className) == kToolkitWindowClass) {
    found->push_back(hwnd);
  }
  return TRUE;
}

// Walks depth-first over each sibling chain and its children, so the texts come out in tree order.
void CollectLabels(Ex_Control* control, std::vector<std::string>& texts) {
  for (; control; control = control->nextSibling) {
    if (control->classId == Ex_Label::kClassId) texts.push_back(static_cast<Ex_Label*>(control)->Text());
    CollectLabels(control->firstChild, texts);
  }
}

}  // namespace

// Closes any earlier window first, so at most one window is owned. An empty `engineHost` keeps
// SearchEngine's default host. When opening fails, the window stays owned and driven, and nullptr
// is returned.
HWND Open(const std::string& engineHost, LinkCheckSetup linkCheck) {
  Close();
  ToolkitStartup(kProgramIconId);
  SearchEngine engine;
  if (!engineHost.empty()) engine.host = engineHost;
  ownWindow = std::make_unique<MainWindow>(engine, nullptr, std::move(linkCheck));
  driven = ownWindow.get();
  if (!ownWindow->Open(CreateHostWindow())) return nullptr;
  // Handles the messages that opening queued before the host is returned.
  PumpPending();
  return Host();
}

// Dereferences without a check, so it may only be called while a window is driven.
MainWindow& Window() { return *driven; }

// Does not release an owned window: the next Close still resets it.
void Drive(MainWindow* window) { driven = window; }

void Close() {
  if (Host()) {
    PostMessageW(Host(), WM_CLOSE, 0, 0);
    // The Await result is ignored; after 5 s the close carries on regardless.
    Await([] { return Host() == nullptr; }, 5000);
  }
  // The host window's end posted a quit message for the program's loop.
  MSG msg;
  // Drains WM_QUIT so a later GetMessage loop or pump is not ended by it at once.
  while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  // Only an owned window is destroyed. A window set by Drive stays driven.
  if (ownWindow) {
    driven = nullptr;
    ownWindow.reset();
  }
}

// Without a driven window the scale is 1. For example, at scale 1.5 the point (10, 7) becomes (15,
// 11), because 10.5 rounds away from zero.
POINT ToDevice(int x, int y) {
  const float scale = driven && driven->mainWindow ? driven->mainWindow->dpiScale : 1.0f;
  return POINT{static_cast<int>(std::lround(static_cast<float>(x) * scale)),
               static_cast<int>(std::lround(static_cast<float>(y) * scale))};
}

// Pumps after the move so the window's hover state is up to date before any press.
void MoveToDevice(int x, int y) {
  Post(WM_MOUSEMOVE, 0, Point(x, y));
  PumpPending();
}

void ClickDevice(int x, int y) {
  MoveToDevice(x, y);
  Post(WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
  Post(WM_LBUTTONUP, 0, Point(x, y));
  PumpPending();
}

// Follows the order Windows uses for a double click: the second press arrives as WM_LBUTTONDBLCLK
// and is followed by an up.
void DoubleClickDevice(int x, int y) {
  MoveToDevice(x, y);
  Post(WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
  Post(WM_LBUTTONUP, 0, Point(x, y));
  Post(WM_LBUTTONDBLCLK, MK_LBUTTON, Point(x, y));
  Post(WM_LBUTTONUP, 0, Point(x, y));
  PumpPending();
}

void MoveTo(int x, int y) {
  const POINT p = ToDevice(x, y);
  MoveToDevice(p.x, p.y);
}

void Click(int x, int y) {
  const POINT p = ToDevice(x, y);
  ClickDevice(p.x, p.y);
}

void DoubleClick(int x, int y) {
  const POINT p = ToDevice(x, y);
  DoubleClickDevice(p.x, p.y);
}

void RightClick(int x, int y) {
  const POINT p = ToDevice(x, y);
  MoveToDevice(p.x, p.y);
  Post(WM_RBUTTONDOWN, MK_RBUTTON, Point(p.x, p.y));
  Post(WM_RBUTTONUP, 0, Point(p.x, p.y));
  PumpPending();
}

// Truncates toward zero. For example, {10, 76, 416, 216} gives (218, 184).
POINT Centre(const RectF& r) {
  return POINT{static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2)};
}

// A key down carries a repeat count of 1. A key up of 0xC0000001 sets bit 30 (previously down) and
// bit 31 (released), with a scan code of 0.
void Key(WPARAM virtualKey, HWND target) {
  Post(WM_KEYDOWN, virtualKey, 1, target);
  Post(WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001), target);
  PumpPending();
}

// SetKeyboardState changes only this thread's key state, which GetKeyState reads. The pump must
// therefore run while Ctrl is marked down.
void CtrlKey(WPARAM virtualKey) {
  BYTE state[256] = {};
  GetKeyboardState(state);
  state[VK_CONTROL] = 0x80;
  SetKeyboardState(state);
  Post(WM_KEYDOWN, VK_CONTROL, 1);
  Post(WM_KEYDOWN, virtualKey, 1);
  PumpPending();
  // Ctrl is cleared before the key ups, so later input does not see it held.
  state[VK_CONTROL] = 0;
  SetKeyboardState(state);
  Post(WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001));
  Post(WM_KEYUP, VK_CONTROL, static_cast<LPARAM>(0xC0000001));
  PumpPending();
}

void Type(const std::string& utf8) {
  for (const wchar_t c : testing_support::Wide(utf8)) {
    // Code units of 0x80 and above go through the input method. Without an input context, only the
    // start of the composition is sent.
    if (c >= 0x80) {
      // Chinese text comes from the input method as a finished composition.
      const std::wstring result(1, c);
      SendMessageW(Host(), WM_IME_STARTCOMPOSITION, 0, 0);
      if (HIMC context = ImmGetContext(Host())) {
        // The length is in bytes: one UTF-16 unit is 2 bytes.
        ImmSetCompositionStringW(context, SCS_SETSTR, const_cast<wchar_t*>(result.c_str()),
                                 static_cast<DWORD>(result.size() * sizeof(wchar_t)), nullptr, 0);
        ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
        ImmReleaseContext(Host(), context);
      }
      PumpPending();
      continue;
    }
    // VkKeyScanW gives -1 for a character with no key, and a non-zero high byte when Shift, Ctrl
    // or Alt is needed. Both cases are posted as WM_CHAR directly. For example, 'a' is a plain key
    // and 'A' is not.
    const SHORT scan = VkKeyScanW(c);
    if (scan != -1 && HIBYTE(scan) == 0) {
      // A plain key: the message loop's TranslateMessage makes the WM_CHAR.
      const auto vk = static_cast<WPARAM>(LOBYTE(scan));
      // Repeat count 1, with the key's scan code in bits 16–23.
      const LPARAM flags = 1 | (static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC)) << 16);
      Post(WM_KEYDOWN, vk, flags);
      Post(WM_KEYUP, vk, flags | static_cast<LPARAM>(0xC0000000));
    } else {
      Post(WM_CHAR, c, 1);
    }
    // Pumps after each character so the input-method and key paths stay in typing order.
    PumpPending();
  }
}

// x lies 120 pixels past the view's left edge, and y is the item's vertical middle. For example,
// with the list at y 76, the view at y 20 and an item at y 40 of height 20, y is 146.
POINT RowPoint(int row) {
  const Ex_ListView& resultList = *Window().resultList;
  const RectF item = resultList.GetItemRect(row);  // in the list's row area
  const RectF& list = resultList.rect;
  const RectF& view = resultList.viewRect;
  return POINT{static_cast<int>(list.x + view.x + 120), static_cast<int>(list.y + view.y + item.y + item.height / 2)};
}

// Enumerates only this thread's top-level windows.
std::vector<HWND> OtherToolkitWindows() {
  std::vector<HWND> found;
  EnumThreadWindows(GetCurrentThreadId(), CollectThreadWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

std::vector<std::string> LabelTexts(HWND window) {
  std::vector<std::string> texts;
  // The toolkit keeps its window object in this property. A window without it yields no texts.
  auto* toolkitWindow = static_cast<Ex_Window*>(GetPropW(window, L"Ex_Wnd_Control"));
  if (toolkitWindow) CollectLabels(toolkitWindow->firstChild, texts);
  return texts;
}

// The deadline is fixed once. `done` is checked after every pump, and once more at the deadline,
// whose result is returned.
bool Await(const std::function<bool()>& done, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    PumpPending();
    if (done()) return true;
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return done();
    // Wakes on any new input or after at most 10 ms. It never sleeps past the deadline.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(10, deadline - now)),
                              QS_ALLINPUT);
  }
}

// The thread timer fires only when a loop on this thread dispatches WM_TIMER, including a modal
// loop. The id SetTimer returns is the action's key.
void Later(DWORD delayMs, std::function<void()> action) {
  const UINT_PTR id = SetTimer(nullptr, 0, delayMs, LaterProc);
  Pending()[id] = std::move(action);
}

bool SaveScreen(const std::string& path, bool wholeScreen) {
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // The window's screen rectangle, unless the whole screen is asked for or no window is open.
  if (!wholeScreen && Host()) GetWindowRect(Host(), &area);
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // A positive height gives bottom-up rows, the row order BMP files store, so the bits can be
  // written unchanged.
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  // Makes sure the blit has landed in `bits` before they are read.
  GdiFlush();
  // Rows are padded to 4 bytes. For example, a width of 101 gives 303 bytes, padded to 304.
  const int stride = (width * 3 + 3) & ~3;
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  // Pixels start right after the two headers, because a 24-bit image has no colour table.
  file.bfOffBits = sizeof(file) + sizeof(info.bmiHeader);
  file.bfSize = file.bfOffBits + static_cast<DWORD>(stride * height);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof(file));
  out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof(info.bmiHeader));
  out.write(static_cast<const char*>(bits), static_cast<std::streamsize>(stride) * height);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  // Reports only the state of the output stream.
  return out.good();
}

}  // namespace main_window_driver
