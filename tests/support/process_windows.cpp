/*
 * Finds a top-level window of one process by walking every top-level window with EnumWindows,
 * passing the search state through the LPARAM. The walk stops at the first window matching process
 * id, visibility and exact class name.
 */
#include "tests/support/process_windows.h"

#include <string>

namespace testing_support {
namespace {

struct WindowSearch {
  DWORD processId;
  std::wstring_view className;
  WindowVisibility visibility;
  HWND found;
};

BOOL CALLBACK Visit(HWND hwnd, LPARAM context) {
  auto* search = reinterpret_cast<WindowSearch*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if (owner != search->processId) return TRUE;
  if (search->visibility == WindowVisibility::kVisibleOnly && !IsWindowVisible(hwnd)) return TRUE;
  wchar_t className[64] = {};
  // Class names are cut to 63 characters here, so a longer className never matches.
  GetClassNameW(hwnd, className, 64);
  if (search->className != className) return TRUE;
  search->found = hwnd;
  // Returning FALSE ends EnumWindows early, keeping the first match.
  return FALSE;
}

}  // namespace

HWND FindProcessWindow(DWORD processId, std::wstring_view className, WindowVisibility visibility) {
  WindowSearch search{processId, className, visibility, nullptr};
  EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace testing_support
