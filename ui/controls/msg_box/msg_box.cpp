#include "ui/controls/msg_box/msg_box.h"

#include <memory>

#include "base/handles.h"
#include "base/text_codec.h"
#include "ui/controls/buttons/button.h"
#include "ui/controls/buttons/dialog_button.h"
#include "ui/controls/display/label.h"
#include "ui/controls/msg_box/msg_box_layout.h"
#include "ui/core/compose.h"
#include "ui/core/native_glue.h"
#include "ui/core/screen_dpi.h"
#include "ui/core/toolkit.h"
#include "ui/core/window.h"
#include "ui/core/window_properties.h"
#include "ui/gfx/dpi_scale.h"
#include "ui/gfx/string_format.h"

namespace {

constexpr char kDefaultTitle[] = "\xCC\xE1\xCA\xBE\xA3\xBA";  // 提示：
constexpr COLORREF kPlainBoxColour = 0xFF8800;
constexpr int kPlainBoxAlpha = 210;
constexpr int kPushButtonHeight = 24;
constexpr int kDialogButtonHeight = 26;

// Everything one open box owns. The window is declared first so that it
// ends last: the controls leave its tree before it goes.
struct MsgBoxSession {
  struct Button {
    std::unique_ptr<Ex_TextControl> control;
    int code = 0;
    int position = 0;  // 1-based from the right
  };

  int result = msg_box_result::kCancel;
  HWND popup = nullptr;
  std::unique_ptr<Ex_Window> window = std::make_unique<Ex_Window>();
  std::unique_ptr<Ex_Label> label;
  std::vector<Button> buttons;

  const Button* Find(const Ex_Control* control) const {
    for (const Button& b : buttons) {
      if (b.control.get() == control) return &b;
    }
    return nullptr;
  }
};

bool IsInputMessage(UINT msg) {
  return (msg >= WM_INPUT && msg <= WM_KEYLAST) || (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST);
}

RECT ReferenceRect(HWND owner, bool centreOnOwner, const RECT& workArea) {
  RECT r{};
  if (centreOnOwner && owner && IsWindow(owner) && GetWindowRect(owner, &r)) return r;
  return workArea;
}

// Screen rectangles in and out of logical pixels: the box is laid out in
// logical pixels and placed in device ones.
RECT ScaleRect(const RECT& r, float factor) {
  if (IsUnitScale(factor)) return r;
  return RECT{ToDevice(static_cast<float>(r.left), factor), ToDevice(static_cast<float>(r.top), factor),
              ToDevice(static_cast<float>(r.right), factor), ToDevice(static_cast<float>(r.bottom), factor)};
}

RECT WorkAreaRect() {
  const WorkArea area = GetWorkArea();
  return RECT{area.left, area.top, area.left + area.width, area.top + area.height};
}

WindowCreateOptions LookOptions(HWND owner, const MsgBoxOptions& options) {
  WindowCreateOptions look;
  look.captionFlags = options.captionFlags;
  look.resizable = false;
  look.tooltipOnDemand = true;
  if (options.customLook) {
    if (options.backgroundImage) look.backgroundImage = WindowImageBytes(*options.backgroundImage);
    look.backgroundColour = options.backgroundColour.value_or(CLR_INVALID);
    look.layeredAlpha = options.layeredAlpha.value_or(-1);
    look.backgroundLayout = options.imageLayout.value_or(0);
    look.frameStyle = options.frameStyle.value_or(0);
    look.featherImageEdges = options.imageOverlay.value_or(true);
    look.blurBehind = options.blurBehind.value_or(options.layeredAlpha.has_value() && OsMajorVersion() > 5);
    // The host expects a margins block; an empty one draws the image plainly.
    look.nineSliceMargins = options.nineSliceMargins.value_or(RECT{});
    return look;
  }
  if (const Ex_Window* ownerWindow = WindowOfHwnd(owner)) {
    // Dressed like the window it belongs to, with its background borrowed.
    look.layeredAlpha = ownerWindow->layeredAlpha;
    look.backgroundLayout = ownerWindow->backgroundLayout;
    look.frameStyle = ownerWindow->frameStyle == window_frame::kNone ? window_frame::kRounded : ownerWindow->frameStyle;
    look.presentOnCreate = ownerWindow->presentOnCreate;
    look.draggable = true;
    look.featherImageEdges = true;
    look.blurBehind = ownerWindow->blurBehind;
    look.nineSliceMargins = ownerWindow->nineSliceMargins;
    look.backgroundSource = owner;
    return look;
  }
  look.backgroundColour = kPlainBoxColour;
  look.layeredAlpha = kPlainBoxAlpha;
  return look;
}

// The message measured as the label will draw it, with the default font.
MsgBoxMeasure MeasureOn(HWND popup, const std::wstring& text) {
  return [popup, text](float wrapWidth) {
    MsgBoxTextSize size;
    UniqueGpGraphics graphics;
    if (GdipCreateFromHWND(popup, graphics.Put()) != Gdiplus::Ok) return size;
    RectF measured;
    if (wrapWidth <= 0) {
      MeasureString(graphics.Get(), text, DefaultFont(), RectF{}, nullptr, measured);
    } else {
      // The label wraps inside its rectangle less two pixels on each side.
      UniqueGpStringFormat format = BuildControlStringFormat(0, 0, 0, kWordWrapFormatFlags);
      MeasureString(graphics.Get(), text, DefaultFont(), RectF{0, 0, wrapWidth - 4, 0}, format.Get(), measured);
    }
    size.width = measured.width;
    size.height = measured.height;
    return size;
  };
}

void InstallHooks(MsgBoxSession& session) {
  Ex_Window& window = *session.window;
  window.SetMessageHook(PopupHook);
  window.SetSizeHook([&session](HWND, int width, int height) {
    for (const MsgBoxSession::Button& b : session.buttons) {
      b.control->Move(static_cast<float>(MsgBoxButtonX(width, b.position)),
                      static_cast<float>(MsgBoxButtonY(height)));
    }
  });
  window.SetClickHook([&session](HWND hwnd, Ex_Control* control, WPARAM, LPARAM, int classId) {
    if (classId != Ex_TextControl::kClassId && classId != Ex_DialogButton::kClassId) return;
    // The result lives in the session; only the box's own buttons carry a code.
    if (const MsgBoxSession::Button* button = session.Find(control)) session.result = button->code;
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
  });
}

void CreateButtons(MsgBoxSession& session, const MsgBoxOptions& options, int boxWidth, int boxHeight) {
  const std::vector<MsgBoxButtonSpec> specs = ResolveMsgBoxButtons(options.buttonSet, options.buttonTexts);
  int position = 0;
  for (const MsgBoxButtonSpec& spec : specs) {
    ++position;
    std::unique_ptr<Ex_TextControl> button;
    if (options.roundButtons) {
      button = std::make_unique<Ex_DialogButton>();
    } else {
      button = std::make_unique<Ex_Button>();
    }
    const int height = options.roundButtons ? kDialogButtonHeight : kPushButtonHeight;
    // A push button's caption sits one pixel higher. Set before creation:
    // the box is not on screen yet, so the button is created visible and
    // painted once.
    if (!options.roundButtons) button->imageOffsetY = -1;
    if (!button->Create(session.popup, static_cast<float>(MsgBoxButtonX(boxWidth, position)),
                        static_cast<float>(MsgBoxButtonY(boxHeight)), kMsgBoxButtonWidth, static_cast<float>(height),
                        spec.text)) {
      continue;
    }
    session.buttons.push_back(MsgBoxSession::Button{std::move(button), spec.code, position});
  }
  const int focus = ClampDefaultButton(options.defaultButton, static_cast<int>(session.buttons.size()));
  for (const MsgBoxSession::Button& b : session.buttons) {
    // Enter presses the default button; the focus cue shows which one it is.
    if (b.position == focus) session.window->RequestFocus(b.control.get(), FocusCause::kKeyboard);
  }
}

}  // namespace

std::optional<WPARAM> MsgBoxModalLoop(HWND box) {
  MSG msg{};
  while (IsWindow(box)) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) return msg.wParam;
    if (got == -1) break;
    if (msg.hwnd != box && IsInputMessage(msg.message)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return std::nullopt;
}

int Ex_MsgBox(HWND owner, const std::string& text, const MsgBoxOptions& options) {
  MsgBoxSession session;
  const RECT deviceWorkArea = WorkAreaRect();
  const RECT deviceReference = ReferenceRect(owner, options.centreOnOwner, deviceWorkArea);
  // The box opens at the density of the screen it opens on.
  const POINT centre{(deviceReference.left + deviceReference.right) / 2,
                     (deviceReference.top + deviceReference.bottom) / 2};
  const float scale = ScaleForDpi(DpiAtPoint(centre));
  const RECT workArea = ScaleRect(deviceWorkArea, 1.0f / scale);
  const RECT reference = ScaleRect(deviceReference, 1.0f / scale);
  const bool hasIcon = options.iconType != 0;

  PopupHostOptions host;
  host.title = options.title.value_or(kDefaultTitle);
  host.x = ToDevice(static_cast<float>(reference.left + (reference.right - reference.left - kMsgBoxMinWidth) / 2), scale);
  host.y = ToDevice(static_cast<float>(reference.top + (reference.bottom - reference.top - kMsgBoxMinHeight) / 2), scale);
  host.width = ToDevice(static_cast<float>(kMsgBoxMinWidth), scale);
  host.height = ToDevice(static_cast<float>(kMsgBoxMinHeight), scale);
  // On top of everything from the start: the box is never moved there.
  host.extendedStyle = WS_EX_TOPMOST;
  session.popup = CreatePopupHostWindow(owner && IsWindow(owner) ? owner : nullptr, host);
  if (!session.popup) return session.result;
  SetWindowProperty(session.popup, window_property::kPopupFlags,
                    reinterpret_cast<HANDLE>(static_cast<INT_PTR>(PopupKind::MessageBox)));
  SetWindowProperty(session.popup, window_property::kMessageBoxIcon,
                    reinterpret_cast<HANDLE>(static_cast<INT_PTR>(options.iconType)));

  // Sized to the message before the toolkit window is attached, so that the
  // window is rendered once, at its final size.
  const std::wstring message = ToWide(text);
  const MsgBoxGeometry geometry = LayoutMsgBox(reference, workArea, hasIcon, MeasureOn(session.popup, message));
  const RECT placed = ScaleRect(geometry.window, scale);
  MoveWindow(session.popup, placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top, FALSE);

  session.window->SetPaintHook(MsgBoxPaintHook, MsgBoxPictureKey(options.iconType));
  if (!session.window->Create(session.popup, LookOptions(owner, options))) {
    DestroyWindow(session.popup);
    return session.result;
  }
  InstallHooks(session);

  // The contents are composed once, when they are all there.
  session.window->composeSuspended = true;
  CreateButtons(session, options, geometry.Width(), geometry.Height());

  session.label = std::make_unique<Ex_Label>();
  LabelOptions labelLook;
  labelLook.wordWrap = true;
  labelLook.align = 0;
  session.label->Create(session.popup, geometry.textRect.x, geometry.textRect.y, geometry.textRect.width,
                        geometry.textRect.height, text, labelLook);

  session.window->composeSuspended = false;
  RenderArea(session.popup, MakeRectF(0, 0, geometry.Width(), geometry.Height()), *session.window, false);

  if (options.shownHook) options.shownHook(session.popup, geometry.Width(), geometry.Height());
  if (hasIcon && options.beep) MessageBeep(static_cast<UINT>(options.iconType));
  if (options.closeAnimation) session.window->SetCloseAnimation(*options.closeAnimation);
  session.window->Show(options.showType);
  SetForegroundWindow(session.popup);

  const std::optional<WPARAM> quit = MsgBoxModalLoop(session.popup);
  if (IsWindow(session.popup)) DestroyWindow(session.popup);
  // The program was asked to end while the box was open: pass that on.
  if (quit) PostQuitMessage(static_cast<int>(*quit));
  return session.result;
}
