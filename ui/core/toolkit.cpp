#include "ui/core/toolkit.h"

#include "ui/core/skin_strip.h"
#include "ui/core/text_codec.h"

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
    if (rtlGetVersion && rtlGetVersion(&info) == 0) return static_cast<int>(info.dwMajorVersion);
  }
  return 0;
}

UniqueGpFontFamily FamilyByName(const std::string& name) {
  UniqueGpFontFamily family;
  const std::wstring wide = ToWide(name);
  if (GdipCreateFontFamilyFromName(wide.c_str(), nullptr, family.Put()) != Gdiplus::Ok) family.Reset();
  return family;
}

UniqueGpFont FontOfFamily(GpFontFamily* family, float emSize, int style) {
  UniqueGpFont font;
  if (GdipCreateFont(family, emSize, style, Gdiplus::UnitPixel, font.Put()) != Gdiplus::Ok) font.Reset();
  return font;
}

void RegisterToolkitWindowClass() {
  HINSTANCE module = GetModuleHandleW(nullptr);
  Toolkit().classIcon = LoadIconW(module, MAKEINTRESOURCEW(kProgramIconId));
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = module;
  wc.hIcon = Toolkit().classIcon;
  wc.hCursor = Toolkit().defaultCursor;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kToolkitWindowClass;
  RegisterClassExW(&wc);  // an existing registration is fine
}

// The edit boxes' shared right-click menu is filled here once the edit box exists.
void FillEditContextMenu() {}

}  // namespace

ToolkitResources& Toolkit() {
  static ToolkitResources resources;
  return resources;
}

void ToolkitStartup() {
  static bool started = false;
  if (started) return;
  started = true;

  ToolkitResources& t = Toolkit();
  Gdiplus::GdiplusStartupInput input;  // version 1, no debug callback, background thread on
  Gdiplus::GdiplusStartup(&t.gdiplusToken, &input, nullptr);
  t.osMajorVersion = QueryOsMajorVersion();
  t.defaultFont = CreateFirstAvailableFont({kSongTi, UiFontName(UiFontKind::Caption)});
  t.defaultCursor = LoadCursorW(nullptr, IDC_ARROW);
  DecodeSkinStrip();
  RegisterToolkitWindowClass();
  FillEditContextMenu();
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
  if (GdipGetFamilyName(family.Get(), name, 0) != Gdiplus::Ok) return {};
  return ToNarrow(name);
}
