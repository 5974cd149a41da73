#include "ui/gfx/art_drawing.h"

#include <algorithm>
#include <cmath>

#include "base/handles.h"
#include "ui/gfx/dpi_scale.h"
#include "ui/gfx/image_drawing.h"

namespace draw {
namespace {

// A rectangle by its whole-pixel edges.
struct PixelEdges {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
  float Width() const { return right - left; }
  float Height() const { return bottom - top; }
};

// `r` times `scale`, each edge rounded as ToDeviceRect rounds it.
PixelEdges Snapped(const RectF& r, float scale) {
  return PixelEdges{std::round(r.x * scale), std::round(r.y * scale), std::round((r.x + r.width) * scale),
                    std::round((r.y + r.height) * scale)};
}

// The device pixels a logical rectangle covers on `graphics`, through its
// transform (so a shift in the transform is honoured too), edges rounded.
PixelEdges DevicePixels(GpGraphics* graphics, const RectF& logical) {
  GpPointF corners[2] = {{logical.x, logical.y}, {logical.x + logical.width, logical.y + logical.height}};
  GdipTransformPoints(graphics, Gdiplus::CoordinateSpaceDevice, Gdiplus::CoordinateSpaceWorld, corners, 2);
  return PixelEdges{std::round(std::min(corners[0].X, corners[1].X)), std::round(std::min(corners[0].Y, corners[1].Y)),
                    std::round(std::max(corners[0].X, corners[1].X)), std::round(std::max(corners[0].Y, corners[1].Y))};
}

// The logical rectangle on `graphics` whose device pixels are `device`.
RectF LogicalRect(GpGraphics* graphics, const PixelEdges& device) {
  GpPointF corners[2] = {{device.left, device.top}, {device.right, device.bottom}};
  GdipTransformPoints(graphics, Gdiplus::CoordinateSpaceWorld, Gdiplus::CoordinateSpaceDevice, corners, 2);
  return RectF{corners[0].X, corners[0].Y, corners[1].X - corners[0].X, corners[1].Y - corners[0].Y};
}

// Sampling mirrors the source rectangle at its edges instead of reaching
// past them; with an alpha 0..254, a constant opacity too.
UniqueGpImageAttributes PieceAttributes(std::optional<int> alpha) {
  UniqueGpImageAttributes attributes;
  if (GdipCreateImageAttributes(attributes.Put()) != Gdiplus::Ok) {
    attributes.Reset();
    return attributes;
  }
  GdipSetImageAttributesWrapMode(attributes.Get(), Gdiplus::WrapModeTileFlipXY, 0, FALSE);
  if (alpha && *alpha >= 0 && *alpha <= 254) {
    Gdiplus::ColorMatrix matrix{};
    for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1.0f;
    matrix.m[3][3] = static_cast<float>(*alpha) / 255.0f;
    GdipSetImageAttributesColorMatrix(attributes.Get(), Gdiplus::ColorAdjustTypeBitmap, TRUE, &matrix, nullptr,
                                      Gdiplus::ColorMatrixFlagsDefault);
  }
  return attributes;
}

// Sets the interpolation for one piece, with pixel centres on pixel
// centres, and puts the graphics' own modes back afterwards.
class PieceModeScope {
 public:
  PieceModeScope(GpGraphics* graphics, Gdiplus::InterpolationMode mode) : graphics_(graphics) {
    GdipGetInterpolationMode(graphics_, &interpolation_);
    GdipGetPixelOffsetMode(graphics_, &offset_);
    GdipSetInterpolationMode(graphics_, mode);
    GdipSetPixelOffsetMode(graphics_, Gdiplus::PixelOffsetModeHalf);
  }
  ~PieceModeScope() {
    GdipSetInterpolationMode(graphics_, interpolation_);
    GdipSetPixelOffsetMode(graphics_, offset_);
  }
  PieceModeScope(const PieceModeScope&) = delete;
  PieceModeScope& operator=(const PieceModeScope&) = delete;

 private:
  GpGraphics* graphics_;
  Gdiplus::InterpolationMode interpolation_ = Gdiplus::InterpolationModeDefault;
  Gdiplus::PixelOffsetMode offset_ = Gdiplus::PixelOffsetModeDefault;
};

// Whole device pixels come back from the logical round trip only within a
// rounding error, and a sample that lands that error before the source
// rectangle makes some GDI+ implementations leave the whole column out (a
// transparent seam). So each piece is drawn a hair up and left of its
// snapped place, which puts every sample inside: along an axis copied one to
// one a thousandth of a pixel, too little to blend anything; along a
// stretched one 1/64 of a source pixel (at most 1/16 of a device pixel),
// where the filter blends neighbours anyway.
float InsideNudge(float device, float source) {
  if (device == source) return 1.0f / 1024;
  return std::min(1.0f / 16, device / source / 64);
}

// Draws `from` (pixels of the rendering) into the device pixels `to`: a
// one-to-one copy when the sizes match, else filtered.
void DrawPiece(GpGraphics* graphics, GpBitmap* bitmap, const PixelEdges& to, const PixelEdges& from,
               GpImageAttributes* attributes) {
  if (to.Width() <= 0 || to.Height() <= 0 || from.Width() <= 0 || from.Height() <= 0) return;
  const bool oneToOne = to.Width() == from.Width() && to.Height() == from.Height();
  PieceModeScope modes(graphics, oneToOne ? Gdiplus::InterpolationModeNearestNeighbor
                                          : Gdiplus::InterpolationModeHighQualityBicubic);
  const float nudgeX = InsideNudge(to.Width(), from.Width());
  const float nudgeY = InsideNudge(to.Height(), from.Height());
  const RectF dst =
      LogicalRect(graphics, PixelEdges{to.left - nudgeX, to.top - nudgeY, to.right - nudgeX, to.bottom - nudgeY});
  GdipDrawImageRectRect(graphics, bitmap, dst.x, dst.y, dst.width, dst.height, from.left, from.top, from.Width(),
                        from.Height(), Gdiplus::UnitPixel, attributes, nullptr, nullptr);
}

// A destination too small for both margins shares itself between them.
void FitMargins(float size, float& first, float& second) {
  if (first + second <= size) return;
  if (size <= 0 || first + second <= 0) {
    first = second = 0;
    return;
  }
  first = std::floor(size * first / (first + second));
  second = size - first;
}

}  // namespace

void DrawArt(GpGraphics* graphics, Ex_ScaledArt& art, float scale, const RectF& destination, const RectF& source) {
  if (!graphics) return;
  if (!(scale > 0)) scale = 1.0f;  // unknown
  const HeldArt held = art.Hold(scale);
  GpBitmap* bitmap = held.picked.bitmap;
  if (!bitmap) return;
  const float artScale = held.picked.scale;
  if (IsUnitScale(scale) && IsUnitScale(artScale)) {
    DrawImagePart(graphics, bitmap, destination, source);
    return;
  }
  const PixelEdges from = Snapped(source, artScale);
  PixelEdges to = DevicePixels(graphics, destination);
  if (artScale == scale && source.width == destination.width && source.height == destination.height) {
    // The same part at its own size: the rendering's pixels one to one from
    // the snapped corner, even where rounding made the two sizes differ by a
    // pixel (a part 17 wide is 25 or 26 pixels at 1.5, depending on where
    // it starts).
    to.right = to.left + from.Width();
    to.bottom = to.top + from.Height();
  }
  const UniqueGpImageAttributes attributes = PieceAttributes(std::nullopt);
  DrawPiece(graphics, bitmap, to, from, attributes.Get());
}

void DrawArtNineSlice(GpGraphics* graphics, Ex_ScaledArt& art, float scale, const RectF& destination,
                      const RectF& cell, const RectF& centre, std::optional<int> alpha) {
  if (!graphics) return;
  if (!(scale > 0)) scale = 1.0f;  // unknown
  const HeldArt held = art.Hold(scale);
  GpBitmap* bitmap = held.picked.bitmap;
  if (!bitmap) return;
  const float k = held.picked.scale;
  if (IsUnitScale(scale) && IsUnitScale(k)) {
    const UniqueGpBitmap part = CloneBitmapArea(bitmap, cell);
    DrawNineSlice(graphics, part.Get(), destination, centre, alpha);
    return;
  }
  // The slices' edges in the rendering's pixels.
  const float sx[4] = {std::round(cell.x * k), std::round((cell.x + centre.x) * k),
                       std::round((cell.x + centre.x + centre.width) * k), std::round((cell.x + cell.width) * k)};
  const float sy[4] = {std::round(cell.y * k), std::round((cell.y + centre.y) * k),
                       std::round((cell.y + centre.y + centre.height) * k), std::round((cell.y + cell.height) * k)};
  const PixelEdges to = DevicePixels(graphics, destination);
  // The margins in device pixels: the rendering's own when it is drawn at
  // its scale (so the corners are copied one to one), else scaled.
  float left = sx[1] - sx[0];
  float right = sx[3] - sx[2];
  float top = sy[1] - sy[0];
  float bottom = sy[3] - sy[2];
  if (k != scale) {
    left = std::round(centre.x * scale);
    right = std::round((cell.width - centre.x - centre.width) * scale);
    top = std::round(centre.y * scale);
    bottom = std::round((cell.height - centre.y - centre.height) * scale);
  }
  FitMargins(to.Width(), left, right);
  FitMargins(to.Height(), top, bottom);
  const float dx[4] = {to.left, to.left + left, to.right - right, to.right};
  const float dy[4] = {to.top, to.top + top, to.bottom - bottom, to.bottom};
  const UniqueGpImageAttributes attributes = PieceAttributes(alpha);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      DrawPiece(graphics, bitmap, PixelEdges{dx[column], dy[row], dx[column + 1], dy[row + 1]},
                PixelEdges{sx[column], sy[row], sx[column + 1], sy[row + 1]}, attributes.Get());
    }
  }
}

}  // namespace draw
