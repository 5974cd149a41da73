#include "ui/controls/menu/menu_background.h"

#include <array>
#include <memory>
#include <mutex>

#include "ui/gfx/argb_color.h"
#include "ui/gfx/shapes.h"
#include "ui/gfx/surface.h"

namespace menu_background {
namespace {

struct KeptPicture {
  int width = 0;
  int height = 0;
  COLORREF strip = 0;
  GraphicsSurface surface;
};

// Menus come in few sizes (one per model): four pictures are plenty.
constexpr size_t kKept = 4;

// Menus may open on more than one UI thread: the cache, and the copy from a
// kept picture, are used under its lock.
struct Cache {
  std::mutex lock;
  std::array<std::unique_ptr<KeptPicture>, kKept> pictures;
  size_t next = 0;  // the slot replaced next: the oldest
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

const KeptPicture* FindOrDraw(int width, int height, COLORREF strip) {
  Cache& cache = TheCache();
  for (const auto& kept : cache.pictures) {
    if (kept && kept->width == width && kept->height == height && kept->strip == strip) return kept.get();
  }
  auto kept = std::make_unique<KeptPicture>();
  if (!CreateGraphicsSurface(nullptr, width, height, kept->surface)) return nullptr;
  kept->width = width;
  kept->height = height;
  kept->strip = strip;
  Draw(kept->surface.graphics.Get(), width, height, strip);
  GdipFlush(kept->surface.graphics.Get(), Gdiplus::FlushIntentionSync);
  GdiFlush();
  std::unique_ptr<KeptPicture>& slot = cache.pictures[cache.next];
  cache.next = (cache.next + 1) % kKept;
  slot = std::move(kept);
  return slot.get();
}

// True when `graphics` draws untransformed onto a device context.
bool PlainDeviceGraphics(GpGraphics* graphics) {
  UniqueGpMatrix transform;
  if (GdipCreateMatrix(transform.Put()) != Gdiplus::Ok) return false;
  if (GdipGetWorldTransform(graphics, transform.Get()) != Gdiplus::Ok) return false;
  BOOL identity = FALSE;
  return GdipIsMatrixIdentity(transform.Get(), &identity) == Gdiplus::Ok && identity;
}

}  // namespace

void Draw(GpGraphics* graphics, int width, int height, COLORREF strip) {
  GdipGraphicsClear(graphics, 0);
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  draw::FillRoundRect(graphics, RectF{6, 6, w - 12, h - 12}, 4, draw::MakeArgb(kWhite, 234));
  // A soft shadow: four outlines, each a pixel further out and fainter.
  draw::DrawRoundRect(graphics, RectF{6, 6, w - 12, h - 12}, 4, draw::MakeArgb(kBlack, 125), Gdiplus::DashStyleSolid);
  draw::DrawRoundRect(graphics, RectF{5, 5, w - 10, h - 10}, 7, draw::MakeArgb(kBlack, 35), Gdiplus::DashStyleSolid);
  draw::DrawRoundRect(graphics, RectF{4, 4, w - 8, h - 8}, 10, draw::MakeArgb(kBlack, 15), Gdiplus::DashStyleSolid);
  draw::DrawRoundRect(graphics, RectF{3, 3, w - 6, h - 6}, 13, draw::MakeArgb(kBlack, 5), Gdiplus::DashStyleSolid);
  // The strip behind the icons, in the menu's highlight colour.
  UniqueGpPath path = draw::CreateRoundRectPath(RectF{8, 8, 24, h - 16}, 3);
  if (UniqueGpBrush fill = draw::CreateSolidBrush(draw::MakeArgb(strip, 102))) GdipFillPath(graphics, fill.Get(), path.Get());
  if (UniqueGpPen pen = draw::CreatePen(draw::MakeArgb(strip, 51), 1.0f)) GdipDrawPath(graphics, pen.Get(), path.Get());
}

void DrawCached(GpGraphics* graphics, int width, int height, COLORREF strip) {
  const std::lock_guard<std::mutex> hold(TheCache().lock);
  const KeptPicture* kept = width > 0 && height > 0 && PlainDeviceGraphics(graphics)
                                ? FindOrDraw(width, height, strip)
                                : nullptr;
  HDC target = nullptr;
  if (!kept || GdipFlush(graphics, Gdiplus::FlushIntentionSync) != Gdiplus::Ok ||
      GdipGetDC(graphics, &target) != Gdiplus::Ok) {
    Draw(graphics, width, height, strip);
    return;
  }
  // The clear of the direct drawing covers the whole surface; so does the copy.
  BitBlt(target, 0, 0, width, height, kept->surface.dc.Get(), 0, 0, SRCCOPY);
  GdipReleaseDC(graphics, target);
}

void DropCache() {
  Cache& cache = TheCache();
  const std::lock_guard<std::mutex> hold(cache.lock);
  for (auto& kept : cache.pictures) kept.reset();
  cache.next = 0;
}

}  // namespace menu_background
