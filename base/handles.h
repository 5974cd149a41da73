/*
 * One macro defines a traits struct for each handle kind, giving its type, a null invalid value
 * and its close call, and aliases of UniqueResource are declared over those traits. Files are the
 * one native kind with a different invalid value. The scope types at the end hold device contexts
 * and selections that must be handed back through a matching call rather than freed, so they are
 * written out by hand instead of going through the template.
 */
#pragma once
// Owners for the Win32, GDI and GDI+ handles the toolkit holds, built on the
// one owning template of base/unique_resource.h, and scope types for handles
// that are borrowed rather than owned.
#include <windows.h>

#include <utility>

#include "base/com_handles.h"
#include "base/gdiplus_api.h"
#include "base/unique_resource.h"

// The macro makes a traits struct whose Invalid returns nullptr and whose Close runs CloseCall on
// `h`; it is undefined after use, so it stays local to this header.
#define EX_DEFINE_RESOURCE_TRAITS(TraitsName, HandleType, CloseCall) \
  struct TraitsName {                                               \
    using Handle = HandleType;                                      \
    static Handle Invalid() { return nullptr; }                     \
    static void Close(Handle h) { CloseCall; }                      \
  }

// Native handles.
EX_DEFINE_RESOURCE_TRAITS(WindowTraits, HWND, DestroyWindow(h));
// HBITMAP and HRGN get traits of their own despite the same DeleteObject call, so each owner type
// holds its exact handle type.
EX_DEFINE_RESOURCE_TRAITS(GdiObjectTraits, HGDIOBJ, DeleteObject(h));
EX_DEFINE_RESOURCE_TRAITS(BitmapHandleTraits, HBITMAP, DeleteObject(h));
EX_DEFINE_RESOURCE_TRAITS(RegionTraits, HRGN, DeleteObject(h));
EX_DEFINE_RESOURCE_TRAITS(MemoryDcTraits, HDC, DeleteDC(h));
EX_DEFINE_RESOURCE_TRAITS(IconTraits, HICON, DestroyIcon(h));
EX_DEFINE_RESOURCE_TRAITS(MenuTraits, HMENU, DestroyMenu(h));
EX_DEFINE_RESOURCE_TRAITS(KernelHandleTraits, HANDLE, CloseHandle(h));
EX_DEFINE_RESOURCE_TRAITS(GlobalMemoryTraits, HGLOBAL, GlobalFree(h));

using UniqueWindow = UniqueResource<WindowTraits>;
using UniqueGdiObject = UniqueResource<GdiObjectTraits>;
using UniqueBitmapHandle = UniqueResource<BitmapHandleTraits>;
using UniqueRegion = UniqueResource<RegionTraits>;
using UniqueMemoryDc = UniqueResource<MemoryDcTraits>;
using UniqueIcon = UniqueResource<IconTraits>;
using UniqueMenu = UniqueResource<MenuTraits>;
using UniqueKernelHandle = UniqueResource<KernelHandleTraits>;
using UniqueGlobalMemory = UniqueResource<GlobalMemoryTraits>;
// A file opened with CreateFileW, which fails with INVALID_HANDLE_VALUE, not null.
struct FileHandleTraits {
  using Handle = HANDLE;
  // CreateFileW reports failure as INVALID_HANDLE_VALUE, so that value rather than null is what
  // this owner treats as holding nothing; a null handle would be closed.
  static Handle Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(Handle h) { CloseHandle(h); }
};
using UniqueFile = UniqueResource<FileHandleTraits>;
using UniqueStream = ex_com::ComPtr<IStream>;  // one COM reference

// GDI+ objects.
EX_DEFINE_RESOURCE_TRAITS(GpImageTraits, GpImage*, GdipDisposeImage(h));
// A GpBitmap is disposed through GdipDisposeImage, the same call as any GpImage.
EX_DEFINE_RESOURCE_TRAITS(GpBitmapTraits, GpBitmap*, GdipDisposeImage(h));
EX_DEFINE_RESOURCE_TRAITS(GpGraphicsTraits, GpGraphics*, GdipDeleteGraphics(h));
EX_DEFINE_RESOURCE_TRAITS(GpFontTraits, GpFont*, GdipDeleteFont(h));
EX_DEFINE_RESOURCE_TRAITS(GpFontFamilyTraits, GpFontFamily*, GdipDeleteFontFamily(h));
EX_DEFINE_RESOURCE_TRAITS(GpBrushTraits, GpBrush*, GdipDeleteBrush(h));
EX_DEFINE_RESOURCE_TRAITS(GpPenTraits, GpPen*, GdipDeletePen(h));
EX_DEFINE_RESOURCE_TRAITS(GpPathTraits, GpPath*, GdipDeletePath(h));
EX_DEFINE_RESOURCE_TRAITS(GpRegionTraits, GpRegion*, GdipDeleteRegion(h));
EX_DEFINE_RESOURCE_TRAITS(GpStringFormatTraits, GpStringFormat*, GdipDeleteStringFormat(h));
EX_DEFINE_RESOURCE_TRAITS(GpImageAttributesTraits, GpImageAttributes*, GdipDisposeImageAttributes(h));
EX_DEFINE_RESOURCE_TRAITS(GpMatrixTraits, Gdiplus::GpMatrix*, GdipDeleteMatrix(h));

using UniqueGpImage = UniqueResource<GpImageTraits>;
using UniqueGpBitmap = UniqueResource<GpBitmapTraits>;
using UniqueGpGraphics = UniqueResource<GpGraphicsTraits>;
using UniqueGpFont = UniqueResource<GpFontTraits>;
using UniqueGpFontFamily = UniqueResource<GpFontFamilyTraits>;
using UniqueGpBrush = UniqueResource<GpBrushTraits>;
using UniqueGpPen = UniqueResource<GpPenTraits>;
using UniqueGpPath = UniqueResource<GpPathTraits>;
using UniqueGpRegion = UniqueResource<GpRegionTraits>;
using UniqueGpStringFormat = UniqueResource<GpStringFormatTraits>;
using UniqueGpImageAttributes = UniqueResource<GpImageAttributesTraits>;
using UniqueGpMatrix = UniqueResource<GpMatrixTraits>;

#undef EX_DEFINE_RESOURCE_TRAITS

// Scope types for handles that are borrowed rather than owned.

// GetDC / ReleaseDC.
class WindowDc {
 public:
  // GetDC may return null; the destructor releases only a DC it got, and against the same window.
  explicit WindowDc(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
  ~WindowDc() {
    if (dc_) ReleaseDC(hwnd_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_;
};

// GetDC / ReleaseDC for a device context held over a longer time (a
// window's life); movable, unlike the scope type above.
class UniqueWindowDc {
 public:
  UniqueWindowDc() = default;
  // The default constructor leaves both members null, and that owner releases nothing.
  explicit UniqueWindowDc(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
  ~UniqueWindowDc() { Reset(); }
  UniqueWindowDc(const UniqueWindowDc&) = delete;
  UniqueWindowDc& operator=(const UniqueWindowDc&) = delete;
  // A move leaves the source empty, so only one owner ever releases the DC.
  UniqueWindowDc(UniqueWindowDc&& other) noexcept
      : hwnd_(std::exchange(other.hwnd_, nullptr)), dc_(std::exchange(other.dc_, nullptr)) {}
  UniqueWindowDc& operator=(UniqueWindowDc&& other) noexcept {
    if (this != &other) {
      // The DC already held is released first; the self-check keeps a self-move from releasing the
      // DC it would then keep.
      Reset();
      hwnd_ = std::exchange(other.hwnd_, nullptr);
      dc_ = std::exchange(other.dc_, nullptr);
    }
    return *this;
  }
  HDC Get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }
  // Releases with the stored window, then clears both members, so a second Reset or the destructor
  // afterwards does nothing.
  void Reset() {
    if (dc_) ReleaseDC(hwnd_, dc_);
    hwnd_ = nullptr;
    dc_ = nullptr;
  }

 private:
  HWND hwnd_ = nullptr;
  HDC dc_ = nullptr;
};

// BeginPaint / EndPaint.
class PaintScope {
 public:
  // BeginPaint fills ps_ with the area to paint, which Area returns; EndPaint runs in the
  // destructor whatever BeginPaint returned.
  explicit PaintScope(HWND hwnd) : hwnd_(hwnd) { dc_ = BeginPaint(hwnd, &ps_); }
  ~PaintScope() { EndPaint(hwnd_, &ps_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  HDC Dc() const { return dc_; }
  const RECT& Area() const { return ps_.rcPaint; }

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_{};
  HDC dc_ = nullptr;
};

// SelectObject with the previous object restored on scope exit.
class SelectionScope {
 public:
  // SelectObject returns the object it replaced, or null when it fails; the destructor restores
  // only a non-null previous object, so a failed selection leaves the DC untouched.
  SelectionScope(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~SelectionScope() {
    if (previous_) SelectObject(dc_, previous_);
  }
  SelectionScope(const SelectionScope&) = delete;
  SelectionScope& operator=(const SelectionScope&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};
