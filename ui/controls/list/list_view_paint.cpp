// Ex_ListView: the three bitmaps (background, header, visible rows), one row,
// and their composition into the control's bitmap. Host window's thread only.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "ui/gfx/bitmap_lock.h"
#include "ui/gfx/dpi_scale.h"
#include "ui/gfx/world_scale.h"
#include "ui/gfx/icon_bitmap.h"
#include "ui/gfx/image_drawing.h"
#include "ui/controls/list/list_view.h"
#include "ui/controls/list/list_view_sprite.h"
#include "ui/core/paint_context.h"
#include "ui/gfx/shapes.h"
#include "ui/gfx/text_drawing.h"
#include "ui/core/compose.h"
#include "base/text_codec.h"
#include "ui/core/toolkit_messages.h"
#include "ui/core/window.h"

namespace {

// Margin for float comparisons of widths and positions.
constexpr float kTolerance = 1e-7f;
constexpr ArgbColor kHeaderTop = 0xCCFFFFFF;
constexpr ArgbColor kHeaderBottom = 0x99FFFFFF;
constexpr ArgbColor kLineColour = 0x33000000;
constexpr ArgbColor kDefaultHeaderText = 0xD2000000;
// Alpha given to the window's background colour when no hover or selected fill colour is set.
constexpr int kHoverFillAlpha = 51;
constexpr int kSelectedFillAlpha = 102;
constexpr Gdiplus::TextRenderingHint kTextHint = Gdiplus::TextRenderingHintAntiAliasGridFit;

// The list's own bitmaps hold device pixels, like the control's bitmap;
// their graphics draw in logical ones.
UniqueGpBitmap NewBitmap(float width, float height, float scale) {
  // At unit scale the logical size is truncated to whole pixels; otherwise ToDevice converts it.
  // Each side is at least 1, so a zero-sized control still gets a bitmap.
  UniqueGpBitmap bitmap;
  const int w = std::max(1, IsUnitScale(scale) ? static_cast<int>(width) : ToDevice(width, scale));
  const int h = std::max(1, IsUnitScale(scale) ? static_cast<int>(height) : ToDevice(height, scale));
  GdipCreateBitmapFromScan0(w, h, 0, kPixelFormatArgb, nullptr, bitmap.Put());
  return bitmap;
}

// The world scale lets callers draw in logical units onto a device-pixel bitmap. A null bitmap
// gives an empty graphics, which callers test for.
UniqueGpGraphics GraphicsOn(GpBitmap* bitmap, float scale) {
  UniqueGpGraphics graphics;
  if (!bitmap) return graphics;
  GdipGetImageGraphicsContext(bitmap, graphics.Put());
  GdipSetSmoothingMode(graphics.Get(), Gdiplus::SmoothingModeAntiAlias);
  GdipSetTextRenderingHint(graphics.Get(), kTextHint);
  SetWorldScale(graphics.Get(), scale);
  return graphics;
}

// A bitmap's size in logical pixels.
float LogicalWidth(GpImage* image, float scale) { return static_cast<float>(draw::GetImageWidth(image)) / scale; }
float LogicalHeight(GpImage* image, float scale) { return static_cast<float>(draw::GetImageHeight(image)) / scale; }

// A logical rectangle as the device pixels of a bitmap (a source rectangle).
RectF Scaled(const RectF& r, float scale) { return RectF{r.x * scale, r.y * scale, r.width * scale, r.height * scale}; }

// The clip stays set to `area` afterwards; callers reset it.
void ClearArea(GpGraphics* graphics, const RectF& area, ArgbColor colour) {
  GdipSetClipRect(graphics, area.x, area.y, area.width, area.height, Gdiplus::CombineModeReplace);
  GdipGraphicsClear(graphics, colour);
}

// ClearArea on a bitmap (drawn on with `graphics`): a whole-pixel area
// inside it is written directly, which is what the clipped clear gives and
// costs a fraction of it. The clip is left as ClearArea leaves it.
void ClearBitmapArea(GpBitmap* bitmap, GpGraphics* graphics, const RectF& area, ArgbColor colour) {
  // Direct writes treat `area` as bitmap pixels, so they only stand in for the clipped clear when
  // every edge is a whole number. DrawRowInto passes a bitmap only at unit scale.
  const bool whole = area.x == std::floor(area.x) && area.y == std::floor(area.y) &&
                     area.width == std::floor(area.width) && area.height == std::floor(area.height);
  if (bitmap && whole) {
    // Only the part inside the bitmap has pixels to clear.
    const int left = std::max(0, static_cast<int>(area.x));
    const int top = std::max(0, static_cast<int>(area.y));
    const int right = std::min(draw::GetImageWidth(bitmap), static_cast<int>(area.x + area.width));
    const int bottom = std::min(draw::GetImageHeight(bitmap), static_cast<int>(area.y + area.height));
    // An area wholly outside the bitmap counts as cleared, with nothing written.
    bool cleared = right <= left || bottom <= top;
    if (!cleared) {
      // Pending GDI+ drawing has to land before the pixels are overwritten, or it would be applied
      // afterwards on top of them.
      GdipFlush(graphics, Gdiplus::FlushIntentionSync);
      BitmapBitsLock lock(bitmap, GpRect(left, top, right - left, bottom - top), Gdiplus::ImageLockModeWrite);
      // If the lock fails, `cleared` stays false and the code falls through to ClearArea.
      cleared = lock.Locked();
      for (UINT y = 0; y < lock.Height(); ++y) std::fill_n(lock.MutableRow(y), lock.Width(), colour);
    }
    if (cleared) {
      GdipSetClipRect(graphics, area.x, area.y, area.width, area.height, Gdiplus::CombineModeReplace);
      return;
    }
  }
  ClearArea(graphics, area, colour);
}

// An empty overlap gets zero width or height, never a negative one.
RectF Intersect(const RectF& a, const RectF& b) {
  const float left = std::max(a.x, b.x);
  const float top = std::max(a.y, b.y);
  const float right = std::min(a.x + a.width, b.x + b.width);
  const float bottom = std::min(a.y + a.height, b.y + b.height);
  return RectF{left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

}  // namespace

// A missing list or a negative index means no icon, and an empty bitmap is returned.
UniqueGpBitmap Ex_ListView::IconBitmap(HIMAGELIST list, int index) const {
  if (!list || index < 0) return UniqueGpBitmap();
  UniqueIcon icon(ImageList_GetIcon(list, index, ILD_NORMAL));
  if (!icon) return UniqueGpBitmap();
  return BitmapFromIcon(icon.Get());
}

// Returns 0 when there is no small image list or its size query fails. DrawRowInto uses it as the
// indent step.
int Ex_ListView::SmallIconWidth() const {
  int w = 0, h = 0;
  if (!imageListSmall || !ImageList_GetIconSize(imageListSmall, &w, &h)) return 0;
  return w;
}

// Columns with width 0 add nothing.
float Ex_ListView::ColumnsWidth(const std::vector<ListColumn>& columns) const {
  float sum = 0;
  for (const ListColumn& column : columns) sum += static_cast<float>(column.width);
  return sum;
}

// --- Background ---

void Ex_ListView::RenderBackground() {
  // Rebuilt on every call at the control's current size and device scale. A background colour of 0
  // leaves the bitmap transparent.
  backgroundBitmap = NewBitmap(rect.width, rect.height, DeviceScale());
  UniqueGpGraphics g = GraphicsOn(backgroundBitmap.Get(), DeviceScale());
  if (!g) return;
  if (backColour != 0) GdipGraphicsClear(g.Get(), backColour);
  if (border != 0) {
    // The frame's size is truncated so its lines fall on whole pixels.
    const RectF frame{0, 0, std::trunc(rect.width), std::trunc(rect.height)};
    draw::DrawFrame(g.Get(), frame, border);
    // Border styles above the focus style get a second, light frame one pixel inside the first.
    if (border > frame_style::kFocus) {
      draw::DrawFrame(g.Get(), RectF{1, 1, frame.width - 2, frame.height - 2}, draw::MakeArgb(kWhite, 51));
    }
  }
}

// --- Header ---

void Ex_ListView::RenderHeader(HeaderRender render) {
  // The header is at least as wide as the content, so scrolled columns have header pixels to show.
  RectF r{0, 0, headerRect.width, headerRect.height};
  const float contentWidth = ContentWidth();
  if (contentWidth - r.width > kTolerance) r.width = contentWidth;

  // The size is compared in device pixels. A header whose width still matches keeps its bitmap and
  // is only redrawn.
  const bool remake = !headerBitmap || render == HeaderRender::kRemake ||
                      DiffersBeyondTolerance(static_cast<float>(draw::GetImageWidth(headerBitmap.Get())),
                                             IsUnitScale(DeviceScale()) ? r.width : ToDevice(r.width, DeviceScale()));
  if (remake) {
    headerBitmap = NewBitmap(r.width, r.height, DeviceScale());
    if (viewMode == kListReportView) {
      // In report view, content wider than the items area shows the horizontal bar and takes its
      // thickness from the view. Otherwise the bar hides and any horizontal scroll returns to 0.
      const bool wide = r.width - itemsRect.width > kTolerance;
      hScrollBar.Visible(wide);
      if (wide) {
        viewRect.height = itemsRect.height - kScrollBarThickness;
        hScrollBar.Maximum(static_cast<int>(r.width - viewRect.width - 2));
      } else {
        viewRect.height = itemsRect.height;
        if (scrollX != 0) {
          scrollX = 0;
          hScrollBar.Position(0);
        }
      }
      SyncMetrics();
    }
  }
  // The bitmap and the scroll bar are updated above even when nothing is drawn here.
  if (headerHidden != 0 || r.height < 1) return;
  UniqueGpGraphics g = GraphicsOn(headerBitmap.Get(), DeviceScale());
  if (!g) return;
  // Cleared to transparent, so the translucent gradient is not laid over old pixels.
  GdipGraphicsClear(g.Get(), 0);
  draw::FillGradientRect(g.Get(), r, kHeaderTop, kHeaderBottom, 1);

  const std::vector<ListColumn> columns = model.CopyColumns();
  GpStringFormat* format = stringFormat.Get();
  const ArgbColor colour = headerTextColour != 0 ? headerTextColour : kDefaultHeaderText;
  float x = 0;
  for (const ListColumn& column : columns) {
    const float width = static_cast<float>(column.width);
    const float cellX = x;
    x += width;
    // `x` has already advanced, so the columns after a hidden one keep their positions.
    if (column.width <= 0) continue;  // a hidden column
    RectF inner{cellX + 1, 1, width - 1, r.height - 2 - 1};
    UniqueGpBitmap icon = IconBitmap(imageListHeader, column.icon);
    RectF textRect, imageRect;
    draw::LayoutImageAndText(icon.Get(), 4, inner, RectF{0, 0, 0, lineHeight_}, 1, 0, 0, textRect, imageRect);
    // Column numbers are 1-based, taken from the element's offset in `columns`.
    ReserveSortArrowSpace(static_cast<int>(&column - columns.data()) + 1, textRect);
    if (icon) DrawImageFit(g.Get(), icon.Get(), imageRect, false);
    if (!column.text.empty() && format) {
      GdipSetStringFormatAlign(format, static_cast<Gdiplus::StringAlignment>(column.alignment));
      draw::DrawTextWithEffect(g.Get(), textRect, ToWide(column.text), font, colour, format, text_effect::kNone);
    }
    // A separator at each shown column's right edge, 2 pixels shorter at the top and 3 at the
    // bottom.
    const float lineX = inner.x + inner.width - 1;
    draw::DrawLine(g.Get(), kLineColour, lineX, inner.y + 2, lineX, inner.y + inner.height - 3);
  }
  DrawSortArrow(g.Get(), columns, r.height);
  if (!columns.empty()) draw::DrawLine(g.Get(), kLineColour, 0, r.height - 1, r.width, r.height - 1);
}

// --- Rows ---

void Ex_ListView::UpdateVisibleRange() {
  // `(last - 1) * height + scrollY` is the top of row `last` in view coordinates. `last` grows
  // until that top reaches the view's bottom. Example: rowHeight 20, scrollY 0, view height 50,
  // first 1: the loop stops at last = 4, so rows 1..3 are visible. In icon view the test uses the
  // line a row sits on, and each step moves a whole line of `perRow` rows. With rowHeight 0 the
  // range is first..first.
  const int first = RowFromContentY(-scrollX, -scrollY);
  int last = first;
  const float height = static_cast<float>(rowHeight);
  if (rowHeight > 0) {
    if (viewMode == kListIconView) {
      const int perRow = std::max(1, itemsPerRow);
      while (static_cast<float>((last - 1) / perRow) * height + scrollY - viewRect.height < -kTolerance) last += perRow;
    } else {
      while (static_cast<float>(last - 1) * height + scrollY - viewRect.height < -kTolerance) ++last;
    }
  }
  // The range is set before any row is read (see NotifyRowChanged).
  model.SetVisibleRange(first, std::max(first, last - 1));
}

void Ex_ListView::RenderRows(RowsBitmap bitmap) {
  // The old graphics is released before the bitmap it draws on is replaced.
  if (bitmap == RowsBitmap::kRecreate || !rowsBitmap) {
    // In icon view the bitmap spans the items area; otherwise it spans the full content width, and
    // horizontal scrolling shows a part of it.
    const float width = viewMode == kListIconView ? itemsRect.width : ContentWidth();
    rowsGraphics_.Reset();
    rowsBitmap = NewBitmap(width, itemsRect.height, DeviceScale());
    rowsGraphics_ = GraphicsOn(rowsBitmap.Get(), DeviceScale());
    if (rowsGraphics_) GdipGraphicsClear(rowsGraphics_.Get(), 0);
  }
  UpdateVisibleRange();
  if (!rowsGraphics_) return;
  const std::vector<ListColumn> columns = model.CopyColumns();
  const int last = model.LastVisible();
  // Only visible rows are drawn. DrawRowInto clears each row's area first, so a reused bitmap
  // needs no full clear.
  for (int row = model.FirstVisible(); row <= last; ++row) DrawRowInto(rowsGraphics_.Get(), row, columns, RowCue::kNone);
  GdipResetClip(rowsGraphics_.Get());
}

// Falls back to a full RenderRows when there is no graphics, the shift is not a whole number of
// device pixels, or it covers the whole bitmap. Example: at scale 1.5 a delta of 2 moves 3 pixels,
// while a delta of 1 (1.5 pixels) redraws everything.
void Ex_ListView::ScrollRenderedRows(float oldScrollY) {
  const float scale = DeviceScale();
  const float delta = scrollY - oldScrollY;  // > 0: the content moves down
  const float deviceDelta = delta * scale;   // the pixels move by whole device pixels only
  const int shift = static_cast<int>(deviceDelta);
  const int height = rowsBitmap ? draw::GetImageHeight(rowsBitmap.Get()) : 0;
  if (!rowsGraphics_ || static_cast<float>(shift) != deviceDelta || std::abs(shift) >= height) {
    RenderRows(RowsBitmap::kReuse);
    return;
  }
  if (shift == 0) return;
  {
    // The rows that stay in view move as pixels; only the uncovered band is drawn anew.
    GdipFlush(rowsGraphics_.Get(), Gdiplus::FlushIntentionSync);
    BitmapBitsLock lock(rowsBitmap.Get(), Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite);
    if (!lock.Locked()) {
      RenderRows(RowsBitmap::kReuse);
      return;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(lock.Width()) * sizeof(std::uint32_t);
    const int kept = height - std::abs(shift);
    if (shift > 0) {
      // Copies bottom-up because source and destination overlap; top-down would read rows it has
      // already overwritten.
      for (int y = height - 1; y >= shift; --y) std::memcpy(lock.MutableRow(y), lock.Row(y - shift), rowBytes);
      // The uncovered top band is cleared to transparent before its rows are redrawn.
      for (int y = 0; y < shift; ++y) std::memset(lock.MutableRow(y), 0, rowBytes);
    } else {
      // With a negative shift, `y - shift` is below `y`, so top-down copying reads each source row
      // before it is overwritten.
      for (int y = 0; y < kept; ++y) std::memcpy(lock.MutableRow(y), lock.Row(y - shift), rowBytes);
      for (int y = kept; y < height; ++y) std::memset(lock.MutableRow(y), 0, rowBytes);
    }
  }
  // The visible range must reflect the new scroll before the band's rows are read.
  UpdateVisibleRange();
  // Below the view (under a shown horizontal bar) nothing was drawn, so the
  // band reaches up from the view's bottom edge, not the bitmap's.
  const float logicalHeight = static_cast<float>(height) / scale;
  const float shown = std::min(logicalHeight, viewRect.height);
  // Example: view height 100 and delta -20 give a band from 80 to the bitmap's bottom; delta 15
  // gives 0..15.
  const float bandTop = shift > 0 ? 0.0f : shown + delta;
  const float bandBottom = shift > 0 ? delta : logicalHeight;
  const std::vector<ListColumn> columns = model.CopyColumns();
  const int last = model.LastVisible();
  for (int row = model.FirstVisible(); row <= last; ++row) {
    const RectF r = GetItemRect(row);
    // Only rows touching the uncovered band are redrawn; the rest are the shifted pixels.
    if (r.y < bandBottom && r.y + r.height > bandTop) DrawRowInto(rowsGraphics_.Get(), row, columns, RowCue::kNone);
  }
  GdipResetClip(rowsGraphics_.Get());
}

void Ex_ListView::DrawRowInto(GpGraphics* g, int row, const std::vector<ListColumn>& columns, RowCue cue) {
  const RectF r = GetItemRect(row);
  // Pixels are written where the rows bitmap holds logical pixels one to one.
  GpBitmap* target =
      rowShortcuts && g == rowsGraphics_.Get() && IsUnitScale(DeviceScale()) ? rowsBitmap.Get() : nullptr;
  const std::optional<ListRow> data = model.CopyRow(row);
  // A row with no data left is cleared to transparent and nothing else is drawn.
  if (!data) {
    ClearBitmapArea(target, g, r, 0);
    GdipResetClip(g);
    return;
  }
  // Colours by state.
  ArgbColor fill = 0;
  ArgbColor text = data->textColour;
  bool stateText = false;  // a hover or selected text colour, which cells' own colours give way to
  const COLORREF theme = window ? window->backgroundColour : 0;
  if (data->state == kRowHovered) {
    // A colour of 0 means unset: the fill falls back to the window's background colour at a fixed
    // alpha, and the text keeps the row's own colour.
    fill = hoverBackColour != 0 ? hoverBackColour : draw::MakeArgb(theme, kHoverFillAlpha);
    if (hoverTextColour != 0) text = hoverTextColour;
    stateText = hoverTextColour != 0;
  } else if (data->state == kRowSelected) {
    fill = selectedBackColour != 0 ? selectedBackColour : draw::MakeArgb(theme, kSelectedFillAlpha);
    if (selectedTextColour != 0) text = selectedTextColour;
    stateText = selectedTextColour != 0;
  }
  GpStringFormat* format = stringFormat.Get();

  if (viewMode != kListReportView) {
    RectF h = r;
    // Icon view draws the highlight 1 pixel inside the row on each side.
    if (viewMode == kListIconView) draw::AdjustRect(1, 1, -2, -2, h);
    // The row is cleared to transparent first, so the inset margin shows nothing old.
    ClearBitmapArea(target, g, r, 0);
    ClearBitmapArea(target, g, h, fill);
    GdipSetClipRect(g, r.x, r.y, r.width, r.height, Gdiplus::CombineModeReplace);
    const std::wstring caption = data->cellTexts.empty() ? std::wstring() : ToWide(data->cellTexts[0]);
    UniqueGpBitmap icon = IconBitmap(imageListSmall, data->cellImages.empty() ? -1 : data->cellImages[0]);
    RectF measured{0, 0, 0, lineHeight_};
    if (!caption.empty() && format) {
      GdipSetStringFormatAlign(format, Gdiplus::StringAlignmentNear);
      // The caption is measured so LayoutImageAndText can place the icon and text around its real
      // size.
      draw::MeasureTextRange(g, caption, font, format, 0, static_cast<int>(caption.size()), h, measured);
    }
    const bool iconMode = viewMode == kListIconView;
    RectF textRect, imageRect;
    draw::LayoutImageAndText(icon.Get(), itemLayout, h, measured, iconMode ? 0 : 2, iconMode ? 3 : 0, 2, textRect,
                             imageRect);
    if (icon) DrawImageFit(g, icon.Get(), imageRect, false);
    if (!caption.empty() && format) {
      GdipSetStringFormatAlign(format,
                               static_cast<Gdiplus::StringAlignment>(columns.empty() ? 0 : columns[0].alignment));
      // The text starts 2 pixels left of its laid-out spot and spans the highlight's width, so the
      // first column's alignment applies across the whole item.
      textRect.x -= 2;
      textRect.width = h.width;
      draw::DrawTextWithEffect(g, textRect, caption, font, text, format, text_effect::kNone);
    }
  } else {
    ClearBitmapArea(target, g, r, fill);
    float x = 0;
    const int iconWidth = SmallIconWidth();
    // Columns past the row's cell texts are not drawn, nor are cell texts past the columns.
    for (std::size_t c = 0; c < columns.size() && c < data->cellTexts.size(); ++c) {
      const float width = static_cast<float>(columns[c].width);
      const float cellX = x;
      x += width;
      if (width <= kTolerance) continue;  // a hidden column is never drawn
      RectF h{cellX + 1, r.y + 1, width - 3, r.height - 2};
      if (c == 0) {
        // The first cell is indented by `indent` steps, each the width of a small icon.
        const float indent = static_cast<float>(data->indent * iconWidth);
        h.x += indent;
        h.width -= indent;
        if (checkBoxes != 0) {
          h.x += kCheckBoxSize + 1;
          h.width -= kCheckBoxSize + 1;
          const RectF box{std::trunc(h.x - 18), std::trunc(h.y + (h.height - kCheckBoxSize) / 2),
                          static_cast<float>(kCheckBoxSize), static_cast<float>(kCheckBoxSize)};
          DrawListCheckBox(g, DeviceScale(), box, data->checked);
          // The box's position is stored with the control's and the view's origins added.
          model.SetCheckBoxPos(row, static_cast<int>(box.x + rect.x + viewRect.x),
                               static_cast<int>(box.y + rect.y + viewRect.y));
        }
      }
      // The clip keeps each cell's icon and text inside its column.
      GdipSetClipRect(g, cellX, r.y, width, r.height, Gdiplus::CombineModeReplace);
      UniqueGpBitmap icon = IconBitmap(imageListSmall, data->cellImages[c]);
      RectF textRect, imageRect;
      draw::LayoutImageAndText(icon.Get(), 4, h, RectF{0, 0, 0, lineHeight_}, 1, 0, 0, textRect, imageRect);
      if (icon) DrawImageFit(g, icon.Get(), imageRect, false);
      if (!data->cellTexts[c].empty() && format) {
        GdipSetStringFormatAlign(format, static_cast<Gdiplus::StringAlignment>(columns[c].alignment));
        const ArgbColor own = c < data->cellLooks.size() ? data->cellLooks[c].textColour : 0;
        // A cell's own text colour wins unless a hover or selected text colour is set.
        const ArgbColor cellText = own != 0 && !stateText ? own : text;
        draw::DrawTextWithEffect(g, textRect, ToWide(data->cellTexts[c]), font, cellText, format, text_effect::kNone);
      }
    }
  }
  // Nothing of a row reaches into its neighbours (an anti-aliased line end
  // would): rows may be drawn in any order once scrolled pixels are kept.
  GdipSetClipRect(g, r.x, r.y, r.width, r.height, Gdiplus::CombineModeReplace);

  // Grid lines (report and list mode).
  if (viewMode == kListReportView && rowShortcuts && g == rowsGraphics_.Get() && DrawRowGrid(g, r, columns)) {
    // drawn from the kept pictures
  } else if (viewMode != kListIconView) {
    // Bit 2 of gridLines draws the column lines and bit 1 the row line. This is the direct path,
    // taken when the cached pictures are not used or their blend fails.
    if (viewMode == kListReportView && (gridLines & 2) != 0) {
      float x = 0;
      for (const ListColumn& column : columns) {
        x += static_cast<float>(column.width);
        if (column.width >= 1) draw::DrawLine(g, kLineColour, x - 1, r.y, x - 1, r.y + r.height);
      }
    }
    if ((gridLines & 1) != 0) {
      draw::DrawLine(g, kLineColour, r.x, r.y + r.height - 1, r.x + r.width, r.y + r.height - 1);
    }
  }

  // The focus frame spans every column's width, hidden ones adding nothing.
  if (cue == RowCue::kFocusFrame) {
    draw::DrawFrame(g, RectF{r.x, r.y, ColumnsWidth(columns), r.height}, frame_style::kFocus);
  }
  GdipResetClip(g);
}

// Draws a row's grid lines by blending two cached pictures instead of drawing lines. Returns
// false, leaving the caller to draw directly, when not at unit scale, when the row is fractional
// or empty, or when no lines are on. The pictures depend on the column widths, the row's size, the
// line bits and the row's x, but not its y, so one pair serves every row.
bool Ex_ListView::DrawRowGrid(GpGraphics* g, const RectF& r, const std::vector<ListColumn>& columns) {
  // At a device scale the lines land on device pixels the pictures would
  // have to match: they are drawn directly.
  if (!IsUnitScale(DeviceScale())) return false;
  const bool whole = r.x == std::floor(r.x) && r.y == std::floor(r.y) && r.width == std::floor(r.width) &&
                     r.height == std::floor(r.height);
  if (!whole || r.width < 1 || r.height < 1 || (gridLines & 3) == 0) return false;
  std::vector<int> widths;
  widths.reserve(columns.size());
  for (const ListColumn& column : columns) widths.push_back(column.width);
  const int width = static_cast<int>(r.width);
  const int height = static_cast<int>(r.height);
  RowGrid& grid = rowGrid_;
  if (grid.columnWidths != widths || grid.width != width || grid.height != height || grid.lines != gridLines ||
      grid.x != r.x) {
    // The lines of a row at the row's own origin, drawn as DrawRowInto draws
    // them: the columns' lines in one picture and the row's line in another,
    // blended in that order, as the direct drawing lays them down.
    grid = RowGrid{};
    // A scale of 1 is right here because unit scale was checked above.
    grid.verticals = NewBitmap(r.width, r.height, 1);
    grid.horizontal = NewBitmap(r.width, r.height, 1);
    UniqueGpGraphics verticals = GraphicsOn(grid.verticals.Get(), 1);
    UniqueGpGraphics horizontal = GraphicsOn(grid.horizontal.Get(), 1);
    if (!verticals || !horizontal) {
      grid = RowGrid{};
      return false;
    }
    GdipGraphicsClear(verticals.Get(), 0);
    GdipGraphicsClear(horizontal.Get(), 0);
    if ((gridLines & 2) != 0) {
      float x = 0;
      for (const ListColumn& column : columns) {
        x += static_cast<float>(column.width);
        // Subtracting r.x moves each line into the picture's own origin.
        if (column.width >= 1) draw::DrawLine(verticals.Get(), kLineColour, x - 1 - r.x, 0, x - 1 - r.x, r.height);
      }
    }
    if ((gridLines & 1) != 0) draw::DrawLine(horizontal.Get(), kLineColour, 0, r.height - 1, r.width, r.height - 1);
    // Flushed so the pictures are complete before they are used as sources.
    GdipFlush(verticals.Get(), Gdiplus::FlushIntentionSync);
    GdipFlush(horizontal.Get(), Gdiplus::FlushIntentionSync);
    grid.columnWidths = std::move(widths);
    grid.width = width;
    grid.height = height;
    grid.lines = gridLines;
    grid.x = r.x;
  }
  const auto blend = [&](GpBitmap* picture) {
    return GdipDrawImageRectRectI(g, picture, static_cast<INT>(r.x), static_cast<INT>(r.y), width, height, 0, 0, width,
                                  height, Gdiplus::UnitPixel, nullptr, nullptr, nullptr) == Gdiplus::Ok;
  };
  // The columns' lines go first: a failure there leaves the row as the direct drawing starts it.
  if ((gridLines & 2) != 0 && !blend(grid.verticals.Get())) return false;
  // A failed row-line blend is ignored; the column lines are already down, so the method still
  // reports success.
  if ((gridLines & 1) != 0) blend(grid.horizontal.Get());
  return true;
}

// Returning true clears the pending flag, so the cue is drawn on one presentation only.
bool Ex_ListView::ShowsFocusCue(int row) {
  // The cue shows once, on the current row while it is selected, and only
  // while the window still has the list as its keyboard focus. Painting
  // reads the window's routing state and never changes it.
  if (!focusCuePending_ || !window || window->KeyboardFocus() != this) return false;
  if (row != model.CurrentRow() || model.ItemState(row) != kRowSelected) return false;
  focusCuePending_ = false;
  return true;
}

// Redraws one visible row into the rows bitmap. With kPresent it also paints that area straight
// into the control's bitmap and pushes it to the host, without a full Present.
void Ex_ListView::RenderRow(int row, RowOutput output) {
  if (!rowsGraphics_ || !model.IsRowVisible(row)) return;
  const RectF r = GetItemRect(row);
  const std::vector<ListColumn> columns = model.CopyColumns();
  const bool present = output == RowOutput::kPresent;
  DrawRowInto(rowsGraphics_.Get(), row, columns, present && ShowsFocusCue(row) ? RowCue::kFocusFrame : RowCue::kNone);
  if (!present || !graphics) return;

  // The row's area in control coordinates, inside the view.
  const RectF area = Intersect(RectF{itemsRect.x + scrollX + r.x, itemsRect.y + r.y, r.width, r.height}, viewRect);
  if (area.width <= 0 || area.height <= 0) return;
  PaintContext context;
  RectF paintArea = area;
  if (!BeginControlPaint(*this, context, paintArea, PaintRegion::kGivenRect, PaintErase::kKeep)) return;
  GpGraphics* g = context.graphics;
  // Clear, background, then rows: the same layering ComposeBitmaps gives for an area inside the
  // view.
  ClearArea(g, area, 0);
  const float scale = DeviceScale();
  draw::DrawImagePart(g, backgroundBitmap.Get(), area, Scaled(area, scale));
  // Turns the area back into rows-bitmap coordinates before scaling it to that bitmap's device
  // pixels.
  const RectF source{area.x - itemsRect.x - scrollX, area.y - itemsRect.y, area.width, area.height};
  draw::DrawImagePart(g, rowsBitmap.Get(), area, Scaled(source, scale));
  GdipResetClip(g);
  EndControlPaint(*this, context);
  PushArea(area);
}

void Ex_ListView::PushArea(const RectF& local) {
  // Nothing is sent when there is no host window, redraw is off, or the control is hidden.
  if (!hostWindow || !redrawEnabled || !visible) return;
  const RectF area{rect.x + local.x, rect.y + local.y, local.width, local.height};
  // The rectangle is handed over in the host's coordinates through a sent message.
  SendMessageW(hostWindow, toolkit_message::kRecompose, 0, HandOverBlock(std::make_unique<RectF>(area)));
}

// --- Composition ---

namespace {

// Straight-alpha `source` over `dest`.
std::uint32_t Over(std::uint32_t source, std::uint32_t dest) {
  // `rest` is the destination's alpha left after the source covers it, and each channel is
  // averaged by the two weights. Example: red at alpha 128 over opaque blue gives rest 127 and
  // alpha 255, with red 128 and blue 127. When this point is reached sa > 0, so outA is never 0.
  const std::uint32_t sa = source >> 24;
  if (sa == 255) return source;
  if (sa == 0) return dest;
  const std::uint32_t da = dest >> 24;
  const std::uint32_t rest = da * (255 - sa) / 255;  // what shows of the destination
  const std::uint32_t outA = sa + rest;
  std::uint32_t out = outA << 24;
  for (int shift : {16, 8, 0}) {
    const std::uint32_t sc = (source >> shift) & 255;
    const std::uint32_t dc = (dest >> shift) & 255;
    out |= ((sc * sa + dc * rest) / outA) << shift;
  }
  return out;
}

struct PixelSpan {
  int left, top, right, bottom;  // right and bottom exclusive
};

// The device pixels of the logical `r`, inside width x height.
PixelSpan Clamp(const RectF& logical, float scale, int width, int height) {
  // Truncates to device pixels. A span outside the bitmap ends up with right <= left or bottom <=
  // top, and loops over it do not run.
  const RectF r = ToDeviceRect(logical, scale);
  return PixelSpan{std::max(0, static_cast<int>(r.x)), std::max(0, static_cast<int>(r.y)),
                   std::min(width, static_cast<int>(r.x + r.width)), std::min(height, static_cast<int>(r.y + r.height))};
}


}  // namespace

// The three bitmaps go into the control's bitmap pixel by pixel: the
// background copied, the header strip copied over it (scrolled with the
// content), the visible rows blended over the background. It is the same
// picture GDI+ draws with clips, at a fraction of the cost.
bool Ex_ListView::ComposeBitmaps() {
  // Returns false when a bitmap is missing or any lock fails; Present then uses PresentWithClips.
  if (!bitmap || !backgroundBitmap || !rowsBitmap) return false;
  BitmapBitsLock target(bitmap.Get(), Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite);
  BitmapBitsLock background(backgroundBitmap.Get(), Gdiplus::ImageLockModeRead);
  BitmapBitsLock rows(rowsBitmap.Get(), Gdiplus::ImageLockModeRead);
  if (!target.Locked() || !background.Locked() || !rows.Locked()) return false;
  const int width = static_cast<int>(target.Width());
  const int height = static_cast<int>(target.Height());
  // Only as much background as fits is copied; target pixels past the background bitmap keep their
  // old values.
  const int copyWidth = std::min(width, static_cast<int>(background.Width()));
  for (int y = 0; y < height; ++y) {
    std::uint32_t* out = target.MutableRow(static_cast<UINT>(y));
    if (y < static_cast<int>(background.Height())) {
      std::memcpy(out, background.Row(static_cast<UINT>(y)), static_cast<std::size_t>(copyWidth) * 4);
    }
  }
  const float scale = DeviceScale();
  // Header and rows scroll horizontally by the same device offset.
  const int offsetX = DevicePixel(scrollX, scale);
  if (headerHidden == 0 && headerBitmap) {
    BitmapBitsLock header(headerBitmap.Get(), Gdiplus::ImageLockModeRead);
    if (header.Locked()) {
      const PixelSpan span =
          Clamp(RectF{headerRect.x, headerRect.y, headerRect.width - 1, headerRect.height - 1}, scale, width, height);
      const int originX = DevicePixel(headerRect.x, scale) + offsetX;
      const int originY = DevicePixel(headerRect.y, scale);
      for (int y = span.top; y < span.bottom; ++y) {
        std::uint32_t* out = target.MutableRow(static_cast<UINT>(y));
        const int sy = y - originY;
        const bool rowInside = sy >= 0 && sy < static_cast<int>(header.Height());
        for (int x = span.left; x < span.right; ++x) {
          const int sx = x - originX;
          // Pixels outside the header bitmap become transparent, as the cleared clip gives them in
          // PresentWithClips.
          out[x] = (rowInside && sx >= 0 && sx < static_cast<int>(header.Width())) ? header.Row(static_cast<UINT>(sy))[sx]
                                                                                  : 0;
        }
      }
    }
  }
  // Rows land only inside the view, and each pixel is blended over the background copied above.
  const PixelSpan view = Clamp(viewRect, scale, width, height);
  const int originX = DevicePixel(itemsRect.x, scale) + offsetX;
  const int originY = DevicePixel(itemsRect.y, scale);
  for (int y = view.top; y < view.bottom; ++y) {
    const int sy = y - originY;
    if (sy < 0 || sy >= static_cast<int>(rows.Height())) continue;
    std::uint32_t* out = target.MutableRow(static_cast<UINT>(y));
    const std::uint32_t* in = rows.Row(static_cast<UINT>(sy));
    const int left = std::max(view.left, originX);
    const int right = std::min(view.right, originX + static_cast<int>(rows.Width()));
    for (int x = left; x < right; ++x) out[x] = Over(in[x - originX], out[x]);
  }
  return true;
}

// Composes the three bitmaps into the control's bitmap, then pushes the whole control to the host.
void Ex_ListView::Present() {
  const RectF whole{0, 0, rect.width, rect.height};
  {
    // Every pixel is written below, so the pass does not clear first; the
    // area is pushed once the scope has closed.
    ControlPaintScope paint(*this, PaintErase::kKeep);
    if (!paint) return;
    GpGraphics* g = paint.Graphics();
    // Pending drawing on the control's bitmap must land before ComposeBitmaps writes its pixels
    // directly.
    GdipFlush(g, Gdiplus::FlushIntentionSync);
    if (!ComposeBitmaps()) PresentWithClips(g);
  }
  PushArea(whole);
}

// Draws the same picture as ComposeBitmaps using GDI+ clips: background, then a cleared and
// clipped header strip offset by the scroll, then the rows clipped to the view.
void Ex_ListView::PresentWithClips(GpGraphics* g) {
  const RectF whole{0, 0, rect.width, rect.height};
  GdipGraphicsClear(g, 0);
  const float scale = DeviceScale();
  if (backgroundBitmap) {
    draw::DrawImagePart(g, backgroundBitmap.Get(),
                        RectF{0, 0, LogicalWidth(backgroundBitmap.Get(), scale), LogicalHeight(backgroundBitmap.Get(), scale)});
  }
  if (headerHidden == 0 && headerBitmap) {
    const RectF clip{headerRect.x, headerRect.y, headerRect.width - 1, headerRect.height - 1};
    GdipSetClipRect(g, clip.x, clip.y, clip.width, clip.height, Gdiplus::CombineModeReplace);
    GdipGraphicsClear(g, 0);
    draw::DrawImagePart(g, headerBitmap.Get(),
                        RectF{headerRect.x + scrollX, headerRect.y, LogicalWidth(headerBitmap.Get(), scale),
                              LogicalHeight(headerBitmap.Get(), scale)});
  }
  GdipSetClipRect(g, viewRect.x, viewRect.y, viewRect.width, viewRect.height, Gdiplus::CombineModeReplace);
  if (rowsBitmap) {
    draw::DrawImagePart(g, rowsBitmap.Get(),
                        RectF{itemsRect.x + scrollX, itemsRect.y, LogicalWidth(rowsBitmap.Get(), scale),
                              LogicalHeight(rowsBitmap.Get(), scale)});
  }
  GdipResetClip(g);
}
