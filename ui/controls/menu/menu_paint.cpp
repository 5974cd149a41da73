// Ex_Menu painting: separators, the caption with its highlight, the
// sub-menu arrow and the icon cell.
#include <algorithm>

#include "base/text_codec.h"
#include "ui/controls/menu/menu.h"
#include "ui/controls/menu/menu_run.h"
#include "ui/core/paint_context.h"
#include "ui/core/toolkit.h"
#include "ui/gfx/art_drawing.h"
#include "ui/gfx/image_drawing.h"
#include "ui/gfx/image_loading.h"
#include "ui/gfx/shapes.h"
#include "ui/gfx/text_drawing.h"

namespace {

// The separator colour, given in COLORREF byte order and made opaque ARGB by MakeArgb at the draw
// call.
constexpr COLORREF kSeparatorRgb = 0xCCC3B7;

}  // namespace

void Ex_Menu::PaintItem() {
  ControlPaintScope paint(*this);
  // When the paint scope did not open, nothing is drawn.
  if (!paint) return;
  GpGraphics* g = paint.Graphics();
  const float width = rect.width;
  const float height = rect.height;
  if (item.style == menu_item::kStyleSeparator) {
    // A one-pixel line at y = 1 that stops 3 pixels short of the right edge.
    draw::DrawLine(g, draw::MakeArgb(kSeparatorRgb), 0, 1, width - 3, 1);
    return;
  }
  const bool submenu = item.style == menu_item::kStyleSubmenu;
  // The item whose sub-menu is open keeps its highlight.
  const bool drawnHot = hot || (submenu && HasFocus());

  ArgbColor captionColour = item.textColor;
  if (drawnHot) {
    // The item's own highlight colour wins. Otherwise the owner window's background at alpha 225
    // is used.
    const ArgbColor highlight = item.highlightColor ? item.highlightColor : OwnerHighlightColour(hostWindow);
    // On a dark highlight the caption turns white, otherwise black at alpha 230.
    captionColour = draw::IsColorDark(highlight) ? draw::MakeArgb(kWhite) : draw::MakeArgb(kBlack, 230);
    if (UniqueGpBrush fill = draw::CreateSolidBrush(highlight)) {
      GdipFillRectangle(g, fill.Get(), 0, 0, width - 1, height - 1);
    }
    // The frame keeps the highlight's RGB at 82% of its alpha: 225 gives 184.
    const int frameAlpha = static_cast<int>(static_cast<double>((highlight >> 24) & 0xFF) * 0.82);
    draw::DrawFrame(g, RectF{0, 0, width, height}, (highlight & 0x00FFFFFF) | (static_cast<ArgbColor>(frameAlpha) << 24));
  }

  float fontHeight = 0;
  GdipGetFontHeight(DefaultFont(), g, &fontHeight);
  // Centres the text vertically, truncated, plus one pixel. For a height of 22 and a font height
  // of 15, (7 / 2) truncates to 3, so u is 4 and the text rectangle is 18 pixels tall.
  const float u = static_cast<float>(static_cast<int>((height - fontHeight) / 2) + 1);
  // Text starts at x 30, past the 20-pixel icon cell. Sub-menu items keep 12 pixels clear on the
  // right for the arrow.
  RectF textRect{30, u, width - 30 - (submenu ? 12.0f : 0.0f), height - u};
  draw::DrawTextWithEffect(g, textRect, item.text, DefaultFont(), captionColour, stringFormat.Get(), item.textEffect,
                           item.effectColor);

  if (submenu) {
    const ArgbColor arrow = drawnHot ? draw::MakeArgb(kWhite, 230) : draw::MakeArgb(kBlack, 120);
    // A right-pointing triangle whose tip sits 5 pixels from the right edge, at mid height.
    const GpPointF points[] = {{width - 8, height / 2 - 4.5f}, {width - 5, height / 2 - 1}, {width - 8, height / 2 + 2.5f}};
    if (UniqueGpBrush fill = draw::CreateSolidBrush(arrow)) GdipFillPolygon(g, fill.Get(), points, 3, Gdiplus::FillModeAlternate);
    // The outline keeps the fill's RGB at 80% of its alpha: 230 gives 184 and 120 gives 96.
    const auto outlineAlpha = static_cast<ArgbColor>(static_cast<double>((arrow >> 24) & 0xFF) * 0.8);
    if (UniqueGpPen pen = draw::CreatePen((arrow & 0x00FFFFFF) | (outlineAlpha << 24))) {
      GdipDrawPolygon(g, pen.Get(), points, 3);
    }
  }

  const RectF cell{2, 1, 20, 20};
  // A check item draws the built-in check mark and never its own icon.
  if (item.kind == menu_item::kKindCheck) {
    // Centred in the cell like an icon of its size.
    const float side = kMenuCheckSize;
    // Clipping keeps the art from spilling beyond the 20 x 20 cell.
    GdipSetClipRect(g, cell.x, cell.y, cell.width, cell.height, Gdiplus::CombineModeReplace);
    draw::DrawArt(g, MenuCheckArt(), DeviceScale(),
                  RectF{cell.x + (cell.width - side) / 2, cell.y + (cell.height - side) / 2, side, side},
                  RectF{0, 0, side, side});
    GdipResetClip(g);
  } else if (GpImage* icon = icon_.Get()) {
    const float iw = static_cast<float>(draw::GetImageWidth(icon));
    const float ih = static_cast<float>(draw::GetImageHeight(icon));
    GdipSetClipRect(g, cell.x, cell.y, cell.width, cell.height, Gdiplus::CombineModeReplace);
    // The icon is centred at its natural size, and the clip crops larger icons. A 32-pixel icon
    // starts at x -4, so only its middle 20 pixels show.
    draw::DrawImagePart(g, icon, RectF{cell.x + (cell.width - iw) / 2, cell.y + (cell.height - ih) / 2, iw, ih});
    GdipResetClip(g);
  }
}
