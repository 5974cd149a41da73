#pragma once
// Saves the clip of a GDI+ graphics and puts it back on scope exit. The
// whole clip region is kept, not just its bounds, so a rounded window
// outline survives a temporary narrowing.
#include "base/gdiplus_api.h"
#include "base/handles.h"

class ClipScope {
 public:
  explicit ClipScope(GpGraphics* graphics) : graphics_(graphics) {
    if (GdipCreateRegion(saved_.Put()) != Gdiplus::Ok || GdipGetClip(graphics_, saved_.Get()) != Gdiplus::Ok) {
      saved_.Reset();
    }
  }
  ~ClipScope() {
    if (saved_) {
      GdipSetClipRegion(graphics_, saved_.Get(), Gdiplus::CombineModeReplace);
    } else {
      GdipResetClip(graphics_);
    }
  }
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

 private:
  GpGraphics* graphics_;
  UniqueGpRegion saved_;
};
