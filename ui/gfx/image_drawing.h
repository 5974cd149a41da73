#pragma once
// Drawing parts of images: a source rectangle into a destination, a copy of
// a bitmap area, and the nine-slice draw that stretches an image's middle
// while keeping its corners.
#include <optional>

#include "ui/gfx/image_loading.h"
#include "base/gdiplus_api.h"
#include "base/handles.h"
#include "ui/gfx/rect_f.h"

namespace draw {

// Without `src` the whole image is drawn into `dst`.
void DrawImagePart(GpGraphics* graphics, GpImage* image, const RectF& dst, std::optional<RectF> src = std::nullopt,
                   GpImageAttributes* attributes = nullptr);

// A copy of `rect` of the bitmap, in the bitmap's own pixel format.
UniqueGpBitmap CloneBitmapArea(GpBitmap* bitmap, const RectF& rect);

// `centre` is the stretchable middle cell of the image (left, top, width,
// height); the margins around it keep their size. An alpha 0..254 draws
// with that constant opacity; absent or 255 draws opaque.
void DrawNineSlice(GpGraphics* graphics, GpImage* image, const RectF& dst, const RectF& centre,
                   std::optional<int> alpha = std::nullopt);

}  // namespace draw
