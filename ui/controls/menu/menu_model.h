#pragma once
// Ex_MenuModel: a popup menu's items and settings, and the operations that
// open it. Opening runs a modal message loop of its own until the menu
// window is gone (see menu_run.h); the menu's windows, one per open level,
// are built from the model each time it opens.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/gfx/argb_color.h"
#include "base/gdiplus_api.h"

class Ex_MenuModel;

// What a click on an item does: send WM_COMMAND with `id` to the owner
// window (sendCommand), call `procedure`, or, for an item that owns a
// sub-menu, open `submenu` (not owned; it must outlive the open menu).
struct MenuCommand {
  MenuCommand() = default;
  MenuCommand(int commandId) : id(commandId) {}  // NOLINT: an id is the common case
  MenuCommand(std::function<void()> fn) : procedure(std::move(fn)) {}  // NOLINT
  MenuCommand(Ex_MenuModel* model) : submenu(model) {}  // NOLINT

  int id = 0;
  std::function<void()> procedure;
  Ex_MenuModel* submenu = nullptr;
};

// Kinds and styles of menu items.
namespace menu_item {
inline constexpr int kKindNormal = 0;
inline constexpr int kKindDisabled = -1;  // the item control is created disabled
inline constexpr int kKindCheck = 4;      // shows the built-in check mark
inline constexpr int kKindUncounted = 5;  // left out of the size computation
inline constexpr int kStyleCommand = 0;
inline constexpr int kStyleSeparator = 1;
inline constexpr int kStyleSubmenu = 2;
inline constexpr ArgbColor kDefaultTextColor = 0xD2000000;  // MakeArgb(black, 210)
}  // namespace menu_item

struct MenuItem {
  std::wstring text;                // "&" marks the mnemonic
  std::vector<std::uint8_t> image;  // icon for the 20 x 20 cell, any GDI+ format
  int kind = menu_item::kKindNormal;
  int style = menu_item::kStyleCommand;
  bool sendCommand = true;
  MenuCommand command;
  ArgbColor textColor = menu_item::kDefaultTextColor;
  int textEffect = 0;
  ArgbColor effectColor = 0;     // 0 = automatic
  ArgbColor highlightColor = 0;  // 0 = the owner window's background colour at alpha 225
};

// Called after a menu window's item controls exist, before it is shown.
using MenuShowHandler = std::function<void(HWND menu, bool isTopLevel)>;
// Paints a menu window's background.
using MenuBackgroundPainter = std::function<void(HWND menu, GpGraphics* graphics, int width, int height)>;

class Ex_MenuModel {
 public:
  Ex_MenuModel() = default;
  virtual ~Ex_MenuModel() = default;
  // Copies are deep copies of the items; sub-menu models are shared.
  Ex_MenuModel(const Ex_MenuModel&) = default;
  Ex_MenuModel& operator=(const Ex_MenuModel&) = default;

  // Opens the model as the sub-menu of the parent menu window's focus item.
  virtual void ShowSubmenu(HWND parentMenu);
  // Opens the model as a top-level menu at (x, y) in screen coordinates, or
  // at the pointer when both are 0; returns when the menu has closed.
  virtual void Popup(HWND owner, int x = 0, int y = 0);
  virtual void AddItem(const std::wstring& text, std::optional<std::vector<std::uint8_t>> image, int kind, int style,
                       bool sendCommand, MenuCommand command,
                       std::optional<ArgbColor> textColor = std::nullopt, int textEffect = 0,
                       ArgbColor effectColor = 0, ArgbColor highlightColor = 0);
  virtual bool RemoveItem(int index);
  virtual void Clear();
  // Item properties by 1-based index: set with a value, always return the
  // current one; an invalid index gives 0 or an empty value.
  virtual int ItemKind(int index, std::optional<int> value = std::nullopt);
  virtual std::string ItemText(int index, std::optional<std::string> text = std::nullopt);  // code page 936
  virtual std::wstring ItemTextW(int index, std::optional<std::wstring> text = std::nullopt);
  virtual std::vector<std::uint8_t> ItemImage(int index, std::optional<std::vector<std::uint8_t>> image = std::nullopt);
  // Every item whose highlight colour is 0 takes a non-zero `color`.
  virtual void SetHighlightColor(ArgbColor color);
  virtual bool IsValidIndex(int index) const;
  virtual void SetWidth(int width);
  Ex_MenuModel* GetReference() { return this; }
  virtual int SetShowHandler(MenuShowHandler handler);
  virtual int SetBackgroundPainter(MenuBackgroundPainter painter);

  int ItemCount() const { return static_cast<int>(items.size()); }
  // The item at a 1-based index; nullptr when invalid.
  const MenuItem* Item(int index) const;

  // --- Fields ---
  std::vector<MenuItem> items;
  int width = 0;  // 0 = automatic; a non-zero width below 50 is raised to 50
  MenuShowHandler showHandler;
  MenuBackgroundPainter backgroundPainter;  // empty = PaintMenuBackground
  ArgbColor highlightColor = 0;
  HWND openMenu = nullptr;  // the top-level menu window while Popup runs

 private:
  MenuItem* MutableItem(int index);
};
