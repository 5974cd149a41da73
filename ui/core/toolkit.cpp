/*
 * Builds the process-wide toolkit state once. It starts GDI+, records the OS major version, picks
 * a default font, loads the arrow cursor and registers the window class with its icon. The font
 * helpers resolve face names through GDI+ families, falling back to the default font's family or
 * to kSongTi. CreateFontVariant rebuilds a font from its current family, size and style, with any
 * of the three replaced.
 */
#include "ui/core/toolkit.h"
#include "ui/core/screen_dpi.h"

#include "base/text_codec.h"

namespace {

// "宋体" in code page 936.
const std::string kSongTi = "\xCB\xCE\xCC\xE5";

int QueryOsMajorVersion() {
  // RtlGetVersion reports the real version, unaffected by compatibility shims.
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  if (HMODULE ntdll = GetModuleHandleW(L"ntdll.dll")) {
    auto rtlGetVersion = reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    // RtlGetVersion returns 0 on success; any failure leaves the answer at 0.
    if (rtlGetVersion && rtlGetVersion(&info) == 0) return static_cast<int>(info.dwMajorVersion);
  }
  return 0;
}

UniqueGpFontFamily FamilyByName(const std::string& name) {
  UniqueGpFontFamily family;
  const std::wstring wide = ToWide(name);
  // On failure the holder is reset, so the returned family tests false, which callers read as not
  // installed.
  if (GdipCreateFontFamilyFromName(wide.c_str(), nullptr, family.Put()) != Gdiplus::Ok) family.Reset();
  return family;
}

UniqueGpFont FontOfFamily(GpFontFamily* family, float emSize, int style) {
  UniqueGpFont font;
  if (GdipCreateFont(family, emSize, style, Gdiplus::UnitPixel, font.Put()) != Gdiplus::Ok) font.Reset();
  return font;
}

BOOL CALLBACK TakeFirstIconGroup(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
  *reinterpret_cast<LPCWSTR*>(found) = name;  // an integer id: nothing to copy
  // Returning FALSE at the first integer-id group stops the enumeration with `first` holding that
  // id. A group named by a string lets the enumeration go on.
  return !IS_INTRESOURCE(name) ? TRUE : FALSE;
}

// Without a given id the class takes the executable's first icon, the one
// the shell shows for the program.
HICON LoadClassIcon(HINSTANCE module, std::optional<int> iconId) {
  if (iconId) return LoadIconW(module, MAKEINTRESOURCEW(*iconId));
  LPCWSTR first = nullptr;
  EnumResourceNamesW(module, MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */, TakeFirstIconGroup,
                     reinterpret_cast<LONG_PTR>(&first));
  // Only an integer id is loaded; otherwise the class gets no icon.
  return first && IS_INTRESOURCE(first) ? LoadIconW(module, first) : nullptr;
}

void RegisterToolkitWindowClass(std::optional<int> iconId) {
  HINSTANCE module = GetModuleHandleW(nullptr);
  // Kept in Toolkit so that ClassIcon() answers the same icon the class was registered with.
  Toolkit().classIcon = LoadClassIcon(module, iconId);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = module;
  wc.hIcon = Toolkit().classIcon;
  wc.hCursor = Toolkit().defaultCursor;
  // A system color index plus one, the form WNDCLASS takes, paints the background in the button
  // face color.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kToolkitWindowClass;
  RegisterClassExW(&wc);  // an existing registration is fine
}


}  // namespace

ToolkitResources& Toolkit() {
  static ToolkitResources resources;
  return resources;
}

bool StartToolkitCore(std::optional<int> classIconId) {
  static bool started = false;
  static bool succeeded = false;
  // A later call returns the first result, including a failed GDI+ start, without trying again.
  if (started) return succeeded;
  started = true;
  // Windows are drawn at their screen's density, not stretched by the system.
  EnablePerMonitorDpiAwareness();

  ToolkitResources& t = Toolkit();
  Gdiplus::GdiplusStartupInput input;  // version 1, no debug callback, background thread on
  // Without GDI+ nothing can be drawn: the start-up fails as a whole.
  if (Gdiplus::GdiplusStartup(&t.gdiplusToken, &input, nullptr) != Gdiplus::Ok) return false;
  t.osMajorVersion = QueryOsMajorVersion();
  // kSongTi is tried first; the caption font's face is used only when GDI+ lacks kSongTi.
  t.defaultFont = CreateFirstAvailableFont({kSongTi, UiFontName(UiFontKind::Caption)});
  t.defaultCursor = LoadCursorW(nullptr, IDC_ARROW);
  RegisterToolkitWindowClass(classIconId);
  succeeded = true;
  return true;
}

UniqueGpFont CreateFirstAvailableFont(std::initializer_list<std::string> candidates) {
  for (const std::string& name : candidates) {
    if (UniqueGpFontFamily family = FamilyByName(name)) return FontOfFamily(family.Get(), 12.0f, Gdiplus::FontStyleRegular);
  }
  return {};
}

std::string UiFontName(UiFontKind kind) {
  NONCLIENTMETRICSW metrics{};
  // The pre-Vista layout: the padded-border field is not needed.
  metrics.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
  // When the metrics cannot be read, kSongTi is returned.
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) return kSongTi;
  const LOGFONTW* font = &metrics.lfCaptionFont;
  if (kind == UiFontKind::Menu) font = &metrics.lfMenuFont;
  if (kind == UiFontKind::Message) font = &metrics.lfMessageFont;
  std::string face = ToNarrow(font->lfFaceName);
  if (face == "Tahoma") return kSongTi;
  // Only a face GDI+ can use is worth returning.
  if (!FamilyByName(face)) return kSongTi;
  return face;
}

UniqueGpFont CreateFontByName(const std::string& name, float emSize, int style) {
  UniqueGpFontFamily family = FamilyByName(name);
  if (!family) family = FamilyByName(FontFamilyName(DefaultFont()));
  if (!family) return {};
  return FontOfFamily(family.Get(), emSize, style);
}

std::string FontFamilyName(GpFont* font) {
  if (!font) return {};
  UniqueGpFontFamily family;
  if (GdipGetFamily(font, family.Put()) != Gdiplus::Ok) return {};
  WCHAR name[LF_FACESIZE] = {};
  // Language 0 asks for the neutral-language name, written into a buffer of LF_FACESIZE
  // characters.
  if (GdipGetFamilyName(family.Get(), name, 0) != Gdiplus::Ok) return {};
  return ToNarrow(name);
}

float FontSizeOf(GpFont* font) {
  float size = 0;
  if (font) GdipGetFontSize(font, &size);
  return size;
}

int FontStyleOf(GpFont* font) {
  INT style = 0;
  if (font) GdipGetFontStyle(font, &style);
  return style;
}

UniqueGpFont CreateFontVariant(GpFont* font, std::optional<std::string> name, std::optional<float> size,
                               std::optional<int> style) {
  // Each unset part takes the font's current value. For example, name unset, size 16 and style
  // unset give the same family at 16 px with the same style bits.
  return CreateFontByName(name ? *name : FontFamilyName(font), size.value_or(FontSizeOf(font)),
                          style.value_or(FontStyleOf(font)));
}
