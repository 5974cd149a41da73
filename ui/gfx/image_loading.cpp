/*
 * Decodes images from a byte span. The bytes are copied into a movable global block, with an
 * optional PNG signature in front, and wrapped in a COM stream that GDI+ loads from. The caller
 * can keep the image, the stream and the block together. Otherwise the image is redrawn into an
 * independent ARGB bitmap, and the stream and the block are released before returning.
 */
#include "ui/gfx/image_loading.h"

#include <cstring>

namespace draw {
namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

UniqueGlobalMemory CopyToGlobalMemory(std::span<const std::uint8_t> bytes, bool addPngSignature) {
  // Artwork without its signature gets the 8 signature bytes in front. 100 bytes of data then need
  // a 108-byte block, with the data at offset 8.
  const size_t prefix = addPngSignature ? sizeof(kPngSignature) : 0;
  UniqueGlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size() + prefix));
  if (!memory) return memory;
  // A GMEM_MOVEABLE block has no address until it is locked. If the lock fails, the returned empty
  // owner frees the block.
  auto* target = static_cast<std::uint8_t*>(GlobalLock(memory.Get()));
  if (!target) return {};
  if (prefix) std::memcpy(target, kPngSignature, prefix);
  std::memcpy(target + prefix, bytes.data(), bytes.size());
  GlobalUnlock(memory.Get());
  return memory;
}

// An independent ARGB copy of `image`, so that its stream can go.
UniqueGpImage CopyToArgbBitmap(GpImage* image) {
  const int width = GetImageWidth(image);
  const int height = GetImageHeight(image);
  UniqueGpBitmap copy;
  if (GdipCreateBitmapFromScan0(width, height, 0, kPixelFormatArgb, nullptr, copy.Put()) != Gdiplus::Ok) return {};
  UniqueGpGraphics graphics;
  GpGraphics* created = nullptr;
  if (GdipGetImageGraphicsContext(copy.Get(), &created) != Gdiplus::Ok) return {};
  graphics.Reset(created);
  // The image is drawn at its full size into the new bitmap, so the copy holds the pixels with no
  // link to the source stream.
  GdipDrawImageRect(graphics.Get(), image, 0, 0, static_cast<float>(width), static_cast<float>(height));
  // The graphics context on the copy is released before the bitmap is handed out.
  graphics.Reset();
  return UniqueGpImage(copy.Release());
}

}  // namespace

UniqueGpImage LoadImageFromBytes(std::span<const std::uint8_t> bytes, bool addPngSignature, UniqueGlobalMemory* memory,
                                 UniqueStream* stream) {
  if (bytes.empty()) return {};
  UniqueGlobalMemory storage = CopyToGlobalMemory(bytes, addPngSignature);
  if (!storage) return {};
  UniqueStream source;
  // FALSE means releasing the stream does not free the block, so `storage` stays its owner and
  // must outlive the stream.
  if (CreateStreamOnHGlobal(storage.Get(), FALSE, source.Put()) != S_OK) {
    source.Reset();
    return {};
  }
  UniqueGpImage image;
  if (GdipLoadImageFromStream(source.Get(), image.Put()) != Gdiplus::Ok) {
    image.Reset();
    // Released in order: the stream before the memory under it.
    source.Reset();
    return {};
  }
  // Only when both out-parameters are given do they take the block and the stream, which the
  // returned image keeps reading from.
  if (memory && stream) {
    *memory = std::move(storage);
    *stream = std::move(source);
    return image;
  }
  UniqueGpImage copy = CopyToArgbBitmap(image.Get());
  // The decoded image reads from the stream, so it is disposed before the stream, and the stream
  // before `storage` frees the block on return.
  image.Reset();
  source.Reset();
  return copy;
}

void ReleaseImage(UniqueGpImage& image, UniqueGlobalMemory& memory, UniqueStream& stream) {
  image.Reset();
  stream.Reset();
  memory.Reset();
}

int GetImageWidth(GpImage* image) {
  UINT width = 0;
  // A null image, or a failed query, reports 0.
  if (image) GdipGetImageWidth(image, &width);
  return static_cast<int>(width);
}

int GetImageHeight(GpImage* image) {
  UINT height = 0;
  if (image) GdipGetImageHeight(image, &height);
  return static_cast<int>(height);
}

}  // namespace draw
