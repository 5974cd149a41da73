#pragma once
// Turning a Windows icon into a GDI+ bitmap that keeps the icon's
// transparency: its own alpha channel when it has one, its mask otherwise.
#include <windows.h>

#include "base/handles.h"

// A new PixelFormat32bppARGB bitmap of the icon's size; empty when the icon
// cannot be read. The icon stays the caller's.
UniqueGpBitmap BitmapFromIcon(HICON icon);
