#include "ui/core/skin_strip.h"

// FIXME: the caption-button artwork is not embedded yet; until it is, the
// strip stays empty and caption buttons draw nothing.
GpBitmap* SkinStrip() { return nullptr; }

void DecodeSkinStrip() {}
