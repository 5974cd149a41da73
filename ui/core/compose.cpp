#include "ui/core/compose.h"

#include <cmath>

#include "ui/core/clip_scope.h"
#include "ui/core/control.h"
#include "ui/core/handles.h"
#include "ui/core/surface.h"
#include "ui/core/transition.h"
#include "ui/core/window.h"

namespace {

int Trunc(float value) { return static_cast<int>(value); }

bool TransitionRunning(const Ex_Control& control) {
  return control.transitionInterval != 0 && control.transitionFrames != 0 &&
         control.transitionFrame != control.transitionFrames;
}

// The opacity of a control as composed: half its alpha while disabled,
// when its class asks for the default disabled look.
int ComposedAlpha(Ex_Control& control) {
  if (!control.disabled) return control.alpha;
  const bool halfOpacity = DispatchEvent(&control, control_event::kDisabledLookQuery, 0, 1) == -1;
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
  record.controlRect = control.rect;
  GpRectF clip;
  if (GdipGetVisibleClipBounds(graphics, &clip) == Gdiplus::Ok) {
    record.clipBounds = RectF{clip.X, clip.Y, clip.Width, clip.Height};
  }
  record.transitionFrame = control.transitionFrame;
  record.transitionFrames = control.transitionFrames;
  return record;
}

}  // namespace

bool RectsOverlap(const RectF& a, const RectF& b) {
  const float overlapX = std::fmin(a.x + a.width, b.x + b.width) - std::fmax(a.x, b.x);
  const float overlapY = std::fmin(a.y + a.height, b.y + b.height) - std::fmax(a.y, b.y);
  return overlapX > kGeometryTolerance && overlapY > kGeometryTolerance;
}

void RenderArea(HWND hwnd, const RectF& area, Ex_Window& window, bool present) {
  if (window.composeSuspended) return;
  GpGraphics* graphics = window.composeSurface.graphics.Get();
  if (!graphics) return;
  if (window.windowRegion) {
    GdipSetClipRegion(graphics, window.windowRegion.Get(), Gdiplus::CombineModeReplace);
  } else {
    GdipResetClip(graphics);
  }
  GdipSetClipRect(graphics, area.x, area.y, area.width, area.height, Gdiplus::CombineModeIntersect);
  GdipFlush(graphics, Gdiplus::FlushIntentionSync);
  BitBlt(window.composeSurface.dc.Get(), Trunc(area.x), Trunc(area.y), Trunc(area.width), Trunc(area.height),
         window.backgroundSurface.dc.Get(), Trunc(area.x), Trunc(area.y), SRCCOPY);
  ComposeChildren(window, window.firstChild, area, graphics);
  GdipResetClip(graphics);
  if (present) PresentArea(hwnd, window, area);
}

void ComposeChildren(Ex_Window& window, Ex_Control* control, const RectF& area, GpGraphics* graphics) {
  for (Ex_Control* c = control; c; c = c->nextSibling) {
    if (!c->visible || !RectsOverlap(c->rect, area)) continue;
    if (c->disabled) {
      DrawImageAlpha(graphics, c->bitmap.Get(), c->rect, ComposedAlpha(*c));
    } else if (!TransitionRunning(*c)) {
      DrawImageAlpha(graphics, c->bitmap.Get(), c->rect, c->alpha);
    } else {
      CompositionRecord record = BuildRecord(window, *c, graphics);
      const int answer = DispatchEvent(c, control_event::kTransitionDraw, 0, reinterpret_cast<LPARAM>(&record));
      if (answer < 1) TransitionStep(*c, record);
    }
    if (c->firstChild) {
      // Children are clipped to their parent.
      ClipScope clip(graphics);
      GdipSetClipRect(graphics, c->rect.x, c->rect.y, c->rect.width, c->rect.height, Gdiplus::CombineModeIntersect);
      ComposeChildren(window, c->firstChild, area, graphics);
    }
  }
}

void ComposeAll(Ex_Control* control, GpGraphics* graphics, bool notify) {
  for (Ex_Control* c = control; c; c = c->nextSibling) {
    if (!c->visible) continue;
    if (notify) DispatchEvent(c, control_event::kWindowRendered, 0, 0);
    DrawImageAlpha(graphics, c->bitmap.Get(), c->rect, ComposedAlpha(*c));
    if (c->firstChild) {
      ClipScope clip(graphics);
      GdipSetClipRect(graphics, c->rect.x, c->rect.y, c->rect.width, c->rect.height, Gdiplus::CombineModeIntersect);
      ComposeAll(c->firstChild, graphics, notify);
    }
  }
}

void DrawImageAlpha(GpGraphics* graphics, GpImage* image, const RectF& rect, int alpha) {
  if (!graphics || !image) return;
  if (alpha == 255) {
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
  if (window.composeSuspended) return;
  GdipFlush(window.composeSurface.graphics.Get(), Gdiplus::FlushIntentionSync);
  if (window.layeredAlpha == -1) {
    BitBlt(window.windowDC.Get(), Trunc(area.x), Trunc(area.y), Trunc(area.width), Trunc(area.height),
           window.composeSurface.dc.Get(), Trunc(area.x), Trunc(area.y), SRCCOPY);
  } else {
    PresentLayered(hwnd, window.composeSurface.dc.Get(), window.windowSize);
  }
}

void PresentLayered(HWND hwnd, HDC composeDC, const WindowSize& windowSize) {
  SIZE size{windowSize.width, windowSize.height};
  POINT source{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  UpdateLayeredWindow(hwnd, nullptr, nullptr, &size, composeDC, &source, 0, &blend, ULW_ALPHA);
}
