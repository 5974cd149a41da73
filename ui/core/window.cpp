// Ex_Window: attaching to and detaching from the native host window, size
// changes, showing and closing, and the window-level services controls call.
#include "ui/core/window.h"

#include <utility>

#include "ui/core/compose.h"
#include "ui/core/control.h"
#include "ui/core/message_frames.h"
#include "ui/core/message_pump.h"
#include "ui/core/toolkit.h"
#include "ui/core/toolkit_messages.h"
#include "ui/core/window_background.h"
#include "ui/core/window_properties.h"
#include "ui/core/screen_dpi.h"
#include "ui/gfx/dpi_scale.h"
#include "ui/gfx/argb_color.h"

namespace {

bool TreeContains(const Ex_Control* chain, const Ex_Control* control) {
  for (const Ex_Control* c = chain; c; c = c->nextSibling) {
    if (c == control || TreeContains(c->firstChild, control)) return true;
  }
  return false;
}

// The caption flags Create settles on, from the given ones and the native style.
//   not given      -> the standard caption (1024)
//   given with 1024 -> icon, title, close, plus maximise / minimise as the native style has them
//   always          -> 512 (frame decoration)
int EffectiveCaptionFlags(std::optional<int> given, LONG_PTR nativeStyle) {
  int flags = given.value_or(caption_flag::kStandardCaption);
  if (flags & caption_flag::kStandardCaption) {
    flags |= caption_flag::kIcon | caption_flag::kTitle | caption_flag::kClose;
    if (nativeStyle & WS_MAXIMIZEBOX) flags |= caption_flag::kMaximize;
    if (nativeStyle & WS_MINIMIZEBOX) flags |= caption_flag::kMinimize;
  }
  return flags | caption_flag::kFrame;
}

}  // namespace

Ex_Window::Ex_Window() = default;

Ex_Window::~Ex_Window() {
  // Messages of this window still on the stack (a handler is ending the
  // object) stop touching it when their handler returns.
  MessageFrame::MarkGone(this);
  if (hwnd) Detach(hwnd);
}

bool Ex_Window::Create(HWND hostHwnd, const WindowCreateOptions& options) {
  if (!hostHwnd || !IsWindow(hostHwnd) || hwnd || WindowOfHwnd(hostHwnd)) return false;
  LONG_PTR style = GetWindowLongPtrW(hostHwnd, GWL_STYLE);

  layeredAlpha = options.layeredAlpha.value_or(-1);
  backgroundLayout = options.backgroundLayout.value_or(background_layout::kNaturalSize);
  frameStyle = options.frameStyle.value_or(window_frame::kRounded);
  presentOnCreate = options.presentOnCreate.value_or(true);
  resizable = options.resizable.value_or((style & WS_THICKFRAME) != 0);
  draggable = options.draggable.value_or(true);
  featherImageEdges = options.featherImageEdges.value_or(true);
  // The blur only shows through a layered window's translucent pixels.
  blurBehind = options.blurBehind.value_or(OsMajorVersion() == 6) && layeredAlpha != -1;
  nineSliceMargins = options.nineSliceMargins.value_or(RECT{});
  backgroundSource = options.backgroundSource.value_or(nullptr);
  givenVariants_.clear();
  for (const ScaledImageBytes& variant : options.backgroundImageVariants) {
    if (variant.scale > 0 && !variant.bytes.empty()) {
      givenVariants_.emplace_back(variant.scale, std::vector<std::uint8_t>(variant.bytes.begin(), variant.bytes.end()));
    }
  }

  if (!options.captionFlags || *options.captionFlags != 0) style |= WS_SYSMENU;
  const int flags = EffectiveCaptionFlags(options.captionFlags, style);

  // The native frame goes: the toolkit draws its own.
  style |= WS_POPUP;
  style &= ~static_cast<LONG_PTR>(WS_THICKFRAME | WS_DLGFRAME | WS_BORDER);
  if (!(flags & caption_flag::kMinimize)) style &= ~static_cast<LONG_PTR>(WS_MINIMIZEBOX);
  if (!(flags & caption_flag::kMaximize)) style &= ~static_cast<LONG_PTR>(WS_MAXIMIZEBOX);
  SetWindowLongPtrW(hostHwnd, GWL_STYLE, style);

  if (!Attach(hostHwnd)) return false;
  captionFlags = flags;
  if (layeredAlpha != -1) {
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
  }
  // The frame change takes effect now, through the subclassed procedure
  // (which leaves the window no non-client area).
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);

  composeSuspended = true;
  const bool present = presentOnCreate;
  presentOnCreate = false;
  // The frame bit alone asks for no caption bar.
  if ((captionFlags & ~caption_flag::kFrame) && GetWindowDecorationFactory()) {
    decoration = GetWindowDecorationFactory()(*this);
  }
  composeSuspended = false;
  RenderFull(options.backgroundImage, options.backgroundColour, render_mode::kDeferred, true);
  if (layeredAlpha != -1) PresentLayered(hwnd, composeSurface.dc.Get(), deviceSize.width, deviceSize.height);
  presentOnCreate = present;

  if (!options.tooltipOnDemand.value_or(false)) CreateTooltipWindow();
  if (resizable) SetWindowLongPtrW(hwnd, GWL_STYLE, GetWindowLongPtrW(hwnd, GWL_STYLE) | WS_THICKFRAME);
  return true;
}

bool Ex_Window::Attach(HWND hostHwnd) {
  // One toolkit window per native window, and one native window per
  // toolkit window. A window an earlier toolkit window still forwards for
  // (someone subclassed it after that one) is not taken again.
  if (!hostHwnd || !IsWindow(hostHwnd) || hwnd || WindowOfHwnd(hostHwnd)) return false;
  if (NativeCallbackBinding::IsBound(hostHwnd)) return false;

  // The surfaces come first: without them nothing can be drawn, and a
  // failure leaves nothing attached.
  RECT bounds{};
  GetWindowRect(hostHwnd, &bounds);
  const WindowSize size{bounds.right - bounds.left, bounds.bottom - bounds.top};
  const float scale = ScaleForDpi(DpiOfWindow(hostHwnd));
  UniqueWindowDc dc(hostHwnd);
  if (!dc || !CreateGraphicsSurface(hostHwnd, size.width, size.height, composeSurface) ||
      !CreateMemorySurface(hostHwnd, size.width, size.height, backgroundSurface)) {
    composeSurface.Release();
    backgroundSurface.Release();
    return false;
  }

  composeSuspended = true;
  hwnd = hostHwnd;
  handle = this;
  SetWindowProperty(hwnd, window_property::kWindowControl, this);
  defaultCursor = DefaultCursor();
  dpiScale = scale;
  deviceSize = size;
  windowSize = LogicalSizeOf(size, scale);
  windowDC = std::move(dc);
  EnsureSharedComposeBuffer(deviceSize.width, deviceSize.height);

  toolInfo = TOOLINFOW{};
  toolInfo.cbSize = TTTOOLINFOW_V2_SIZE;
  toolInfo.uFlags = TTF_SUBCLASS;
  toolInfo.hwnd = hwnd;

  redrawQueue.Init(hwnd, this, composeSurface.graphics.Get());
  procBinding = BindNativeCallback<&Ex_Window::WindowProc>(hwnd, this);
  previousProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procBinding.Procedure())));
  composeSuspended = false;
  return true;
}

void Ex_Window::Detach(HWND hostHwnd) {
  if (!hwnd || hostHwnd != hwnd) return;
  composeSuspended = true;
  StopFadeIn();
  // The tooltip's tool subclasses the host window too; it goes first so that
  // the window procedure below is ours again.
  ReleaseTooltipWindow();
  // The previous procedure comes back when ours is still the window's. If
  // someone subclassed the window after us, their procedure keeps calling
  // the shared one: it then forwards every message to the previous
  // procedure until the window is destroyed.
  if (previousProc) {
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC)) == procBinding.Procedure()) {
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc));
    } else {
      procBinding.ForwardTo(previousProc);
    }
  }
  redrawQueue.Clear();
  deferredAreas.clear();
  while (Ex_Control* control = firstChild) {
    control->Destroy();
    if (firstChild == control) {  // not created, yet linked: take it out by hand
      firstChild = control->nextSibling;
      if (firstChild) firstChild->prevSibling = nullptr;
      control->nextSibling = nullptr;
    }
  }
  lastChild = nullptr;
  windowRegion.Reset();
  appliedRegion_.Reset();
  backgroundImage.Reset();  // a borrowed image is never held here
  backgroundImageId = 0;
  backgroundImageScale = 1.0f;
  backgroundVariants.clear();
  if (pressActive_ || leaveTrackingRequested_) ReleaseCapture();
  pressActive_ = false;
  leaveTrackingRequested_ = false;
  pressedControl_ = nullptr;
  focusControl_ = nullptr;
  hoverControl_ = nullptr;
  keyboardFocus_ = nullptr;
  captionFlags = 0;
  dpiScale = 1.0f;
  composeSurface.Release();
  backgroundSurface.Release();
  windowDC.Reset();
  accelerators.clear();
  decoration.reset();  // its controls were destroyed with the tree above
  RemoveWindowProperty(hwnd, window_property::kWindowControl);
  DiscardQueuedBlocks();
  procBinding.Reset();
  previousProc = nullptr;
  redrawQueue.Init(nullptr, nullptr, nullptr);
  hwnd = nullptr;
  handle = nullptr;
  composeSuspended = false;
}

void Ex_Window::DiscardQueuedBlocks() {
  // Posted invalidations and events own heap blocks; a window that goes
  // away frees them instead of leaving them to the system's queue purge.
  MSG msg;
  while (PeekMessageW(&msg, hwnd, toolkit_message::kRecompose, toolkit_message::kRecompose, PM_REMOVE)) {
    AdoptBlock<RectF>(msg.lParam);
  }
  while (PeekMessageW(&msg, hwnd, toolkit_message::kDeliverEvent, toolkit_message::kDeliverEvent, PM_REMOVE)) {
    AdoptBlock<EventBlock>(msg.lParam);
  }
}

void Ex_Window::OnInvalidate(const RectF& area, int kind) { redrawQueue.Enqueue(area, kind); }

POINT Ex_Window::ScreenPointOf(POINT logical) const {
  POINT point{DevicePixel(static_cast<float>(logical.x), dpiScale), DevicePixel(static_cast<float>(logical.y), dpiScale)};
  if (hwnd) ClientToScreen(hwnd, &point);
  return point;
}

void Ex_Window::OnSize(HWND hostHwnd, WPARAM sizeType, LPARAM) {
  if (!hwnd || hostHwnd != hwnd || sizeType == SIZE_MINIMIZED) return;
  RECT bounds{};
  if (!GetWindowRect(hwnd, &bounds)) return;
  const WindowSize size{bounds.right - bounds.left, bounds.bottom - bounds.top};
  if (size.width == deviceSize.width && size.height == deviceSize.height) return;
  deviceSize = size;
  windowSize = LogicalSizeOf(size, dpiScale);
  if (sizeHook) {
    const WindowSizeHook hook = sizeHook;  // the hook may replace itself
    hook(hwnd, windowSize.width, windowSize.height);
    if (Gone() || !hwnd) return;  // the hook detached or ended the window
  }
  StopFadeIn();
  RebuildSurfaces();
  RenderFull(std::nullopt, backgroundColour, render_mode::kPresent, false);
}

void Ex_Window::RebuildSurfaces() {
  CreateGraphicsSurface(hwnd, deviceSize.width, deviceSize.height, composeSurface);
  CreateMemorySurface(hwnd, deviceSize.width, deviceSize.height, backgroundSurface);
  EnsureSharedComposeBuffer(deviceSize.width, deviceSize.height);
  redrawQueue.Init(hwnd, this, composeSurface.graphics.Get());
}

void Ex_Window::PresentAll(std::optional<RectF> area) {
  if (!hwnd) return;
  PresentArea(hwnd, *this, area.value_or(MakeRectF(0, 0, windowSize.width, windowSize.height)));
}

bool Ex_Window::Draggable(std::optional<bool> value) {
  if (value) draggable = *value;
  return draggable;
}

int Ex_Window::FrameStyle(std::optional<int> value) {
  if (value && *value != frameStyle) {
    frameStyle = *value;
    // The frame, the outline and the region are all part of the full render.
    if (hwnd) RenderWindow(std::nullopt, std::nullopt, render_mode::kPresent);
  }
  return frameStyle;
}

void Ex_Window::SetShadowColour(int value) { shadowColour = value; }

void Ex_Window::Show(int animationType, std::optional<int> durationMs) {
  if (!hwnd) return;
  const HWND host = hwnd;
  ProcessPendingMessages();
  if (hwnd != host) return;  // detached meanwhile
  if (animationType == 0) {
    if (blurBehind) {
      const int edge = ToDevice(6, dpiScale);
      ApplyBlurBehind(hwnd, edge, edge, deviceSize.width - edge + 1, deviceSize.height - edge + 1, frameStyle,
                      layeredAlpha);
    }
    ShowWindow(hwnd, SW_SHOWNORMAL);
    return;
  }
  GdipFlush(composeSurface.graphics.Get(), Gdiplus::FlushIntentionSync);
  AnimateShow(hwnd, composeSurface.dc.Get(), layeredAlpha, animationType, blurBehind, frameStyle,
              durationMs.value_or(200), animationObserver, dpiScale);
  if (hwnd != host) return;  // the window went away while the animation ran its messages
  PresentAll();
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void Ex_Window::SetCloseAnimation(int type) { closeAnimation = type; }

void Ex_Window::CloseWithAnimation() {
  if (!hwnd) return;
  const HWND host = hwnd;
  GdipFlush(composeSurface.graphics.Get(), Gdiplus::FlushIntentionSync);
  // From here on nothing else is drawn into the closing window.
  StopFadeIn();
  composeSuspended = true;
  AnimateClose(host, composeSurface.dc.Get(), layeredAlpha, closeAnimation, blurBehind, frameStyle,
               animationObserver);
  if (IsWindow(host)) ShowWindow(host, SW_HIDE);
}

HCURSOR Ex_Window::SetDefaultCursor(const CursorSource& cursor) {
  defaultCursor = cursor.Resolve();
  return defaultCursor;
}

bool Ex_Window::ContainsControl(const Ex_Control* control) const {
  return control && !Gone() && TreeContains(firstChild, control);
}

bool IsWindowBackgroundDark(HWND host, const RectF& rect) {
  const Ex_Window* window = WindowOfHwnd(host);
  if (!window) return false;
  // The picture may hold more than one pixel per logical one.
  const float k = window->backgroundImageScale;
  return draw::IsBackgroundDark(reinterpret_cast<GpBitmap*>(window->backgroundImage.Get()), window->backgroundColour,
                                RectF{rect.x * k, rect.y * k, rect.width * k, rect.height * k});
}

namespace {
WindowDecorationFactory& DecorationFactory() {
  static WindowDecorationFactory factory;
  return factory;
}
}  // namespace

void SetWindowDecorationFactory(WindowDecorationFactory factory) { DecorationFactory() = std::move(factory); }
const WindowDecorationFactory& GetWindowDecorationFactory() { return DecorationFactory(); }

void Ex_Window::LayoutCaptionBar() {
  if (decoration) decoration->Layout(*this);
}
