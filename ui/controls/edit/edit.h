#pragma once
// Ex_Edit: the toolkit's text entry control.
//
// A single-line or multi-line edit box drawn with GDI+: its own caret,
// mouse and keyboard selection, the clipboard, a right-click menu, Chinese
// input through the input method, input modes (read-only, masked, integer,
// decimal), scroll bars for multi-line boxes and a change handler. The text
// lives in an Ex_EditBuffer; the box keeps the caret and the selection as
// (line, column) pairs, a column counting the characters (UTF-16 units)
// before it on its line, and converts them to byte positions to edit.
//
// The operations are spread over small files: edit.cpp (creation, events,
// properties), edit_render.cpp (painting), edit_geometry.cpp (points,
// lines and caret rectangles), edit_editing.cpp (inserting, deleting,
// clipboard commands), edit_keys.cpp (keys, characters, IME), edit_mouse.cpp
// (mouse, wheel, context menu), edit_caret.cpp (the drawn caret).
#include <windows.h>
#include <imm.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/gfx/argb_color.h"
#include "ui/controls/edit/edit_buffer.h"
#include "ui/controls/edit/edit_line_ruler.h"
#include "ui/controls/scroll_bar/scroll_bar.h"
#include "ui/core/control.h"
#include "base/handles.h"
#include "ui/gfx/surface.h"
#include "ui/core/toolkit_messages.h"

struct PaintContext;
class Ex_MenuModel;

// Called after every change of the text: (parent control or nullptr, the box).
using EditChangeHandler = std::function<void(Ex_Control* parent, Ex_Control* edit)>;

// The optional arguments of Ex_Edit::Create; an absent one takes the default noted beside it.
struct EditOptions {
  std::optional<std::string> text;        // code page 936; empty
  std::optional<ArgbColor> textColour;    // MakeArgb(black, 230)
  std::optional<ArgbColor> backColour;    // MakeArgb(white, 160)
  // When none of the three font arguments is given the box shares DefaultFont.
  std::optional<std::string> fontName;    // the default font's family
  std::optional<int> fontSize;            // 12 pixels
  std::optional<int> fontStyle;           // regular
  std::optional<bool> multiLine;          // single line
  std::optional<int> inputMode;           // edit_input_mode::kNormal
  std::optional<std::string> maskChar;    // "*"
  std::optional<int> scrollBars;          // 3 for a multi-line box; always 0 for a single-line box
  std::optional<ArgbColor> border;        // MakeArgb(black, 80)
  std::optional<bool> visible;            // shown
};

// scrollBars bits.
namespace edit_scroll_bar {
inline constexpr int kHorizontal = 1;
inline constexpr int kVertical = 2;
}  // namespace edit_scroll_bar

// The commands of the edit context menu: the character codes of X, C, V, A.
namespace edit_command {
inline constexpr int kCut = 'X';
inline constexpr int kCopy = 'C';
inline constexpr int kPaste = 'V';
inline constexpr int kSelectAll = 'A';
}  // namespace edit_command

// The most text a box holds; pastes beyond it are cut (a single line is
// drawn whole on every paint, so it gets less room than a multi-line box).
inline constexpr size_t kSingleLineCapacity = 64 * 1024;
inline constexpr size_t kMultiLineCapacity = 2 * 1024 * 1024;

// How UpdateCaret leaves the caret.
enum class CaretUpdate {
  kHide,     // off the surface (a blink, or the box without the focus)
  kBlinkOn,  // drawn where it is; the blink goes on
  kRestart,  // drawn at its place now, the blink starting over and the system caret following
};

// Whether Render measures the lines again before it paints.
enum class EditLayout { kKept, kMeasureAgain };
// Whether GetCaretRect first scrolls the box to show the caret.
enum class CaretScroll { kStay, kIntoView };
// Whether DeleteSelection repaints and raises the change event itself, or
// leaves both to the insertion it is part of.
enum class DeletionReport { kReport, kQuiet };

// What UpdateScrollBars does.
enum class ScrollBarUpdate {
  kPlace,   // places the bars and takes their room from textRect
  kRanges,  // sets their maxima from the measured text
};

class Ex_Edit : public Ex_Control {
 public:
  Ex_Edit() = default;
  // The caret and the host window's input context belong to the host: a box
  // that ends while created gives them back; the base tears down the rest.
  ~Ex_Edit() override;

  static constexpr int kClassId = 9;
  int ClassId() const override { return kClassId; }
  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
  // Caret placing, drag and word or line selection; the right-click menu.
  LRESULT OnMouse(const MouseEvent& event) override;
  // Keys (HandleKey) and typed characters.
  LRESULT OnKey(const KeyEvent& event) override;
  LRESULT OnWheel(const WheelEvent& event) override;
  // The composition window's place, and a finished input-method result.
  LRESULT OnIme(const ImeEvent& event) override;
  // The edit menu's commands (RunCommand).
  LRESULT OnCommand(const CommandEvent& event) override;

  // --- Operations ---
  // Scroll handlers of the bars: pos is the bar's position (0 or more).
  virtual void SetScrollY(int pos);
  virtual void SetScrollX(int pos);
  // Paints the box, measuring the lines again first when `layout` says so.
  virtual void Render(EditLayout layout);
  virtual void RenderLines(PaintContext& context);
  virtual void RenderLine(int line, const RectF& lineRect, PaintContext& context);
  // The line whose rectangle holds y (text coordinates), searched from startLine.
  virtual int LineFromY(int y, int startLine);
  // The character boundary nearest to a host-window point, and its line.
  virtual int CharFromPoint(int x, int y, int& line);
  // The caret rectangle (control-local, width 1) after character `index`
  // (column - 1) of `line`; an index past the line is pulled back to its
  // last character. With CaretScroll::kIntoView the box scrolls to show it first.
  virtual RectF GetCaretRect(int line, int& index, CaretScroll scroll, int extra = 0);
  virtual void UpdateScrollBars(ScrollBarUpdate update);
  // A key press: navigation, editing keys, Ctrl + a command's letter. 0 = handled, -1 = not.
  virtual int HandleKey(const KeyEvent& event);
  // An edit_command (the menu's, or Ctrl + its letter). 0 = handled, -1 = not.
  virtual int RunCommand(int command);
  virtual void InsertAtCaret(const std::string& text);
  // Removes the selection. True when something was removed (always in read-only mode).
  virtual bool DeleteSelection(DeletionReport report);
  virtual void UpdateCaret(CaretUpdate update);
  virtual std::string GetSelectedText();
  virtual int ByteIndexFromColumn(int line, int column);
  // Creates the box (classId 9, I-beam cursor). nullptr when the parent is not valid.
  virtual Ex_Control* Create(HWND host, float x, float y, float width, float height, const EditOptions& options = {});
  virtual Ex_Control* Create(Ex_Control* parentControl, float x, float y, float width, float height,
                             const EditOptions& options = {});
  // With a text: replaces the text (caret at the start, or at the end with
  // caretAtEnd) and returns it. Without: a copy of the current text. Both
  // are safe from any thread; a reader never sees a half-edited text.
  virtual std::string Text(std::optional<std::string> text = std::nullopt, std::optional<bool> caretAtEnd = std::nullopt);
  virtual int HasText(const std::string& text) { return text.empty() ? 0 : 1; }
  virtual void SetTextColour(ArgbColor colour);
  virtual ArgbColor BackColour(std::optional<ArgbColor> colour = std::nullopt);
  virtual int InputMode(std::optional<int> mode = std::nullopt);
  // Lets a derived class change textRect before the bars are placed.
  virtual int LayoutHook(PaintContext& context, RectF& area, int flag);
  // Sees every event but input first; a result other than -1 is the event's result.
  virtual int MessageHook(UINT msg, WPARAM wparam, LPARAM lparam);
  virtual int SetChangeHandler(EditChangeHandler handler);
  virtual void FreeFont();
  virtual int RaiseChangeEvent();

  // The menu right-clicks open; the shared EditContextMenu unless set.
  void SetContextMenu(Ex_MenuModel* menu) { contextMenu = menu; }
  // True when the selection is not empty.
  bool HasSelection() const { return anchorLine != caretLine || anchorColumn != caretColumn; }

  // --- Fields ---
  Ex_EditBuffer buffer;
  UniqueGpStringFormat stringFormat;
  RectF lineArea;  // control-local text area before the bars take their share
  RectF textRect;  // lineArea less the bars
  GpFont* font = nullptr;  // DefaultFont unless the box has one of its own (ownFont)
  UniqueGpBrush textBrush;
  ArgbColor textColour = 0;
  ArgbColor backColour = 0;
  ArgbColor border = 0;
  int inputMode = 0;
  std::string maskChar;
  bool multiLine = false;
  int scrollBars = 0;
  int firstVisibleLine = 0;
  int lastDrawnLine = 0;
  int scrollY = 0;  // 0 or negative
  int scrollX = 0;
  int anchorLine = 0;
  int caretLine = 0;
  int anchorColumn = 0;
  int caretColumn = 0;
  std::unique_ptr<Ex_ScrollBar> hScrollBar;  // child bars of a multi-line box
  std::unique_ptr<Ex_ScrollBar> vScrollBar;
  RectF previousCaretRect;
  RectF caretRect;
  int caretBlink = 0;  // odd = the caret is drawn
  HIMC savedImeContext = nullptr;
  bool doubleClicked = false;
  DWORD doubleClickTime = 0;
  EditChangeHandler onChange;
  MemorySurface caretBackup;  // the 1-pixel column under the caret
  Ex_MenuModel* contextMenu = nullptr;
  // A long unwrapped line is drawn from its visible stretch, word by word
  // from kept text runs. Off: every line is drawn whole, the picture the
  // stretch must match (for tests).
  bool drawVisibleStretchOnly = true;

 protected:
  void OnEndPaint(PaintContext& context) override;

 private:
  Ex_Control* CreateCommon(HWND host, Ex_Control* parentControl, float x, float y, float width, float height,
                           const EditOptions& options);
  void OnCreate();
  // The kept column of composition pixels under the caret, at the window's scale.
  void CreateCaretBackup();
  void CreateScrollBars();
  void OnDestroy();
  // Destroys the caret of a focused box and gives the host window back the
  // input context a restricted input mode took away.
  void ReleaseHostState();
  void OnSetText(const std::string& text, bool caretAtEnd);
  void OnFocusGained();
  void OnFocusLost();
  void OnTimer();
  void OnCharacter(int code);
  void OnImeStart();
  void OnImeResult();
  void OnPress(const MouseEvent& event);
  void OnPointerMove(const MouseEvent& event);
  void OnContextMenu();
  // Paints only the strip of one line (a keystroke that changed nothing
  // else) and recomposes only that strip. Glyphs stay inside their line's
  // box, so the neighbours need no redrawing.
  void RenderLineStrip(int line);
  // What a change of the text may leave unchanged; after it, the one line
  // strip is painted when nothing else changed, else the whole box.
  struct LayoutState {
    int lineCount = 0;
    int totalHeight = 0;
    int scrollX = 0;
    int scrollY = 0;
    int caretLine = 0;
    bool selection = false;
    bool operator==(const LayoutState&) const = default;
  };
  LayoutState CurrentLayout() const;
  void RenderAfterEdit(const LayoutState& before);
  // Caret moved by a key or the mouse: rectangle, bars, paint, caret.
  void AfterCaretMove();
  void SelectAll();
  void CopySelection();
  void Paste();
  // A piece of a long line drawn on its own: the characters [begin, begin +
  // length) of its display text, at x from the line's first character, with
  // its advance.
  struct LineRun {
    int begin = 0;
    int length = 0;
    float x = 0;
    float width = 0;
  };
  // The runs of a long unwrapped line that cover what the box shows, word by
  // word. False: the line is drawn whole.
  bool VisibleRuns(int line, const std::wstring& text, const RectF& lineRect, std::vector<LineRun>& runs);
  // Draws the line's text at `layout`: whole, or the runs given, each from a
  // kept picture where it can be.
  void DrawLineText(GpGraphics* g, const std::wstring& text, const GpRectF& layout, const std::vector<LineRun>* runs,
                    ArgbColor colour, GpBrush* brush);
  // The box of a character of a line as laying out the whole line gives it.
  bool MeasureChar(int line, const std::wstring& text, int index, const RectF& layout, RectF& box);
  // The line's display text as UTF-16 (an empty line as `emptyAs`).
  std::wstring DisplayLine(int line, const wchar_t* emptyAs = L"") const;
  // The layout the buffer measured lines in: unlimited unless wrapping.
  RectF MeasureLayout(const RectF& lineRect) const;
  void MeasureLines();
  float SingleLineHeight() const;
  void KeepCaretLineValid();
  // Limits scrollY and scrollX to the text and moves the bars along.
  void ClampScroll();
  size_t Capacity() const { return multiLine ? kMultiLineCapacity : kSingleLineCapacity; }

  UniqueGpFont ownedFont_;  // the box's own font, when it has one
  UniqueGpStringFormat runFormat_;  // stringFormat without tab stops, not wrapping: for runs drawn from kept pictures
  Ex_EditLineRuler ruler_;
  std::wstring pendingImeEcho_;  // an inserted IME result whose WM_CHAR echo is still due
  bool caretDrawn_ = false;     // the caret's pixels are on the composition surface
  bool backupValid_ = false;    // caretBackup holds the clean column under the caret
  int caretHeight_ = 0;
  RectF focusRect_;  // where the focus frame is drawn, control-local
  std::optional<RectF> stripClip_;  // set while only one line's strip is painted
  int backupX_ = 0;  // where the kept column and the drawn caret are, window coordinates
  int backupY_ = 0;
  int backupHeight_ = 0;
};
