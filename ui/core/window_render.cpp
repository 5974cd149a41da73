// Ex_Window: the full render of background, frame, shadow and controls, and
// the fade-in that may follow it.
//
// The window is drawn with a 5-pixel outer margin: the inner rectangle is
// (5, 5, width - 10, height - 10). Background and frame go to the background
// surface once per render; area recompositions only copy from it.
#include "ui/core/window_render.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/gfx/argb_color.h"
#include "ui/gfx/image_drawing.h"
#include "ui/gfx/image_loading.h"
#include "ui/gfx/shapes.h"
#include "ui/gfx/world_scale.h"
#include "ui/core/compose.h"
#include "ui/core/control.h"
#include "ui/core/window.h"
#include "ui/core/window_background.h"
#include "ui/core/window_properties.h"

namespace {

constexpr int kFadeInterval = 50;  // ms per fade-in step
constexpr int kFadeStep = 51;      // alpha added per step: five steps to 255

struct ShadowRing {
  int roundedCorner;
  int squareCorner;
  int alpha;
};
// The four outlines of a layered window's shadow, from the inner rectangle outwards.
constexpr ShadowRing kShadowRings[] = {{10, 1, 45}, {12, 4, 25}, {15, 7, 10}, {18, 11, 5}};

// The outline of the window at `inset` pixels with rounded corners, or a
// rectangle for square frames.
UniqueGpRegion OutlineRegion(float width, float height, float inset, float corner, bool square) {
  UniqueGpRegion region;
  const RectF bounds{inset, inset, width - 2 * inset, height - 2 * inset};
  if (square) {
    const GpRectF rect(bounds.x, bounds.y, bounds.width, bounds.height);
    if (GdipCreateRegionRect(&rect, region.Put()) != Gdiplus::Ok) region.Reset();
    return region;
  }
  UniqueGpPath path = draw::CreateRoundRectPath(bounds, corner);
  if (!path || GdipCreateRegionPath(path.Get(), region.Put()) != Gdiplus::Ok) region.Reset();
  return region;
}

bool IsEmpty(const RECT& rect) { return rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0; }

// Draws `image`, which holds `imageScale` pixels per logical pixel, at its
// logical size from (x, y) (centred on `rect` when asked). A picture whose
// pixels do not land 1:1 on the device is filtered with the high-quality filter.
void DrawImageLogical(GpGraphics* graphics, GpImage* image, const RectF& rect, bool centre, float imageScale,
                      float deviceScale) {
  if (imageScale == 1.0f && IsUnitScale(deviceScale)) {
    DrawImageFit(graphics, image, rect, centre);
    return;
  }
  const float w = static_cast<float>(draw::GetImageWidth(image)) / imageScale;
  const float h = static_cast<float>(draw::GetImageHeight(image)) / imageScale;
  const float x = centre ? std::round(rect.x - (w - rect.width) / 2) : rect.x;
  const float y = centre ? std::round(rect.y - (h - rect.height) / 2) : rect.y;
  Gdiplus::InterpolationMode saved = Gdiplus::InterpolationModeDefault;
  GdipGetInterpolationMode(graphics, &saved);
  if (imageScale != deviceScale) GdipSetInterpolationMode(graphics, Gdiplus::InterpolationModeHighQualityBicubic);
  draw::DrawImagePart(graphics, image, RectF{x, y, w, h});
  GdipSetInterpolationMode(graphics, saved);
}

}  // namespace

void FeatherEdges(GpGraphics* graphics, const RectF& rect, COLORREF colour, std::optional<int> band, bool top,
                  bool left, bool bottom, bool right, std::optional<int> offset) {
  if (!graphics) return;
  const float shift = static_cast<float>(offset.value_or(6));
  const float depth = static_cast<float>(band.value_or(100));
  const RectF r{rect.x + shift, rect.y + shift, rect.width, rect.height};
  const float bandWidth = r.width > depth ? depth : r.width / 2;
  const float bandHeight = r.height > depth ? depth : r.height / 2;
  const ArgbColor solid = draw::MakeArgb(colour, 255);
  const ArgbColor clear = draw::MakeArgb(colour, 0);
  constexpr int kHorizontal = 0;
  constexpr int kVertical = 1;
  if (top) draw::FillGradientRect(graphics, RectF{r.x - shift, r.y - shift, r.width, bandHeight}, solid, clear, kVertical);
  if (left) draw::FillGradientRect(graphics, RectF{r.x - shift, r.y - shift, bandWidth, r.height}, solid, clear, kHorizontal);
  if (bottom) {
    draw::FillGradientRect(graphics, RectF{r.x, r.y + r.height - bandHeight, r.width, bandHeight + 1}, clear, solid,
                           kVertical);
  }
  if (right) {
    draw::FillGradientRect(graphics, RectF{r.x + r.width - bandWidth, r.y, bandWidth + 1, r.height}, clear, solid,
                           kHorizontal);
  }
}

void Ex_Window::RenderWindow(std::optional<WindowImageBytes> imageBytes, std::optional<COLORREF> colour,
                             render_mode::RenderMode mode) {
  RenderFull(imageBytes, colour, mode, true);
}

GpImage* Ex_Window::BackgroundImageInUse() const {
  if (backgroundSource) {
    const Ex_Window* source = WindowOfHwnd(backgroundSource);
    if (source && source != this) return source->backgroundImage.Get();
  }
  return backgroundImage.Get();
}

std::uint64_t Ex_Window::BackgroundImageIdInUse() const {
  if (backgroundSource) {
    const Ex_Window* source = WindowOfHwnd(backgroundSource);
    if (source && source != this) return source->backgroundImageId;
  }
  return backgroundImageId;
}

float Ex_Window::BackgroundImageScaleInUse() const {
  if (backgroundSource) {
    const Ex_Window* source = WindowOfHwnd(backgroundSource);
    if (source && source != this) return source->backgroundImageScale;
  }
  return backgroundImageScale;
}

void Ex_Window::PickBackgroundVariant() {
  if (!backgroundImage || backgroundVariants.empty()) return;
  // The variants include the 1x picture the window was given.
  const auto* best = &backgroundVariants.front();
  for (const auto& variant : backgroundVariants) {
    if (SuitsScaleBetter(variant.first, best->first, dpiScale)) best = &variant;
  }
  if (best->first == backgroundImageScale) return;
  if (UniqueGpImage decoded = draw::LoadImageFromBytes(best->second, false)) {
    backgroundImage = std::move(decoded);
    backgroundImageId = PictureBytesId(best->second);
    backgroundImageScale = best->first;
  }
}

void Ex_Window::RenderFull(std::optional<WindowImageBytes> imageBytes, std::optional<COLORREF> colour,
                           render_mode::RenderMode mode,
                           bool notifyControls) {
  GpGraphics* graphics = composeSurface.graphics.Get();
  if (!hwnd || !graphics) return;
  composeSuspended = true;

  const Ex_Window* source = backgroundSource ? WindowOfHwnd(backgroundSource) : nullptr;
  if (source && source != this) {
    backgroundColour = source->backgroundColour;
  } else {
    if (imageBytes) {
      // An image that does not decode leaves the plain colour background.
      backgroundImage = draw::LoadImageFromBytes(*imageBytes, false);
      backgroundImageId = backgroundImage ? PictureBytesId(*imageBytes) : 0;
      backgroundImageScale = 1.0f;
      if (const std::optional<COLORREF> mean = ImageMeanColour(backgroundImage.Get())) backgroundColour = *mean;
      // Variants belong to the picture Create was given; a later picture has none.
      backgroundVariants = std::move(givenVariants_);
      givenVariants_.clear();
      if (!backgroundImage) backgroundVariants.clear();  // variants of a picture that did not decode mean nothing
      // The 1x picture is kept with the variants, so that a move back to a
      // 96-DPI screen finds it.
      if (backgroundImage && !backgroundVariants.empty() &&
          std::none_of(backgroundVariants.begin(), backgroundVariants.end(), [](const auto& v) { return v.first == 1.0f; })) {
        backgroundVariants.emplace_back(1.0f, std::vector<std::uint8_t>(imageBytes->begin(), imageBytes->end()));
      }
    }
    if (colour && *colour != CLR_INVALID) backgroundColour = *colour;
    PickBackgroundVariant();
  }

  DrawWindowPicture(graphics);

  // Controls are never part of the background.
  BitBlt(backgroundSurface.dc.Get(), 0, 0, deviceSize.width, deviceSize.height, composeSurface.dc.Get(), 0, 0,
         SRCCOPY);

  // The composition graphics has no transform: the outline is made in device pixels.
  windowRegion = OutlineRegion(static_cast<float>(deviceSize.width), static_cast<float>(deviceSize.height),
                               7 * dpiScale, 3 * dpiScale, frameStyle == window_frame::kSquare);
  if (windowRegion) GdipSetClipRegion(graphics, windowRegion.Get(), Gdiplus::CombineModeReplace);
  LayoutCaptionBar();
  ComposeAll(firstChild, graphics, notifyControls);
  GdipResetClip(graphics);
  GdipFlush(graphics, Gdiplus::FlushIntentionSync);
  composeSuspended = false;
  deferredAreas.clear();  // the render above drew every control anew

  if (blurBehind) {
    const int edge = ToDevice(6, dpiScale);
    ApplyBlurBehind(hwnd, edge, edge, deviceSize.width - edge + 1, deviceSize.height - edge + 1, frameStyle,
                    layeredAlpha);
  }
  if (mode == render_mode::kPresent) {
    PresentAll();
  } else if (mode == render_mode::kFadeIn) {
    composeSuspended = true;
    fadeAlpha = 0;
    if (layeredAlpha != -1) CreateMemorySurface(hwnd, deviceSize.width, deviceSize.height, fadeSurface);
    SetTimer(hwnd, reinterpret_cast<UINT_PTR>(this), kFadeInterval, &Ex_Window::FadeInTimerProc);
  } else {
    // The next WM_PAINT copies the new composition to the screen.
    InvalidateRect(hwnd, nullptr, FALSE);
  }
}

std::optional<WindowPictureKey> Ex_Window::PictureKey() const {
  if (paintHook && paintHookKey == 0) return std::nullopt;
  if (!composeSurface.bits || composeSurface.width != deviceSize.width || composeSurface.height != deviceSize.height) {
    return std::nullopt;
  }
  WindowPictureKey key;
  key.width = deviceSize.width;
  key.height = deviceSize.height;
  key.scale = dpiScale;
  key.imageId = BackgroundImageInUse() ? BackgroundImageIdInUse() : 0;
  key.imageScale = BackgroundImageScaleInUse();
  key.colour = backgroundColour;
  key.frameStyle = frameStyle;
  key.layout = backgroundLayout;
  key.layeredAlpha = layeredAlpha;
  key.shadowColour = shadowColour;
  key.featherEdges = featherImageEdges;
  key.nineSlice[0] = nineSliceMargins.left;
  key.nineSlice[1] = nineSliceMargins.top;
  key.nineSlice[2] = nineSliceMargins.right;
  key.nineSlice[3] = nineSliceMargins.bottom;
  key.hookKey = paintHook ? paintHookKey : 0;
  return key;
}

void Ex_Window::DrawWindowPicture(GpGraphics* graphics) {
  GdipResetClip(graphics);
  GdipFlush(graphics, Gdiplus::FlushIntentionSync);
  GdiFlush();
  const std::optional<WindowPictureKey> key = PictureKey();
  const size_t count = static_cast<size_t>(composeSurface.width) * static_cast<size_t>(composeSurface.height);
  if (key && SharedWindowPictures().CopyTo(*key, composeSurface.bits, count)) {
    ApplyFrameRegion();  // the one part of the frame that is not pixels
    return;
  }
  // Every pixel transparent black, as GdipGraphicsClear(graphics, 0) leaves
  // them, without GDI+'s fill of the whole surface.
  if (composeSurface.bits) {
    std::memset(composeSurface.bits, 0, count * sizeof(std::uint32_t));
  } else {
    GdipGraphicsClear(graphics, 0);
  }
  {
    // Background, hook and frame are drawn in logical pixels.
    WorldScaleScope logical(graphics, dpiScale);
    DrawBackground(graphics);
    GdipResetClip(graphics);
    if (paintHook) {
      const WindowPaintHook hook = paintHook;  // the hook may replace itself
      hook(hwnd, graphics, windowSize.width, windowSize.height);
      GdipResetClip(graphics);
    }
    DrawFrameAndShadow(graphics);
  }
  GdipFlush(graphics, Gdiplus::FlushIntentionSync);
  GdiFlush();
  if (key) SharedWindowPictures().Keep(*key, composeSurface.bits, count);
}

void Ex_Window::ApplyFrameRegion() {
  if (frameStyle == window_frame::kNone || layeredAlpha != -1) return;
  const FrameRegionShape shape{deviceSize.width, deviceSize.height, frameStyle, IsZoomed(hwnd) != FALSE, dpiScale};
  // Setting the region again would make the system reshape and repaint
  // the window for nothing. (The system keeps the region in its own form,
  // so it is compared with what it handed back, not with what was set.)
  UniqueRegion current(CreateRectRgn(0, 0, 0, 0));
  if (appliedRegion_ && shape == appliedShape_ && current && GetWindowRgn(hwnd, current.Get()) != ERROR &&
      EqualRgn(current.Get(), appliedRegion_.Get())) {
    return;
  }
  appliedRegion_.Reset();
  if (!ApplyNativeWindowRegion(hwnd, shape.width, shape.height, frameStyle, shape.maximised, dpiScale)) return;
  if (current && GetWindowRgn(hwnd, current.Get()) != ERROR) {
    appliedRegion_ = std::move(current);
    appliedShape_ = shape;
  }
}

void Ex_Window::DrawBackground(GpGraphics* graphics) {
  const int width = windowSize.width;
  const int height = windowSize.height;
  GpImage* image = BackgroundImageInUse();
  const float imageScale = BackgroundImageScaleInUse();

  if (frameStyle == window_frame::kNone) {
    if (!image) return;
    const RectF whole = MakeRectF(0, 0, width, height);
    if (IsEmpty(nineSliceMargins)) {
      DrawImageLogical(graphics, image, whole, false, imageScale, dpiScale);
      return;
    }
    const RECT& m = nineSliceMargins;
    const RectF centre = MakeRectF(m.left, m.top, draw::GetImageWidth(image) - m.left - m.right,
                                   draw::GetImageHeight(image) - m.top - m.bottom);
    draw::DrawNineSlice(graphics, image, whole, centre);
    return;
  }

  const bool square = frameStyle == window_frame::kSquare;
  if (UniqueGpRegion clip = OutlineRegion(width, height, 6, 4, square)) {
    GdipSetClipRegion(graphics, clip.Get(), Gdiplus::CombineModeReplace);
  }
  const bool layered = layeredAlpha != -1;
  if (!image) {
    GdipGraphicsClear(graphics, draw::MakeArgb(backgroundColour, layered ? layeredAlpha : 255));
    return;
  }

  GdipGraphicsClear(graphics, draw::MakeArgb(backgroundColour));
  const RectF inner = MakeRectF(5, 5, width - 10, height - 10);
  // The picture's size in logical pixels.
  const int imageWidth = static_cast<int>(std::lround(draw::GetImageWidth(image) / imageScale));
  const int imageHeight = static_cast<int>(std::lround(draw::GetImageHeight(image) / imageScale));
  if (backgroundLayout == background_layout::kStretch) {
    draw::DrawImagePart(graphics, image, inner);
  } else if (backgroundLayout == background_layout::kCentre) {
    const RectF whole = MakeRectF(0, 0, width, height);
    DrawImageLogical(graphics, image, whole, true, imageScale, dpiScale);
    if (featherImageEdges) {
      // Where DrawImageFit put the image, grown by a pixel to the left and top.
      const float x = std::round((width - imageWidth) / 2.0f);
      const float y = std::round((height - imageHeight) / 2.0f);
      const RectF placed{x - 1, y - 1, static_cast<float>(imageWidth + 1), static_cast<float>(imageHeight + 1)};
      FeatherEdges(graphics, placed, backgroundColour, std::nullopt, true, true, true, true);
    }
  } else {
    DrawImageLogical(graphics, image, inner, false, imageScale, dpiScale);
    if (featherImageEdges) {
      const RectF placed = MakeRectF(5, 5, imageWidth, imageHeight);
      FeatherEdges(graphics, placed, backgroundColour, std::nullopt, false, false, true, true);
    }
  }
  if (layered) FadeCompositionToLayeredAlpha();
}

void Ex_Window::FadeCompositionToLayeredAlpha() {
  if (layeredAlpha < 0 || layeredAlpha >= 255) return;
  MemorySurface copy;
  const int width = deviceSize.width;
  const int height = deviceSize.height;
  if (!CreateMemorySurface(hwnd, width, height, copy)) return;
  GdipFlush(composeSurface.graphics.Get(), Gdiplus::FlushIntentionSync);
  GdiFlush();
  std::memcpy(copy.bits, composeSurface.bits, static_cast<size_t>(width) * height * 4);
  std::memset(composeSurface.bits, 0, static_cast<size_t>(width) * height * 4);
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(layeredAlpha), AC_SRC_ALPHA};
  GdiAlphaBlend(composeSurface.dc.Get(), 0, 0, width, height, copy.dc.Get(), 0, 0, width, height, blend);
  GdiFlush();
}

void Ex_Window::DrawFrameAndShadow(GpGraphics* graphics) {
  if (frameStyle == window_frame::kNone) return;
  const int width = windowSize.width;
  const int height = windowSize.height;
  const bool square = frameStyle == window_frame::kSquare;
  const RectF outer = MakeRectF(6, 6, width - 12, height - 12);
  const RectF inner = MakeRectF(7, 7, width - 14, height - 14);
  const ArgbColor dark = draw::MakeArgb(0x606060, 204);
  const ArgbColor light = draw::MakeArgb(kWhite, 102);
  if (square) {
    draw::DrawFrame(graphics, outer, dark);
    draw::DrawFrame(graphics, inner, light);
  } else {
    draw::DrawRoundRect(graphics, outer, 7, dark, Gdiplus::DashStyleSolid);
    draw::DrawRoundRect(graphics, inner, 6, light, Gdiplus::DashStyleSolid);
  }

  if (layeredAlpha == -1) {
    ApplyFrameRegion();
    return;
  }
  const COLORREF shadow = shadowColour == -1 ? kBlack : static_cast<COLORREF>(shadowColour);
  for (int k = 1; k <= 4; ++k) {
    const ShadowRing& ring = kShadowRings[k - 1];
    const RectF rect = MakeRectF(5 - k, 5 - k, width - 10 + 2 * k, height - 10 + 2 * k);
    draw::DrawRoundRect(graphics, rect, square ? ring.squareCorner : ring.roundedCorner,
                        draw::MakeArgb(shadow, ring.alpha), Gdiplus::DashStyleSolid);
  }
}

void CALLBACK Ex_Window::FadeInTimerProc(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  // The id is the window's handle; a window that is gone or re-attached stops the timer.
  Ex_Window* window = WindowOfHwnd(hwnd);
  if (!window || reinterpret_cast<UINT_PTR>(window) != id) {
    KillTimer(hwnd, id);
    return;
  }
  window->FadeInStep();
}

void Ex_Window::FadeInStep() {
  fadeAlpha = std::min(fadeAlpha + kFadeStep, 255);
  const int width = deviceSize.width;
  const int height = deviceSize.height;
  HDC presented = composeSurface.dc.Get();
  GdipFlush(composeSurface.graphics.Get(), Gdiplus::FlushIntentionSync);
  GdiFlush();
  if (layeredAlpha == -1) {
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(fadeAlpha), 0};
    GdiAlphaBlend(windowDC.Get(), 0, 0, width, height, composeSurface.dc.Get(), 0, 0, width, height, blend);
  } else if (fadeSurface.dc) {
    fadeSurface.Clear();
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(fadeAlpha), AC_SRC_ALPHA};
    GdiAlphaBlend(fadeSurface.dc.Get(), 0, 0, width, height, composeSurface.dc.Get(), 0, 0, width, height, blend);
    presented = fadeSurface.dc.Get();
    PresentLayered(hwnd, presented, width, height);
  }
  if (animationObserver) {
    const AnimationStepObserver observer = animationObserver;
    observer(AnimationStep{fadeAlpha / kFadeStep, fadeAlpha, RECT{0, 0, width, height}, kFadeInterval, presented});
  }
  if (fadeAlpha < 255 || !hwnd) return;
  StopFadeIn();
  composeSuspended = false;
  if (layeredAlpha != -1) PresentLayered(hwnd, composeSurface.dc.Get(), width, height);
  FlushDeferredAreas();
}

void Ex_Window::StopFadeIn() {
  if (hwnd) KillTimer(hwnd, reinterpret_cast<UINT_PTR>(this));
  fadeSurface.Release();
}
