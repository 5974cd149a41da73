#pragma once
// Drives the real main window the way a person does: real mouse and key
// messages posted to the host window, the window's own message handling in
// between. Shared by the end-to-end tests, the preview program and the
// benchmark.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "ui/gfx/rect_f.h"

namespace main_window_driver {

// Starts the toolkit (once per process), then constructs a main window of
// its own and opens it, with its searches sent to `engineHost`
// ("127.0.0.1:port") when it is not empty and its links checked as
// `linkCheck` says. The show animation has run when it returns. Returns the
// host window (nullptr when the window did not open).
HWND Open(const std::string& engineHost, LinkCheckSetup linkCheck = {});
// The window being driven. Only while one is open or driven.
MainWindow& Window();
// Drives a window that someone else owns (the program's own, in a child
// process) instead; nullptr drives none.
void Drive(MainWindow* window);
// Closes the window with WM_CLOSE and pumps until it is gone; a window the
// driver opened is then destroyed.
void Close();

// Mouse: a move, then the presses, at logical client coordinates (the
// layout's); the messages carry device pixels, the point times the window's
// scale, as a mouse on a screen of that DPI sends them.
void MoveTo(int x, int y);
void Click(int x, int y);
void DoubleClick(int x, int y);
void RightClick(int x, int y);
// The same at device client coordinates, as they are.
void MoveToDevice(int x, int y);
void ClickDevice(int x, int y);
void DoubleClickDevice(int x, int y);
// A logical client point in device pixels, at the driven window's scale.
POINT ToDevice(int x, int y);
// The centre of a rectangle.
POINT Centre(const RectF& r);
// Keys: WM_KEYDOWN (+ WM_CHAR for characters) + WM_KEYUP, to `target` (the host window by default).
void Key(WPARAM virtualKey, HWND target = nullptr);
// Ctrl held (as the thread's key state says) while `virtualKey` goes down.
void CtrlKey(WPARAM virtualKey);
// Types UTF-8 text character by character as WM_CHAR messages (after a key down of its key).
void Type(const std::string& utf8);

// Result list: the client point of the middle of the title cell of row n (1-based, visible rows).
POINT RowPoint(int row);

// Toolkit windows of this thread other than the main window (message boxes, menus).
std::vector<HWND> OtherToolkitWindows();
// The label texts of a toolkit window, code page 936.
std::vector<std::string> LabelTexts(HWND window);

// Pumps messages until `done` holds or `timeoutMs` passes, looking at
// `done` at least every 10 ms: a worker thread that ends sends no message
// to wake the pump. Returns `done()`.
bool Await(const std::function<bool()>& done, DWORD timeoutMs = 5000);

// Runs `action` on the UI thread the next time it pumps messages, after
// `delayMs`: how a test acts while a modal loop (message box, menu) runs.
void Later(DWORD delayMs, std::function<void()> action);

// Saves the screen area of the host window (or the whole screen) as a 24-bit BMP.
bool SaveScreen(const std::string& path, bool wholeScreen = false);

}  // namespace main_window_driver
