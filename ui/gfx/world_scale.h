#pragma once
// Drawing in logical pixels on a device-sized surface: the graphics carries
// a world transform that scales by the device scale. At scale 1 nothing is
// set, so the 96-DPI picture is drawn exactly as without it.
#include "base/gdiplus_api.h"
#include "base/handles.h"
#include "ui/gfx/dpi_scale.h"

// Sets the world transform of `graphics` to a plain scale (identity at 1).
inline void SetWorldScale(GpGraphics* graphics, float scale) {
  if (!graphics) return;
  GdipResetWorldTransform(graphics);
  if (!IsUnitScale(scale)) GdipScaleWorldTransform(graphics, scale, scale, Gdiplus::MatrixOrderPrepend);
}

// The world transform's horizontal scale (1 for none).
inline float WorldScaleOf(GpGraphics* graphics) {
  if (!graphics) return 1.0f;
  UniqueGpMatrix matrix;
  if (GdipCreateMatrix(matrix.Put()) != Gdiplus::Ok) return 1.0f;
  float elements[6] = {1, 0, 0, 1, 0, 0};
  if (GdipGetWorldTransform(graphics, matrix.Get()) == Gdiplus::Ok) GdipGetMatrixElements(matrix.Get(), elements);
  return elements[0];
}

// A logical-pixel drawing on a device-pixel graphics for the length of a
// scope; the transform goes back to identity at its end.
class WorldScaleScope {
 public:
  WorldScaleScope(GpGraphics* graphics, float scale) : graphics_(IsUnitScale(scale) ? nullptr : graphics) {
    if (graphics_) SetWorldScale(graphics_, scale);
  }
  ~WorldScaleScope() {
    if (graphics_) GdipResetWorldTransform(graphics_);
  }
  WorldScaleScope(const WorldScaleScope&) = delete;
  WorldScaleScope& operator=(const WorldScaleScope&) = delete;

 private:
  GpGraphics* graphics_;
};
