#pragma once
// Ex_Window: a toolkit window attached to an existing native window.
//
// It replaces the native window's procedure with its own WindowProc, owns
// the window's off-screen surfaces, holds the tree of top-level controls and
// the hover, press and focus identities, and recomposes areas on request.
// The address of the object is its handle ("Ex_Wnd_Control" on the host).
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/gdiplus_api.h"
#include "base/handles.h"
#include "ui/core/input_events.h"
#include "ui/core/native_callback.h"
#include "ui/gfx/rect_f.h"
#include "ui/gfx/dpi_scale.h"
#include "ui/core/redraw_queue.h"
#include "ui/core/window_decoration.h"
#include "ui/core/window_picture_cache.h"
#include "ui/gfx/surface.h"
#include "ui/core/window_animations.h"

class Ex_Control;
struct CursorSource;
struct EventBlock;

struct WindowSize {
  int width = 0;
  int height = 0;
};

// The logical size of a window `device` pixels large at `scale`.
inline WindowSize LogicalSizeOf(WindowSize device, float scale) {
  if (IsUnitScale(scale)) return device;
  return WindowSize{static_cast<int>(std::lround(device.width / scale)),
                    static_cast<int>(std::lround(device.height / scale))};
}

// Encoded image bytes (JPEG, PNG, ...) as a caller holds them; only read during the call.
using WindowImageBytes = std::span<const std::uint8_t>;

// The same picture drawn for another density: `scale` device pixels to the
// logical pixel (1.5 holds a picture one and a half times as large).
struct ScaledImageBytes {
  float scale = 1.0f;
  WindowImageBytes bytes;
};

// The hooks through which an application observes a window. A hook that is
// empty is not called.
// messageHook: sees every message first; any result other than -1 is
// returned at once.
using WindowMessageHook = std::function<LRESULT(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)>;
// Control hooks (mouse down/up, click, double click, right down/up, enter,
// leave, focus gained/lost): the control concerned and its classId.
using WindowControlHook =
    std::function<void(HWND hwnd, Ex_Control* control, WPARAM wparam, LPARAM lparam, int classId)>;
// paintHook: after the background was drawn, on the composition graphics.
using WindowPaintHook = std::function<void(HWND hwnd, GpGraphics* graphics, int width, int height)>;
// sizeHook: after the window's size changed.
using WindowSizeHook = std::function<void(HWND hwnd, int width, int height)>;

// captionFlags bits; a window's captionFlags is an int that ORs them.
namespace caption_flag {
enum CaptionFlag : int {
  kIcon = 1,
  kTitle = 2,
  kClose = 4,
  kMaximize = 8,
  kMinimize = 16,
  kMenu = 32,
  kSkin = 64,
  kMessage = 128,
  kSettings = 256,
  kFrame = 512,             // always set by Create
  kStandardCaption = 1024,  // icon, title, close (+ maximise/minimise as the native style has them)
};
}  // namespace caption_flag

// frameStyle values; any other value draws rounded corners, so the field
// stays an int.
namespace window_frame {
enum FrameStyle : int {
  kSquare = 0,
  kNone = 1,  // no frame: the image only
  kRounded = 7,
};
}  // namespace window_frame

// backgroundLayout values.
namespace background_layout {
enum BackgroundLayout : int {
  kNaturalSize = 0,  // at the inner origin
  kStretch = 1,      // over the inner rectangle
  kCentre = 2,       // centred in the window
};
}  // namespace background_layout

// RenderWindow modes.
namespace render_mode {
enum RenderMode : int {
  kPresent = 0,   // present the whole window (size changes)
  kFadeIn = 1,    // fade in over five 50 ms steps
  kDeferred = 2,  // leave the screen to WM_PAINT (creation)
};
}  // namespace render_mode

// Why a control is asked to take the focus; the cause decides which
// controls may take it (all of them visible, enabled and focusable).
enum class FocusCause {
  kProgram,   // the application or a control asks (also message 10240): a control that takes Tab stops
  kKeyboard,  // Tab: as kProgram, and the control shows the keyboard focus cue
  kControl,   // a control keeps the focus for itself (a menu item while its sub-menu is open): Tab stop or not
};

// Window-wide keyboard shortcut: Alt + `key` clicks `control`.
struct Accelerator {
  int key = 0;  // character code
  Ex_Control* control = nullptr;
};

// The optional arguments of Ex_Window::Create; an absent one takes the
// default noted beside it.
struct WindowCreateOptions {
  std::optional<WindowImageBytes> backgroundImage;  // none: a plain colour background
  // Larger pictures of backgroundImage for denser screens; the window draws
  // the one nearest its scale (copied: the caller's bytes are not kept).
  std::vector<ScaledImageBytes> backgroundImageVariants;
  std::optional<COLORREF> backgroundColour;         // the image's mean colour (black without an image); CLR_INVALID = absent
  std::optional<int> captionFlags;                  // 1024: the standard caption; 0 = no caption bar
  std::optional<int> layeredAlpha;                  // -1: not layered
  std::optional<int> backgroundLayout;              // a background_layout value; kNaturalSize
  std::optional<int> frameStyle;                    // window_frame::kRounded
  std::optional<bool> presentOnCreate;              // true
  std::optional<bool> resizable;                    // whether the native style has WS_THICKFRAME
  std::optional<bool> draggable;                    // true
  std::optional<bool> featherImageEdges;            // true
  std::optional<bool> blurBehind;                   // true on OS major version 6; only for layered windows
  std::optional<RECT> nineSliceMargins;             // empty: frameStyle 1 draws the image plainly
  std::optional<HWND> backgroundSource;             // a toolkit window whose image and colour are borrowed
  // false: the tooltip window is made with the window. true: when a control
  // first shows a tooltip (a short-lived popup opens sooner without it).
  std::optional<bool> tooltipOnDemand;
};

class Ex_Window {
 public:
  Ex_Window();
  // A window still attached when its object ends is detached first.
  ~Ex_Window();
  Ex_Window(const Ex_Window&) = delete;
  Ex_Window& operator=(const Ex_Window&) = delete;

  // --- Operations ---

  LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam);
  // Queues an area for recomposition: kind 1 renders at once, 0 appends, 2 goes first.
  void OnInvalidate(const RectF& area, int kind);
  // Makes the tooltip follow `control`; without `text` the control's own tooltip text is shown.
  void SetControlTooltip(Ex_Control* control, std::optional<std::string> text = std::nullopt);
  // Undoes Create: restores the native procedure and releases every control, surface and handle.
  void Detach(HWND hostHwnd);
  // Turns a native top-level window into a toolkit window: strips its
  // frame, subclasses it, builds the surfaces, the caption bar and the
  // tooltip and renders background, frame and shadow. False (and nothing
  // changed) for an invalid window or one already attached.
  bool Create(HWND hostHwnd, const WindowCreateOptions& options = {});
  // The bare attachment Create starts with: subclasses the window and builds
  // the surfaces at the window's size, nothing else (no frame change, no
  // caption bar, no render). For hosts that draw their own background.
  bool Attach(HWND hostHwnd);
  // Presents `area` of the composition surface, or the whole window.
  void PresentAll(std::optional<RectF> area = std::nullopt);
  // WM_SIZE: a real change of the window rectangle's size stores it, calls
  // the size hook, rebuilds the surfaces and renders the window anew.
  // SIZE_MINIMIZED is ignored.
  void OnSize(HWND hostHwnd, WPARAM sizeType, LPARAM lparam = 0);
  // Properties: set with a value, always return the current one. A new
  // frame style renders the window anew.
  bool Draggable(std::optional<bool> value = std::nullopt);
  int FrameStyle(std::optional<int> value = std::nullopt);
  // Full redraw of background, frame, shadow and controls. New image bytes
  // replace the background image; a colour (not CLR_INVALID) replaces the
  // background colour. `mode` is a render_mode.
  void RenderWindow(std::optional<WindowImageBytes> imageBytes, std::optional<COLORREF> colour,
                    render_mode::RenderMode mode);
  // Lays the caption bar out for the window's size.
  void LayoutCaptionBar();
  void SetShadowColour(int value);
  // Shows the window: type 0 at once, other types with AnimateShow over `durationMs` (200).
  void Show(int animationType, std::optional<int> durationMs = std::nullopt);
  void SetCloseAnimation(int type);
  // WM_CLOSE: plays closeAnimation on what the window shows now, leaves
  // composition suspended and hides the window (the caller then passes the
  // message on, which destroys it).
  void CloseWithAnimation();
  HCURSOR SetDefaultCursor(const CursorSource& cursor);
  // Hook setters: store the hook and return the stored entry.
  // A paint hook whose drawing depends on nothing but the window's size and
  // scale and `pictureKey` (not 0) lets the full render reuse a picture kept
  // for the same key (see window_picture_cache.h); without a key the window
  // is drawn anew on every full render.
  const WindowPaintHook& SetPaintHook(WindowPaintHook fn, std::uint64_t pictureKey = 0);
  const WindowMessageHook& SetMessageHook(WindowMessageHook fn);
  const WindowSizeHook& SetSizeHook(WindowSizeHook fn);
  const WindowControlHook& SetMouseDownHook(WindowControlHook fn);
  const WindowControlHook& SetMouseUpHook(WindowControlHook fn);
  const WindowControlHook& SetClickHook(WindowControlHook fn);
  const WindowControlHook& SetDoubleClickHook(WindowControlHook fn);
  const WindowControlHook& SetRightDownHook(WindowControlHook fn);
  const WindowControlHook& SetRightUpHook(WindowControlHook fn);
  const WindowControlHook& SetMouseLeaveHook(WindowControlHook fn);
  const WindowControlHook& SetMouseEnterHook(WindowControlHook fn);
  const WindowControlHook& SetFocusGainedHook(WindowControlHook fn);
  const WindowControlHook& SetFocusLostHook(WindowControlHook fn);
  // Native timer procedure of the fade-in (id = the window's handle, 50 ms).
  static void CALLBACK FadeInTimerProc(HWND hwnd, UINT msg, UINT_PTR id, DWORD time);
  // True while the host window is maximised.
  bool IsMaximised() const { return hwnd && IsZoomed(hwnd); }
  // Number of caption buttons and whether the close button is one of them
  // (the minimum tracking size depends on both).
  int CaptionButtonCount() const { return decoration ? decoration->ButtonCount() : 0; }
  bool HasCloseButton() const { return decoration && decoration->HasCloseButton(); }

  // The screen point (device pixels) of a logical client point.
  POINT ScreenPointOf(POINT logical) const;

  // True when `control` is a live control in this window's tree. Events
  // that name a control by a number (timer ids, posted blocks) are only
  // delivered to controls that pass this test.
  bool ContainsControl(const Ex_Control* control) const;

  // --- Fields ---

  HWND hwnd = nullptr;
  Ex_Window* handle = nullptr;
  WNDPROC previousProc = nullptr;
  NativeCallbackBinding procBinding;
  // While true no area is recomposed or presented (building, full render, teardown).
  std::atomic<bool> composeSuspended{false};
  UniqueWindowDc windowDC;  // GetDC(hwnd), held while attached
  GraphicsSurface composeSurface;  // the window as it will be presented
  MemorySurface backgroundSurface;  // background and frame without controls
  UniqueGpImage backgroundImage;  // drawn as the window background; may be empty
  // PictureBytesId of the bytes backgroundImage was decoded from; 0 for
  // none. Both change only through a render given new bytes.
  std::uint64_t backgroundImageId = 0;
  float backgroundImageScale = 1.0f;  // device pixels of backgroundImage per logical pixel
  // Encoded pictures of the background image, by scale (see
  // WindowCreateOptions); empty when only the one picture was given.
  std::vector<std::pair<float, std::vector<std::uint8_t>>> backgroundVariants;
  COLORREF backgroundColour = 0;
  Ex_Control* firstChild = nullptr;  // top-level controls in paint order
  Ex_Control* lastChild = nullptr;
  UniqueWindow tooltipHwnd;  // none until first needed with WindowCreateOptions::tooltipOnDemand
  TOOLINFOW toolInfo{};
  int layeredAlpha = -1;  // -1 = not a layered window
  WindowSize windowSize;  // logical pixels: what layout and hooks see
  WindowSize deviceSize;  // device pixels: the native window and the surfaces
  // Device pixels per logical pixel on the window's screen (dpi / 96); 1
  // until the window is attached.
  float dpiScale = 1.0f;
  UniqueGpRegion windowRegion;  // rounded outline; composition is clipped to it
  RedrawQueue redrawQueue;
  // Areas asked for while composition was suspended; drawn when it resumes.
  std::vector<RectF> deferredAreas;
  HWND backgroundSource = nullptr;  // toolkit window whose background image and colour are borrowed
  int captionFlags = 0;  // caption_flag bits
  int frameStyle = window_frame::kRounded;
  int backgroundLayout = background_layout::kNaturalSize;  // a background_layout value
  int shadowColour = -1;  // RGB of a layered window's shadow; -1 = black
  bool resizable = false;  // sizing from the borders
  bool draggable = true;  // dragging by any point no pressed control takes
  bool featherImageEdges = true;
  int closeAnimation = 0;  // AnimateClose type played on WM_CLOSE; 0 = none
  bool blurBehind = false;
  bool presentOnCreate = true;
  HCURSOR defaultCursor = nullptr;  // shared cursor, not owned
  RECT nineSliceMargins{};  // used with frameStyle 1; empty = draw the image plainly
  MemorySurface fadeSurface;  // what a layered window's fade-in presents
  int fadeAlpha = 0;  // fade-in progress 0..255
  std::vector<Accelerator> accelerators;
  std::unique_ptr<WindowDecoration> decoration;  // the caption bar; none without captionFlags
  WindowPaintHook paintHook;
  std::uint64_t paintHookKey = 0;  // SetPaintHook's picture key; 0: the hook's drawing is never reused
  WindowMessageHook messageHook;
  WindowControlHook mouseDownHook;
  WindowControlHook mouseUpHook;
  WindowControlHook clickHook;
  WindowControlHook doubleClickHook;
  WindowControlHook rightDownHook;
  WindowControlHook rightUpHook;
  WindowControlHook mouseEnterHook;
  WindowControlHook mouseLeaveHook;
  WindowControlHook focusGainedHook;
  WindowControlHook focusLostHook;
  WindowSizeHook sizeHook;
  // Test seam: sees every presented frame of the show and close animations.
  AnimationStepObserver animationObserver;

 private:
  // One small method per message WindowProc handles.
  LRESULT OnDestroyMessage(WPARAM wparam, LPARAM lparam);
  LRESULT OnPaintMessage(WPARAM wparam, LPARAM lparam);
  LRESULT OnTimerMessage(WPARAM wparam, LPARAM lparam);
  LRESULT OnRecomposeMessage(WPARAM wparam, std::unique_ptr<RectF> area);
  LRESULT OnControlMovedMessage(WPARAM wparam, LPARAM lparam);
  LRESULT OnMoveControlMessage(WPARAM wparam, LPARAM lparam);
  LRESULT OnDeliverEventMessage(WPARAM wparam, std::unique_ptr<EventBlock> block);
  // Shows the message hook a message whose answer it cannot change.
  void ObserveWithMessageHook(UINT msg, WPARAM wparam, LPARAM lparam);
  // True when this object ended inside one of its own handlers: the code
  // still on the stack for it must not touch it (only compares addresses).
  bool Gone() const;
  // The window is drawn at `dpi` from now on: every control gets a bitmap
  // at the new scale and paints itself; the window takes `suggested`
  // (screen coordinates) when given and renders itself anew.
 public:
  void ChangeDpi(UINT dpi, const RECT* suggested);

 private:
  // Makes the composition and background surfaces at deviceSize.
  void RebuildSurfaces();
  // Recomposes the areas that arrived while composition was suspended.
  void FlushDeferredAreas();
  // Hands a message to the procedure the window had before it was attached.
  LRESULT PassOn(UINT msg, WPARAM wparam, LPARAM lparam);
  // Frees the blocks of toolkit messages still queued for the window.
  void DiscardQueuedBlocks();

  // --- Window host ---
  // The tooltip window and its one tool (window_tooltip.cpp).
  void CreateTooltipWindow();
  void ReleaseTooltipWindow();
  // RenderWindow; `notifyControls` delivers 10262 to every control (window_render.cpp).
  void RenderFull(std::optional<WindowImageBytes> imageBytes, std::optional<COLORREF> colour,
                  render_mode::RenderMode mode, bool notifyControls);
  void DrawBackground(GpGraphics* graphics);
  void DrawFrameAndShadow(GpGraphics* graphics);
  // The native region of a non-layered framed window (part of the frame).
  void ApplyFrameRegion();
  // Draws background, hook, frame and shadow into the composition surface,
  // or copies the picture kept for the same inputs.
  void DrawWindowPicture(GpGraphics* graphics);
  // What decides the picture DrawWindowPicture draws; none when a paint
  // hook without a picture key takes part.
  std::optional<WindowPictureKey> PictureKey() const;
  // Redraws the composition onto itself at the window's layered opacity.
  void FadeCompositionToLayeredAlpha();
  void FadeInStep();
  void StopFadeIn();
  // The background image in use: the window's own or the one borrowed from
  // backgroundSource, and its pixels per logical pixel.
  GpImage* BackgroundImageInUse() const;
  std::uint64_t BackgroundImageIdInUse() const;
  float BackgroundImageScaleInUse() const;
  // Decodes the background picture nearest the window's scale when another one is drawn now.
  void PickBackgroundVariant();
  // The variants Create was given, taken over with the image they belong to.
  std::vector<std::pair<float, std::vector<std::uint8_t>>> givenVariants_;
  // The native region as the system handed it back after ApplyFrameRegion
  // last set it, and the shape it was made for: a render that asks for the
  // same shape while the window still has that region sets nothing.
  struct FrameRegionShape {
    int width = 0;
    int height = 0;
    int frameStyle = 0;
    bool maximised = false;
    float scale = 0;
    bool operator==(const FrameRegionShape&) const = default;
  };
  UniqueRegion appliedRegion_;
  FrameRegionShape appliedShape_;
  // --- end of window host ---

  // --- Input routing ---
  // Hit testing, hover, press, focus and keyboard routing (window_input.cpp,
  // window_resize.cpp, window_keyboard.cpp). The routing state below is the
  // window's alone: it changes only here and through the request methods.
 public:
  // The topmost visible, enabled control of a chain under (x, y), searched
  // from `control` backwards through prevSibling; children win over their
  // parent. nullptr when none is.
  static Ex_Control* ControlAtPoint(Ex_Control* control, int x, int y);
  // Registers `control` for Alt + `key`. A control has at most one key: a
  // new key replaces its old one and key 0 removes it; a key another
  // control held moves to `control`. A null control removes the key. Keys
  // match regardless of case. Always 1.
  int SetAccelerator(int key, Ex_Control* control);

  // Requests. Gives the focus to a visible, enabled, focusable control the
  // cause allows (see FocusCause); the old focus control hears 10241, the
  // new one 10240. False when refused or already focused.
  bool RequestFocus(Ex_Control* control, FocusCause cause = FocusCause::kProgram);
  // The focus leaves `control`, when it has it, for no other control. No
  // event is delivered: the caller tells the control what it needs to know.
  void ReleaseFocus(const Ex_Control* control);
  // A control that has left the tree (Destroy unlinked it): every identity
  // that names it is dropped (a press it held ends without a click), so no
  // later event reaches it, and its accelerator goes. A control still in
  // the tree is not forgotten.
  void ForgetControl(const Ex_Control* control);

  // Read-only views of the routing state.
  Ex_Control* FocusControl() const { return focusControl_; }
  Ex_Control* HoverControl() const { return hoverControl_; }
  Ex_Control* PressedControl() const { return pressedControl_; }
  bool PressActive() const { return pressActive_; }
  // The focus control while its focus came from the keyboard (its cue shows).
  Ex_Control* KeyboardFocus() const { return keyboardFocus_; }
  // Whether a request for WM_MOUSELEAVE is active (made on a mouse move,
  // ended by WM_MOUSELEAVE).
  bool LeaveTrackingRequested() const { return leaveTrackingRequested_; }
  // Test and benchmark seam, for code that sends every mouse message itself
  // while the real pointer is elsewhere: treats the leave request as made,
  // so the window asks the system for no WM_MOUSELEAVE (which would end
  // every hover at once) until a WM_MOUSELEAVE it is sent ends the request.
  void TreatLeaveTrackingAsRequested() { leaveTrackingRequested_ = true; }

 private:
  Ex_Control* focusControl_ = nullptr;
  Ex_Control* hoverControl_ = nullptr;
  Ex_Control* pressedControl_ = nullptr;
  bool pressActive_ = false;  // the mouse is captured for pressedControl_
  bool leaveTrackingRequested_ = false;  // a TME_LEAVE request is active
  Ex_Control* keyboardFocus_ = nullptr;

  // Mouse input: hover enter and leave, press with capture, click on
  // release over the pressed control, double click, window drag and the
  // maximise toggle. Dropped while composition is suspended.
  void RouteMouse(const MouseEvent& event);
  // Sizing from the window border: sets the sizing cursor, ends the hover
  // and starts native sizing on a press. True when the event was handled.
  bool OnResizeBorder(const MouseEvent& event);
  // The focus control first; then Tab, Enter and Space.
  void RouteKeyDown(const KeyEvent& event);
  // Alt + character: clicks the control registered for it. True when one was clicked.
  bool RouteSystemCharacter(const KeyEvent& event);

  LRESULT OnSizeMessage(WPARAM wparam, LPARAM lparam);
  LRESULT OnActivateMessage(WPARAM wparam, LPARAM lparam);
  LRESULT OnSetTextMessage(WPARAM wparam, LPARAM lparam);
  LRESULT OnCloseMessage(WPARAM wparam, LPARAM lparam);
  LRESULT OnSetCursorMessage(WPARAM wparam, LPARAM lparam);
  LRESULT OnGetMinMaxInfoMessage(WPARAM wparam, LPARAM lparam);
  LRESULT OnStyleChangedMessage(WPARAM wparam, LPARAM lparam);
  LRESULT OnNcCalcSizeMessage(WPARAM wparam, LPARAM lparam);
  // WM_DPICHANGED: the DPI in wparam's low word, the suggested window
  // rectangle in lparam (window_dpi.cpp).
  LRESULT OnDpiChangedMessage(WPARAM wparam, LPARAM lparam);
  // Input messages: decoded once, then routed.
  LRESULT OnInputMessage(UINT msg, WPARAM wparam, LPARAM lparam);
  LRESULT OnDoubleClickMessage(const MouseEvent& event);
  LRESULT OnMouseLeaveMessage(WPARAM wparam, LPARAM lparam);
  LRESULT OnFocusRequestMessage(WPARAM wparam, LPARAM lparam);
  LRESULT OnSetAcceleratorMessage(WPARAM wparam, LPARAM lparam);
  LRESULT OnPresentLayeredMessage(WPARAM wparam, LPARAM lparam);

  // Delivers an event to `control` unless it is gone from the tree (a
  // handler that ran before may have destroyed it). Returns the result, or
  // 0 when it was not delivered.
  LRESULT DeliverIfAlive(Ex_Control* control, UINT msg, WPARAM wparam, LPARAM lparam);
  LRESULT DeliverInputIfAlive(Ex_Control* control, const InputEvent& event);
  // Calls a control hook when it is set.
  void CallHook(const WindowControlHook& hook, Ex_Control* control, WPARAM wparam, LPARAM lparam, int classId);
  // The press part of RouteMouse; true when a press became active.
  bool PressControl(Ex_Control* target, const MouseEvent& event);
  // Mouse enter on `target`: 10242, the enter hook, the tooltip.
  void EnterSequence(Ex_Control* target, Ex_Control* previous, const MouseEvent& event);
  void ToggleMaximise();
  void StartWindowDrag();
  // --- end of input routing ---
};

// Whether the window background under `rect` (host client coordinates) is
// dark, as draw::IsBackgroundDark decides it for the window's background
// image and colour. False for a native window without a toolkit window.
bool IsWindowBackgroundDark(HWND host, const RectF& rect);
