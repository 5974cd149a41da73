#pragma once
// Logical and device pixels. The toolkit lays everything out in logical
// pixels (96 to the inch); a window on a screen of another density draws at
// `scale` = dpi / 96 device pixels to the logical one. These are the only
// conversions between the two.
#include <windows.h>

#include <cmath>

#include "ui/gfx/rect_f.h"

inline constexpr UINT kLogicalDpi = 96;

// dpi / 96; a dpi of 0 (unknown) counts as 96.
inline float ScaleForDpi(UINT dpi) { return dpi == 0 ? 1.0f : static_cast<float>(dpi) / static_cast<float>(kLogicalDpi); }

inline bool IsUnitScale(float scale) { return scale == 1.0f; }

// A logical coordinate or length in device pixels, to the nearest pixel.
inline int ToDevice(float logical, float scale) { return static_cast<int>(std::lround(logical * scale)); }
inline float ToLogical(int device, float scale) { return static_cast<float>(device) / scale; }

// A logical position as a device pixel index: at scale 1 the fraction is
// dropped (as the 96-DPI code always did), otherwise the nearest pixel.
inline int DevicePixel(float logical, float scale) {
  return IsUnitScale(scale) ? static_cast<int>(logical) : ToDevice(logical, scale);
}

// The device pixels a logical rectangle covers. Its edges are rounded, not
// its size, so rectangles that touch in logical pixels touch in device
// pixels too. At scale 1 a whole-pixel rectangle maps onto itself.
inline RectF ToDeviceRect(const RectF& r, float scale) {
  if (IsUnitScale(scale)) return r;
  const float left = std::round(r.x * scale);
  const float top = std::round(r.y * scale);
  const float right = std::round((r.x + r.width) * scale);
  const float bottom = std::round((r.y + r.height) * scale);
  return RectF{left, top, right - left, bottom - top};
}

// Every device pixel a logical area touches (edges rounded outwards), for
// areas to recompose or present.
inline RectF ToDeviceArea(const RectF& r, float scale) {
  if (IsUnitScale(scale)) return r;
  const float left = std::floor(r.x * scale);
  const float top = std::floor(r.y * scale);
  const float right = std::ceil((r.x + r.width) * scale);
  const float bottom = std::ceil((r.y + r.height) * scale);
  return RectF{left, top, right - left, bottom - top};
}

// Whether a picture rendered for `candidate` suits a screen of `scale`
// better than one rendered for `current`: it is nearer, or as near and
// larger (a picture scaled down stays sharper than one scaled up).
inline bool SuitsScaleBetter(float candidate, float current, float scale) {
  const float d = std::fabs(candidate - scale);
  const float dc = std::fabs(current - scale);
  return d < dc || (d == dc && candidate > current);
}

// The logical rectangle whose device rectangle covers `r` (device pixels).
inline RectF ToLogicalRect(const RectF& r, float scale) {
  if (IsUnitScale(scale)) return r;
  return RectF{r.x / scale, r.y / scale, r.width / scale, r.height / scale};
}
