#pragma once
// A window-sized composition stand-in for the animation tests: a 32-bit
// top-down DIB section in a memory DC, filled with one premultiplied colour.
#include <windows.h>

#include <cstdint>

#include "base/handles.h"

class TestSurface {
 public:
  TestSurface(int width, int height, uint32_t premultipliedArgb);
  ~TestSurface() {
    if (previous_) SelectObject(dc_.Get(), previous_);  // before the members delete the bitmap and DC
  }
  TestSurface(const TestSurface&) = delete;
  TestSurface& operator=(const TestSurface&) = delete;
  HDC Dc() const { return dc_.Get(); }

 private:
  UniqueMemoryDc dc_;
  UniqueBitmapHandle bitmap_;
  HGDIOBJ previous_ = nullptr;
};

// The 0xAARRGGBB value at (x, y) of the DIB section selected into `dc`; 0 outside.
uint32_t SurfacePixel(HDC dc, int x, int y);

// Channel `shift` (24 alpha, 16 red, 8 green, 0 blue) of a pixel.
inline int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }
