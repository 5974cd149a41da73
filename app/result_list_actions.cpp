#include "app/result_list_actions.h"

#include "app/application.h"
#include "app/main_window_layout.h"
#include "app/main_window_objects.h"
#include "app/main_window_texts.h"
#include "app/search/result_link.h"
#include "ui/controls/edit/edit_clipboard.h"
#include "ui/controls/menu/menu_model.h"
#include "ui/core/input_decoder.h"

namespace {

// Where the last right press on the list was, in host client coordinates:
// the menu opens there (the press arrives before the release that opens it).
POINT lastRightPress{};

// 0: the menu sizes itself to its captions.
constexpr int kRowMenuWidth = 0;

void OnListKey(WPARAM key) {
  if (key == VK_RETURN) {
    OpenCurrentRowLink();
  } else if (key == 'C' && GetKeyState(VK_CONTROL) < 0) {
    CopyCurrentRowLink();
  }
}

void ShowRowMenu(int row) {
  if (row <= 0 || !hostWindowHandle) return;
  Ex_MenuModel menu;
  // A fixed width: the automatic one measures with the screen's font, which
  // may be narrower than the menu's own for Chinese captions.
  menu.SetWidth(kRowMenuWidth);
  menu.AddItem(window_text::OpenLinkItem(), std::nullopt, menu_item::kKindNormal, menu_item::kStyleCommand, false,
               MenuCommand(std::function<void()>([] { OpenCurrentRowLink(); })));
  menu.AddItem(window_text::CopyLinkItem(), std::nullopt, menu_item::kKindNormal, menu_item::kStyleCommand, false,
               MenuCommand(std::function<void()>([] { CopyCurrentRowLink(); })));
  POINT at = lastRightPress;
  ClientToScreen(hostWindowHandle, &at);
  // (0, 0) would mean "at the pointer"; a press there still opens next to it.
  if (at.x == 0 && at.y == 0) at.x = 1;
  menu.Popup(hostWindowHandle, at.x, at.y);
}

}  // namespace

void BindResultListActions() {
  resultList->BindEvent(WM_KEYDOWN, [](Ex_Control*, UINT, WPARAM key, LPARAM) { OnListKey(key); });
  resultList->BindEvent(WM_RBUTTONDOWN, [](Ex_Control*, UINT, WPARAM, LPARAM lparam) {
    lastRightPress = MessagePoint(lparam);
  });
  resultList->SetRightClickHandler([](Ex_Control*, int row, int, int) { ShowRowMenu(row); });
}

std::string CurrentRowLink() {
  if (!resultList) return {};
  const int row = resultList->SelectedItem();
  if (row <= 0) return {};
  return resultList->GetItemText(row, window_layout::kLinkColumn);
}

bool OpenCurrentRowLink() { return OpenResultLink(CurrentRowLink()); }

bool CopyCurrentRowLink() {
  const std::string link = CurrentRowLink();
  if (link.empty()) return false;
  return edit_clipboard::WriteText(hostWindowHandle, link);
}
