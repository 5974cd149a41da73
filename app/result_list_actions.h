#pragma once
// What the result list offers beyond the double click: Enter opens the
// current row's link, Ctrl+C copies it, and a right click on a row opens a
// popup menu with "打开链接" and "复制链接".
#include <string>

// Binds the keys and the right-click menu to the result list. UI thread,
// after the list is created.
void BindResultListActions();

// The hidden link cell of the list's current row; empty when no row is current.
std::string CurrentRowLink();
// Opens the current row's link (only http and https links are opened).
bool OpenCurrentRowLink();
// Puts the current row's link on the clipboard; false when there is none.
bool CopyCurrentRowLink();
