#pragma once
// The program's life: start-up in a fixed order, the UI thread's message loop
// and the exit routine that releases the application's objects.
#include <windows.h>

#include <functional>
#include <string_view>

// The host window of the main window; nullptr before start-up step 5 and after it was destroyed.
extern HWND hostWindowHandle;

// Caption text of the host window, code page 936 ("网盘资源搜索").
inline constexpr const char kProductTitle[] = "\xCD\xF8\xC5\xCC\xD7\xCA\xD4\xB4\xCB\xD1\xCB\xF7";

// The program's icon resource (resources/program.rc), also the window class's icon.
inline constexpr int kProgramIconId = 129;

// Runs start-up, then the message loop until the host window closes, then
// the exit routine (see ApplicationCleanup). Returns the exit code. Closing
// the host window ends every running search first (EndSearches), while the
// window's controls still exist.
int RunApplication();

// Builds the main window's controls on the new host window, before it is first shown.
void OnWindowCreated();
// Runs when the host window becomes active for the first time.
void OnFirstActivated();
// Exit routine: ends the searches, then destroys the application's objects
// in their fixed order. Runs once: at the end of RunApplication, while the
// toolkit's process-wide resources still exist (it is also registered with
// atexit, where it then does nothing).
void ApplicationCleanup();

// Observes the lifecycle's steps by name, for tests; empty in the program.
extern std::function<void(std::string_view step)> lifecycleObserver;
