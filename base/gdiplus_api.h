#pragma once
// The GDI+ flat API as the toolkit uses it: C entry points and opaque object
// types, without the C++ wrapper classes (whose RectF would clash with ours).
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

using Gdiplus::ARGB;
using Gdiplus::GpStatus;
using Gdiplus::GpBitmap;
using Gdiplus::GpBrush;
using Gdiplus::GpFont;
using Gdiplus::GpFontFamily;
using Gdiplus::GpGraphics;
using Gdiplus::GpImage;
using Gdiplus::GpImageAttributes;
using Gdiplus::GpLineGradient;
using Gdiplus::GpPath;
using Gdiplus::GpPathGradient;
using Gdiplus::GpPen;
using Gdiplus::GpRegion;
using Gdiplus::GpSolidFill;
using Gdiplus::GpStringFormat;
using Gdiplus::GpRectF;
using Gdiplus::GpRect;
using Gdiplus::GpPointF;
using namespace Gdiplus::DllExports;

// PixelFormat32bppARGB: straight alpha, 0xAARRGGBB.
inline constexpr Gdiplus::PixelFormat kPixelFormatArgb = 0x26200A;
