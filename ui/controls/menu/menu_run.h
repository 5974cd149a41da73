#pragma once
// Opening a popup menu: one borderless top-most toolkit window per menu
// level, tied to the others by window properties, with a modal message loop
// that runs until the window is gone.
#include <windows.h>

#include <optional>
#include <vector>

#include "base/gdiplus_api.h"
#include "ui/controls/menu/menu_model.h"
#include "ui/gfx/scaled_art.h"

class Ex_Control;

// Builds, shows and runs one menu window: a top-level menu of `owner` at
// (x, y) (the pointer when both are 0), or a sub-menu of the parent menu
// window's focus item. Returns when the window has been destroyed.
void RunMenu(HWND ownerOrParent, int x, int y, int width, const std::vector<MenuItem>& items, bool isTopLevel,
             const MenuShowHandler& showHandler, const MenuBackgroundPainter& backgroundPainter,
             ArgbColor highlightColor);

// The default menu background: a white rounded face with a soft shadow and
// a tinted strip behind the icons.
void PaintMenuBackground(HWND menu, GpGraphics* graphics, int width, int height);

// The control of a toolkit window under a screen point (the pointer when
// absent), or nullptr.
Ex_Control* ControlAtScreenPoint(HWND hwnd, std::optional<POINT> point);

// The built-in 20 x 20 check mark in all its renderings, each decoded once.
draw::Ex_ScaledArt& MenuCheckArt();
inline constexpr float kMenuCheckSize = 20;

// Its 1x rendering; nullptr when it cannot be decoded.
GpImage* MenuCheckImage();

// The colour menus highlight with when neither the item nor the model sets
// one: the owner window's background colour at alpha 225.
ArgbColor OwnerHighlightColour(HWND menu);
