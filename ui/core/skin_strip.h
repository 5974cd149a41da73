#pragma once
// The caption buttons' sprite strip, decoded once at toolkit start-up.
#include "ui/core/gdiplus_api.h"

// The decoded strip; nullptr until decoded or when the artwork fails to decode.
GpBitmap* SkinStrip();

// Start-up step: decodes the embedded strip.
void DecodeSkinStrip();
