#pragma once
// One picture of the program's artwork in the renderings the art scripts
// make of it (1x, 1.5x and 2x for denser screens). Each rendering is decoded
// on first use and kept for the life of the object; Pick chooses the one to
// draw at a device scale. The drawing helpers are in art_drawing.h.
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <span>
#include <vector>

#include "base/gdiplus_api.h"
#include "base/handles.h"

namespace draw {

// A rendering's bytes and its scale (its pixels per logical pixel).
struct ArtVariant {
  float scale = 1.0f;
  std::span<const std::uint8_t> bytes;
};

// The rendering picked for a scale; bitmap is null when none decodes.
struct PickedArt {
  GpBitmap* bitmap = nullptr;
  float scale = 1.0f;
};

// A picked rendering together with the art's lock: a GDI+ image must not be
// drawn by two threads at once, and windows paint on several threads.
struct HeldArt {
  std::unique_lock<std::mutex> hold;
  PickedArt picked;
};

class Ex_ScaledArt {
 public:
  // `addPngSignature` for artwork stored without its 8-byte PNG signature.
  Ex_ScaledArt(std::initializer_list<ArtVariant> variants, bool addPngSignature);
  Ex_ScaledArt(const Ex_ScaledArt&) = delete;
  Ex_ScaledArt& operator=(const Ex_ScaledArt&) = delete;

  // The rendering nearest to `scale`; of two equally near the larger, so
  // that it is scaled down rather than up. A rendering that does not decode
  // is passed over for the next nearest. Decodes on first use. A scale that
  // is not positive (unknown) counts as 1.
  PickedArt Pick(float scale);

  // Pick, with the art's lock held until the result is dropped.
  HeldArt Hold(float scale);

 private:
  struct Variant {
    float scale = 1.0f;
    std::span<const std::uint8_t> bytes;
    UniqueGpImage image;
    bool tried = false;
  };

  PickedArt PickHeld(float scale);
  GpBitmap* Decoded(Variant& variant);

  std::vector<Variant> variants_;
  bool addPngSignature_ = false;
  std::mutex lock_;
};

}  // namespace draw
