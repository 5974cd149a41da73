/*
 * Reads GDI and USER object counts from GetGuiResources and, for each one reported as zero, counts
 * by probing instead: every handle value below 0x10000 for a GDI object type, and the process's
 * windows plus every even value from 0x20 for a menu. Private bytes come from
 * GetProcessMemoryInfo, falling back to summing the committed private regions found by walking the
 * address space with VirtualQuery.
 */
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
    // Child windows are counted inside the top-level walk, so every window of the process adds
    // one.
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

// Committed private memory of the process, summed over its address space.
// Wine reports no PrivateUsage, so this walk is the measure there.
size_t CommittedPrivateBytes() {
  size_t total = 0;
  MEMORY_BASIC_INFORMATION info{};
  // Each VirtualQuery describes the region containing address; the loop ends when it fails past
  // the last region.
  for (const char* address = nullptr; VirtualQuery(address, &info, sizeof(info)) == sizeof(info);) {
    if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE) total += info.RegionSize;
    const char* next = static_cast<const char*>(info.BaseAddress) + info.RegionSize;
    // Stops when the next base does not move forward, which also ends the walk if the address
    // arithmetic wraps at the top.
    if (next <= address) break;
    address = next;
  }
  return total;
}

size_t ProcessPrivateBytes() {
  PROCESS_MEMORY_COUNTERS_EX pmc{};
  pmc.cb = sizeof(pmc);
  if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc), sizeof(pmc)) &&
      pmc.PrivateUsage != 0) {
    return pmc.PrivateUsage;
  }
  return CommittedPrivateBytes();
}

}  // namespace testing_support
