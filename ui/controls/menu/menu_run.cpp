// Opening popup menus: the menu window, its item controls, placement, the
// keyboard, and the modal loop; the default background.
#include "ui/controls/menu/menu_run.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "base/text_codec.h"
#include "ui/controls/menu/menu.h"
#include "ui/controls/menu/menu_background.h"
#include "ui/controls/menu/menu_layout.h"
#include "ui/core/compose.h"
#include "ui/core/input_decoder.h"
#include "ui/core/native_glue.h"
#include "ui/core/screen_dpi.h"
#include "ui/core/toolkit.h"
#include "ui/core/window.h"
#include "ui/core/window_properties.h"
#include "ui/gfx/dpi_scale.h"
#include "ui/gfx/image_loading.h"
#include "ui/gfx/shapes.h"

#include "embedded_resources.h"

namespace {

constexpr DWORD kMenuExtendedStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
constexpr LONG_PTR kStrippedStyleBits = 0x804B0;
constexpr int kMenuOpacity = 240;
constexpr int kSubmenuShowMs = 100;
constexpr int kSlideRightAnimation = 3;
constexpr int kSlideLeftAnimation = 4;
constexpr size_t kMaxKeptCaptions = 1024;

// 0xAARRGGBB -> 0x00BBGGRR.
COLORREF ToColorref(ArgbColor argb) {
  return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// The owner window's background colour for a window of a menu tree.
COLORREF OwnerBackground(HWND menu) {
  const auto root = static_cast<HWND>(GetWindowProperty(menu, window_property::kMenuHost));
  const HWND owner = root ? GetWindow(root, GW_OWNER) : nullptr;
  const Ex_Window* ownerWindow = owner ? WindowOfHwnd(owner) : nullptr;
  return ownerWindow ? ownerWindow->backgroundColour : RGB(0x1E, 0x5A, 0x96);
}

// One open menu level: its window object and item controls.
struct MenuSession {
  Ex_Window window;
  std::vector<std::unique_ptr<Ex_Menu>> items;
  bool isTopLevel = true;
};

// The item drawn highlighted (by the pointer or the keys), or nullptr.
Ex_Menu* HotItem(const MenuSession& session) {
  for (const auto& item : session.items) {
    if (item->handle && item->hot) return item.get();
  }
  return nullptr;
}

bool Selectable(const Ex_Menu& item) {
  return item.handle && !item.disabled && item.visible && item.item.style != menu_item::kStyleSeparator;
}

// Up and Down move the highlight, Enter and Right choose, Left closes a sub-menu.
bool HandleMenuKey(MenuSession& session, HWND hwnd, WPARAM key) {
  auto& items = session.items;
  Ex_Menu* hot = HotItem(session);
  switch (key) {
    case VK_UP:
    case VK_DOWN: {
      if (items.empty()) return true;
      const int count = static_cast<int>(items.size());
      int at = -1;
      for (int i = 0; i < count; ++i) {
        if (items[static_cast<size_t>(i)].get() == hot) at = i;
      }
      const int step = key == VK_DOWN ? 1 : -1;
      if (at < 0) at = key == VK_DOWN ? -1 : count;
      for (int n = 0; n < count; ++n) {
        at = (at + step + count) % count;
        Ex_Menu* next = items[static_cast<size_t>(at)].get();
        if (!Selectable(*next)) continue;
        if (hot && hot != next) hot->SetHot(false);
        next->SetHot(true);
        break;
      }
      return true;
    }
    case VK_RETURN:
    case VK_RIGHT:
      if (hot && Selectable(*hot) && (key == VK_RETURN || hot->item.style == menu_item::kStyleSubmenu)) {
        DispatchEvent(hot, control_event::kClick, 0, 0);
      }
      return true;
    case VK_LEFT:
      if (!session.isTopLevel) PostMessageW(hwnd, WM_CLOSE, 0, 0);
      return true;
    default:
      return false;
  }
}

// The width of a caption as the items draw it, measured once per caption
// and font: a menu opened again (or another with the same captions) costs
// no measuring.
int CaptionWidth(const std::wstring& text) {
  if (text.empty()) return 0;
  GpFont* font = DefaultFont();
  float size = 0;
  INT style = 0;
  if (!font || GdipGetFontSize(font, &size) != Gdiplus::Ok || GdipGetFontStyle(font, &style) != Gdiplus::Ok) return 0;
  const std::wstring key =
      text + L'\0' + ToWide(FontFamilyName(font)) + L'\0' + std::to_wstring(size) + L'\0' + std::to_wstring(style);
  // Menus open on the UI threads of any toolkit window.
  static std::mutex lock;
  static std::unordered_map<std::wstring, int> widths;
  {
    const std::lock_guard<std::mutex> hold(lock);
    if (const auto found = widths.find(key); found != widths.end()) return found->second;
  }
  WindowDc screen(nullptr);
  UniqueGpGraphics measure;
  GpGraphics* created = nullptr;
  if (GdipCreateFromHDC(screen.Get(), &created) == Gdiplus::Ok) measure.Reset(created);
  RectF measured;
  if (!measure || !MeasureString(measure.Get(), text, font, RectF{0, 0, 4096, 64}, nullptr, measured)) return 0;
  const int width = static_cast<int>(std::ceil(measured.width));
  const std::lock_guard<std::mutex> hold(lock);
  if (widths.size() >= kMaxKeptCaptions) widths.clear();
  widths.emplace(key, width);
  return width;
}

}  // namespace

draw::Ex_ScaledArt& MenuCheckArt() {
  static draw::Ex_ScaledArt art({{1.0f, {embedded::MenuCheckPng, embedded::MenuCheckPngSize}},
                                 {1.5f, {embedded::MenuCheckPng15, embedded::MenuCheckPng15Size}},
                                 {2.0f, {embedded::MenuCheckPng20, embedded::MenuCheckPng20Size}}},
                                false);
  return art;
}

GpImage* MenuCheckImage() {
  const draw::PickedArt picked = MenuCheckArt().Pick(1.0f);
  return picked.scale == 1.0f ? picked.bitmap : nullptr;
}

ArgbColor OwnerHighlightColour(HWND menu) { return draw::MakeArgb(OwnerBackground(menu), 225); }

Ex_Control* ControlAtScreenPoint(HWND hwnd, std::optional<POINT> point) {
  Ex_Window* window = WindowOfHwnd(hwnd);
  if (!window) return nullptr;
  POINT p{};
  if (point) {
    p = *point;
  } else {
    GetCursorPos(&p);
  }
  ScreenToClient(hwnd, &p);
  p = LogicalPoint(p, window->dpiScale);
  return Ex_Window::ControlAtPoint(window->lastChild, p.x, p.y);
}

void PaintMenuBackground(HWND menu, GpGraphics* graphics, int width, int height) {
  // The strip behind the icons takes the menu's highlight colour.
  const auto stored = static_cast<ArgbColor>(reinterpret_cast<UINT_PTR>(GetWindowProperty(menu, window_property::kMenuColour)));
  const COLORREF strip = stored ? ToColorref(stored) : OwnerBackground(menu);
  menu_background::DrawCached(graphics, width, height, strip);
}

void RunMenu(HWND ownerOrParent, int x, int y, int width, const std::vector<MenuItem>& items, bool isTopLevel,
             const MenuShowHandler& showHandler, const MenuBackgroundPainter& backgroundPainter,
             ArgbColor highlightColor) {
  // Size from the captions as the items draw them: the toolkit's default
  // font through GDI+ (the screen's GDI font is another face and size, and
  // measured Chinese captions too narrow).
  std::vector<menu_layout::ItemShape> shapes;
  shapes.reserve(items.size());
  for (const MenuItem& item : items) shapes.push_back({item.kind, item.style, CaptionWidth(item.text)});
  const menu_layout::MenuSize size = menu_layout::ComputeMenuSize(shapes, width);

  // The layout is logical; the menu opens at the density of the screen it
  // opens on (a sub-menu at its parent's), placed in device pixels.
  menu_layout::MenuPosition position{x, y, false};
  menu_layout::MenuSize deviceSize = size;
  if (isTopLevel) {
    POINT pointer{x, y};
    if (x == 0 && y == 0) GetCursorPos(&pointer);
    const float scale = ScaleForDpi(DpiAtPoint(pointer));
    deviceSize = menu_layout::MenuSize{ToDevice(static_cast<float>(size.width), scale),
                                       ToDevice(static_cast<float>(size.height), scale)};
    if (x == 0 && y == 0) {
      position = menu_layout::PlaceAtPointer(pointer.x, pointer.y, deviceSize, menu_layout::WorkAreaAt(pointer));
    }
  } else {
    // A sub-menu opens beside the parent's item that owns it.
    Ex_Window* parentWindow = WindowOfHwnd(ownerOrParent);
    Ex_Control* ownerItem = parentWindow ? parentWindow->FocusControl() : nullptr;
    if (!ownerItem) return;
    const float scale = parentWindow->dpiScale;
    deviceSize = menu_layout::MenuSize{ToDevice(static_cast<float>(size.width), scale),
                                       ToDevice(static_cast<float>(size.height), scale)};
    RECT parentRect{};
    GetWindowRect(ownerOrParent, &parentRect);
    const POINT corner{parentRect.right, parentRect.top};
    position = menu_layout::PlaceSubmenu(parentRect, ToDeviceRect(ownerItem->rect, scale), deviceSize,
                                         menu_layout::WorkAreaAt(corner));
  }

  PopupHostOptions host;
  host.title = "Ex_DirectUI_Menu";
  host.x = position.x;
  host.y = position.y;
  host.width = deviceSize.width;
  host.height = deviceSize.height;
  host.style = WS_POPUP;
  host.extendedStyle = kMenuExtendedStyle;
  host.show = false;
  const HWND menu = CreatePopupHostWindow(ownerOrParent, host);
  if (!menu) return;

  SetWindowProperty(menu, window_property::kPopupFlags, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(PopupKind::Menu)));
  if (isTopLevel) {
    SetWindowProperty(menu, window_property::kMenuHost, menu);
    if (ownerOrParent) {
      Ex_Control* under = ControlAtScreenPoint(ownerOrParent, std::nullopt);
      SetWindowProperty(menu, window_property::kMenuEvent, under);
      // The control under the pointer takes the focus: the command comes back to it.
      if (under) SendMessageW(ownerOrParent, toolkit_message::kSetFocusControl, 0, reinterpret_cast<LPARAM>(under));
    }
  } else {
    SetWindowProperty(menu, window_property::kMenuHost, GetWindowProperty(ownerOrParent, window_property::kMenuHost));
    SetWindowProperty(ownerOrParent, window_property::kMenuSub, menu);
  }
  SetWindowProperty(menu, window_property::kMenuColour, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(highlightColor)));

  auto session = std::make_unique<MenuSession>();
  session->isTopLevel = isTopLevel;
  session->window.SetPaintHook(backgroundPainter ? WindowPaintHook(backgroundPainter) : WindowPaintHook(PaintMenuBackground));
  WindowCreateOptions options;
  options.backgroundColour = ToColorref(highlightColor);
  options.captionFlags = 0;
  options.layeredAlpha = kMenuOpacity;
  options.frameStyle = window_frame::kNone;
  options.presentOnCreate = false;
  options.resizable = false;
  options.draggable = false;
  options.tooltipOnDemand = true;
  if (!session->window.Create(menu, options)) {
    DestroyWindow(menu);
    return;
  }
  MenuSession* state = session.get();
  session->window.SetMessageHook([state](HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) -> LRESULT {
    PopupHook(hwnd, msg, wparam, lparam);
    if (msg == WM_KEYDOWN && HandleMenuKey(*state, hwnd, wparam)) return 0;
    return -1;
  });
  RemoveWindowStyle(menu, kStrippedStyleBits);
  if (!isTopLevel) session->window.SetCloseAnimation(position.flipped ? kSlideRightAnimation : kSlideLeftAnimation);

  const std::vector<RectF> rects = menu_layout::ItemRects(shapes, size.width);
  // The items paint into the window unseen; the whole menu is composed and
  // presented once afterwards instead of once per item.
  session->window.composeSuspended = true;
  for (size_t i = 0; i < items.size(); ++i) {
    auto control = std::make_unique<Ex_Menu>();
    const RectF& r = rects[i];
    if (control->Create(menu, r.x, r.y, r.width, r.height, items[i])) {
      // An item paints the same enabled or disabled, and nothing in a new
      // menu is hot or focused yet: the flag alone is set, without the
      // repaint and leave event Disabled would post for a live item.
      if (items[i].kind == menu_item::kKindDisabled) control->disabled = true;
    }
    session->items.push_back(std::move(control));
  }
  session->window.composeSuspended = false;
  RenderArea(menu, MakeRectF(0, 0, size.width, size.height), session->window, true);
  if (showHandler) showHandler(menu, isTopLevel);
  if (isTopLevel) {
    session->window.Show(0);
  } else {
    session->window.Show(position.flipped ? kSlideLeftAnimation : kSlideRightAnimation, kSubmenuShowMs);
  }
  SetForegroundWindow(menu);

  MSG msg;
  bool quit = false;
  WPARAM quitCode = 0;
  while (IsWindow(menu)) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      quit = got == 0;
      quitCode = msg.wParam;
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (IsWindow(menu)) DestroyWindow(menu);
  session.reset();
  // The outer loop must see the quit request this loop took.
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
}

void Ex_MenuModel::Popup(HWND owner, int x, int y) {
  // One open menu per model: a second request while it is open closes it.
  if (openMenu && IsWindow(openMenu)) {
    PostMessageW(openMenu, WM_CLOSE, 0, 0);
    return;
  }
  openMenu = nullptr;
  // The items are copied: the model may change while the menu is open.
  const std::vector<MenuItem> copied = items;
  const MenuShowHandler show = showHandler;
  const MenuBackgroundPainter painter = backgroundPainter;
  const ArgbColor highlight = highlightColor;
  MenuShowHandler track = [this, show](HWND menu, bool isTopLevel) {
    if (isTopLevel) openMenu = menu;
    if (show) show(menu, isTopLevel);
  };
  RunMenu(owner, x, y, width, copied, true, track, painter, highlight);
  openMenu = nullptr;
}

void Ex_MenuModel::ShowSubmenu(HWND parentMenu) {
  const std::vector<MenuItem> copied = items;
  RunMenu(parentMenu, 0, 0, width, copied, false, showHandler, backgroundPainter, highlightColor);
}
