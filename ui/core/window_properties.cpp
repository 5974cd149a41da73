/*
 * Stores, reads and removes named properties on native windows, converting each narrow key to a
 * wide string first; WindowOfHwnd reads the Ex_Window pointer kept under the control key.
 */
#include "ui/core/window_properties.h"

#include "base/text_codec.h"

bool SetWindowProperty(HWND hwnd, const char* key, HANDLE value) {
  return SetPropW(hwnd, ToWide(key).c_str(), value) != FALSE;
}

HANDLE GetWindowProperty(HWND hwnd, const char* key) {
  return GetPropW(hwnd, ToWide(key).c_str());
}

HANDLE RemoveWindowProperty(HWND hwnd, const char* key) {
  return RemovePropW(hwnd, ToWide(key).c_str());
}

Ex_Window* WindowOfHwnd(HWND hwnd) {
  // GetPropW returns null when the key is absent, so a window with no attached toolkit object
  // gives nullptr.
  return static_cast<Ex_Window*>(GetWindowProperty(hwnd, window_property::kWindowControl));
}
