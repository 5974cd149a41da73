#pragma once
// Finding the windows of a child process the suites start (the program, or
// a test executable run as a child), for tests that drive it from outside.
#include <windows.h>

#include <string_view>

namespace testing_support {

enum class WindowVisibility { kAny, kVisibleOnly };

// The first top-level window of process `processId` whose class is
// `className`; nullptr when it has none (yet).
HWND FindProcessWindow(DWORD processId, std::wstring_view className,
                       WindowVisibility visibility = WindowVisibility::kAny);

}  // namespace testing_support
