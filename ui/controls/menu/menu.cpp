#include "ui/controls/menu/menu.h"

#include "ui/controls/menu/menu_run.h"
#include "ui/controls/buttons/mnemonic.h"
#include "ui/core/paint_context.h"
#include "ui/core/window.h"
#include "ui/core/window_properties.h"
#include "ui/gfx/image_loading.h"
#include "ui/gfx/string_format.h"

namespace {

constexpr UINT kSubmenuOpenDelayMs = 500;
constexpr UINT kSubmenuCloseDelayMs = 300;

}  // namespace

Ex_Control* Ex_Menu::Create(HWND menuWindow, float x, float y, float width, float height, const MenuItem& newItem,
                            std::optional<bool> visible) {
  if (handle == this) return handle;
  item = newItem;
  hot = false;
  DecodeIcon();
  // NoWrap, near alignment, trimmed with an ellipsis, "&" shown as an underline.
  stringFormat = BuildControlStringFormat(Gdiplus::StringAlignmentNear, Gdiplus::StringTrimmingEllipsisCharacter,
                                          Gdiplus::HotkeyPrefixShow);
  ControlOptions options;
  options.visible = visible.value_or(true);
  options.focusable = true;
  Ex_Control* created = Ex_Control::Create(menuWindow, RectF{x, y, width, height}, options);
  if (!created) {
    stringFormat.Reset();
    item = MenuItem{};
  }
  return created;
}

MenuItem Ex_Menu::Item(std::optional<MenuItem> newItem) {
  if (newItem) {
    item = std::move(*newItem);
    DecodeIcon();
    PaintItem();
  }
  return item;
}

LRESULT Ex_Menu::HandleMessage(UINT msg, WPARAM wparam, LPARAM) {
  Ex_Window* menu = window;
  switch (msg) {
    case WM_CREATE:
      // The WM_PAINT that follows creation draws the item.
      RegisterMnemonic();
      break;
    case WM_PAINT:
      PaintItem();
      break;
    case WM_DESTROY:
      item = MenuItem{};
      stringFormat.Reset();
      icon_.Reset();
      break;
    case control_event::kMouseEnter:
      // The item that kept the focus for its open sub-menu lets it go and
      // loses its highlight once the pointer rests on another item.
      if (Ex_Control* previous = menu ? menu->FocusControl() : nullptr; previous && previous != this) {
        menu->ReleaseFocus(previous);
        DispatchEvent(previous, control_event::kMouseLeave, 0, 0);
      }
      SetHot(true);
      StartTimer(hostWindow, reinterpret_cast<UINT_PTR>(this), kSubmenuOpenDelayMs);
      break;
    case control_event::kMouseLeave:
      SetHot(false);
      break;
    case WM_TIMER:
      if (wparam == reinterpret_cast<WPARAM>(this)) {
        KillTimer(hostWindow, reinterpret_cast<UINT_PTR>(this));
        UpdateSubmenu(SubmenuTiming::kWhileHovered);
      }
      break;
    case control_event::kClick:
      if (item.style == menu_item::kStyleSubmenu) {
        UpdateSubmenu(SubmenuTiming::kNow);
      } else if (item.style == menu_item::kStyleCommand) {
        RunCommand();
      }
      break;
    default:
      break;
  }
  return -1;
}

void Ex_Menu::SetHot(bool value) {
  hot = value;
  PaintItem();
}

void Ex_Menu::DecodeIcon() {
  icon_ = item.image.empty() ? UniqueGpImage() : draw::LoadImageFromBytes(item.image, false);
}

void Ex_Menu::RegisterMnemonic() {
  // The letter after "&" answers the item; the window matches keys
  // regardless of case, with the system's case mapping (not the C runtime's).
  const int key = MnemonicKey(item.text);
  if (key && window) window->SetAccelerator(key, this);
}

void Ex_Menu::UpdateSubmenu(SubmenuTiming timing) {
  const HWND menu = MenuWindow();
  Ex_Window* menuWindow = window;
  if (!menu || !menuWindow) return;
  const auto open = static_cast<HWND>(GetWindowProperty(menu, window_property::kMenuSub));
  if (open && IsWindow(open)) {
    POINT pointer{};
    GetCursorPos(&pointer);
    const HWND under = WindowFromPoint(pointer);
    auto* owner = static_cast<Ex_Control*>(GetWindowProperty(menu, window_property::kMenuActive));
    if (under == open || IsChild(open, under)) {
      // Moving into the sub-menu keeps its item highlighted: the item holds the focus.
      if (owner && menuWindow->ContainsControl(owner)) {
        menuWindow->RequestFocus(owner, FocusCause::kControl);
        DispatchEvent(owner, control_event::kMouseLeave, 0, 0);
      }
      return;
    }
    if (ControlAtScreenPoint(menu, std::nullopt) != owner) {
      SetForegroundWindow(::GetParent(open));
      SetWindowProperty(menu, window_property::kMenuSub, nullptr);
      PostMessageW(open, WM_CLOSE, 0, 0);
      if (timing == SubmenuTiming::kNow) {
        UpdateSubmenu(SubmenuTiming::kNow);
      } else {
        StartTimer(menu, reinterpret_cast<UINT_PTR>(this), kSubmenuCloseDelayMs);
      }
    }
    return;
  }
  const bool wanted = timing == SubmenuTiming::kNow || menuWindow->HoverControl() == this;
  if (wanted && item.style == menu_item::kStyleSubmenu && item.command.submenu) {
    // The item keeps the focus while its sub-menu is open (the sub-menu opens beside it).
    menuWindow->RequestFocus(this, FocusCause::kControl);
    SetHot(false);  // still drawn hot: it has the focus
    SetWindowProperty(menu, window_property::kMenuActive, this);
    // The sub-menu's loop runs nested here; copy what it needs first.
    Ex_MenuModel* submenu = item.command.submenu;
    submenu->ShowSubmenu(menu);
  }
}

void Ex_Menu::RunCommand() {
  const HWND menu = MenuWindow();
  const auto root = static_cast<HWND>(GetWindowProperty(menu, window_property::kMenuHost));
  // Everything the command needs is copied: closing the tree destroys this item.
  const MenuCommand command = item.command;
  const bool sendCommand = item.sendCommand;
  const HWND owner = root ? GetWindow(root, GW_OWNER) : nullptr;
  const auto target = reinterpret_cast<LPARAM>(root ? GetWindowProperty(root, window_property::kMenuEvent) : nullptr);
  ShowWindow(menu, SW_HIDE);
  if (owner) SetForegroundWindow(owner);
  if (root) PostMessageW(root, WM_CLOSE, 0, 0);
  if (sendCommand) {
    if (owner && IsWindow(owner)) SendMessageW(owner, WM_COMMAND, static_cast<WPARAM>(command.id), target);
  } else if (command.procedure) {
    command.procedure();
  }
}
