#include "ui/core/skin_strip.h"

#include <objbase.h>

#include <cstring>

#include "embedded_resources.h"
#include "ui/core/bitmap_lock.h"
#include "ui/core/handles.h"

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

UniqueGpBitmap& StripHolder() {
  static UniqueGpBitmap strip;
  return strip;
}

// A pixel-for-pixel ARGB copy that no longer needs the decoder's stream.
UniqueGpBitmap CopyToArgb(GpBitmap* source) {
  BitmapBitsLock from(source, Gdiplus::ImageLockModeRead);
  if (!from.Locked()) return {};
  UniqueGpBitmap copy;
  if (GdipCreateBitmapFromScan0(static_cast<INT>(from.Width()), static_cast<INT>(from.Height()), 0, kPixelFormatArgb,
                                nullptr, copy.Put()) != Gdiplus::Ok)
    return {};
  {
    BitmapBitsLock to(copy.Get(), Gdiplus::ImageLockModeWrite);
    if (!to.Locked()) return {};
    for (UINT y = 0; y < from.Height(); ++y) std::memcpy(to.MutableRow(y), from.Row(y), from.Width() * sizeof(uint32_t));
  }
  return copy;
}

// The strip is stored without its PNG signature; it is put back in front.
// FIXME: decoding from bytes moves to LoadImageFromBytes (which puts the
// signature back itself) once the drawing primitives exist.
UniqueGpBitmap DecodeWithSignature(const unsigned char* bytes, size_t size) {
  UniqueGlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, sizeof(kPngSignature) + size));
  if (!memory) return {};
  void* target = GlobalLock(memory.Get());
  if (!target) return {};
  std::memcpy(target, kPngSignature, sizeof(kPngSignature));
  std::memcpy(static_cast<unsigned char*>(target) + sizeof(kPngSignature), bytes, size);
  GlobalUnlock(memory.Get());

  // Declared after the memory and before the decoded image, so the image is
  // disposed of first, then the stream, then the memory.
  UniqueStream stream;
  if (FAILED(CreateStreamOnHGlobal(memory.Get(), FALSE, stream.Put()))) return {};
  UniqueGpBitmap decoded;
  if (GdipCreateBitmapFromStream(stream.Get(), decoded.Put()) != Gdiplus::Ok) return {};
  return CopyToArgb(decoded.Get());
}

}  // namespace

GpBitmap* SkinStrip() { return StripHolder().Get(); }

void DecodeSkinStrip() {
  if (StripHolder()) return;
  StripHolder() = DecodeWithSignature(embedded::SkinStripPng, embedded::SkinStripPngSize);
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
