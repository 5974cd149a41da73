#pragma once
// Ex_Control: the base of every windowless control.
//
// A control has no native window. It owns a GDI+ bitmap of its own size (its
// back buffer), sits in a tree of controls that belongs to one Ex_Window, and
// receives every input and notification as an event through DispatchEvent:
// first the class (a typed handler for input, HandleMessage for everything
// else), then the first matching handler bound with BindEvent.
//
// The address of the control object is its handle: the application keeps
// its controls as globals or members, and every toolkit operation that
// names a control takes that address. Handles are compared for identity only.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/core/event_handler.h"
#include "ui/core/input_events.h"
#include "ui/core/toolkit_messages.h"
#include "base/handles.h"
#include "ui/gfx/rect_f.h"

class Ex_Window;
struct PaintContext;
struct CompositionRecord;

// A cursor given either as a handle or as a system cursor id (IDC_*), which
// is loaded with LoadCursorW(NULL, id).
struct CursorSource {
  HCURSOR handle = nullptr;
  LPCWSTR systemId = nullptr;

  static CursorSource Handle(HCURSOR cursor) { return CursorSource{cursor, nullptr}; }
  static CursorSource System(LPCWSTR id) { return CursorSource{nullptr, id}; }
  HCURSOR Resolve() const { return systemId ? LoadCursorW(nullptr, systemId) : handle; }
};

// The optional arguments of Ex_Control::Create.
struct ControlOptions {
  bool visible = true;
  std::optional<bool> focusable;  // true when absent
  std::optional<CursorSource> cursor;  // the window's default cursor when absent
  int transitionInterval = 0;  // ms between the frames of a state-change transition
  int transitionFrames = 0;    // 0: changes show at once
  int transitionKind = transition_kind::kCrossFade;
};

// One entry of a control's event table.
struct EventBinding {
  UINT code = 0;
  Ex_EventHandler handler;
};

class Ex_Control {
 public:
  Ex_Control() = default;
  // The one teardown of an ending object: a control that is still created
  // is torn down here (children, both timers, the window's routing state
  // and accelerators, the tree links) without the class hook, since the
  // class part of the object is already gone. A class keeps its state in
  // owning members, which end with it, and declares no destructor of its
  // own unless it holds state outside them (see IsCreated).
  virtual ~Ex_Control();
  // The handle is the object's address: controls are neither copied nor moved.
  Ex_Control(const Ex_Control&) = delete;
  Ex_Control& operator=(const Ex_Control&) = delete;

  // --- The shared operations, in table order. ---

  // Creates the control on a native window that has an Ex_Window attached
  // (a top-level control) or inside a created control of the same window.
  // The class id is the class's own (ClassId). Returns the handle, or
  // nullptr when the parent is not valid.
  Ex_Control* Create(HWND parent, const RectF& rect, const ControlOptions& options = {});
  Ex_Control* Create(Ex_Control* parent, const RectF& rect, const ControlOptions& options = {});
  Ex_Control* GetHandle() const { return handle; }
  HWND GetHostWindow() const { return hostWindow; }
  Ex_Control* GetParent() const { return parent; }
  // nullptr makes the control a top-level control of its window.
  void SetParent(Ex_Control* newParent);
  // The host window itself also stands for "top level".
  void SetParent(HWND newParent);
  void Destroy();
  RectF Rect(std::optional<RectF> newRect = std::nullopt);
  bool Visible(std::optional<bool> value = std::nullopt);
  bool Disabled(std::optional<bool> value = std::nullopt);
  bool Focusable(std::optional<bool> value = std::nullopt);
  bool HasFocus();
  int Paint();
  void Invalidate();
  void Move(std::optional<float> x = std::nullopt, std::optional<float> y = std::nullopt,
            std::optional<float> width = std::nullopt, std::optional<float> height = std::nullopt,
            std::optional<bool> redraw = std::nullopt);
  std::string TooltipText(std::optional<std::string> text = std::nullopt, std::optional<bool> apply = std::nullopt);
  void ApplyTooltip(const std::string& text);
  void BindEvent(UINT code, Ex_EventHandler eventHandler);
  Ex_Control* GetReference() { return this; }
  // Device pixels per logical pixel of the window the control is on (1 before it is created).
  float DeviceScale() const;
  // The window's scale changed (to `dpi`): a new bitmap, kScaleChanged,
  // kResized and a paint, for this control and its descendants.
  void Rescale(UINT dpi);
  int Alpha(std::optional<int> value = std::nullopt, std::optional<bool> redraw = std::nullopt);
  int TransitionFrames(std::optional<int> frames = std::nullopt, std::optional<int> interval = std::nullopt);
  int TransitionInterval(std::optional<int> ms = std::nullopt);
  int GetTransitionFrame() const { return transitionFrame; }
  int TransitionKind(std::optional<int> kind = std::nullopt);
  // Delivers an event on the host window's thread and returns its result.
  LRESULT SendEvent(UINT msg, WPARAM wparam, LPARAM lparam);
  bool PostEvent(UINT msg, WPARAM wparam, LPARAM lparam);
  HCURSOR Cursor(std::optional<CursorSource> newCursor = std::nullopt);
  std::string TagText(std::optional<std::string> text = std::nullopt);
  float X(std::optional<float> value = std::nullopt);
  float Y(std::optional<float> value = std::nullopt);
  float Width(std::optional<float> value = std::nullopt);
  float Height(std::optional<float> value = std::nullopt);
  // Position 2 makes the control the first (bottom) sibling, anything else the last (topmost).
  void SetZOrder(std::optional<int> position = std::nullopt, std::optional<bool> redraw = std::nullopt);
  void Unlink();
  void SuspendRedraw() { redrawEnabled = false; }
  void ResumeRedraw() { redrawEnabled = true; }
  // Native timer procedure of the transition timer (id = handle + 1).
  static void CALLBACK TransitionTimerProc(HWND hwnd, UINT msg, UINT_PTR id, DWORD time);
  // Paint hooks, empty in the base: after BeginControlPaint cleared the
  // area, and before EndControlPaint pushes the result to the screen.
  virtual void OnBeginPaint(PaintContext& context);
  virtual void OnEndPaint(PaintContext& context);

  // --- What a control class implements. ---

  // The class hook: every event except input reaches it first. Returns -1
  // when the class does not handle the event. The result is pointer-sized,
  // so a class may answer with an address.
  virtual LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) = 0;

  // Typed input, decoded once by the window (input_events.h); the numbered
  // toolkit events (enter, leave, click, focus) still go to HandleMessage.
  // -1 = not handled; a key answered with anything else is not handled
  // further by the window (Tab, Enter, Space).
  virtual LRESULT OnMouse(const MouseEvent& event);
  virtual LRESULT OnKey(const KeyEvent& event);
  virtual LRESULT OnWheel(const WheelEvent& event);
  virtual LRESULT OnIme(const ImeEvent& event);
  virtual LRESULT OnCommand(const CommandEvent& event);

  // The class's identifier, handed to the window's hooks with every event
  // (`classId` keeps it while the control is created). Classes of the
  // toolkit use the numbers they have always had; 0 means "no particular class".
  virtual int ClassId() const { return 0; }
  // Typed questions the window asks a class. The defaults fit most classes.
  // Whether Tab may move the focus onto the control (it still needs to be
  // visible, enabled and focusable).
  virtual bool TakesTabStop() const { return true; }
  // Whether a press on the control starts a press with the mouse captured
  // even when the control does not take the focus.
  virtual bool CapturesWhenPressed() const { return false; }
  // Whether the class draws its own disabled look; otherwise a disabled
  // control is composed at half its opacity.
  virtual bool DrawsOwnDisabledLook() const { return false; }
  // One frame of a running transition; true when the class drew it itself,
  // false for the window's standard drawing of the transition kind.
  virtual bool DrawTransitionFrame(CompositionRecord& record);
  // Whether the control has the focus, for classes that decide it
  // themselves; nullopt lets the window decide (the focus control).
  virtual std::optional<bool> ReportsFocus() const { return std::nullopt; }
  // Whether the control keeps a 1 x 1 bitmap instead of one of its size
  // (classes that draw nothing of their own).
  virtual bool WithoutSurface() const { return false; }

  // --- The base fields, public so that the toolkit reads other controls through their handles. ---
  HWND hostWindow = nullptr;
  Ex_Control* handle = nullptr;  // this once created, nullptr before
  Ex_Control* parent = nullptr;  // nullptr = a top-level control of the window
  bool visible = false;
  bool disabled = false;
  bool focusable = false;
  bool redrawEnabled = false;
  HCURSOR cursor = nullptr;  // nullptr = the window's default cursor
  std::vector<EventBinding> eventTable;
  RectF rect;  // host-window client coordinates, not relative to the parent
  std::string tooltipText;  // code page 936
  std::string tagText;
  int classId = 0;  // ClassId() while created
  Ex_Control* firstChild = nullptr;
  Ex_Control* lastChild = nullptr;  // the topmost child
  Ex_Control* prevSibling = nullptr;
  Ex_Control* nextSibling = nullptr;
  int transitionFrame = 0;
  UniqueGpBitmap bitmap;  // PixelFormat32bppARGB, the size of `rect`
  UniqueGpGraphics graphics;  // on `bitmap`; declared after it so it is released first
  Ex_Window* window = nullptr;
  int alpha = 0;
  UniqueGpBitmap transitionSnapshot;  // previous appearance while a transition runs
  int transitionInterval = 0;
  void* userData = nullptr;
  RectF previousRect;
  int transitionFrames = 0;
  int transitionKind = 0;

 protected:
  // The step a class's destructor takes when the class holds state outside
  // its own members and the window's tables (the native caret, the host
  // window's input context): while the control is still created it releases
  // that state and leaves everything else to the base destructor. A
  // destructor never calls Destroy(): in a class derived from another the
  // hook would miss the part already gone or run twice.
  bool IsCreated() const { return handle == this && window != nullptr; }

  // A property operation's usual body: a given value is stored and the
  // control repaints; the current value is returned either way.
  template <typename Value>
  Value SetAndPaint(Value& field, std::optional<Value> value) {
    if (value) {
      field = *value;
      Paint();
    }
    return field;
  }

 private:
  Ex_Control* CreateOn(Ex_Window* owner, HWND host, Ex_Control* parentControl, const RectF& newRect,
                       const ControlOptions& options);
  void CreateSurface();
  void TearDown(bool notifyClass);
  void ClearFields();
  // The chain this control is (or would be) linked into: its parent's children or the window's top level.
  Ex_Control** ChainFirst();
  Ex_Control** ChainLast();
  void LinkInto(Ex_Control** first, Ex_Control** last, bool asFirst);
  bool IsDescendantOf(const Ex_Control* ancestor) const;
  void ShiftDescendants(float dx, float dy);
  void RemoveChild(Ex_Control* child);
  void NotifyMoved(bool updateScreen);

  bool destroying_ = false;  // guards against Destroy re-entered from the class's WM_DESTROY
};

// Delivers one event to a control: the class (HandleMessage, or the typed
// handler of an input message in its numbered form), then the first handler
// of the event table whose code matches. Returns the class's result; 0 for
// a null handle.
LRESULT DispatchEvent(Ex_Control* handle, UINT msg, WPARAM wparam, LPARAM lparam);
// Delivers decoded input: the class's typed handler, then the first bound
// handler that matches the event's numbered form.
LRESULT DispatchInput(Ex_Control* handle, const InputEvent& event);
// Runs the first matching handler of the event table without the class
// hook: for notifications the class answers through a typed function.
void NotifyBoundHandler(Ex_Control* handle, UINT msg, WPARAM wparam, LPARAM lparam);
