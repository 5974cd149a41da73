#pragma once
// The system's answers about screen density, asked through functions that
// older systems lack: each is looked up at run time, and what is missing
// falls back to the next older way (per-monitor v2, per-monitor, system
// aware; per-window, per-monitor, system DPI).
#include <windows.h>

// Declares the process per-monitor DPI aware (version 2 where the system has
// it). The manifest says the same; this covers a process started without
// it (a test executable, a host that embeds the toolkit). True when the
// process is now aware in some form.
bool EnablePerMonitorDpiAwareness();

// The DPI `hwnd` is drawn at: its monitor's for a per-monitor aware
// process, else the system's. 96 when nothing answers.
UINT DpiOfWindow(HWND hwnd);

// The DPI of the monitor that holds `point` (screen coordinates), for a
// popup about to open there.
UINT DpiAtPoint(POINT point);

// The system DPI, which SystemParametersInfo's metrics are given in.
UINT SystemDpi();

// The window rectangle that holds a client area of `width` x `height`
// device pixels for the style at `dpi`.
RECT WindowRectForClient(int width, int height, DWORD style, DWORD exStyle, UINT dpi);
