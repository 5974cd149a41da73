#pragma once
// The program's life: start-up in a fixed order, the UI thread's message
// loop and the exit routine that releases the window's objects.
#include <windows.h>

#include <functional>

#include "app/main_window.h"
#include "base/handles.h"

// Caption text of the host window, code page 936 ("网盘资源搜索").
inline constexpr const char kProductTitle[] = "\xCD\xF8\xC5\xCC\xD7\xCA\xD4\xB4\xCB\xD1\xCB\xF7";

// The program's icon resource (resources/program.rc), also the window class's icon.
inline constexpr int kProgramIconId = 129;

// How a start-up that failed ends: the exit code, after the clean-up and a
// message box saying what went wrong.
enum class StartupFailure {
  Toolkit = 2,     // the toolkit cannot draw (GDI+ did not start)
  Window = 3,      // the host window or the toolkit window on it cannot be created
  NoMemory = 4,    // an allocation failed while starting
};

// What RunApplication may be given. The program passes nothing; tests
// observe the steps, point the searches at a loopback server, or put a step
// in that fails.
struct ApplicationOptions {
  MainWindow::Observer observer;
  SearchEngine engine;
  // Start-up step 4; empty: ToolkitStartup(kProgramIconId).
  std::function<bool()> startToolkit;
  // Start-up step 5's window; empty: CreateHostWindow.
  std::function<UniqueWindow()> createHostWindow;
};

// The whole program. Start-up, each step observed under the name given:
//   1. run-time support (the C++ start-up code, before main);
//   2. the window's objects are constructed              "construct"
//   3. the exit routine is registered: it runs on every   "register-cleanup"
//      way out of this function, while the toolkit's
//      process-wide resources still exist (an atexit
//      routine would run after them)
//   4. the toolkit starts                                 "toolkit-startup"
//   5. the host window is created                         "host-window-created"
//      and the window built on it                         "window-created"
//   6. the message loop, until the host window is gone    "message-loop-ended"
//      (its first activation: "first-activated")
// The exit routine: MainWindow::DestroyObjects (searches ended, the
// fourteen objects in table order, the profile texts), then the edit boxes'
// context menu ("edit-context-menu-destroyed"). Returns 0.
// A step that fails is observed as "<step>-failed" ("toolkit-startup-failed",
// "host-window-failed", "window-failed"); the exit routine then runs at once,
// a message box (owned by no window) says what failed ("failure-reported"
// once it is closed), and the StartupFailure's code is returned.
int RunApplication(ApplicationOptions options = {});

// The host window, hidden: a toolkit-class top-level window at its place
// and size with the product title. Empty when it cannot be created.
UniqueWindow CreateHostWindow();

// The message box of a failed start-up, through the W functions; returns
// when it is closed.
void ShowStartupFailure(StartupFailure failure);
