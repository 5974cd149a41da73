#include "ui/controls/list/list_view_sprite.h"

#include <mutex>

#include "embedded_resources.h"
#include "ui/gfx/image_loading.h"

GpBitmap* ListCheckBoxSprite() {
  // Decoded on first use; the artwork is stored without its PNG signature.
  static UniqueGpImage sprite;
  static std::once_flag loaded;
  std::call_once(loaded, [] {
    sprite = draw::LoadImageFromBytes(std::span<const std::uint8_t>(embedded::ListCheckBoxesPng,
                                                                    embedded::ListCheckBoxesPngSize),
                                      true);
  });
  return static_cast<GpBitmap*>(sprite.Get());
}
