#include "ui/controls/skin_strip.h"

#include <span>

#include "embedded_resources.h"
#include "ui/gfx/image_loading.h"
#include "base/handles.h"

namespace {

UniqueGpBitmap& StripHolder() {
  static UniqueGpBitmap strip;
  return strip;
}

// The strip is stored without its PNG signature; the loader puts it back and
// hands over an independent ARGB bitmap, so no stream stays alive.
UniqueGpBitmap DecodeStrip(const unsigned char* bytes, size_t size) {
  UniqueGpImage decoded = draw::LoadImageFromBytes(std::span<const std::uint8_t>(bytes, size), true);
  // The loader's copy is a bitmap made with GdipCreateBitmapFromScan0.
  return UniqueGpBitmap(static_cast<GpBitmap*>(decoded.Release()));
}

}  // namespace

GpBitmap* SkinStrip() { return StripHolder().Get(); }

void DecodeSkinStrip() {
  if (StripHolder()) return;
  StripHolder() = DecodeStrip(embedded::SkinStripPng, embedded::SkinStripPngSize);
}

std::optional<RectF> SkinCellRect(int captionKind, int state, bool maximised) {
  // Normal x of each kind's first cell; hover and pressed follow one cell
  // width plus a one-pixel gap further right.
  int normalX = 0;
  int width = 28;
  switch (captionKind) {
    case 4: normalX = 0; width = 39; break;
    case 8: normalX = maximised ? 207 : 120; break;
    case 16: normalX = 294; break;
    case 32: normalX = 381; break;
    case 64: normalX = 468; break;
    case 128: normalX = 555; break;
    case 256: normalX = 642; break;
    default: return std::nullopt;
  }
  const int column = (state == 1 || state == 2) ? state : 0;
  return MakeRectF(normalX + column * (width + 1), 2, width, 19);
}
