#pragma once
// Ex_EditLineRuler: where the characters of a long unwrapped line sit,
// without laying out the whole line for every question.
//
// GDI+ lays out the whole string to measure one character of it, so a
// keystroke in a 10 KB line would pay for 10 KB of layout several times.
// On a line that does not wrap, a character's place depends only on the
// characters before it, and the distance between two characters only on
// the characters between them (tab stops aside: after a tab, characters are
// always measured in the whole line). The ruler keeps a few
// anchors, characters measured in the whole line, and measures any other
// character of the same line beside the nearest anchor, in a short piece of
// the line. An anchor stays valid while the text up to it is unchanged.
#include <string>
#include <unordered_map>
#include <vector>

#include "base/gdiplus_api.h"
#include "ui/gfx/rect_f.h"

class Ex_EditLineRuler {
 public:
  // How the line is laid out: the graphics, font and format it is measured
  // with, and its layout rectangle (no scrolling, width 0: unwrapped).
  struct Layout {
    GpGraphics* graphics = nullptr;
    GpFont* font = nullptr;
    GpStringFormat* format = nullptr;
    RectF rect;
  };

  // Lines up to this many characters are measured whole every time.
  static constexpr size_t kShortLine = 512;

  // The box of character `index` of `text` (line `line`'s display text) as
  // measuring it in the whole line gives it. False when GDI+ measured
  // nothing; an empty box when it gives the character none.
  bool CharBox(const Layout& layout, int line, const std::wstring& text, int index, RectF& box);

  // How far the characters [begin, end) of `text` move what follows them:
  // the advance of that run, wherever in a line without tabs it stands.
  // Kept by the run's text, so that words met again cost nothing.
  bool RunAdvance(const Layout& layout, const std::wstring& text, int begin, int end, float& advance);

  // Drops every anchor and kept advance (a new font, a new format).
  void Forget() {
    anchors_.clear();
    advances_.clear();
  }

 private:
  struct Anchor {
    int line = 0;
    int index = 0;
    std::wstring prefix;  // the text up to and including the measured character
    RectF box;
    GpGraphics* graphics = nullptr;
    Gdiplus::TextRenderingHint hint = Gdiplus::TextRenderingHintSystemDefault;
    GpFont* font = nullptr;
    GpStringFormat* format = nullptr;
    RectF rect;
  };
  const Anchor* NearestAnchor(const Layout& layout, int line, const std::wstring& text, int index) const;
  bool MeasureInWholeLine(const Layout& layout, int line, const std::wstring& text, int index, RectF& box);
  // Boxes of `indexes` measured in the piece of `text` from `from` (a
  // character after the piece keeps the last one from being trailing).
  static bool MeasureInPiece(const Layout& layout, const std::wstring& text, int from, int to, const int* indexes,
                             int count, RectF* boxes);

  std::vector<Anchor> anchors_;  // most recent last
  // Run advances by text, for the layout settings they were measured with.
  std::unordered_map<std::wstring, float> advances_;
  GpGraphics* advancesGraphics_ = nullptr;
  Gdiplus::TextRenderingHint advancesHint_ = Gdiplus::TextRenderingHintSystemDefault;
  GpFont* advancesFont_ = nullptr;
  GpStringFormat* advancesFormat_ = nullptr;
};
