#pragma once
// Ex_EditBuffer: the text model of the edit box.
//
// It holds the whole text as one code page 936 byte string, splits it into
// lines at CR LF pairs and keeps every line's first byte and measured
// rectangle, the widest line, the total height and the size of a reference
// character. It knows nothing of caret or selection: the edit box converts
// its (line, column) positions to byte positions and asks for bytes to be
// inserted or deleted. Positions are 1-based bytes; length + 1 is the end.
//
// Threads: the edit box's thread is the only writer. GetText may be called
// from any thread and always returns a whole text, never one half edited.
#include <windows.h>

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/gdiplus_api.h"
#include "ui/gfx/rect_f.h"

// Input modes of the edit box; the buffer only cares about masking.
namespace edit_input_mode {
inline constexpr int kNormal = 0;
inline constexpr int kReadOnly = 1;
inline constexpr int kMasked = 2;
inline constexpr int kInteger = 3;
inline constexpr int kDecimal = 4;
}  // namespace edit_input_mode

struct EditLine {
  int start = 0;  // 1-based byte position of the line's first byte
  RectF rect;     // x 0, y = top in text coordinates, measured width and height
};

class Ex_EditBuffer {
 public:
  Ex_EditBuffer() = default;
  virtual ~Ex_EditBuffer() = default;
  Ex_EditBuffer(const Ex_EditBuffer& other);
  Ex_EditBuffer& operator=(const Ex_EditBuffer& other);

  // Stores the text: a single-line buffer (bit 1 of multiLine clear) keeps
  // only what comes before the first CR LF; every LF without a CR before it
  // and every NUL byte is removed; a multi-line buffer ends a line at every
  // CR LF. Lines must be measured again before their rectangles are used.
  virtual void SetText(std::string_view text, int multiLine, int inputMode, std::string_view maskChar);
  // Measures every line's display text in `layoutRect` (width and height 0
  // = unlimited when scrollMask has bit 1; height unlimited, wrapping, when
  // scrollMask is 2). Only lines an edit touched (and their neighbours) are
  // measured again when the settings are unchanged, so a keystroke costs a
  // GDI+ measure or two, not one per line.
  virtual void MeasureLines(GpGraphics* graphics, const RectF& layoutRect, GpFont* font, GpStringFormat* format,
                            int scrollMask);
  // The bytes of a line without its CR LF (or `length` bytes from its
  // start); forDisplay masks it in masked mode (one mask character per
  // character). Empty for an invalid line.
  virtual std::string GetLineText(int line, std::optional<int> length = std::nullopt,
                                  std::optional<bool> forDisplay = std::nullopt) const;
  // The bytes between two positions, either order.
  virtual std::string GetRange(int a, int b) const;
  // Removes the bytes between two positions; a position inside a two-byte
  // character widens the range to take the whole character.
  virtual void DeleteRange(int a, int b, int multiLine);
  // Inserts `text` before `position`; a position inside a two-byte character
  // moves to that character's first byte.
  virtual void InsertText(int position, std::string_view text, int multiLine);
  // A copy of the whole text; safe from any thread.
  virtual std::string GetText() const;
  virtual int GetLineCount() const { return static_cast<int>(lines_.size()); }
  virtual int GetLineHeight() const { return lineHeight_; }
  virtual int GetCharWidth() const { return charWidth_; }
  virtual RectF GetLineRect(int line) const;
  virtual int GetLineStart(int line) const;
  virtual int GetTotalHeight() const { return totalHeight_; }
  virtual int GetMaxLineWidth() const { return maxLineWidth_; }
  virtual int GetLength() const { return static_cast<int>(text_.size()); }
  // The text bytes themselves: for the buffer's own thread only.
  virtual const char* GetTextData() const { return text_.c_str(); }
  virtual bool IsValidLine(int line) const { return line >= 1 && line <= GetLineCount(); }

  // Number of characters (columns) of a line; 0 for an invalid line.
  int LineColumns(int line) const;
  // Byte position of column `column` of `line`: the line's start plus the
  // bytes of its first `column` characters, limited to the line's end.
  // 0 for an invalid line.
  int PositionFromColumn(int line, int column) const;
  // The line holding byte position `position` and the column it starts
  // (its characters before it on that line).
  void ColumnFromPosition(int position, int& line, int& column) const;
  int InputMode() const { return inputMode_; }
  const std::string& MaskChar() const { return maskChar_; }
  // Forgets every line measure (a new font, for example).
  void ForgetMeasures() {
    measured_.assign(lines_.size(), 0);
    keptLong_ = KeptLong{};
  }

 private:
  struct MeasureSettings {
    GpFont* font = nullptr;
    GpStringFormat* format = nullptr;
    float width = 0;
    float height = 0;
    int scrollMask = 0;
    bool operator==(const MeasureSettings&) const = default;
  };
  struct MeasuredSize {
    float width = 0;
    float height = 0;
  };
  // The byte index (0-based) just past the line's visible text.
  size_t LineEnd(int line) const;
  void ReplaceText(std::string text, int multiLine);
  // After an edit of the old bytes [first, last) (0-based): keeps the
  // measures of the lines before and after it, the lines around it are
  // measured again.
  void KeepMeasuresAround(const std::vector<EditLine>& oldLines, const std::vector<MeasuredSize>& oldSizes,
                          const std::vector<char>& oldMeasured, int firstLine, int lastLine);

  // The last long line measured: its display text and size, from which the
  // next measure of that line after a small edit follows (MeasureByDifference).
  struct KeptLong {
    int line = 0;
    std::wstring text;
    MeasuredSize size;
    int steps = 0;  // measures by difference since it was measured whole
  };
  // The size of a long unwrapped line that differs from the kept one only
  // in its middle: the kept width plus the advance of the new middle less
  // that of the old one (the same in the line as on their own, when there is
  // no tab). False when the line must be measured whole.
  bool MeasureByDifference(GpGraphics* graphics, const RectF& layout, GpFont* font, GpStringFormat* format, int line,
                           const std::wstring& text, MeasuredSize& size) const;

  mutable std::mutex textLock_;  // held while text_ is replaced and while another thread copies it
  std::string text_;
  std::vector<EditLine> lines_{EditLine{1, {}}};
  int maxLineWidth_ = 0;
  int totalHeight_ = 0;
  int lineHeight_ = 0;
  int charWidth_ = 0;
  int inputMode_ = 0;
  std::string maskChar_ = "*";
  MeasureSettings measureSettings_;
  std::vector<MeasuredSize> sizes_;  // per line, valid where measured_ is set
  std::vector<char> measured_;
  KeptLong keptLong_;
};
