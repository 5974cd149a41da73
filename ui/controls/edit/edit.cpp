/*
 * The text box control: its options become an owned or shared font, a text brush, two string
 * formats and a text buffer before the base control is created. Events pass through MessageHook
 * and then a switch that sends each one to a handler. The caret, anchor and first visible line are
 * 1-based line numbers, and columns are 0-based. While focused, the box blinks its own caret on a
 * timer whose id is the `this` pointer. For non-normal input modes the host's input-method context
 * is detached and saved, and it is put back on focus loss, destruction or a switch to normal mode.
 * Text set from any thread reaches OnSetText through SendEvent.
 */
#include "ui/controls/edit/edit.h"

#include <algorithm>

#include "ui/core/paint_context.h"
#include "ui/gfx/shapes.h"
#include "ui/gfx/string_format.h"
#include "ui/core/toolkit.h"
#include "ui/core/window.h"
#include "ui/gfx/dpi_scale.h"

namespace {

// Used only when some font argument is given but the size is not.
constexpr int kDefaultFontSize = 12;
// Blink period of the timer that OnFocusGained starts and OnTimer serves.
constexpr UINT kBlinkMs = 500;

// The box answers the native text messages under their own numbers, with
// its own parameters: WM_SETTEXT (wparam: const std::string*, lparam:
// caretAtEnd) and WM_GETTEXT (lparam: std::string* that receives a copy).
constexpr UINT kSetTextEvent = WM_SETTEXT;
constexpr UINT kGetTextEvent = WM_GETTEXT;

// String format flags: NoFontFallback, MeasureTrailingSpaces, NoClip; LineLimit for wrapping boxes.
constexpr int kEditFormatFlags = 0x400 | 0x800 | 0x4000;
// Added only when scrollBars is exactly kVertical (see the format built in CreateCommon).
constexpr int kLineLimitFlag = 0x2000;

}  // namespace

// Both Create overloads pass exactly one of host window or parent control to CreateCommon.
Ex_Control* Ex_Edit::Create(HWND host, float x, float y, float width, float height, const EditOptions& options) {
  return CreateCommon(host, nullptr, x, y, width, height, options);
}

Ex_Control* Ex_Edit::Create(Ex_Control* parentControl, float x, float y, float width, float height,
                            const EditOptions& options) {
  return CreateCommon(nullptr, parentControl, x, y, width, height, options);
}

Ex_Control* Ex_Edit::CreateCommon(HWND host, Ex_Control* parentControl, float x, float y, float width, float height,
                                  const EditOptions& options) {
  // An already created box returns its existing handle unchanged.
  if (handle == this) return handle;
  // The box shares DefaultFont only when all three font arguments are absent. Otherwise the
  // missing ones are filled in, e.g. only fontSize 16 gives the default family at 16 px, regular.
  // A failed font falls back to DefaultFont while ownedFont_ stays empty.
  if (!options.fontName && !options.fontSize && !options.fontStyle) {
    ownedFont_.Reset();
    font = DefaultFont();
  } else {
    ownedFont_ = CreateFontByName(options.fontName.value_or(FontFamilyName(DefaultFont())),
                                  static_cast<float>(options.fontSize.value_or(kDefaultFontSize)),
                                  options.fontStyle.value_or(Gdiplus::FontStyleRegular));
    font = ownedFont_ ? ownedFont_.Get() : DefaultFont();
  }
  textColour = options.textColour.value_or(draw::MakeArgb(kBlack, 230));
  // SetTextColour rebuilds this brush whenever the colour changes.
  textBrush = draw::CreateSolidBrush(textColour);
  backColour = options.backColour.value_or(draw::MakeArgb(kWhite, 160));
  border = options.border.value_or(draw::MakeArgb(kBlack, 80));
  multiLine = options.multiLine.value_or(false);
  inputMode = options.inputMode.value_or(edit_input_mode::kNormal);
  maskChar = options.maskChar.value_or("*");
  // A single-line box never gets scroll bars, whatever the options say. A multi-line box gets both
  // by default.
  scrollBars = multiLine ? options.scrollBars.value_or(edit_scroll_bar::kHorizontal | edit_scroll_bar::kVertical) : 0;
  buffer.SetText(options.text.value_or(""), multiLine ? 1 : 0, inputMode, maskChar);

  Ex_StringFormat format;
  // For example, scrollBars == kVertical gives 0x4C00 | 0x2000 = 0x6C00, while both bars keep
  // 0x4C00.
  format.Create(kEditFormatFlags | (scrollBars == edit_scroll_bar::kVertical ? kLineLimitFlag : 0), std::nullopt,
                false);
  format.Trimming(Gdiplus::StringTrimmingNone);
  stringFormat.Reset(format.GetHandle());
  // A TAB in the text (pasted ones) advances to the next 8-pixel stop.
  const Gdiplus::REAL tabStops[] = {8.0f};
  GdipSetStringFormatTabStops(stringFormat.Get(), 1.0f, 1, tabStops);
  // Runs of a line that does not wrap hold no tab: the same format without
  // stops (which the kept runs need) and, with no width to wrap at, NoWrap.
  Ex_StringFormat runs;
  runs.Create(kEditFormatFlags | kStringFormatNoWrap, std::nullopt, false);
  runs.Trimming(Gdiplus::StringTrimmingNone);
  runFormat_.Reset(runs.GetHandle());
  ruler_.Forget();

  const RectF bounds{x, y, width, height};
  ControlOptions base;
  base.visible = options.visible.value_or(true);
  base.cursor = CursorSource::System(IDC_IBEAM);
  Ex_Control* created = parentControl ? Ex_Control::Create(parentControl, bounds, base)
                                      : Ex_Control::Create(host, bounds, base);
  // Undoes everything built above, so a failed box holds no font, brush or formats and its buffer
  // is empty.
  if (!created) {
    stringFormat.Reset();
    runFormat_.Reset();
    textBrush.Reset();
    FreeFont();
    buffer.SetText("", 0, 0, "*");
  }
  return created;
}

LRESULT Ex_Edit::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  // Any result other than -1 is returned as it is, and the switch is skipped.
  const LRESULT hooked = MessageHook(msg, wparam, lparam);
  if (hooked != -1) return hooked;
  switch (msg) {
    case WM_CREATE:
      OnCreate();
      return -1;
    case WM_DESTROY:
      OnDestroy();
      return -1;
    case kSetTextEvent:
      // A null wparam is ignored; a nonzero lparam puts the caret at the end.
      if (wparam) OnSetText(*reinterpret_cast<const std::string*>(wparam), lparam != 0);
      return -1;
    case kGetTextEvent:
      if (lparam) *reinterpret_cast<std::string*>(lparam) = buffer.GetText();
      // The buffer length is returned even when no string pointer is given.
      return buffer.GetLength();
    case WM_TIMER:
      // Only the blink timer keyed on this box counts; other timers of the host pass through.
      if (wparam == reinterpret_cast<WPARAM>(this)) OnTimer();
      return -1;
    case control_event::kFocusGained:
      OnFocusGained();
      return -1;
    case control_event::kFocusLost:
      OnFocusLost();
      return -1;
    case control_event::kResized:
      Render(EditLayout::kMeasureAgain);
      return -1;
    case control_event::kScaleChanged:
      // The kept column under the caret is in device pixels.
      CreateCaretBackup();
      return -1;
    case control_event::kAlphaChanged:
      if (hScrollBar) hScrollBar->Alpha(static_cast<int>(lparam));
      if (vScrollBar) vScrollBar->Alpha(static_cast<int>(lparam));
      return -1;
    default:
      return -1;
  }
}

void Ex_Edit::OnCreate() {
  firstVisibleLine = lastDrawnLine = anchorLine = caretLine = 1;
  anchorColumn = caretColumn = 0;
  scrollX = scrollY = 0;
  if (multiLine) CreateScrollBars();
  Render(EditLayout::kMeasureAgain);
  float fontHeight = 0;
  GdipGetFontHeight(font, graphics.Get(), &fontHeight);
  caretHeight_ = std::max(static_cast<int>(fontHeight + 3), buffer.GetLineHeight() + 2);
  int index = -1;
  caretRect = GetCaretRect(1, index, CaretScroll::kStay);
  previousCaretRect = caretRect;
  // The backup is 1 pixel wide and the caret height tall in device pixels, at least 1.
  CreateCaretBackup();
}

void Ex_Edit::CreateCaretBackup() {
  CreateMemorySurface(hostWindow, 1, std::max(1, DevicePixel(static_cast<float>(caretHeight_), DeviceScale())),
                      caretBackup);
  // The new surface holds nothing yet, so no saved pixels may be restored from it.
  backupValid_ = false;
  caretDrawn_ = false;
}

void Ex_Edit::CreateScrollBars() {
  // Children of the box: drawn over it, hit first, moved and destroyed with it.
  // Render places and sizes them.
  auto makeBar = [this](int orientation, bool shown, auto onScroll) {
    auto bar = std::make_unique<Ex_ScrollBar>();
    ScrollBarOptions options;
    options.orientation = orientation;
    options.visible = shown;
    options.maximum = 0;
    // Each bar starts as a thickness-sized square at the box origin. The scroll handler is
    // attached only when the bar was created, but the bar object is kept either way.
    if (bar->Create(this, rect.x, rect.y, kScrollBarThickness, kScrollBarThickness, options)) {
      bar->TransitionInterval(0);
      bar->SetScrollHandler(onScroll);
    }
    return bar;
  };
  // Scroll positions feed SetScrollY and SetScrollX, which store them negated as offsets.
  vScrollBar = makeBar(2, (scrollBars & edit_scroll_bar::kVertical) != 0, [this](int pos) { SetScrollY(pos); });
  hScrollBar = makeBar(kScrollHorizontal, (scrollBars & edit_scroll_bar::kHorizontal) != 0,
                       [this](int pos) { SetScrollX(pos); });
}

Ex_Edit::~Ex_Edit() {
  // Only a created box touches the host's caret and input-method state.
  if (IsCreated()) ReleaseHostState();
}

void Ex_Edit::ReleaseHostState() {
  // The system caret exists only while focused, because OnFocusGained creates it and OnFocusLost
  // destroys it.
  if (HasFocus()) DestroyCaret();
  if (savedImeContext) {
    ImmAssociateContext(hostWindow, savedImeContext);
    savedImeContext = nullptr;
  }
}

void Ex_Edit::OnDestroy() {
  // The timer is killed first, so no blink tick reaches the state released below.
  KillTimer(hostWindow, reinterpret_cast<UINT_PTR>(this));
  ReleaseHostState();
  caretBackup.Release();
  buffer.SetText("", 0, 0, "*");
  stringFormat.Reset();
  runFormat_.Reset();
  textBrush.Reset();
  FreeFont();
  hScrollBar.reset();
  vScrollBar.reset();
  scrollX = scrollY = 0;
  anchorLine = caretLine = anchorColumn = caretColumn = 0;
  firstVisibleLine = lastDrawnLine = 0;
  caretRect = previousCaretRect = RectF{};
  caretBlink = 0;
  caretDrawn_ = backupValid_ = false;
  pendingImeEcho_.clear();
}

std::string Ex_Edit::Text(std::optional<std::string> text, std::optional<bool> caretAtEnd) {
  if (!text) return buffer.GetText();
  // The change runs on the window's thread, whichever thread asks for it.
  SendEvent(kSetTextEvent, reinterpret_cast<WPARAM>(&*text), caretAtEnd.value_or(false) ? 1 : 0);
  // Returns the requested text as given, not the buffer read back.
  return *text;
}

void Ex_Edit::OnSetText(const std::string& text, bool caretAtEnd) {
  buffer.SetText(text, multiLine ? 1 : 0, inputMode, maskChar);
  scrollX = scrollY = 0;
  anchorLine = caretLine = 1;
  anchorColumn = caretColumn = 0;
  firstVisibleLine = lastDrawnLine = 1;
  pendingImeEcho_.clear();
  MeasureLines();
  UpdateScrollBars(ScrollBarUpdate::kRanges);
  int index = -1;
  if (caretAtEnd) {
    caretLine = anchorLine = buffer.GetLineCount();
    caretColumn = anchorColumn = buffer.LineColumns(caretLine);
    index = caretColumn - 1;
    caretRect = GetCaretRect(caretLine, index, CaretScroll::kIntoView);
  } else {
    caretRect = GetCaretRect(1, index, CaretScroll::kStay);
  }
  previousCaretRect = caretRect;
  Render(EditLayout::kKept);
  // A focused box restarts its blink; an unfocused one must not keep a blink timer.
  if (HasFocus()) {
    UpdateCaret(CaretUpdate::kRestart);
  } else {
    KillTimer(hostWindow, reinterpret_cast<UINT_PTR>(this));
  }
  // The change handler runs on every text set, even when the text is the same.
  RaiseChangeEvent();
}

void Ex_Edit::OnFocusGained() {
  // Killing first restarts the 500 ms cycle from this moment.
  KillTimer(hostWindow, reinterpret_cast<UINT_PTR>(this));
  SetTimer(hostWindow, reinterpret_cast<UINT_PTR>(this), kBlinkMs, nullptr);
  // The system caret is never shown; it only tells the input method where the caret is.
  CreateCaret(hostWindow, nullptr, 1, caretHeight_);
  // The context is saved only once, so a repeated focus gain cannot overwrite the saved one with
  // null.
  if (inputMode != edit_input_mode::kNormal && !savedImeContext) {
    savedImeContext = ImmAssociateContext(hostWindow, nullptr);
  }
  Render(EditLayout::kKept);
  UpdateCaret(CaretUpdate::kRestart);
}

void Ex_Edit::OnFocusLost() {
  if (savedImeContext) {
    ImmAssociateContext(hostWindow, savedImeContext);
    savedImeContext = nullptr;
  }
  KillTimer(hostWindow, reinterpret_cast<UINT_PTR>(this));
  // Losing focus collapses the selection onto the caret.
  anchorLine = caretLine;
  anchorColumn = caretColumn;
  UpdateCaret(CaretUpdate::kHide);
  DestroyCaret();
  Render(EditLayout::kKept);
}

// An odd caretBlink shows the caret and an even one hides it.
void Ex_Edit::OnTimer() { UpdateCaret((caretBlink & 1) != 0 ? CaretUpdate::kBlinkOn : CaretUpdate::kHide); }

void Ex_Edit::SetTextColour(ArgbColor colour) {
  textColour = colour;
  textBrush = draw::CreateSolidBrush(colour);
  Render(EditLayout::kKept);
}

ArgbColor Ex_Edit::BackColour(std::optional<ArgbColor> colour) {
  if (colour) {
    backColour = *colour;
    Render(EditLayout::kKept);
  }
  return backColour;
}

int Ex_Edit::InputMode(std::optional<int> mode) {
  // An absent or unchanged mode returns at once without re-splitting the text.
  if (!mode || *mode == inputMode) return inputMode;
  inputMode = *mode;
  // The buffer shows masks only in masked mode; it keeps the text either
  // way. Its lines are split anew and unmeasured, and masks are not as wide
  // as the characters they stand for: measure, scroll and paint again.
  buffer.SetText(buffer.GetText(), multiLine ? 1 : 0, inputMode, maskChar);
  // Before creation only the buffer changes; there is no host or layout to update.
  if (!handle) return inputMode;
  if (HasFocus()) {
    // As on gaining focus: only a normal box takes the input method.
    if (inputMode != edit_input_mode::kNormal && !savedImeContext) {
      savedImeContext = ImmAssociateContext(hostWindow, nullptr);
    } else if (inputMode == edit_input_mode::kNormal && savedImeContext) {
      ImmAssociateContext(hostWindow, savedImeContext);
      savedImeContext = nullptr;
    }
  }
  pendingImeEcho_.clear();
  KeepCaretLineValid();
  MeasureLines();
  ClampScroll();
  AfterCaretMove();
  return inputMode;
}

int Ex_Edit::LayoutHook(PaintContext&, RectF&, int) { return 0; }

int Ex_Edit::MessageHook(UINT, WPARAM, LPARAM) { return -1; }

// Always reports success, even for an empty handler.
int Ex_Edit::SetChangeHandler(EditChangeHandler handler) {
  onChange = std::move(handler);
  return 1;
}

void Ex_Edit::FreeFont() {
  ownedFont_.Reset();
  font = nullptr;
  // Cached measures depend on the font, so they go with it.
  buffer.ForgetMeasures();
  ruler_.Forget();
}

int Ex_Edit::RaiseChangeEvent() {
  if (!onChange) return 0;
  // The handler may replace itself or destroy the box: run a copy.
  const EditChangeHandler handler = onChange;
  // The local copy keeps the callable alive even if it reassigns onChange.
  handler(parent, this);
  return 1;
}

void Ex_Edit::SetScrollY(int pos) {
  const int old = scrollY;
  // The offset is the negated position, and the caret moves by the difference. For example, going
  // from pos 10 to 30 takes scrollY from -10 to -30, so caretRect.y moves by -20.
  scrollY = -pos;
  caretRect.y += static_cast<float>(scrollY - old);
  Render(EditLayout::kKept);
}

void Ex_Edit::SetScrollX(int pos) {
  const int old = scrollX;
  scrollX = -pos;
  caretRect.x += static_cast<float>(scrollX - old);
  Render(EditLayout::kKept);
}
