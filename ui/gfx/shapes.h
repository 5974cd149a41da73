#pragma once
// Shapes and fills every control paints with: rounded rectangles, gradient
// fills, frames, lines, the highlight spot, and thin owners of brushes,
// pens, paths and regions.
#include <windows.h>

#include <optional>

#include "ui/gfx/argb_color.h"
#include "base/gdiplus_api.h"
#include "base/handles.h"
#include "ui/gfx/rect_f.h"

// DrawFrame styles; any other value is the ARGB colour of a solid frame.
namespace frame_style {
inline constexpr ArgbColor kNone = 0;
inline constexpr ArgbColor kSunken = 1;
inline constexpr ArgbColor kRaised = 2;
inline constexpr ArgbColor kFlat = 3;
inline constexpr ArgbColor kFocus = 4;
}  // namespace frame_style

namespace draw {

// Four cornerSize x cornerSize arcs, figure closed, alternate fill mode.
UniqueGpPath CreateRoundRectPath(const RectF& rect, int cornerSize);
void FillRoundRect(GpGraphics* graphics, const RectF& rect, int cornerSize, ArgbColor color);
void DrawRoundRect(GpGraphics* graphics, const RectF& rect, int cornerSize, ArgbColor color,
                   Gdiplus::DashStyle dashStyle, std::optional<float> width = std::nullopt);
// mode: 0 horizontal, 1 vertical (default), 2 forward diagonal, 3 backward diagonal.
void FillGradientRect(GpGraphics* graphics, const RectF& rect, ArgbColor color1, ArgbColor color2,
                      std::optional<int> mode = std::nullopt);
void DrawFrame(GpGraphics* graphics, const RectF& rect, ArgbColor style, std::optional<ArgbColor> color = std::nullopt,
               std::optional<float> width = std::nullopt);
void DrawLine(GpGraphics* graphics, ArgbColor color, float x1, float y1, float x2, float y2,
              std::optional<float> width = std::nullopt);
UniqueGpBrush CreateSolidBrush(ArgbColor color);
UniqueGpPen CreatePen(ArgbColor color, std::optional<float> width = std::nullopt);
// A soft white spot of 36 x 36 pixels around the centre.
void FillHighlightSpot(GpGraphics* graphics, float centreX, float centreY);

UniqueGpPath CreatePath();
void AddPathEllipse(GpPath* path, const RectF& rect);
void DeletePath(UniqueGpPath& path);
void DeleteRegion(UniqueGpRegion& region);
// The caller still owns (and deletes) the HRGN.
UniqueGpRegion CreateRegionFromHrgn(HRGN region);

}  // namespace draw
