#pragma once
// Decoding images from bytes in memory (embedded artwork, downloaded or
// application-supplied pictures).
#include <windows.h>

#include <cstdint>
#include <span>

#include "base/gdiplus_api.h"
#include "base/handles.h"

namespace draw {

// Decodes an image. Two ownership modes:
//  - without `memory` and `stream` (or with only one of them): the result is
//    an independent PixelFormat32bppARGB copy, and nothing else stays alive;
//  - with both: the decoded image itself, which reads from the stream for
//    its whole life (animated GIFs need that). The caller then owns all
//    three and releases them with ReleaseImage, image first.
// `addPngSignature` puts the 8-byte PNG signature back in front of artwork
// stored without it. Empty or undecodable bytes give an empty result, with
// everything allocated on the way freed.
UniqueGpImage LoadImageFromBytes(std::span<const std::uint8_t> bytes, bool addPngSignature,
                                 UniqueGlobalMemory* memory = nullptr, UniqueStream* stream = nullptr);

// Disposes the image, then releases the stream, then frees the memory.
void ReleaseImage(UniqueGpImage& image, UniqueGlobalMemory& memory, UniqueStream& stream);

int GetImageWidth(GpImage* image);
int GetImageHeight(GpImage* image);

}  // namespace draw
