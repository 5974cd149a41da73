/*
 * Keeps one process-wide menu model, created on first use by EditContextMenu, filled by
 * FillEditContextMenu and emptied by ReleaseEditContextMenu. The fill checks the item count first,
 * so a second call adds nothing, while a call after a release fills the menu again.
 */
#include "ui/controls/edit/edit_context_menu.h"

#include "ui/controls/edit/edit.h"
#include "base/text_codec.h"

Ex_MenuModel& EditContextMenu() {
  static Ex_MenuModel menu;
  return menu;
}

void FillEditContextMenu() {
  Ex_MenuModel& menu = EditContextMenu();
  if (menu.ItemCount() > 0) return;
  // "剪切(&T)", "复制(&C)", "粘贴(&P)", "全部选择(&A)" in code page 936.
  menu.AddItem(ToWide("\xBC\xF4\xC7\xD0(&T)"), std::nullopt, 0, menu_item::kStyleCommand, true, edit_command::kCut);
  menu.AddItem(ToWide("\xB8\xB4\xD6\xC6(&C)"), std::nullopt, 0, menu_item::kStyleCommand, true, edit_command::kCopy);
  menu.AddItem(ToWide("\xD5\xB3\xCC\xF9(&P)"), std::nullopt, 0, menu_item::kStyleCommand, true, edit_command::kPaste);
  // The separator carries command 0, so choosing it sends no edit command.
  menu.AddItem(L"", std::nullopt, 0, menu_item::kStyleSeparator, true, 0);
  menu.AddItem(ToWide("\xC8\xAB\xB2\xBF\xD1\xA1\xD4\xF1(&A)"), std::nullopt, 0, menu_item::kStyleCommand, true,
               edit_command::kSelectAll);
}

void ReleaseEditContextMenu() { EditContextMenu().Clear(); }
