// The message box's artwork: the panel behind the message and the icons.
#include <embedded_resources.h>

#include "base/handles.h"
#include "ui/controls/msg_box/msg_box.h"
#include "ui/controls/msg_box/msg_box_layout.h"
#include "ui/core/window_properties.h"
#include "ui/gfx/image_drawing.h"
#include "ui/gfx/image_loading.h"

namespace {

// Both strips are decoded once and kept for the life of the process.
GpImage* PanelStrip() {
  static GpImage* const panel =
      draw::LoadImageFromBytes({embedded::MsgBoxPanelPng, embedded::MsgBoxPanelPngSize}, false).Release();
  return panel;
}

GpImage* IconStrip() {
  static GpImage* const icons =
      draw::LoadImageFromBytes({embedded::MsgBoxIconsPng, embedded::MsgBoxIconsPngSize}, false).Release();
  return icons;
}

// Stretches of a one-pixel-wide strip must not blend with the transparent
// outside of the image, or the panel's edges would fade.
class NearestNeighbourScope {
 public:
  explicit NearestNeighbourScope(GpGraphics* graphics) : graphics_(graphics) {
    GdipGetInterpolationMode(graphics_, &interpolation_);
    GdipGetPixelOffsetMode(graphics_, &offset_);
    GdipSetInterpolationMode(graphics_, Gdiplus::InterpolationModeNearestNeighbor);
    GdipSetPixelOffsetMode(graphics_, Gdiplus::PixelOffsetModeHalf);
  }
  ~NearestNeighbourScope() {
    GdipSetInterpolationMode(graphics_, interpolation_);
    GdipSetPixelOffsetMode(graphics_, offset_);
  }
  NearestNeighbourScope(const NearestNeighbourScope&) = delete;
  NearestNeighbourScope& operator=(const NearestNeighbourScope&) = delete;

 private:
  GpGraphics* graphics_;
  Gdiplus::InterpolationMode interpolation_ = Gdiplus::InterpolationModeDefault;
  Gdiplus::PixelOffsetMode offset_ = Gdiplus::PixelOffsetModeDefault;
};

}  // namespace

void MsgBoxPaintHook(HWND box, GpGraphics* graphics, int width, int height) {
  if (!graphics) return;
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  if (GpImage* panel = PanelStrip()) {
    NearestNeighbourScope nearest(graphics);
    // The top fades in under the caption, the middle stretches with the
    // message, the bottom holds the buttons.
    draw::DrawImagePart(graphics, panel, RectF{7, 7, w - 14, 96}, RectF{0, 0, 1, 96});
    draw::DrawImagePart(graphics, panel, RectF{7, 103, w - 14, h - 145}, RectF{0, 97, 1, 21});
    draw::DrawImagePart(graphics, panel, RectF{7, h - 42, w - 14, 35}, RectF{0, 129, 1, 31});
  }
  const auto kind = reinterpret_cast<INT_PTR>(GetWindowProperty(box, window_property::kPopupFlags));
  const auto iconType = static_cast<int>(reinterpret_cast<INT_PTR>(GetWindowProperty(box, window_property::kMessageBoxIcon)));
  if (kind == static_cast<INT_PTR>(PopupKind::MessageBox) && iconType != 0) {
    if (GpImage* icons = IconStrip()) {
      draw::DrawImagePart(graphics, icons, MakeRectF(kMsgBoxIconX, kMsgBoxIconY, kMsgBoxIconSize, kMsgBoxIconSize),
                          MakeRectF(MsgBoxIconCellX(iconType), 0, kMsgBoxIconSize, kMsgBoxIconSize));
    }
  }
}
