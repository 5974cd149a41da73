#include "ui/controls/buttons/skin_strip.h"

#include "ui/controls/buttons/caption_button.h"

#include <atomic>

#include "embedded_resources.h"

namespace {

std::atomic<GpBitmap*> decodedStrip{nullptr};

}  // namespace

draw::Ex_ScaledArt& SkinStripArt() {
  // Stored without the PNG signature; the loader puts it back.
  static draw::Ex_ScaledArt art({{1.0f, {embedded::SkinStripPng, embedded::SkinStripPngSize}},
                                 {1.5f, {embedded::SkinStripPng15, embedded::SkinStripPng15Size}},
                                 {2.0f, {embedded::SkinStripPng20, embedded::SkinStripPng20Size}}},
                                true);
  return art;
}

GpBitmap* SkinStrip() { return decodedStrip.load(); }

void DecodeSkinStrip() {
  if (decodedStrip.load()) return;
  const draw::PickedArt picked = SkinStripArt().Pick(1.0f);
  // Only the 1x rendering is the strip's own size.
  if (picked.scale == 1.0f) decodedStrip.store(picked.bitmap);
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
