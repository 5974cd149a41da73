// Ex_Edit geometry: which line a y falls on, which character boundary a
// point is nearest to, where the caret is drawn, and scrolling it into view.
#include <algorithm>
#include <vector>

#include "ui/controls/edit/edit.h"
#include "ui/controls/edit/edit_gdiplus.h"
#include "ui/gfx/text_drawing.h"

namespace {

// Edges count as inside, so a point exactly on the right or bottom edge is contained.
bool Contains(const RectF& r, float x, float y) {
  return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
}

}  // namespace

// Writes the character's box into `box` and returns false when measuring fails. An unwrapped
// layout (width 0) asks ruler_, while a wrapped one measures the single character within the
// layout.
bool Ex_Edit::MeasureChar(int line, const std::wstring& text, int index, const RectF& layout, RectF& box) {
  // A line that does not wrap is measured beside a known character of it.
  if (layout.width == 0) {
    return ruler_.CharBox(Ex_EditLineRuler::Layout{graphics.Get(), font, stringFormat.Get(), layout}, line, text, index,
                          box);
  }
  return draw::MeasureTextRange(graphics.Get(), text, font, stringFormat.Get(), index, 1, layout, box);
}

// Buffer positions are 1-based bytes, and an invalid line gives 0.
int Ex_Edit::ByteIndexFromColumn(int line, int column) { return buffer.PositionFromColumn(line, column); }

std::string Ex_Edit::GetSelectedText() {
  return buffer.GetRange(ByteIndexFromColumn(anchorLine, anchorColumn), ByteIndexFromColumn(caretLine, caretColumn));
}

// Checks startLine first, then walks down when y is below its top and up otherwise. A y that falls
// in no line's rectangle gives the last line when y is positive and 0 otherwise; for example, a y
// past the total height gives the line count.
int Ex_Edit::LineFromY(int y, int startLine) {
  const int count = buffer.GetLineCount();
  if (startLine < 1 || startLine > count) startLine = 1;
  const auto fy = static_cast<float>(y);
  const RectF start = buffer.GetLineRect(startLine);
  if (fy >= start.y && fy <= start.y + start.height) return startLine;
  if (fy > start.y) {
    for (int line = startLine + 1; line <= count; ++line) {
      const RectF r = buffer.GetLineRect(line);
      if (fy >= r.y && fy <= r.y + r.height) return line;
    }
  } else {
    for (int line = startLine - 1; line >= 1; --line) {
      const RectF r = buffer.GetLineRect(line);
      if (fy >= r.y && fy <= r.y + r.height) return line;
    }
  }
  return y > 0 ? count : 0;
}

int Ex_Edit::CharFromPoint(int x, int y, int& line) {
  auto px = static_cast<float>(x) - rect.x - textRect.x;
  auto py = static_cast<float>(y) - rect.y - textRect.y;
  line = std::max(1, LineFromY(static_cast<int>(py) - scrollY, firstVisibleLine));
  px = std::max(px, 0.0f);
  py = std::clamp(py, static_cast<float>(scrollY), static_cast<float>(scrollY + buffer.GetTotalHeight()));

  RectF lineRect = buffer.GetLineRect(line);
  lineRect.x += static_cast<float>(scrollX);
  lineRect.y += static_cast<float>(scrollY);
  const RectF layout = MeasureLayout(lineRect);
  const std::wstring text = DisplayLine(line, L" ");
  const int length = static_cast<int>(text.size());
  GpGraphics* g = graphics.Get();

  // On a wrapped line, keep x within the row the point is on.
  if (layout.width > 0) {
    RectF whole;
    UniqueGpRegion region;
    if (draw::MeasureTextRange(g, text, font, stringFormat.Get(), 0, length, layout, whole, &region)) {
      UniqueGpMatrix identity;
      GdipCreateMatrix(identity.Put());
      UINT count = 0;
      if (GdipGetRegionScansCount(region.Get(), &count, identity.Get()) == Gdiplus::Ok && count > 0) {
        std::vector<GpRectF> rows(static_cast<size_t>(count));
        INT scans = static_cast<INT>(count);
        GdipGetRegionScans(region.Get(), rows.data(), &scans, identity.Get());
        for (int i = 0; i < scans; ++i) {
          const RectF row{rows[i].X, rows[i].Y - 2, rows[i].Width, rows[i].Height + 4};
          if (py >= row.y && py <= row.y + row.height) {
            px = std::clamp(px, row.x, row.x + row.width);
            break;
          }
        }
      }
    }
  }

  // Binary search over the characters' measured boxes. The vertical position is compared before
  // the horizontal, because a wrapped line's later characters sit on lower rows.
  int lo = 0;
  int hi = length;
  int mid = 0;
  bool found = false;
  RectF bounds;
  while (lo <= hi) {
    mid = (lo + hi) / 2;
    if (mid >= length) {
      // Past the last character: the end of the line.
      mid = length;
      break;
    }
    if (layout.width == 0) {
      // Measured where the line lies unscrolled, so that the kept places of
      // its characters serve every scroll position.
      if (!MeasureChar(line, text, mid, MeasureLayout(buffer.GetLineRect(line)), bounds)) break;
      bounds.x += static_cast<float>(scrollX);
      bounds.y += static_cast<float>(scrollY);
    } else if (!draw::MeasureTextRange(g, text, font, stringFormat.Get(), mid, 1, layout, bounds)) {
      break;
    }
    // The probe reaches 6 above the character and 5 below it, because its height grows by 11.
    RectF probe{bounds.x, bounds.y - 6, bounds.width, bounds.height + 11};
    if (Contains(probe, px, py)) {
      found = true;
      break;
    }
    if (probe.y > py) {
      hi = mid - 1;
    } else if (probe.y + probe.height < py) {
      lo = mid + 1;
    } else if (probe.x > px) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  int column = mid;
  // A hit on a character's right half puts the boundary after it. For a box at x 40 with width 10,
  // px 46 is past 45, so the column becomes mid + 1.
  if (found && px > bounds.x + bounds.width / 2) ++column;
  // With no hit, lo ends at the first character whose box lies after the point.
  if (!found && lo > hi) column = std::max(0, lo);
  return std::clamp(column, 0, buffer.LineColumns(line));
}

// `index` is the column minus one, and -1 puts the caret at the line's start. The caret sits at
// the right edge of that character, and an index past the end is clamped to the last character and
// written back.
RectF Ex_Edit::GetCaretRect(int line, int& index, CaretScroll scroll, int extra) {
  const std::wstring text = DisplayLine(line);
  const int length = static_cast<int>(text.size());
  // For example, a line of 5 characters with index 9 gets index 4.
  if (index >= length) index = length - 1;
  const RectF lineRect = buffer.GetLineRect(line);
  const RectF layout = MeasureLayout(lineRect);
  RectF caret;
  GpGraphics* g = graphics.Get();
  if (index < 0) {
    caret = RectF{lineRect.x + textRect.x, lineRect.y, 1, lineRect.height};
  } else {
    RectF bounds;
    MeasureChar(line, text, index, layout, bounds);
    if (bounds.width == 0 && bounds.height == 0) {
      // A character GDI+ gives no box (trailing blanks): measure it with a space after.
      const std::wstring padded = text + L" ";
      draw::MeasureTextRange(g, padded, font, stringFormat.Get(), index, 1, layout, bounds);
      bounds.x -= static_cast<float>(buffer.GetCharWidth()) / 2;
    }
    // The character's left edge plus its width gives its right edge, which is shifted into
    // textRect and truncated.
    caret = RectF{bounds.x + TruncF(bounds.width + textRect.x), bounds.y, 1, 0};
    if (bounds.height == 0) caret.y = lineRect.y;
  }
  caret.y += TruncF(textRect.y - 2);
  caret.x += static_cast<float>(scrollX);
  caret.y += static_cast<float>(scrollY);
  caret.width = 1;
  caret.height = static_cast<float>(buffer.GetLineHeight() + (multiLine ? 1 : 0));

  const int scrollXBefore = scrollX;
  const int scrollYBefore = scrollY;
  // The top limit allows 2 pixels above textRect. Scrolling left adds a fifth of the width: with
  // textRect.x 4, width 200 and caret.x -30, scrollX grows by 4 + 30 + 40 = 74.
  if (scroll == CaretScroll::kIntoView) {
    const float top = textRect.y - 2;
    const float bottom = textRect.y + textRect.height;
    if (caret.y < top) {
      scrollY += static_cast<int>(top - caret.y);
    } else if (caret.y + caret.height > bottom) {
      scrollY -= static_cast<int>(caret.y + caret.height - bottom) + extra;
    }
    if (caret.x > textRect.x + textRect.width) {
      scrollX -= static_cast<int>(caret.x - textRect.width);
    } else if (caret.x < textRect.x) {
      scrollX += static_cast<int>(textRect.x - caret.x + textRect.width / 5);
    }
  }
  // ClampScroll can undo part of that scroll, so the caret is moved below by the change that
  // actually remained.
  ClampScroll();
  // The caret moves by exactly what the text scrolled; nothing to measure again.
  caret.x += static_cast<float>(scrollX - scrollXBefore);
  caret.y += static_cast<float>(scrollY - scrollYBefore);
  return caret;
}

// Scroll offsets are 0 or negative, and the lowest one lets the last line or the widest line plus
// 2 reach the edge. With a total height of 500 and a text height of 200, scrollY stays in [-300,
// 0]; when the text is shorter than the box, lowestY is positive and scrollY becomes 0.
void Ex_Edit::ClampScroll() {
  const int lowestY = -(buffer.GetTotalHeight() - static_cast<int>(textRect.height));
  const int lowestX = -(buffer.GetMaxLineWidth() + 2 - static_cast<int>(textRect.width));
  scrollY = std::min(0, std::max(scrollY, lowestY));
  scrollX = std::min(0, std::max(scrollX, lowestX));
  // The scroll bars show the offsets as positive positions.
  if (vScrollBar && vScrollBar->handle) vScrollBar->Position(-scrollY);
  if (hScrollBar && hScrollBar->handle) hScrollBar->Position(-scrollX);
}

// Lines are clamped first because each column's limit depends on its line's character count.
void Ex_Edit::KeepCaretLineValid() {
  const int count = buffer.GetLineCount();
  caretLine = std::clamp(caretLine, 1, count);
  anchorLine = std::clamp(anchorLine, 1, count);
  caretColumn = std::clamp(caretColumn, 0, buffer.LineColumns(caretLine));
  anchorColumn = std::clamp(anchorColumn, 0, buffer.LineColumns(anchorLine));
}
