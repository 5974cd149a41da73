#pragma once
// Process-wide toolkit resources and the start-up that builds them.
//
// ToolkitStartup runs once on the UI thread before any toolkit window or
// control exists. The resources live for the whole process: GDI+ is never
// shut down, so nothing here is released before the process ends.
#include <windows.h>

#include <optional>
#include <string>

#include "base/gdiplus_api.h"
#include "base/handles.h"

struct ToolkitResources {
  ULONG_PTR gdiplusToken = 0;
  int osMajorVersion = 0;
  UniqueGpFont defaultFont;  // 12 px regular; empty when no family could be found
  HCURSOR defaultCursor = nullptr;  // shared system cursor, not owned
  HICON classIcon = nullptr;        // resource icon, not owned
};

ToolkitResources& Toolkit();

// Shorthands for the resources every control reads.
inline int OsMajorVersion() { return Toolkit().osMajorVersion; }
inline GpFont* DefaultFont() { return Toolkit().defaultFont.Get(); }
inline HCURSOR DefaultCursor() { return Toolkit().defaultCursor; }
inline HICON ClassIcon() { return Toolkit().classIcon; }

inline constexpr wchar_t kToolkitWindowClass[] = L"Ex_DirectUI";
// The core part of the toolkit's start-up: GDI+, the OS version, the
// default font and cursor and the "Ex_DirectUI" class, whose icon is the
// resource `classIconId` or, without one, the executable's first icon.
// False when GDI+ could not start. Calling it again does nothing and
// answers the first result. Programs call ToolkitStartup
// (ui/host/toolkit_startup.h), which runs this and the controls' steps.
bool StartToolkitCore(std::optional<int> classIconId = std::nullopt);

// Which system UI font UiFontName reads.
enum class UiFontKind { Menu = 1, Caption = 2, Message = 3 };

// Face name (code page 936) of a system UI font that GDI+ can use;
// "宋体" when the system font is Tahoma or cannot be used.
std::string UiFontName(UiFontKind kind = UiFontKind::Caption);

// A GDI+ font of `name` (code page 936) at `emSize` pixels; falls back to the
// default font's family when `name` is not installed. Empty when both fail.
UniqueGpFont CreateFontByName(const std::string& name, float emSize, int style);

// Family name of a GDI+ font, in code page 936.
std::string FontFamilyName(GpFont* font);
// Em size in pixels and style bits of a GDI+ font; 0 for none.
float FontSizeOf(GpFont* font);
int FontStyleOf(GpFont* font);
// `font` with its family, size or style replaced by the given ones, as a
// control's font properties change one part at a time.
UniqueGpFont CreateFontVariant(GpFont* font, std::optional<std::string> name, std::optional<float> size,
                               std::optional<int> style);

// The first of `candidates` that GDI+ knows, as a 12 px regular font; empty
// when none is installed. ToolkitStartup uses it for the default font.
UniqueGpFont CreateFirstAvailableFont(std::initializer_list<std::string> candidates);
