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
#include <optional>
#include <string>

#include "ui/core/gdiplus_api.h"
#include "ui/core/handles.h"
#include "ui/core/native_callback.h"
#include "ui/core/rect_f.h"
#include "ui/core/redraw_queue.h"
#include "ui/core/surface.h"

class Ex_Control;

struct WindowSize {
  int width = 0;
  int height = 0;
};

class Ex_Window {
 public:
  Ex_Window() = default;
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
  // Attaches to a native window: subclasses it and builds the surfaces at
  // the window's size. False for an invalid window or one already attached.
  bool Create(HWND hostHwnd);
  // Presents `area` of the composition surface, or the whole window.
  void PresentAll(std::optional<RectF> area = std::nullopt);

  // True when `control` is a live control in this window's tree. Events
  // that name a control by a number (timer ids, posted blocks) are only
  // delivered to controls that pass this test.
  bool ContainsControl(const Ex_Control* control) const;

  // --- Fields ---

  HWND hwnd = nullptr;
  Ex_Window* handle = nullptr;
  WNDPROC previousProc = nullptr;
  NativeCallbackBinding procBinding;
  Ex_Control* focusControl = nullptr;
  Ex_Control* hoverControl = nullptr;
  Ex_Control* pressedControl = nullptr;
  bool pressActive = false;
  // While true no area is recomposed or presented (building, full render, teardown).
  std::atomic<bool> composeSuspended{false};
  UniqueWindowDc windowDC;  // GetDC(hwnd), held while attached
  GraphicsSurface composeSurface;  // the window as it will be presented
  MemorySurface backgroundSurface;  // background and frame without controls
  UniqueGpImage backgroundImage;  // drawn as the window background; may be empty
  COLORREF backgroundColour = 0;
  Ex_Control* firstChild = nullptr;  // top-level controls in paint order
  Ex_Control* lastChild = nullptr;
  UniqueWindow tooltipHwnd;
  TOOLINFOA toolInfo{};
  int layeredAlpha = -1;  // -1 = not a layered window
  WindowSize windowSize;
  UniqueGpRegion windowRegion;  // rounded outline; composition is clipped to it
  Ex_Control* keyboardFocus = nullptr;  // the focus control when focus came from the keyboard
  RedrawQueue redrawQueue;

 private:
  // One small method per message WindowProc handles.
  LRESULT OnDestroyMessage(WPARAM wparam, LPARAM lparam);
  LRESULT OnPaintMessage(WPARAM wparam, LPARAM lparam);
  LRESULT OnTimerMessage(WPARAM wparam, LPARAM lparam);
  LRESULT OnRecomposeMessage(WPARAM wparam, LPARAM lparam);
  LRESULT OnControlMovedMessage(WPARAM wparam, LPARAM lparam);
  LRESULT OnDeliverEventMessage(WPARAM wparam, LPARAM lparam);
  // Hands a message to the procedure the window had before it was attached.
  LRESULT PassOn(UINT msg, WPARAM wparam, LPARAM lparam);
  // Frees the blocks of toolkit messages still queued for the window.
  void DiscardQueuedBlocks();
};
