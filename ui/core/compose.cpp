#include "ui/core/compose.h"

#include <atomic>
#include <algorithm>
#include <cmath>

#include "ui/gfx/rect_f.h"
#include "ui/gfx/dpi_scale.h"
#include "ui/gfx/clip_scope.h"
#include "ui/core/control.h"
#include "base/handles.h"
#include "ui/gfx/surface.h"
#include "ui/core/transition.h"
#include "ui/core/window.h"

namespace {

bool TransitionRunning(const Ex_Control& control) {
  return control.transitionInterval != 0 && control.transitionFrames != 0 &&
         control.transitionFrame != control.transitionFrames;
}

// The opacity of a control as composed: half its alpha while disabled,
// when its class asks for the default disabled look.
int ComposedAlpha(Ex_Control& control) {
  if (!control.disabled) return control.alpha;
  const bool halfOpacity = !control.DrawsOwnDisabledLook();
  return halfOpacity ? Trunc(static_cast<float>(control.alpha) * 0.5f) : control.alpha;
}

CompositionRecord BuildRecord(Ex_Window& window, Ex_Control& control, GpGraphics* graphics) {
  GraphicsSurface& shared = SharedComposeBuffer();
  CompositionRecord record;
  record.composeDC = window.composeSurface.dc.Get();
  record.composeGraphics = graphics;
  record.sharedDC = shared.dc.Get();
  record.sharedGraphics = shared.graphics.Get();
  record.controlBitmap = control.bitmap.Get();
  record.controlSnapshot = control.transitionSnapshot.Get();
  record.controlRect = ToDeviceRect(control.rect, window.dpiScale);
  GpRectF clip;
  if (GdipGetVisibleClipBounds(graphics, &clip) == Gdiplus::Ok) {
    record.clipBounds = RectF{clip.X, clip.Y, clip.Width, clip.Height};
  }
  record.transitionFrame = control.transitionFrame;
  record.transitionFrames = control.transitionFrames;
  return record;
}

// The scratch surface that holds one control's premultiplied pixels while
// GDI blends them; it only grows.
MemorySurface* BlendScratch(int width, int height) {
  static MemorySurface scratch;
  if (scratch.width < width || scratch.height < height) {
    if (!CreateMemorySurface(nullptr, std::max(scratch.width, width), std::max(scratch.height, height), scratch)) {
      return nullptr;
    }
  }
  return &scratch;
}

bool IsWhole(float value) { return value == std::floor(value); }

// True for a memory DC with a 32-bit DIB selected, the only target on which
// GDI's AlphaBlend gives the same pixels as GDI+'s own drawing.
bool Is32BitDibDc(HDC dc) {
  if (GetObjectType(dc) != OBJ_MEMDC) return false;
  DIBSECTION dib{};
  HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
  return bitmap && GetObject(bitmap, sizeof(dib), &dib) == sizeof(dib) && dib.dsBmih.biBitCount == 32 &&
         dib.dsBmih.biCompression == BI_RGB;
}

// GDI+'s device context for a drawing, released on scope exit.
class GraphicsDc {
 public:
  explicit GraphicsDc(GpGraphics* graphics) : graphics_(graphics) {
    if (GdipGetDC(graphics_, &dc_) != Gdiplus::Ok) dc_ = nullptr;
  }
  ~GraphicsDc() {
    if (dc_) GdipReleaseDC(graphics_, dc_);
  }
  GraphicsDc(const GraphicsDc&) = delete;
  GraphicsDc& operator=(const GraphicsDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  GpGraphics* graphics_;
  HDC dc_ = nullptr;
};

// Draws a bitmap at its own size and a whole-pixel position on an
// untransformed graphics made on a 32-bit DIB device context, the way GDI+
// does it there: a premultiplied copy blended with AlphaBlend through the
// clip. Doing it here converts only the part inside the clip, into one
// reused scratch DIB, instead of the whole bitmap through several temporary
// buffers per draw. False when it does not apply; GDI+ then draws.
bool BlendUnscaled(GpGraphics* graphics, GpImage* image, const RectF& rect) {
  if (!IsWhole(rect.x) || !IsWhole(rect.y) || !IsWhole(rect.width) || !IsWhole(rect.height)) return false;
  Gdiplus::ImageType type{};
  UINT width = 0;
  UINT height = 0;
  if (GdipGetImageType(image, &type) != Gdiplus::Ok || type != Gdiplus::ImageTypeBitmap) return false;
  GdipGetImageWidth(image, &width);
  GdipGetImageHeight(image, &height);
  if (static_cast<float>(width) != rect.width || static_cast<float>(height) != rect.height) return false;
  if (width == 0 || height == 0) return true;

  UniqueGpRegion clip;
  if (GdipCreateRegion(clip.Put()) != Gdiplus::Ok || GdipGetClip(graphics, clip.Get()) != Gdiplus::Ok) return false;
  HRGN clipRegion = nullptr;  // null: no clip
  if (GdipGetRegionHRgn(clip.Get(), graphics, &clipRegion) != Gdiplus::Ok) return false;
  UniqueRegion ownedClip(clipRegion);

  // Only the part of the bitmap inside the clip is converted.
  const int left = Trunc(rect.x);
  const int top = Trunc(rect.y);
  RECT part{left, top, left + static_cast<int>(width), top + static_cast<int>(height)};
  if (ownedClip) {
    RECT box;
    if (GetRgnBox(ownedClip.Get(), &box) == NULLREGION) return true;
    if (!IntersectRect(&part, &part, &box)) return true;
  }
  const int partWidth = part.right - part.left;
  const int partHeight = part.bottom - part.top;
  MemorySurface* scratch = BlendScratch(partWidth, partHeight);
  if (!scratch) return false;
  // Taken last: GDI+ refuses other calls on the graphics while its DC is out.
  GraphicsDc dc(graphics);
  if (!dc.Get() || !Is32BitDibDc(dc.Get())) return false;

  // The scratch DIB is bottom-up: its top row is the last in memory.
  Gdiplus::BitmapData data{};
  data.Width = static_cast<UINT>(partWidth);
  data.Height = static_cast<UINT>(partHeight);
  data.Stride = -scratch->width * 4;
  data.PixelFormat = PixelFormat32bppPARGB;
  data.Scan0 = scratch->bits + static_cast<size_t>(scratch->height - 1) * scratch->width;
  const GpRect source(part.left - left, part.top - top, partWidth, partHeight);
  GdiFlush();  // GDI may still be reading the scratch for the previous blend
  if (GdipBitmapLockBits(static_cast<GpBitmap*>(image), &source,
                         Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf, PixelFormat32bppPARGB,
                         &data) != Gdiplus::Ok) {
    return false;
  }
  GdipBitmapUnlockBits(static_cast<GpBitmap*>(image), &data);

  const int saved = SaveDC(dc.Get());
  ExtSelectClipRgn(dc.Get(), ownedClip.Get(), RGN_COPY);
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  GdiAlphaBlend(dc.Get(), part.left, part.top, partWidth, partHeight, scratch->dc.Get(), 0, 0, partWidth, partHeight,
                blend);
  RestoreDC(dc.Get(), saved);
  return true;
}

}  // namespace

bool RectsOverlap(const RectF& a, const RectF& b) {
  const float overlapX = std::fmin(a.x + a.width, b.x + b.width) - std::fmax(a.x, b.x);
  const float overlapY = std::fmin(a.y + a.height, b.y + b.height) - std::fmax(a.y, b.y);
  return overlapX > kGeometryTolerance && overlapY > kGeometryTolerance;
}

void RenderArea(HWND hwnd, const RectF& logicalArea, Ex_Window& window, bool present) {
  if (window.composeSuspended) return;
  GpGraphics* graphics = window.composeSurface.graphics.Get();
  if (!graphics) return;
  // The composition surface holds device pixels: the area is converted once here.
  const RectF area = ToDeviceArea(logicalArea, window.dpiScale);
  if (window.windowRegion) {
    GdipSetClipRegion(graphics, window.windowRegion.Get(), Gdiplus::CombineModeReplace);
  } else {
    GdipResetClip(graphics);
  }
  GdipSetClipRect(graphics, area.x, area.y, area.width, area.height, Gdiplus::CombineModeIntersect);
  GdipFlush(graphics, Gdiplus::FlushIntentionSync);
  BitBlt(window.composeSurface.dc.Get(), Trunc(area.x), Trunc(area.y), Trunc(area.width), Trunc(area.height),
         window.backgroundSurface.dc.Get(), Trunc(area.x), Trunc(area.y), SRCCOPY);
  ComposeChildren(window, window.firstChild, logicalArea, graphics);
  GdipResetClip(graphics);
  if (present) PresentDeviceArea(hwnd, window, area);
}

void ComposeChildren(Ex_Window& window, Ex_Control* control, const RectF& area, GpGraphics* graphics) {
  for (Ex_Control* c = control; c; c = c->nextSibling) {
    if (!c->visible || !RectsOverlap(c->rect, area)) continue;
    const RectF device = ToDeviceRect(c->rect, window.dpiScale);
    if (c->disabled) {
      DrawImageAlpha(graphics, c->bitmap.Get(), device, ComposedAlpha(*c));
    } else if (!TransitionRunning(*c)) {
      DrawImageAlpha(graphics, c->bitmap.Get(), device, c->alpha);
    } else {
      CompositionRecord record = BuildRecord(window, *c, graphics);
      const bool drawnByClass = c->DrawTransitionFrame(record);
      NotifyBoundHandler(c, control_event::kTransitionDraw, 0, reinterpret_cast<LPARAM>(&record));
      if (!drawnByClass) TransitionStep(*c, record);
    }
    if (c->firstChild) {
      // Children are clipped to their parent.
      ClipScope clip(graphics);
      GdipSetClipRect(graphics, device.x, device.y, device.width, device.height, Gdiplus::CombineModeIntersect);
      ComposeChildren(window, c->firstChild, area, graphics);
    }
  }
}

void ComposeAll(Ex_Control* control, GpGraphics* graphics, bool notify) {
  for (Ex_Control* c = control; c; c = c->nextSibling) {
    if (!c->visible) continue;
    if (notify) DispatchEvent(c, control_event::kWindowRendered, 0, 0);
    const RectF device = ToDeviceRect(c->rect, c->DeviceScale());
    DrawImageAlpha(graphics, c->bitmap.Get(), device, ComposedAlpha(*c));
    if (c->firstChild) {
      ClipScope clip(graphics);
      GdipSetClipRect(graphics, device.x, device.y, device.width, device.height, Gdiplus::CombineModeIntersect);
      ComposeAll(c->firstChild, graphics, notify);
    }
  }
}

namespace {
std::atomic<bool> fastBlend{true};
}  // namespace

void UseFastBlend(bool enabled) { fastBlend = enabled; }

void DrawImageAlpha(GpGraphics* graphics, GpImage* image, const RectF& rect, int alpha) {
  if (!graphics || !image) return;
  if (alpha == 255) {
    if (fastBlend && BlendUnscaled(graphics, image, rect)) return;
    GdipDrawImageRect(graphics, image, rect.x, rect.y, rect.width, rect.height);
    return;
  }
  Gdiplus::ColorMatrix matrix{};
  for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1.0f;
  matrix.m[3][3] = static_cast<float>(alpha) / 255.0f;
  UniqueGpImageAttributes attributes;
  if (GdipCreateImageAttributes(attributes.Put()) != Gdiplus::Ok) return;
  GdipSetImageAttributesColorMatrix(attributes.Get(), Gdiplus::ColorAdjustTypeBitmap, TRUE, &matrix, nullptr,
                                    Gdiplus::ColorMatrixFlagsDefault);
  GdipDrawImageRectRect(graphics, image, rect.x, rect.y, rect.width, rect.height, 0, 0, rect.width, rect.height,
                        Gdiplus::UnitPixel, attributes.Get(), nullptr, nullptr);
}

void DrawImageFit(GpGraphics* graphics, GpImage* image, const RectF& rect, bool centre) {
  if (!graphics || !image) return;
  UINT width = 0;
  UINT height = 0;
  GdipGetImageWidth(image, &width);
  GdipGetImageHeight(image, &height);
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  float x = rect.x;
  float y = rect.y;
  if (centre) {
    x = std::round(rect.x - (w - rect.width) / 2);
    y = std::round(rect.y - (h - rect.height) / 2);
  }
  GdipDrawImageRect(graphics, image, x, y, w, h);
}

void PresentArea(HWND hwnd, Ex_Window& window, const RectF& area) {
  PresentDeviceArea(hwnd, window, ToDeviceArea(area, window.dpiScale));
}

void PresentDeviceArea(HWND hwnd, Ex_Window& window, const RectF& area) {
  if (window.composeSuspended) return;
  GdipFlush(window.composeSurface.graphics.Get(), Gdiplus::FlushIntentionSync);
  if (window.layeredAlpha == -1) {
    BitBlt(window.windowDC.Get(), Trunc(area.x), Trunc(area.y), Trunc(area.width), Trunc(area.height),
           window.composeSurface.dc.Get(), Trunc(area.x), Trunc(area.y), SRCCOPY);
  } else {
    PresentLayered(hwnd, window.composeSurface.dc.Get(), window.deviceSize.width, window.deviceSize.height);
  }
}

