/*
 * Serves the list's check-box sprite from embedded artwork at three scales, built once in a
 * function-local static. DrawListCheckBox picks the cell for the state and leaves the choice of
 * rendering for the scale to the art drawing.
 */
#include "ui/controls/list/list_view_sprite.h"

#include "embedded_resources.h"
#include "ui/gfx/art_drawing.h"

draw::Ex_ScaledArt& ListCheckBoxArt() {
  // Stored without the PNG signature; the loader puts it back.
  static draw::Ex_ScaledArt art({{1.0f, {embedded::ListCheckBoxesPng, embedded::ListCheckBoxesPngSize}},
                                 {1.5f, {embedded::ListCheckBoxesPng15, embedded::ListCheckBoxesPng15Size}},
                                 {2.0f, {embedded::ListCheckBoxesPng20, embedded::ListCheckBoxesPng20Size}}},
                                true);
  return art;
}

GpBitmap* ListCheckBoxSprite() {
  const draw::PickedArt picked = ListCheckBoxArt().Pick(1.0f);
  // The result is null unless the pick is the 1x rendering itself.
  return picked.scale == 1.0f ? picked.bitmap : nullptr;
}

void DrawListCheckBox(GpGraphics* graphics, float scale, const RectF& box, bool checked) {
  draw::DrawArt(graphics, ListCheckBoxArt(), scale, box, RectF{checked ? 34.0f : 0.0f, 0, 17, 17});
}
