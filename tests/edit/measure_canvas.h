#pragma once
// A fixture for tests that measure text the way the edit box does: a small
// GDI+ bitmap to measure on and the edit box's string format (no wrap, no
// clip, trailing spaces measured, one tab stop every 8 pixels).
#include <gtest/gtest.h>

#include "base/gdiplus_api.h"
#include "base/handles.h"
#include "ui/host/toolkit_startup.h"

class MeasureCanvasTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ToolkitStartup(); }
  void SetUp() override {
    ASSERT_EQ(GdipCreateBitmapFromScan0(64, 64, 0, kPixelFormatArgb, nullptr, bitmap.Put()), Gdiplus::Ok);
    GpGraphics* g = nullptr;
    ASSERT_EQ(GdipGetImageGraphicsContext(bitmap.Get(), &g), Gdiplus::Ok);
    graphics.Reset(g);
    GpStringFormat* f = nullptr;
    ASSERT_EQ(GdipCreateStringFormat(0x400 | 0x800 | 0x4000, 0, &f), Gdiplus::Ok);
    format.Reset(f);
    const Gdiplus::REAL tabs[] = {8.0f};
    GdipSetStringFormatTabStops(format.Get(), 1.0f, 1, tabs);
  }

  UniqueGpBitmap bitmap;
  UniqueGpGraphics graphics;
  UniqueGpStringFormat format;
};
