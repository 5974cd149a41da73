#include "ui/gfx/scaled_art.h"

#include <algorithm>

#include "ui/gfx/dpi_scale.h"
#include "ui/gfx/image_loading.h"

namespace draw {

Ex_ScaledArt::Ex_ScaledArt(std::initializer_list<ArtVariant> variants, bool addPngSignature)
    : addPngSignature_(addPngSignature) {
  for (const ArtVariant& v : variants) {
    if (v.scale > 0 && !v.bytes.empty()) variants_.push_back(Variant{v.scale, v.bytes, {}, false});
  }
}

PickedArt Ex_ScaledArt::Pick(float scale) {
  const std::lock_guard<std::mutex> hold(lock_);
  return PickHeld(scale);
}

HeldArt Ex_ScaledArt::Hold(float scale) {
  HeldArt held{std::unique_lock<std::mutex>(lock_), {}};
  held.picked = PickHeld(scale);
  return held;
}

PickedArt Ex_ScaledArt::PickHeld(float scale) {
  if (!(scale > 0)) scale = 1.0f;
  // Nearest first; on equal distance the larger scale first.
  std::vector<Variant*> order;
  for (Variant& v : variants_) order.push_back(&v);
  std::stable_sort(order.begin(), order.end(),
                   [scale](const Variant* a, const Variant* b) { return SuitsScaleBetter(a->scale, b->scale, scale); });
  for (Variant* v : order) {
    if (GpBitmap* bitmap = Decoded(*v)) return PickedArt{bitmap, v->scale};
  }
  return PickedArt{};
}

GpBitmap* Ex_ScaledArt::Decoded(Variant& variant) {
  if (!variant.tried) {
    variant.tried = true;  // a failed decode is not retried on every paint
    variant.image = LoadImageFromBytes(variant.bytes, addPngSignature_);
  }
  // The loader's copy is a bitmap made with GdipCreateBitmapFromScan0.
  return static_cast<GpBitmap*>(variant.image.Get());
}

}  // namespace draw
