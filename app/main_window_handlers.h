#pragma once
// The handlers the main window binds: the "搜索" click, the double click
// on a result row and the window's click hook for the caption buttons.
#include <windows.h>

#include <string>

#include "app/search/search_command.h"

class Ex_Control;

// The "搜索" button's click: validates what the boxes hold and starts the
// search, or shows the validation box. Never waits for the search.
void OnSearchClicked();
// A double click on the result list: opens the current row's link.
void OnResultDoubleClicked();
// The window's click hook: the menu (32) and settings (256) caption buttons
// show their boxes; every other control is left alone.
void OnControlClicked(HWND hostWindow, Ex_Control* control);
// The caption kind of a caption button; -1 for any other control.
int CaptionButtonId(Ex_Control* control);

// What the boxes and radio buttons hold now. UI thread.
SearchInputs ReadSearchInputs();
// A message box owned by `owner`: one button, the default title.
void ShowNoticeBox(HWND owner, const std::string& text);
