#pragma once
// Counts of the process's GDI and USER objects, for leak loops.
//
// On Windows GetGuiResources answers directly. Wine does not implement it (it
// returns 0); there the GDI count walks the handle table (Wine accepts a bare
// slot index as a handle) and the USER count adds the process's windows and
// menus. Both readings are comparable before and after a loop.
#include <windows.h>

#include <cstddef>

namespace testing_support {

struct GuiObjectCounts {
  long gdi = 0;
  long user = 0;
};

GuiObjectCounts ReadGuiObjectCounts();

// Private bytes of the process (pagefile-backed commit), for memory-flat checks.
size_t ProcessPrivateBytes();

}  // namespace testing_support
