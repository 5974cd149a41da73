// MainWindow: what the result list offers beyond the double click: Enter
// opens the current row's link, Ctrl+C copies it, Ctrl+L checks every link
// (Esc anywhere in the window ends the checks), and a right click on a row
// opens a popup menu with "打开链接", "复制链接", "检查链接", "检查全部链接",
// "复制全部链接" and "导出结果…".

#include "app/link_check_view_texts.h"
#include "app/main_window.h"
#include "app/main_window_layout.h"
#include "ui/core/input_decoder.h"
#include "app/main_window_texts.h"
#include "app/search/result_link.h"
#include "ui/controls/edit/edit_clipboard.h"
#include "ui/controls/menu/menu_model.h"

namespace {

// 0: the menu sizes itself to its captions.
constexpr int kRowMenuWidth = 0;

}  // namespace

void MainWindow::BindResultListActions() {
  resultList->BindEvent(WM_KEYDOWN, [this](Ex_Control*, UINT, WPARAM key, LPARAM) {
    if (key == VK_RETURN) {
      OpenCurrentRowLink();
    } else if (key == 'C' && GetKeyState(VK_CONTROL) < 0) {
      CopyCurrentRowLink();
    } else if (key == 'L' && GetKeyState(VK_CONTROL) < 0) {
      CheckAllLinks();
    }
  });
  resultList->BindEvent(WM_RBUTTONDOWN, [this](Ex_Control*, UINT, WPARAM, LPARAM lparam) {
    lastRightPress_ = MessagePoint(lparam);
  });
  resultList->SetRightClickHandler([this](Ex_Control*, int row, int, int) { ShowRowMenu(row); });
}

void MainWindow::ShowRowMenu(int row) {
  const HWND host = HostWindow();
  if (row <= 0 || !host) return;
  Ex_MenuModel menu;
  // A fixed width: the automatic one measures with the screen's font, which
  // may be narrower than the menu's own for Chinese captions.
  menu.SetWidth(kRowMenuWidth);
  menu.AddItem(window_text::OpenLinkItem(), std::nullopt, menu_item::kKindNormal, menu_item::kStyleCommand, false,
               MenuCommand(std::function<void()>([this] { OpenCurrentRowLink(); })));
  menu.AddItem(window_text::CopyLinkItem(), std::nullopt, menu_item::kKindNormal, menu_item::kStyleCommand, false,
               MenuCommand(std::function<void()>([this] { CopyCurrentRowLink(); })));
  const auto addCommand = [&menu](const std::wstring& text, std::function<void()> action) {
    menu.AddItem(text, std::nullopt, menu_item::kKindNormal, menu_item::kStyleCommand, false,
                 MenuCommand(std::move(action)));
  };
  const auto addSeparator = [&menu] {
    menu.AddItem(L"", std::nullopt, menu_item::kKindNormal, menu_item::kStyleSeparator, false, MenuCommand());
  };
  addSeparator();
  addCommand(link_view_text::CheckLinkItem(), [this] { CheckCurrentRowLink(); });
  addCommand(link_view_text::CheckAllLinksItem(), [this] { CheckAllLinks(); });
  addSeparator();
  addCommand(link_view_text::CopyAllLinksItem(), [this] { CopyAllResultLinks(); });
  addCommand(link_view_text::ExportItem(), [this] { ExportResultList(); });
  // The press was logical; the menu opens at its screen point.
  POINT at = mainWindow->ScreenPointOf(lastRightPress_);
  // (0, 0) would mean "at the pointer"; a press there still opens next to it.
  if (at.x == 0 && at.y == 0) at.x = 1;
  menu.Popup(host, at.x, at.y);
}

std::string MainWindow::CurrentRowLink() const {
  if (!resultList) return {};
  const int row = resultList->SelectedItem();
  if (row <= 0) return {};
  return resultList->GetItemText(row, window_layout::kLinkColumn);
}

bool MainWindow::OpenCurrentRowLink() { return OpenResultLink(CurrentRowLink()); }

bool MainWindow::CopyCurrentRowLink() {
  const std::string link = CurrentRowLink();
  if (link.empty()) return false;
  return edit_clipboard::WriteText(HostWindow(), link);
}
