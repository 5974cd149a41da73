#pragma once
// The right-click menu every edit box shares: cut, copy, paste, a separator
// and select all, whose commands are the character codes of X, C, V and A.
#include "ui/controls/menu/menu_model.h"

// The process-wide menu; empty until FillEditContextMenu runs.
Ex_MenuModel& EditContextMenu();

// Fills the menu once (the toolkit's start-up does this); a second call does nothing.
void FillEditContextMenu();

// Frees the menu's items (at the program's exit).
void ReleaseEditContextMenu();
