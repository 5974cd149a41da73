#pragma once
// Ex_Menu: one item of an open popup menu, as a control of the menu's window.
//
// The item keeps its own copy of the model's MenuItem. It highlights while
// the pointer rests on it, opens its sub-menu after 500 ms (or at once on a
// click), closes a sibling's sub-menu 300 ms after the pointer left it, and
// on a click of a command item closes the whole menu tree and delivers the
// command: WM_COMMAND to the owner window, or a call of the procedure.
#include <windows.h>

#include <optional>

#include "base/handles.h"
#include "ui/controls/menu/menu_model.h"
#include "ui/core/control.h"

// When UpdateSubmenu opens the item's own sub-menu.
enum class SubmenuTiming {
  kWhileHovered,  // after the pause, if the pointer still rests on the item
  kNow,           // at once (a click, Enter or Right)
};

class Ex_Menu : public Ex_Control {
 public:
  static constexpr int kClassId = 20;
  int ClassId() const override { return kClassId; }
  // Separators never take the focus by Tab; the menu's keys move between items.
  bool TakesTabStop() const override { return false; }
  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;

  // Creates the item control on a menu window, with a copy of `item`.
  virtual Ex_Control* Create(HWND menuWindow, float x, float y, float width, float height, const MenuItem& newItem,
                             std::optional<bool> visible = std::nullopt);
  // The item's copy: replaced (and repainted) when given.
  virtual MenuItem Item(std::optional<MenuItem> newItem = std::nullopt);
  // Closes a sub-menu the pointer has left, or opens this item's own.
  virtual void UpdateSubmenu(SubmenuTiming timing);
  // Highlights the item or takes the highlight away, and paints it.
  virtual void SetHot(bool value);
  // Paints the item as it is (highlighted when hot, or when it holds the
  // focus for its open sub-menu); it only paints.
  virtual void PaintItem();

  MenuItem item;
  bool hot = false;  // highlighted by the pointer or the menu's keys
  UniqueGpStringFormat stringFormat;

 private:
  // The item's own icon, decoded once from its image bytes.
  UniqueGpImage icon_;
  void DecodeIcon();
  void RegisterMnemonic();
  void RunCommand();
  HWND MenuWindow() const { return hostWindow; }
};
