// The message box's artwork: the panel behind the message and the icons.
#include <embedded_resources.h>

#include "base/handles.h"
#include "ui/controls/msg_box/msg_box.h"
#include "ui/controls/msg_box/msg_box_layout.h"
#include "ui/core/window.h"
#include "ui/core/window_properties.h"
#include "ui/gfx/art_drawing.h"

namespace {

// Both strips, in all their renderings, are decoded on first use and kept
// for the life of the process.
draw::Ex_ScaledArt& PanelArt() {
  static draw::Ex_ScaledArt art({{1.0f, {embedded::MsgBoxPanelPng, embedded::MsgBoxPanelPngSize}},
                                 {1.5f, {embedded::MsgBoxPanelPng15, embedded::MsgBoxPanelPng15Size}},
                                 {2.0f, {embedded::MsgBoxPanelPng20, embedded::MsgBoxPanelPng20Size}}},
                                false);
  return art;
}

draw::Ex_ScaledArt& IconArt() {
  static draw::Ex_ScaledArt art({{1.0f, {embedded::MsgBoxIconsPng, embedded::MsgBoxIconsPngSize}},
                                 {1.5f, {embedded::MsgBoxIconsPng15, embedded::MsgBoxIconsPng15Size}},
                                 {2.0f, {embedded::MsgBoxIconsPng20, embedded::MsgBoxIconsPng20Size}}},
                                false);
  return art;
}

// At scale 1, stretches of a one-pixel-wide strip must not blend with the
// transparent outside of the image, or the panel's edges would fade (the
// scaled draws mirror the strip at its edges instead).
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
  const Ex_Window* window = WindowOfHwnd(box);
  const float scale = window ? window->dpiScale : 1.0f;
  {
    NearestNeighbourScope nearest(graphics);
    // The top fades in under the caption, the middle stretches with the
    // message, the bottom holds the buttons.
    draw::DrawArt(graphics, PanelArt(), scale, RectF{7, 7, w - 14, 96}, RectF{0, 0, 1, 96});
    draw::DrawArt(graphics, PanelArt(), scale, RectF{7, 103, w - 14, h - 145}, RectF{0, 97, 1, 21});
    draw::DrawArt(graphics, PanelArt(), scale, RectF{7, h - 42, w - 14, 35}, RectF{0, 129, 1, 31});
  }
  const auto kind = reinterpret_cast<INT_PTR>(GetWindowProperty(box, window_property::kPopupFlags));
  const auto iconType = static_cast<int>(reinterpret_cast<INT_PTR>(GetWindowProperty(box, window_property::kMessageBoxIcon)));
  if (kind == static_cast<INT_PTR>(PopupKind::MessageBox) && iconType != 0) {
    draw::DrawArt(graphics, IconArt(), scale, MakeRectF(kMsgBoxIconX, kMsgBoxIconY, kMsgBoxIconSize, kMsgBoxIconSize),
                  MakeRectF(MsgBoxIconCellX(iconType), 0, kMsgBoxIconSize, kMsgBoxIconSize));
  }
}

std::uint64_t MsgBoxPictureKey(int iconType) {
  // "MsgB" in the high half keeps the key apart from other hooks' keys.
  return (std::uint64_t{0x4D736742} << 32) | static_cast<std::uint32_t>(iconType);
}
