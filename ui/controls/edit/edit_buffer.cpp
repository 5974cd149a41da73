/*
 * Keeps an edit box's text as one byte string, plus a table of where each line starts and how big
 * it measures. Each change goes through SetText: the text is normalised, split at CR LF into
 * 1-based line starts, and every line is marked unmeasured. DeleteRange and InsertText then carry
 * over the measures of the lines the edit left alone. MeasureLines measures only the unmarked
 * lines and stacks every line's rectangle from the top. Positions are 1-based byte offsets;
 * columns count whole characters on a line.
 */
#include "ui/controls/edit/edit_buffer.h"

#include <algorithm>

#include "ui/controls/edit/edit_chars.h"
#include "ui/core/native_glue.h"
#include "base/text_codec.h"
#include "ui/gfx/text_drawing.h"

namespace {

// A line longer than this, edited again and again, is measured from the change alone; after this
// many such steps a full measure resets the drift.
constexpr size_t kLongLine = 512;  // characters; a longer line may be measured by difference after an edit
constexpr int kMaxStepsByDifference = 64;  // then it is measured whole again

// Keeps the first character of `mask`; "*" when there is none.
std::string FirstCharacter(std::string_view mask) {
  // Anything from the first NUL byte on is not part of the mask.
  mask = mask.substr(0, mask.find('\0'));
  if (mask.empty()) return "*";
  return std::string(mask.substr(0, static_cast<size_t>(edit_chars::CharBytesAt(mask, 0))));
}

// Single-line texts end before the first CR LF; NUL bytes and LF bytes
// without a CR before them are dropped (a lone CR stays).
std::string NormaliseText(std::string_view text, bool multiLine) {
  // Only bit 1 means multi-line. A single-line box keeps just the text before the first CR LF, so
  // a pasted block gives its first line.
  if (!multiLine) {
    const size_t crlf = text.find("\r\n");
    if (crlf != std::string_view::npos) text = text.substr(0, crlf);
  }
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\0') continue;
    // "a\nb" becomes "ab", while "a\r\nb" keeps its break, because the CR is already in `out`.
    if (c == '\n' && (out.empty() || out.back() != '\r')) continue;
    out.push_back(c);
  }
  return out;
}

}  // namespace

Ex_EditBuffer::Ex_EditBuffer(const Ex_EditBuffer& other) { *this = other; }

// The text is copied under the other buffer's lock and stored under this one's, so neither side's
// readers see a partly written string.
Ex_EditBuffer& Ex_EditBuffer::operator=(const Ex_EditBuffer& other) {
  if (this == &other) return *this;
  std::string copied = other.GetText();
  {
    std::lock_guard lock(textLock_);
    text_ = std::move(copied);
  }
  lines_ = other.lines_;
  maxLineWidth_ = other.maxLineWidth_;
  totalHeight_ = other.totalHeight_;
  lineHeight_ = other.lineHeight_;
  charWidth_ = other.charWidth_;
  inputMode_ = other.inputMode_;
  maskChar_ = other.maskChar_;
  measureSettings_ = other.measureSettings_;
  sizes_ = other.sizes_;
  measured_ = other.measured_;
  return *this;
}

void Ex_EditBuffer::SetText(std::string_view text, int multiLine, int inputMode, std::string_view maskChar) {
  inputMode_ = inputMode;
  maskChar_ = FirstCharacter(maskChar);
  // The mask is taken again on every call, so DeleteRange and InsertText pass the current
  // maskChar_ back in.
  ReplaceText(NormaliseText(text, (multiLine & 1) != 0), multiLine);
}

void Ex_EditBuffer::ReplaceText(std::string text, int multiLine) {
  // Starts are 1-based byte positions. A CR at 0-based index `at` makes the next line start at at
  // + 3: for "ab\r\ncd" the starts are {1, 5}.
  std::vector<EditLine> lines{EditLine{1, {}}};
  if (multiLine & 1) {
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) {
      lines.push_back(EditLine{static_cast<int>(at) + 3, {}});
    }
  }
  {
    // Only the text swap is locked, because GetText is the one reader that may run on another
    // thread.
    std::lock_guard lock(textLock_);
    text_.swap(text);
  }
  lines_.swap(lines);
  // A new text leaves every line unmeasured until KeepMeasuresAround restores the lines the edit
  // did not touch.
  sizes_.assign(lines_.size(), MeasuredSize{});
  measured_.assign(lines_.size(), 0);
}

void Ex_EditBuffer::KeepMeasuresAround(const std::vector<EditLine>& oldLines, const std::vector<MeasuredSize>& oldSizes,
                                       const std::vector<char>& oldMeasured, int firstLine, int lastLine) {
  // Lines before the one above the edit and after the one below it are the
  // same bytes as before; the new lines between them are measured again.
  const int oldCount = static_cast<int>(oldLines.size());
  const int newCount = GetLineCount();
  const int keepBefore = std::max(0, firstLine - 2);           // old lines 1..keepBefore stay
  const int keepAfter = std::max(0, oldCount - (lastLine + 1));  // and the last keepAfter lines
  // When the kept lines would overlap, nothing is restored and the whole text is measured again.
  if (keepBefore + keepAfter > newCount || oldSizes.size() != oldLines.size()) return;
  for (int i = 0; i < keepBefore; ++i) {
    sizes_[static_cast<size_t>(i)] = oldSizes[static_cast<size_t>(i)];
    measured_[static_cast<size_t>(i)] = oldMeasured[static_cast<size_t>(i)];
  }
  for (int i = 0; i < keepAfter; ++i) {
    const size_t from = static_cast<size_t>(oldCount - 1 - i);
    const size_t to = static_cast<size_t>(newCount - 1 - i);
    sizes_[to] = oldSizes[from];
    measured_[to] = oldMeasured[from];
  }
}

void Ex_EditBuffer::MeasureLines(GpGraphics* graphics, const RectF& layoutRect, GpFont* font, GpStringFormat* format,
                                 int scrollMask) {
  RectF r = layoutRect;
  // With the horizontal bit the layout is unbounded, so lines never wrap. With the vertical bit
  // alone the width stays, so lines wrap at it.
  if (scrollMask & 1) {
    r.width = 0;
    r.height = 0;
  } else if (scrollMask == 2) {
    r.height = 0;
  }
  // When no bar is set, each line is also given exactly one row, even if its measure wrapped.
  const bool oneRowPerLine = (scrollMask & 1) != 0 || scrollMask == 0;
  maxLineWidth_ = 0;
  totalHeight_ = 0;

  const MeasureSettings settings{font, format, r.width, r.height, scrollMask};
  // Kept sizes are only valid for the same font, format, layout size and bar mask; any change of
  // these drops them all.
  if (!(settings == measureSettings_)) {
    ForgetMeasures();
    measureSettings_ = settings;
  }

  RectF reference{};
  // The height of "u" sets the row height and the width for one character.
  MeasureString(graphics, L"u", font, r, format, reference);
  lineHeight_ = static_cast<int>(reference.height);
  charWidth_ = static_cast<int>(reference.width);
  // An empty text still has its one line; it gets an empty rectangle, and the height and widest
  // line stay 0.
  if (text_.empty()) {
    for (EditLine& line : lines_) line.rect = RectF{};
    return;
  }

  sizes_.resize(lines_.size());
  measured_.resize(lines_.size(), 0);
  for (int i = 1; i <= GetLineCount(); ++i) {
    const auto at = static_cast<size_t>(i - 1);
    if (!measured_[at]) {
      const std::wstring display = ToWide(GetLineText(i, std::nullopt, true));
      RectF bounds{};
      MeasuredSize size;
      // An empty line is as tall as one row and has no width.
      if (display.empty()) {
        bounds = RectF{0, 0, 0, reference.height};
      } else if (oneRowPerLine && display.size() > kLongLine &&
                 MeasureByDifference(graphics, r, font, format, i, display, size)) {
        bounds = RectF{0, 0, size.width, size.height};
        // A size found by difference adds a step, while a full measure sets the count back to 0.
        ++keptLong_.steps;
      } else if (!MeasureString(graphics, display, font, r, format, bounds)) {
        // A line that fails to measure still gets a 2-pixel width and one row, so the caret has
        // somewhere to go.
        bounds = RectF{0, 0, 2, reference.height};
      } else {
        keptLong_.steps = 0;
      }
      sizes_[at] = MeasuredSize{bounds.width, bounds.height};
      measured_[at] = 1;
      // The long line just measured becomes the reference for the next edit of that same line.
      if (oneRowPerLine && display.size() > kLongLine) {
        keptLong_.line = i;
        keptLong_.text = display;
        keptLong_.size = sizes_[at];
      }
    }
    const MeasuredSize size = sizes_[at];
    // One row per line unless wrapping; a wrapped line is never shorter than one row.
    const float height =
        oneRowPerLine ? static_cast<float>(lineHeight_) : std::max(size.height, static_cast<float>(lineHeight_));
    // Each line sits directly below the one before it, at the running total height.
    lines_[at].rect = RectF{0, static_cast<float>(totalHeight_), size.width, height};
    maxLineWidth_ = std::max(maxLineWidth_, static_cast<int>(size.width));
    totalHeight_ = static_cast<int>(static_cast<float>(totalHeight_) + height);
  }
}

bool Ex_EditBuffer::MeasureByDifference(GpGraphics* graphics, const RectF& layout, GpFont* font, GpStringFormat* format,
                                        int line, const std::wstring& text, MeasuredSize& size) const {
  const std::wstring& kept = keptLong_.text;
  // The measure is by difference only against the same line, and only before the step limit is
  // reached.
  if (keptLong_.line != line || kept.empty() || keptLong_.steps >= kMaxStepsByDifference) return false;
  // A TAB's width depends on where it lands, so a shift of the text changes it.
  if (text.find(L'\t') != std::wstring::npos || kept.find(L'\t') != std::wstring::npos) return false;
  const size_t shorter = std::min(kept.size(), text.size());
  size_t prefix = 0;
  while (prefix < shorter && kept[prefix] == text[prefix]) ++prefix;
  size_t suffix = 0;
  while (suffix < shorter - prefix && kept[kept.size() - 1 - suffix] == text[text.size() - 1 - suffix]) ++suffix;
  // The first character and something inked at the end stay: the line's
  // ends, where its measure starts and stops, are where they were.
  const std::wstring_view tail = std::wstring_view(text).substr(text.size() - suffix);
  // The lines must share a first character and a non-blank in the common suffix; otherwise the
  // line's measured ends may have moved.
  if (prefix == 0 || tail.find_first_not_of(L" \x3000") == std::wstring_view::npos) return false;
  // The advance of a middle: from its first character to the first one after it.
  auto advance = [&](const std::wstring& whole, size_t middle, float& out) {
    out = 0;
    if (middle == 0) return true;
    // The piece is the changed middle plus the first suffix character, whose box start marks where
    // the middle ends.
    std::wstring piece = whole.substr(prefix, middle + 1);
    piece += L'x';  // the character after the middle is never the piece's trailing blank
    const int ends[2] = {0, static_cast<int>(middle)};
    RectF boxes[2];
    if (!draw::MeasureCharacterBoxes(graphics, piece, font, format, ends, 2, layout, boxes)) return false;
    if (boxes[0].width == 0 || boxes[1].width == 0) return false;
    // If a character was inserted at index 10 of a 600-character line, prefix is 10 and the kept
    // middle is 0. The new middle is 1, so the width grows by the gap between the boxes of
    // characters 0 and 1 of the piece.
    out = boxes[1].x - boxes[0].x;
    return true;
  };
  float before = 0;
  float after = 0;
  if (!advance(kept, kept.size() - prefix - suffix, before) || !advance(text, text.size() - prefix - suffix, after)) {
    return false;
  }
  size = MeasuredSize{keptLong_.size.width + after - before, keptLong_.size.height};
  return true;
}

size_t Ex_EditBuffer::LineEnd(int line) const {
  // The last line runs to the end of the text. Every other line ends at the CR, two bytes before
  // the next line's start, and the value is a 0-based exclusive index.
  if (line >= GetLineCount()) return text_.size();
  return static_cast<size_t>(lines_[static_cast<size_t>(line)].start - 1 - 2);
}

std::string Ex_EditBuffer::GetLineText(int line, std::optional<int> length, std::optional<bool> forDisplay) const {
  if (!IsValidLine(line)) return {};
  const size_t start = static_cast<size_t>(lines_[static_cast<size_t>(line - 1)].start - 1);
  size_t count = LineEnd(line) - start;
  // A given length is counted from the line start and may run past the line's end into the lines
  // after it, up to the end of the text.
  if (length) count = static_cast<size_t>(std::clamp(*length, 0, static_cast<int>(text_.size() - start)));
  std::string bytes = text_.substr(start, count);
  if (!forDisplay.value_or(false)) return bytes;
  // A masked line shows one mask character for each character, whatever its byte length.
  if (inputMode_ == edit_input_mode::kMasked) {
    std::string masked;
    const int chars = edit_chars::CountChars(bytes);
    masked.reserve(static_cast<size_t>(chars) * maskChar_.size());
    for (int c = 0; c < chars; ++c) masked += maskChar_;
    return masked;
  }
  // Spaces stay spaces: the edit box's format measures trailing spaces, and
  // a TAB in their place would be as wide as the distance to the next stop.
  return bytes;
}

std::string Ex_EditBuffer::GetRange(int a, int b) const {
  const int length = GetLength();
  // The order of a and b does not matter: (5, 2) gives the bytes at positions 2, 3 and 4.
  const int lo = std::clamp(std::min(a, b), 1, length + 1);
  const int hi = std::clamp(std::max(a, b), 1, length + 1);
  return text_.substr(static_cast<size_t>(lo - 1), static_cast<size_t>(hi - lo));
}

void Ex_EditBuffer::DeleteRange(int a, int b, int multiLine) {
  const int length = GetLength();
  const int lo = std::clamp(std::min(a, b), 1, length + 1);
  const int hi = std::clamp(std::max(a, b), 1, length + 1);
  if (lo == hi) return;
  // Widen to whole characters, walking from the start of the line concerned.
  int line = 0;
  int column = 0;
  ColumnFromPosition(lo, line, column);
  const size_t lineStart = static_cast<size_t>(GetLineStart(line) - 1);
  const std::string_view fromLine = std::string_view(text_).substr(lineStart);
  // Character boundaries are found by walking from a line start, which is always a character
  // start. The end may fall on a later line.
  const size_t first = lineStart + edit_chars::BoundaryAtOrBefore(fromLine, static_cast<size_t>(lo - 1) - lineStart);
  const size_t last = lineStart + edit_chars::BoundaryAtOrAfter(fromLine, static_cast<size_t>(hi - 1) - lineStart);
  std::string next;
  next.reserve(text_.size() - (last - first));
  next.append(text_, 0, first);
  next.append(text_, last, std::string::npos);
  int lastLine = 0;
  // lastLine is the line of the first byte after the removed stretch, taken before the text
  // changes.
  ColumnFromPosition(static_cast<int>(last) + 1, lastLine, column);
  // The old tables are copied first because SetText replaces them.
  const std::vector<EditLine> oldLines = lines_;
  const std::vector<MeasuredSize> oldSizes = sizes_;
  const std::vector<char> oldMeasured = measured_;
  SetText(next, multiLine, inputMode_, maskChar_);
  if (multiLine & 1) KeepMeasuresAround(oldLines, oldSizes, oldMeasured, line, lastLine);
}

void Ex_EditBuffer::InsertText(int position, std::string_view text, int multiLine) {
  const int length = GetLength();
  position = std::clamp(position, 1, length + 1);
  int line = 0;
  int column = 0;
  ColumnFromPosition(position, line, column);
  // Turning the position into a column and back moves a position inside a character, or inside a
  // CR LF, to the character start or the line end before it.
  const size_t at = static_cast<size_t>(PositionFromColumn(line, column) - 1);
  std::string next;
  next.reserve(text_.size() + text.size());
  next.append(text_, 0, at);
  next.append(text);
  next.append(text_, at, std::string::npos);
  const std::vector<EditLine> oldLines = lines_;
  const std::vector<MeasuredSize> oldSizes = sizes_;
  const std::vector<char> oldMeasured = measured_;
  SetText(next, multiLine, inputMode_, maskChar_);
  if (multiLine & 1) KeepMeasuresAround(oldLines, oldSizes, oldMeasured, line, line);
}

std::string Ex_EditBuffer::GetText() const {
  // A copy is returned, so the caller's string stays whole even if the text is replaced on another
  // thread.
  std::lock_guard lock(textLock_);
  return text_;
}

RectF Ex_EditBuffer::GetLineRect(int line) const {
  if (!IsValidLine(line)) return RectF{};
  return lines_[static_cast<size_t>(line - 1)].rect;
}

int Ex_EditBuffer::GetLineStart(int line) const {
  if (!IsValidLine(line)) return 0;
  return lines_[static_cast<size_t>(line - 1)].start;
}

int Ex_EditBuffer::LineColumns(int line) const {
  if (!IsValidLine(line)) return 0;
  const size_t start = static_cast<size_t>(GetLineStart(line) - 1);
  return edit_chars::CountChars(std::string_view(text_).substr(start, LineEnd(line) - start));
}

int Ex_EditBuffer::PositionFromColumn(int line, int column) const {
  if (!IsValidLine(line)) return 0;
  const size_t start = static_cast<size_t>(GetLineStart(line) - 1);
  const std::string_view visible = std::string_view(text_).substr(start, LineEnd(line) - start);
  // The position is that of the byte after the first `column` characters of the line, with a
  // negative column treated as 0. On a line starting at 1, column 2 gives position 3.
  return static_cast<int>(start + edit_chars::BytesOfChars(visible, std::max(column, 0))) + 1;
}

void Ex_EditBuffer::ColumnFromPosition(int position, int& line, int& column) const {
  position = std::clamp(position, 1, GetLength() + 1);
  const auto after = std::upper_bound(lines_.begin(), lines_.end(), position,
                                      [](int p, const EditLine& l) { return p < l.start; });
  line = static_cast<int>(after - lines_.begin());  // at least 1: line 1 starts at 1
  const size_t start = static_cast<size_t>(GetLineStart(line) - 1);
  // A position inside the CR LF counts as the end of its line.
  const size_t end = std::min(LineEnd(line), static_cast<size_t>(position - 1));
  // Count whole characters before the position; one it splits is not counted.
  const std::string_view visible = std::string_view(text_).substr(start, LineEnd(line) - start);
  column = 0;
  for (size_t i = 0; start + i < end;) {
    const size_t next = i + static_cast<size_t>(edit_chars::CharBytesAt(visible, i));
    // A character that would cross the position is not counted, so a position inside a multi-byte
    // character gives the column before that character.
    if (start + next > end) break;
    i = next;
    ++column;
  }
}
