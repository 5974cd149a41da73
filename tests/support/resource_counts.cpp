#include "tests/support/resource_counts.h"

#include <psapi.h>

namespace testing_support {
namespace {

long CountGdiSlots() {
  long n = 0;
  for (ULONG_PTR slot = 1; slot < 0x10000; ++slot) {
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(slot)) != 0) ++n;
  }
  return n;
}

BOOL CALLBACK CountChild(HWND, LPARAM counter) {
  ++*reinterpret_cast<long*>(counter);
  return TRUE;
}

BOOL CALLBACK CountOwnTopLevel(HWND hwnd, LPARAM counter) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid == GetCurrentProcessId()) {
    ++*reinterpret_cast<long*>(counter);
    EnumChildWindows(hwnd, CountChild, counter);
  }
  return TRUE;
}

long CountUserObjects() {
  long n = 0;
  EnumWindows(CountOwnTopLevel, reinterpret_cast<LPARAM>(&n));
  for (ULONG_PTR slot = 0x20; slot < 0x10000; slot += 2) {
    if (IsMenu(reinterpret_cast<HMENU>(slot))) ++n;
  }
  return n;
}

}  // namespace

GuiObjectCounts ReadGuiObjectCounts() {
  GuiObjectCounts counts;
  counts.gdi = static_cast<long>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
  counts.user = static_cast<long>(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS));
  if (counts.gdi == 0) counts.gdi = CountGdiSlots();
  if (counts.user == 0) counts.user = CountUserObjects();
  return counts;
}

size_t ProcessPrivateBytes() {
  PROCESS_MEMORY_COUNTERS_EX pmc{};
  pmc.cb = sizeof(pmc);
  if (!GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc), sizeof(pmc))) return 0;
  return pmc.PrivateUsage;
}

}  // namespace testing_support
