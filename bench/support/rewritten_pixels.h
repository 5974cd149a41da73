#pragma once
// Which pixels of a window's composition surface a piece of work rewrote:
// the surface is filled with a marker first, so every pixel that no longer
// holds it was drawn by the work. Tells whether a repaint stayed inside
// its control.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>

#include "ui/core/window.h"

namespace bench_support {

struct RewrittenArea {
  int pixels = 0;
  RECT bounds{LONG_MAX, LONG_MAX, -1, -1};  // empty (right < left) when nothing was drawn
};

inline RewrittenArea RewrittenBy(Ex_Window& window, const std::function<void()>& work) {
  constexpr std::uint32_t kMarker = 0x5A13A55A;
  GraphicsSurface& surface = window.composeSurface;
  GdipFlush(surface.graphics.Get(), Gdiplus::FlushIntentionSync);
  GdiFlush();
  std::fill(surface.bits, surface.bits + surface.width * surface.height, kMarker);
  work();
  GdipFlush(surface.graphics.Get(), Gdiplus::FlushIntentionSync);
  GdiFlush();
  RewrittenArea area;
  for (int row = 0; row < surface.height; ++row) {
    const int y = surface.height - 1 - row;  // bottom-up DIB
    for (int x = 0; x < surface.width; ++x) {
      if (surface.bits[row * surface.width + x] == kMarker) continue;
      ++area.pixels;
      area.bounds.left = std::min<LONG>(area.bounds.left, x);
      area.bounds.top = std::min<LONG>(area.bounds.top, y);
      area.bounds.right = std::max<LONG>(area.bounds.right, x + 1);
      area.bounds.bottom = std::max<LONG>(area.bounds.bottom, y + 1);
    }
  }
  return area;
}

}  // namespace bench_support
