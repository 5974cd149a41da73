#pragma once
// GdipBitmapLockBits / GdipBitmapUnlockBits as a scope, for reading or writing
// a GDI+ bitmap's pixels directly.
#include <cstdint>

#include "base/gdiplus_api.h"

class BitmapBitsLock {
 public:
  // Locks the whole bitmap in `format` (straight ARGB unless told otherwise);
  // `mode` combines Gdiplus::ImageLockModeRead and ImageLockModeWrite.
  BitmapBitsLock(GpBitmap* bitmap, UINT mode, Gdiplus::PixelFormat format = kPixelFormatArgb) : bitmap_(bitmap) {
    UINT width = 0;
    UINT height = 0;
    if (!bitmap || GdipGetImageWidth(bitmap, &width) != Gdiplus::Ok || GdipGetImageHeight(bitmap, &height) != Gdiplus::Ok ||
        width == 0 || height == 0)
      return;
    const GpRect all{0, 0, static_cast<INT>(width), static_cast<INT>(height)};
    locked_ = GdipBitmapLockBits(bitmap, &all, mode, format, &data_) == Gdiplus::Ok;
  }
  // Locks the part `area` of the bitmap (which must lie inside it).
  BitmapBitsLock(GpBitmap* bitmap, const GpRect& area, UINT mode, Gdiplus::PixelFormat format = kPixelFormatArgb)
      : bitmap_(bitmap) {
    if (!bitmap || area.Width <= 0 || area.Height <= 0) return;
    locked_ = GdipBitmapLockBits(bitmap, &area, mode, format, &data_) == Gdiplus::Ok;
  }
  ~BitmapBitsLock() {
    if (locked_) GdipBitmapUnlockBits(bitmap_, &data_);
  }
  BitmapBitsLock(const BitmapBitsLock&) = delete;
  BitmapBitsLock& operator=(const BitmapBitsLock&) = delete;

  bool Locked() const { return locked_; }
  UINT Width() const { return locked_ ? data_.Width : 0; }
  UINT Height() const { return locked_ ? data_.Height : 0; }
  // Row `y` of 32-bit pixels; the stride may be negative for bottom-up data.
  const uint32_t* Row(UINT y) const { return reinterpret_cast<const uint32_t*>(RowBytes(y)); }
  uint32_t* MutableRow(UINT y) const { return reinterpret_cast<uint32_t*>(RowBytes(y)); }

 private:
  BYTE* RowBytes(UINT y) const { return static_cast<BYTE*>(data_.Scan0) + static_cast<ptrdiff_t>(y) * data_.Stride; }

  GpBitmap* bitmap_;
  Gdiplus::BitmapData data_{};
  bool locked_ = false;
};
