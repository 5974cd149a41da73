#pragma once
// GDI+ objects only the edit box uses, with owners like the toolkit's own.
#include "base/handles.h"

struct GpMatrixTraits {
  using Handle = Gdiplus::GpMatrix*;
  static constexpr Handle Invalid() { return nullptr; }
  static void Close(Handle h) { GdipDeleteMatrix(h); }
};
using UniqueGpMatrix = UniqueResource<GpMatrixTraits>;
