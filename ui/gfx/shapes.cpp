/*
 * Builds and paints the basic shapes. Rounded rectangles are built as paths of corner arcs, then
 * filled or stroked. Gradient fills, frames in several styles, lines and a radial highlight spot
 * are drawn as well. The file also has small creators for solid brushes, pens, paths and regions,
 * each returning an empty owner on failure. Each draw call creates its brush or pen locally, and
 * that object is freed when the call returns.
 */
#include "ui/gfx/shapes.h"

namespace draw {

UniqueGpPath CreateRoundRectPath(const RectF& rect, int cornerSize) {
  UniqueGpPath path = CreatePath();
  if (!path) return path;
  const float c = static_cast<float>(cornerSize);
  // `cornerSize` is the arc's bounding box, not a radius. Right and bottom are pulled in by one
  // pixel. With rect {0, 0, 100, 40} and cornerSize 8, right = 91 and bottom = 31, so the right
  // arc ends at x 99, the last pixel inside the rectangle.
  const float right = rect.x + rect.width - c - 1;
  const float bottom = rect.y + rect.height - c - 1;
  // The arcs go clockwise from the top-left corner, each 90 degrees wide. Closing the figure adds
  // the straight sides between them.
  GdipAddPathArc(path.Get(), rect.x, rect.y, c, c, 180, 90);
  GdipAddPathArc(path.Get(), right, rect.y, c, c, 270, 90);
  GdipAddPathArc(path.Get(), right, bottom, c, c, 0, 90);
  GdipAddPathArc(path.Get(), rect.x, bottom, c, c, 90, 90);
  GdipClosePathFigure(path.Get());
  return path;
}

void FillRoundRect(GpGraphics* graphics, const RectF& rect, int cornerSize, ArgbColor color) {
  UniqueGpPath path = CreateRoundRectPath(rect, cornerSize);
  UniqueGpBrush brush = CreateSolidBrush(color);
  GdipFillPath(graphics, brush.Get(), path.Get());
}

void DrawRoundRect(GpGraphics* graphics, const RectF& rect, int cornerSize, ArgbColor color,
                   Gdiplus::DashStyle dashStyle, std::optional<float> width) {
  UniqueGpPath path = CreateRoundRectPath(rect, cornerSize);
  UniqueGpPen pen = CreatePen(color, width);
  GdipSetPenDashStyle(pen.Get(), dashStyle);
  GdipDrawPath(graphics, pen.Get(), path.Get());
}

void FillGradientRect(GpGraphics* graphics, const RectF& rect, ArgbColor color1, ArgbColor color2,
                      std::optional<int> mode) {
  const GpRectF area(rect.x, rect.y, rect.width, rect.height);
  GpLineGradient* created = nullptr;
  // An absent mode means 1. The int is cast straight to LinearGradientMode, so values outside 0..3
  // are passed on unchecked.
  if (GdipCreateLineBrushFromRect(&area, color1, color2, static_cast<Gdiplus::LinearGradientMode>(mode.value_or(1)),
                                  Gdiplus::WrapModeTileFlipXY, &created) != Gdiplus::Ok) {
    return;
  }
  UniqueGpBrush brush(created);
  // The fill is one pixel narrower and shorter than `rect`, matching the w - 1 and h - 1 outlines
  // drawn elsewhere in this file.
  GdipFillRectangle(graphics, brush.Get(), rect.x, rect.y, rect.width - 1, rect.height - 1);
}

void DrawFrame(GpGraphics* graphics, const RectF& rect, ArgbColor style, std::optional<ArgbColor> color,
               std::optional<float> width) {
  const float pw = width.value_or(1.0f);
  const float x = rect.x;
  const float y = rect.y;
  const float w = rect.width;
  const float h = rect.height;
  // Values 0 to 4 pick a style. Any other value is taken as the frame's ARGB colour, and `color`
  // is then ignored.
  switch (style) {
    case frame_style::kNone:
      return;
    // The dark top and left lines use the full pen width. The light bottom and right lines use
    // half of it, which gives the inset look.
    case frame_style::kSunken: {
      UniqueGpPen dark = CreatePen(MakeArgb(kBlack, 160), pw);
      GdipDrawLine(graphics, dark.Get(), x, y, x + w - 1, y);
      GdipDrawLine(graphics, dark.Get(), x, y, x, y + h - 1);
      UniqueGpPen light = CreatePen(MakeArgb(kWhite, 245), pw / 2);
      GdipDrawLine(graphics, light.Get(), x, y + h - 1, x + w - 1, y + h - 1);
      GdipDrawLine(graphics, light.Get(), x + w - 1, y, x + w - 1, y + h - 1);
      return;
    }
    // The reverse of sunken: light top and left, dark bottom and right. The light lines stop two
    // pixels short, so they do not meet the dark corner.
    case frame_style::kRaised: {
      UniqueGpPen light = CreatePen(MakeArgb(kWhite, 245), pw / 2);
      GdipDrawLine(graphics, light.Get(), x, y, x + w - 2, y);
      GdipDrawLine(graphics, light.Get(), x, y, x, y + h - 2);
      UniqueGpPen dark = CreatePen(MakeArgb(kBlack, 168), pw);
      GdipDrawLine(graphics, dark.Get(), x, y + h - 1, x + w - 1, y + h - 1);
      GdipDrawLine(graphics, dark.Get(), x + w - 1, y, x + w - 1, y + h - 2);
      return;
    }
    case frame_style::kFlat: {
      // A flat frame uses `color` when it is given, otherwise a fixed default colour. The
      // rectangle is inset to w - 1 x h - 1, so it fits inside `rect`.
      UniqueGpPen pen = CreatePen(color.value_or(MakeArgb(0x646464)), pw);
      GdipDrawRectangle(graphics, pen.Get(), x, y, w - 1, h - 1);
      return;
    }
    case frame_style::kFocus: {
      UniqueGpPen pen = CreatePen(color.value_or(MakeArgb(kBlack, 120)), pw);
      GdipSetPenDashStyle(pen.Get(), Gdiplus::DashStyleDash);
      GdipDrawRectangle(graphics, pen.Get(), x, y, w - 1, h - 1);
      return;
    }
    default: {
      UniqueGpPen pen = CreatePen(style, pw);
      GdipDrawRectangle(graphics, pen.Get(), x, y, w - 1, h - 1);
      return;
    }
  }
}

void DrawLine(GpGraphics* graphics, ArgbColor color, float x1, float y1, float x2, float y2,
              std::optional<float> width) {
  UniqueGpPen pen = CreatePen(color, width);
  GdipDrawLine(graphics, pen.Get(), x1, y1, x2, y2);
}

UniqueGpBrush CreateSolidBrush(ArgbColor color) {
  GpSolidFill* created = nullptr;
  if (GdipCreateSolidFill(color, &created) != Gdiplus::Ok) return {};
  return UniqueGpBrush(created);
}

UniqueGpPen CreatePen(ArgbColor color, std::optional<float> width) {
  UniqueGpPen pen;
  // Widths are in world units and default to 1.
  if (GdipCreatePen1(color, width.value_or(1.0f), Gdiplus::UnitWorld, pen.Put()) != Gdiplus::Ok) pen.Reset();
  return pen;
}

void FillHighlightSpot(GpGraphics* graphics, float centreX, float centreY) {
  const RectF spot{centreX - 18, centreY - 18, 36, 36};
  UniqueGpPath path = CreatePath();
  AddPathEllipse(path.Get(), spot);
  GpPathGradient* created = nullptr;
  // The gradient follows the ellipse's outline, so its colour runs from opaque white at the centre
  // to white at alpha 50 at the edge.
  if (GdipCreatePathGradientFromPath(path.Get(), &created) != Gdiplus::Ok) return;
  UniqueGpBrush brush(created);
  GdipSetPathGradientCenterColor(created, MakeArgb(kWhite));
  ARGB surround = MakeArgb(kWhite, 50);
  // A count of 1 gives every boundary point the same surround colour.
  INT count = 1;
  GdipSetPathGradientSurroundColorsWithCount(created, &surround, &count);
  GdipFillRectangle(graphics, brush.Get(), spot.x, spot.y, spot.width, spot.height);
}

UniqueGpPath CreatePath() {
  UniqueGpPath path;
  // Alternate fill mode, so overlapping figures in one path leave holes where they overlap.
  if (GdipCreatePath(Gdiplus::FillModeAlternate, path.Put()) != Gdiplus::Ok) path.Reset();
  return path;
}

void AddPathEllipse(GpPath* path, const RectF& rect) {
  GdipAddPathEllipse(path, rect.x, rect.y, rect.width, rect.height);
}

void DeletePath(UniqueGpPath& path) { path.Reset(); }

void DeleteRegion(UniqueGpRegion& region) { region.Reset(); }

UniqueGpRegion CreateRegionFromHrgn(HRGN region) {
  UniqueGpRegion created;
  if (GdipCreateRegionHrgn(region, created.Put()) != Gdiplus::Ok) created.Reset();
  return created;
}

}  // namespace draw
