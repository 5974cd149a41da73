#pragma once
// Off-screen surfaces of a window: a memory device context with a 32-bit
// bottom-up DIB section selected into it, optionally with a GDI+ graphics on
// that device context.
#include <windows.h>

#include <cstdint>

#include "base/gdiplus_api.h"
#include "base/handles.h"

struct MemorySurface {
  MemorySurface() = default;
  // A width x height surface compatible with the screen of `hwnd`
  // (nullptr: the screen); Valid() says whether GDI made it.
  MemorySurface(HWND hwnd, int width, int height);
  ~MemorySurface() { Release(); }
  MemorySurface(const MemorySurface&) = delete;
  MemorySurface& operator=(const MemorySurface&) = delete;

  // Selects the previous bitmap back, then deletes the DIB and the DC.
  void Release();
  // The pixel at (x, y), top-down, as stored (0xAARRGGBB); 0 outside.
  std::uint32_t PixelAt(int x, int y) const;
  bool Valid() const { return bits != nullptr; }
  // Every pixel transparent black; pending GDI drawing lands first.
  void Clear();

  UniqueMemoryDc dc;
  UniqueBitmapHandle bitmap;  // the DIB section
  HGDIOBJ previousBitmap = nullptr;  // selected back before release
  std::uint32_t* bits = nullptr;  // the DIB's rows, bottom row first
  int width = 0;
  int height = 0;
};

// A memory surface with a GDI+ graphics on its device context
// (smoothing mode anti-alias, text rendering hint anti-alias grid fit).
struct GraphicsSurface : MemorySurface {
  ~GraphicsSurface() { Release(); }
  void Release();

  UniqueGpGraphics graphics;
};

// Releases what `surface` holds, then creates a width x height surface
// compatible with the screen of `hwnd`. False when GDI refused.
bool CreateMemorySurface(HWND hwnd, int width, int height, MemorySurface& surface);
bool CreateGraphicsSurface(HWND hwnd, int width, int height, GraphicsSurface& surface);

// Presents `source` (premultiplied, width x height from its origin) as the
// whole picture of a layered window.
void PresentLayered(HWND hwnd, HDC source, int width, int height);

// One scratch surface for all windows, at least as large as every window
// created or resized so far; it only grows.
GraphicsSurface& SharedComposeBuffer();
void EnsureSharedComposeBuffer(int width, int height);

// The GDI+ graphics of the window's composition and background surfaces
// are mode 4 / hint 3, like every control graphics.
void ApplyToolkitGraphicsSettings(GpGraphics* graphics);
