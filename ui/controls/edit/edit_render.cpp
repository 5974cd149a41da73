// Ex_Edit painting: background, frame, the visible lines with the selection
// drawn white on blue, the focus frame; and the scroll bars' places.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/controls/edit/edit.h"
#include "ui/controls/edit/edit_gdiplus.h"
#include "ui/core/paint_context.h"
#include "ui/gfx/shapes.h"
#include "ui/gfx/text_drawing.h"
#include "ui/gfx/text_run_cache.h"
#include "base/text_codec.h"
#include "ui/core/compose.h"
#include "ui/core/window.h"

namespace {

constexpr ArgbColor kSelectionColour = 0xFE3399FF;  // MakeArgb(0xFF9933)
constexpr ArgbColor kSelectedTextColour = 0xFEFFFFFF;
constexpr float kBarThickness = 10;
constexpr size_t kLongLine = Ex_EditLineRuler::kShortLine;  // characters; shorter lines are drawn whole
constexpr float kVisibleMargin = 16;      // pixels drawn beyond each side of the visible part
constexpr int kMaxRunLength = 64;         // characters of one run drawn from a kept picture

bool IsBlankChar(wchar_t c) { return c == L' ' || c == L'\t' || c == 0x3000; }

}  // namespace

float Ex_Edit::SingleLineHeight() const {
  float fontHeight = 0;
  if (font) GdipGetFontHeight(font, graphics.Get(), &fontHeight);
  return TruncF(fontHeight + 3);
}

RectF Ex_Edit::MeasureLayout(const RectF& lineRect) const {
  // Lines wrap only in a multi-line box without a horizontal bar; otherwise
  // a zero-sized layout lets a line run on unclipped and unwrapped.
  const bool wraps = multiLine && (scrollBars & edit_scroll_bar::kHorizontal) == 0;
  return RectF{lineRect.x, lineRect.y, wraps ? textRect.width : 0.0f, 0.0f};
}

void Ex_Edit::MeasureLines() {
  const bool wraps = multiLine && (scrollBars & edit_scroll_bar::kHorizontal) == 0;
  buffer.MeasureLines(graphics.Get(), textRect, font, stringFormat.Get(), wraps ? edit_scroll_bar::kVertical : 1);
}

void Ex_Edit::Render(EditLayout layout) {
  ControlPaintScope paint(*this);
  if (!paint) return;
  PaintContext& context = paint.Context();
  GpGraphics* g = context.graphics;
  const RectF whole{0, 0, rect.width, rect.height};
  if (UniqueGpBrush back = draw::CreateSolidBrush(backColour)) {
    GdipFillRectangle(g, back.Get(), 0, 0, whole.width - 1, whole.height - 1);
  }
  draw::DrawFrame(g, whole, border);

  RectF t{whole.x + 2, whole.y + 2, whole.width - 4, whole.height - 4};
  if (!multiLine) {
    // One line, centred vertically.
    const float h = SingleLineHeight();
    t.y += TruncF((t.height - h) / 2);
    t.height = h;
  }
  lineArea = RectF{t.x, t.y + 1, t.width, multiLine ? t.height - 1 : t.height};
  textRect = lineArea;
  LayoutHook(context, textRect, 0);
  UpdateScrollBars(ScrollBarUpdate::kPlace);
  if (layout == EditLayout::kMeasureAgain) {
    MeasureLines();
    UpdateScrollBars(ScrollBarUpdate::kRanges);
  }
  focusRect_ = t;
  RenderLines(context);
  if (window && GetKeyboardFocus(window) == this) draw::DrawFrame(g, t, frame_style::kFocus);
}

Ex_Edit::LayoutState Ex_Edit::CurrentLayout() const {
  return LayoutState{buffer.GetLineCount(), buffer.GetTotalHeight(), scrollX, scrollY, caretLine, HasSelection()};
}

void Ex_Edit::RenderAfterEdit(const LayoutState& before) {
  if (before == CurrentLayout() && !before.selection) {
    RenderLineStrip(caretLine);
  } else {
    Render(EditLayout::kKept);
  }
}

void Ex_Edit::RenderLineStrip(int line) {
  const RectF lineRect = buffer.GetLineRect(line);
  const float top = std::max(textRect.y, lineRect.y + static_cast<float>(scrollY) + textRect.y);
  const float bottom =
      std::min(textRect.y + textRect.height, lineRect.y + lineRect.height + static_cast<float>(scrollY) + textRect.y);
  if (bottom <= top || !window) return;
  // The caret reaches a little above its line's strip: take it off the
  // surface first, or its top would stay behind.
  UpdateCaret(CaretUpdate::kHide);
  RectF strip{textRect.x, top, textRect.width, bottom - top};
  {
    // No erase: the scope neither clears the whole bitmap nor pushes it; the strip is composed below.
    ControlPaintScope paint(*this, strip, PaintRegion::kGivenRect, PaintErase::kKeep);
    if (!paint) return;
    GpGraphics* g = paint.Graphics();
    GdipSetClipRect(g, strip.x, strip.y, strip.width, strip.height, Gdiplus::CombineModeReplace);
    GdipGraphicsClear(g, 0);
    if (UniqueGpBrush back = draw::CreateSolidBrush(backColour)) {
      GdipFillRectangle(g, back.Get(), strip.x, strip.y, strip.width, strip.height);
    }
    stripClip_ = strip;
    RenderLine(line, lineRect, paint.Context());
    stripClip_.reset();
    GdipSetClipRect(g, strip.x, strip.y, strip.width, strip.height, Gdiplus::CombineModeReplace);
    if (GetKeyboardFocus(window) == this) draw::DrawFrame(g, focusRect_, frame_style::kFocus);
    GdipResetClip(g);
  }
  RenderArea(hostWindow, RectF{rect.x + strip.x, rect.y + strip.y, strip.width, strip.height}, *window, true);
}

void Ex_Edit::OnEndPaint(PaintContext&) {
  // The area is composed anew from the bitmap: the drawn caret is gone and
  // the column under it may have changed.
  caretDrawn_ = false;
  backupValid_ = false;
}

void Ex_Edit::RenderLines(PaintContext& context) {
  firstVisibleLine = std::max(1, LineFromY(-scrollY, firstVisibleLine));
  lastDrawnLine = firstVisibleLine;
  const int count = buffer.GetLineCount();
  for (int line = firstVisibleLine; line <= count; ++line) {
    const RectF lineRect = buffer.GetLineRect(line);
    RenderLine(line, lineRect, context);
    lastDrawnLine = line;
    if (lineRect.y + lineRect.height > textRect.height - static_cast<float>(scrollY)) break;
  }
}

void Ex_Edit::RenderLine(int line, const RectF& lineRect, PaintContext& context) {
  GpGraphics* g = context.graphics;
  RectF layout = MeasureLayout(lineRect);
  layout.x += static_cast<float>(scrollX) + textRect.x;
  layout.y += static_cast<float>(scrollY) + textRect.y;
  const std::wstring text = DisplayLine(line, L" ");
  const RectF clip = stripClip_.value_or(textRect);
  GdipSetClipRect(g, clip.x, clip.y, clip.width, clip.height, Gdiplus::CombineModeReplace);
  const GpRectF gpLayout(layout.x, layout.y, layout.width, layout.height);
  // A long unwrapped line is drawn from its visible stretch only: laying
  // out glyphs nobody sees is most of the cost.
  std::vector<LineRun> runs;
  const bool stretched = layout.width == 0 && text.size() > kLongLine && drawVisibleStretchOnly &&
                         VisibleRuns(line, text, lineRect, runs);
  DrawLineText(g, text, gpLayout, stretched ? &runs : nullptr, textColour, textBrush.Get());

  // The part of this line the selection covers, in columns.
  int from = 0;
  int length = 0;
  if (HasSelection()) {
    const bool anchorFirst = anchorLine < caretLine || (anchorLine == caretLine && anchorColumn < caretColumn);
    const int firstLine = anchorFirst ? anchorLine : caretLine;
    const int firstColumn = anchorFirst ? anchorColumn : caretColumn;
    const int lastLine = anchorFirst ? caretLine : anchorLine;
    const int lastColumn = anchorFirst ? caretColumn : anchorColumn;
    const int columns = buffer.LineColumns(line);
    if (line == firstLine && line == lastLine) {
      from = firstColumn;
      length = lastColumn - firstColumn;
    } else if (line == firstLine) {
      from = firstColumn;
      length = columns - firstColumn;
    } else if (line == lastLine) {
      from = 0;
      length = lastColumn;
    } else if (line > firstLine && line < lastLine) {
      from = 0;
      length = columns;
    }
    if (columns == 0) length = 0;
    from = std::clamp(from, 0, columns);
    length = std::clamp(length, 0, columns - from);
  }
  if (length > 0) {
    RectF bounds;
    UniqueGpRegion measured;
    draw::MeasureTextRange(g, text, font, stringFormat.Get(), from, length, layout, bounds, &measured);
    UniqueGpMatrix identity;
    GdipCreateMatrix(identity.Put());
    UINT count = 0;
    if (measured && GdipGetRegionScansCount(measured.Get(), &count, identity.Get()) == Gdiplus::Ok && count > 0) {
      std::vector<GpRectF> rows(static_cast<size_t>(count));
      INT scans = static_cast<INT>(count);
      GdipGetRegionScans(measured.Get(), rows.data(), &scans, identity.Get());
      UniqueGpRegion selected;
      GdipCreateRegion(selected.Put());
      GdipSetEmpty(selected.Get());
      const float up = multiLine ? 2.0f : 3.0f;
      const float taller = lineRect.height > static_cast<float>(buffer.GetLineHeight() + 3) ? 3.0f : 4.0f;
      UniqueGpBrush fill = draw::CreateSolidBrush(kSelectionColour);
      for (int i = 0; i < scans; ++i) {
        const RectF row{rows[i].X, rows[i].Y - up, rows[i].Width, rows[i].Height + taller};
        GdipFillRectangle(g, fill.Get(), row.x, row.y, row.width, row.height);
        draw::DrawFrame(g, row, kSelectionColour);
        const GpRectF gpRow(row.x, row.y, row.width, row.height);
        GdipCombineRegionRect(selected.Get(), &gpRow, Gdiplus::CombineModeUnion);
      }
      GdipSetClipRegion(g, selected.Get(), Gdiplus::CombineModeIntersect);
      UniqueGpBrush white = draw::CreateSolidBrush(kSelectedTextColour);
      DrawLineText(g, text, gpLayout, stretched ? &runs : nullptr, kSelectedTextColour, white.Get());
    }
  }
  GdipResetClip(g);
}

bool Ex_Edit::VisibleRuns(int line, const std::wstring& text, const RectF& lineRect, std::vector<LineRun>& runs) {
  runs.clear();
  INT style = 0;
  // Underlined or struck-out text draws its line across the blanks between
  // runs too: such a font draws the line whole.
  if (GdipGetFontStyle(font, &style) != Gdiplus::Ok ||
      (style & (Gdiplus::FontStyleUnderline | Gdiplus::FontStyleStrikeout)) != 0) {
    return false;
  }
  // After a tab the characters follow the tab stops: runs cannot be placed by their advances.
  if (text.find(L'\t') != std::wstring::npos) return false;
  const Ex_EditLineRuler::Layout ruler{graphics.Get(), font, stringFormat.Get(), MeasureLayout(lineRect)};
  const int length = static_cast<int>(text.size());
  RectF origin;
  if (!ruler_.CharBox(ruler, line, text, 0, origin) || origin.width == 0) return false;
  // Where the visible stretch starts and ends, in the line's own x, with a margin.
  const float from = static_cast<float>(-scrollX) - kVisibleMargin;
  const float to = static_cast<float>(-scrollX) + textRect.width + kVisibleMargin;
  const float average = std::max(1.0f, lineRect.width / static_cast<float>(length));
  // Guess the first column from the average advance, then step back until it
  // really starts before the visible stretch.
  int first = std::clamp(static_cast<int>(from / average), 0, length - 1);
  float firstX = 0;
  for (int attempt = 0; attempt < 6 && first > 0; ++attempt) {
    RectF at;
    if (!ruler_.CharBox(ruler, line, text, first, at)) return false;
    firstX = at.x - origin.x;
    if (firstX <= std::max(0.0f, from)) break;
    first = std::max(0, first - static_cast<int>((firstX - from) / average) - 16);
  }
  if (first > 0 && firstX > std::max(0.0f, from)) first = 0;  // no luck: draw from the start
  // Back to the start of its word: runs are whole words, kept and met again.
  int wordStart = first;
  while (wordStart > 0 && first - wordStart < kMaxRunLength && !IsBlankChar(text[static_cast<size_t>(wordStart) - 1])) {
    --wordStart;
  }
  RectF firstBox;
  if (wordStart == 0 || IsBlankChar(text[static_cast<size_t>(wordStart) - 1])) first = wordStart;
  if (!ruler_.CharBox(ruler, line, text, first, firstBox) || firstBox.width == 0) return false;
  // A run is a word and the blanks after it, placed by the advances of the
  // runs before it. A long word is taken in pieces, to stop near the
  // stretch's end, but drawn in one.
  float x = firstBox.x - origin.x;
  for (int begin = first; begin < length && x <= to;) {
    int end = begin + 1;
    while (end < length && end - begin < kMaxRunLength &&
           !(IsBlankChar(text[static_cast<size_t>(end) - 1]) && !IsBlankChar(text[static_cast<size_t>(end)]))) {
      ++end;
    }
    float advance = 0;
    if (!ruler_.RunAdvance(ruler, text, begin, end, advance)) return false;
    const bool wordBegins = begin == 0 || IsBlankChar(text[static_cast<size_t>(begin) - 1]);
    if (!runs.empty() && !wordBegins) {
      runs.back().length += end - begin;
      runs.back().width += advance;
    } else {
      runs.push_back(LineRun{begin, end - begin, x, advance});
    }
    x += advance;
    begin = end;
  }
  return !runs.empty();
}

void Ex_Edit::DrawLineText(GpGraphics* g, const std::wstring& text, const GpRectF& layout,
                           const std::vector<LineRun>* runs, ArgbColor colour, GpBrush* brush) {
  if (!runs) {
    GdipDrawString(g, text.c_str(), -1, font, &layout, stringFormat.Get(), brush);
    return;
  }
  float fontHeight = 0;
  GdipGetFontHeight(font, g, &fontHeight);
  // Room for the ink around a run's advance: glyphs reach past it a little.
  const float slack = std::ceil(fontHeight / 2) + 2;
  const float height = std::ceil(fontHeight) + slack;
  for (const LineRun& run : *runs) {
    const std::wstring piece = text.substr(static_cast<size_t>(run.begin), static_cast<size_t>(run.length));
    const RectF at{layout.X + run.x, layout.Y, std::ceil(std::max(0.0f, run.width) + slack), height};
    // Long runs (a word without end) are drawn directly.
    if (run.length <= kMaxRunLength && runFormat_ &&
        draw::DrawKeptTextRun(g, at, piece, font, colour, runFormat_.Get())) {
      continue;
    }
    const GpRectF pieceLayout(at.x, at.y, 0, 0);
    GdipDrawString(g, piece.c_str(), -1, font, &pieceLayout, stringFormat.Get(), brush);
  }
}

std::wstring Ex_Edit::DisplayLine(int line, const wchar_t* emptyAs) const {
  std::wstring text = ToWide(buffer.GetLineText(line, std::nullopt, true));
  if (text.empty()) text = emptyAs;
  return text;
}

void Ex_Edit::UpdateScrollBars(ScrollBarUpdate update) {
  if (!multiLine) return;
  const bool horizontal = (scrollBars & edit_scroll_bar::kHorizontal) != 0;
  const bool vertical = (scrollBars & edit_scroll_bar::kVertical) != 0;
  if (update == ScrollBarUpdate::kPlace) {
    if (vertical) textRect.width -= kBarThickness;
    if (horizontal) textRect.height -= kBarThickness;
    if (vertical && vScrollBar) {
      vScrollBar->Move(rect.x + textRect.x + textRect.width, rect.y + textRect.y, kBarThickness,
                       textRect.height);
    }
    if (horizontal && hScrollBar) {
      hScrollBar->Move(rect.x + textRect.x, rect.y + textRect.y + textRect.height, textRect.width, kBarThickness);
    }
  }
  if (update == ScrollBarUpdate::kRanges) {
    // A bar repaints whenever its maximum is set: set it only when it changes.
    const int verticalRange = buffer.GetTotalHeight() - static_cast<int>(textRect.height);
    const int horizontalRange = buffer.GetMaxLineWidth() + 2 - static_cast<int>(textRect.width);
    if (vScrollBar) {
      vScrollBar->ArrowStep(std::max(1, buffer.GetLineHeight()));
      if (vScrollBar->maximum != verticalRange) vScrollBar->Maximum(verticalRange);
    }
    if (hScrollBar && hScrollBar->maximum != horizontalRange) hScrollBar->Maximum(horizontalRange);
    ClampScroll();
  }
}
