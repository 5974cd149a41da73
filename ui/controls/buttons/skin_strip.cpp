#include "ui/controls/buttons/skin_strip.h"

#include "ui/controls/buttons/caption_button.h"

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
  int width = kCaptionButtonWidth;
  switch (captionKind) {
    case caption_kind::kClose: normalX = 0; width = kCloseButtonWidth; break;
    case caption_kind::kMaximize: normalX = maximised ? 207 : 120; break;
    case caption_kind::kMinimize: normalX = 294; break;
    case caption_kind::kMenu: normalX = 381; break;
    case caption_kind::kSkin: normalX = 468; break;
    case caption_kind::kMessage: normalX = 555; break;
    case caption_kind::kSettings: normalX = 642; break;
    default: return std::nullopt;
  }
  const int column = (state == skin_state::kHover || state == skin_state::kPressed) ? state : 0;
  return MakeRectF(normalX + column * (width + 1), 2, width, kCaptionButtonHeight);
}
