// MainWindow: what the row menu and Ctrl+L do with the whole result list:
// check the links, copy them all, export the list.
#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/result_export.h"
#include "ui/controls/msg_box/msg_box.h"

bool MainWindow::CheckCurrentRowLink() {
  if (!resultList) return false;
  const int row = resultList->SelectedItem();
  if (row <= 0) return false;
  return linkChecks_.Check({row}, false);
}

bool MainWindow::CheckAllLinks() {
  if (!resultList) return false;
  std::vector<int> rows(static_cast<std::size_t>(std::max(0, resultList->GetItemCount())));
  std::iota(rows.begin(), rows.end(), 1);
  return linkChecks_.Check(rows, true);
}

bool MainWindow::StopLinkChecks(unsigned budgetMs) { return linkChecks_.Stop(budgetMs); }

bool MainWindow::CopyAllResultLinks() {
  if (!resultList || !HostWindow()) return false;
  return CopyAllLinks(HostWindow(), *resultList);
}

bool MainWindow::ExportResultList() {
  const HWND host = HostWindow();
  if (!resultList || !host) return false;
  const std::optional<std::wstring> path = AskExportPath(host, keywordEdit ? keywordEdit->Text() : std::string());
  // The dialog ran a message loop: the window may have closed meanwhile.
  if (!path || !resultList || !resultList->GetHandle()) return false;
  if (const std::optional<std::string> failure = ExportResults(*resultList, *path)) {
    Ex_MsgBox(HostWindow(), *failure, MsgBoxOptions{});
    return false;
  }
  return true;
}
