/*
 * Finds where a character of a long unwrapped line sits by measuring it once in the whole line,
 * keeping that as an anchor, and later measuring nearby characters only in a short piece reaching
 * from the anchor. CharBox tries NearestAnchor, then MeasureInPiece, and falls back to
 * MeasureInWholeLine, which records a new anchor. RunAdvance measures a run alone and keeps the
 * result in advances_, which is emptied when the layout settings change or the map fills.
 */
#include "ui/controls/edit/edit_line_ruler.h"

#include <algorithm>
#include <cstdlib>

#include "ui/gfx/text_drawing.h"

namespace {

constexpr int kReach = 1024;      // characters measured beside an anchor at most
constexpr size_t kMaxAnchors = 6;
constexpr size_t kMaxAdvances = 4096;   // kept run advances; all are dropped when full
constexpr wchar_t kPieceEnd = L'x';  // follows a piece, so that its last character is never trailing

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == 0x3000; }

// GDI+ treats the blanks that end a line apart (it may give them no box):
// those are always measured in the whole line.
bool InTrailingBlanks(const std::wstring& text, int index) {
  // Also true for an index at or past the end; in "ab  ", index 2 is trailing and index 1 is not.
  for (size_t i = static_cast<size_t>(index); i < text.size(); ++i) {
    if (!IsBlank(text[i])) return false;
  }
  return true;
}

bool IsEmpty(const RectF& box) { return box.width == 0 && box.height == 0; }

// The hint is compared in both caches; if the query leaves `hint` untouched, it reads as
// SystemDefault.
Gdiplus::TextRenderingHint HintOf(GpGraphics* graphics) {
  Gdiplus::TextRenderingHint hint = Gdiplus::TextRenderingHintSystemDefault;
  GdipGetTextRenderingHint(graphics, &hint);
  return hint;
}

}  // namespace

const Ex_EditLineRuler::Anchor* Ex_EditLineRuler::NearestAnchor(const Layout& layout, int line,
                                                                 const std::wstring& text, int index) const {
  const Anchor* nearest = nullptr;
  const Gdiplus::TextRenderingHint hint = HintOf(layout.graphics);
  for (const Anchor& anchor : anchors_) {
    if (anchor.line != line || anchor.font != layout.font || anchor.format != layout.format ||
        anchor.graphics != layout.graphics || anchor.hint != hint || !(anchor.rect == layout.rect)) {
      continue;
    }
    const int distance = std::abs(anchor.index - index);
    // Only a strictly closer anchor replaces the one found, so ties keep the older one; with
    // anchors at 100 and 900, index 850 picks 900, and index 2000 finds neither, both being more
    // than 1024 away.
    if (distance > kReach || (nearest && distance >= std::abs(nearest->index - index))) continue;
    // The line must still begin with the anchor's prefix and run on past it, so an anchor on the
    // line's last character is never used.
    if (text.size() <= anchor.prefix.size() || text.compare(0, anchor.prefix.size(), anchor.prefix) != 0) continue;
    nearest = &anchor;
  }
  return nearest;
}

bool Ex_EditLineRuler::MeasureInWholeLine(const Layout& layout, int line, const std::wstring& text, int index,
                                          RectF& box) {
  if (!draw::MeasureCharacterBoxes(layout.graphics, text, layout.font, layout.format, &index, 1, layout.rect, &box)) {
    return false;
  }
  if (text.size() > kShortLine && !IsEmpty(box) && !InTrailingBlanks(text, index)) {
    // The front, the oldest anchor, is dropped before the new one goes on the back.
    if (anchors_.size() >= kMaxAnchors) anchors_.erase(anchors_.begin());
    Anchor anchor;
    anchor.line = line;
    anchor.index = index;
    anchor.prefix = text.substr(0, static_cast<size_t>(index) + 1);
    anchor.box = box;
    anchor.graphics = layout.graphics;
    anchor.hint = HintOf(layout.graphics);
    anchor.font = layout.font;
    anchor.format = layout.format;
    anchor.rect = layout.rect;
    anchors_.push_back(std::move(anchor));
  }
  return true;
}

bool Ex_EditLineRuler::MeasureInPiece(const Layout& layout, const std::wstring& text, int from, int to,
                                      const int* indexes, int count, RectF* boxes) {
  // Tab stops are counted from the line's start: after a tab, characters
  // are not laid out in a piece as the line lays them out.
  const size_t tab = text.find(L'\t');
  // A tab anywhere up to `to` refuses, even one before `from`, since it shifts every later
  // character.
  if (tab != std::wstring::npos && tab <= static_cast<size_t>(to)) return false;
  std::wstring piece = text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from + 1));
  piece += kPieceEnd;
  int local[draw::kMaxMeasuredRanges];
  for (int i = 0; i < count; ++i) local[i] = indexes[i] - from;
  if (!draw::MeasureCharacterBoxes(layout.graphics, piece, layout.font, layout.format, local, count, layout.rect,
                                   boxes)) {
    return false;
  }
  for (int i = 0; i < count; ++i) {
    // A character that gets no box in the piece makes the whole answer false.
    if (IsEmpty(boxes[i])) return false;
  }
  return true;
}

bool Ex_EditLineRuler::CharBox(const Layout& layout, int line, const std::wstring& text, int index, RectF& box) {
  if (index < 0 || static_cast<size_t>(index) >= text.size()) return false;
  if (text.size() > kShortLine && !InTrailingBlanks(text, index)) {
    if (const Anchor* anchor = NearestAnchor(layout, line, text, index)) {
      if (anchor->index == index) {
        box = anchor->box;
        return true;
      }
      // Boxes come back in pair order, whichever side of the anchor the target lies on. The target
      // keeps its size from the piece, and its x is the anchor's whole-line x plus their distance
      // in the piece: anchor x 4800 and piece x 2 and 82 give 4880.
      const int pair[2] = {anchor->index, index};
      RectF boxes[2];
      const RectF anchorBox = anchor->box;
      if (MeasureInPiece(layout, text, std::min(anchor->index, index), std::max(anchor->index, index), pair, 2,
                         boxes)) {
        box = boxes[1];
        box.x = anchorBox.x + (boxes[1].x - boxes[0].x);
        return true;
      }
    }
  }
  // Reached for short lines, trailing blanks, no usable anchor or a failed piece; on a long line
  // the result becomes a new anchor.
  return MeasureInWholeLine(layout, line, text, index, box);
}

bool Ex_EditLineRuler::RunAdvance(const Layout& layout, const std::wstring& text, int begin, int end,
                                  float& advance) {
  if (begin < 0 || end <= begin || static_cast<size_t>(end) > text.size()) return false;
  const Gdiplus::TextRenderingHint hint = HintOf(layout.graphics);
  if (advancesGraphics_ != layout.graphics || advancesHint_ != hint || advancesFont_ != layout.font ||
      advancesFormat_ != layout.format || advances_.size() >= kMaxAdvances) {
    advances_.clear();
    advancesGraphics_ = layout.graphics;
    advancesHint_ = hint;
    advancesFont_ = layout.font;
    advancesFormat_ = layout.format;
  }
  std::wstring run = text.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin));
  if (const auto found = advances_.find(run); found != advances_.end()) {
    advance = found->second;
    return true;
  }
  // The run's first character and the one put after it, with the run alone
  // in the layout: the distance is the same anywhere in the line.
  const int pair[2] = {0, end - begin};
  RectF boxes[2];
  if (!MeasureInPiece(layout, run, 0, end - begin - 1, pair, 2, boxes)) return false;
  advance = boxes[1].x - boxes[0].x;
  advances_.emplace(std::move(run), advance);
  return true;
}
