#pragma once
// Named properties on native windows through which a native window finds its
// toolkit object and toolkit popups describe themselves.
#include <windows.h>

class Ex_Window;

namespace window_property {
inline constexpr const char* kWindowControl = "Ex_Wnd_Control";  // Ex_Window* on its host window
inline constexpr const char* kPopupFlags = "Ex_Wnd_Flags";       // PopupKind of a toolkit popup
inline constexpr const char* kMessageBoxIcon = "Ex_DirectUI_MsgBox";
inline constexpr const char* kMenuHost = "Ex_DirectUI_Host";     // root window of a menu chain
inline constexpr const char* kMenuSub = "Ex_DirectUI_Sub";       // open submenu window
inline constexpr const char* kMenuActive = "Ex_DirectUI_Act";    // active menu item control
inline constexpr const char* kMenuEvent = "Ex_DirectUI_Event";   // owner control receiving the command
inline constexpr const char* kMenuColour = "Ex_DirectUI_pWnd";   // menu highlight colour
}  // namespace window_property

// Kinds of toolkit popup windows, stored in "Ex_Wnd_Flags".
enum class PopupKind : int {
  None = 0,
  Menu = 1,
  SelfClosing = 2,  // closes itself when deactivated
  MessageBox = 3,
};

bool SetWindowProperty(HWND hwnd, const char* key, HANDLE value);
HANDLE GetWindowProperty(HWND hwnd, const char* key);
HANDLE RemoveWindowProperty(HWND hwnd, const char* key);

// The toolkit window attached to a native window, or nullptr.
Ex_Window* WindowOfHwnd(HWND hwnd);
