// MainWindow: the handlers the window binds: the "搜索" click, the double
// click on a result row, the window's click hook for the caption buttons and
// its message hook for the keys that act on the whole window.
#include "app/main_window.h"
#include "app/main_window_layout.h"
#include "app/main_window_texts.h"
#include "app/search/result_link.h"
#include "ui/controls/buttons/caption_button.h"
#include "ui/controls/msg_box/msg_box.h"

namespace {

// Bit 30 of a key-down's lparam: the key was down already (auto-repeat).
constexpr LPARAM kKeyWasDown = LPARAM{1} << 30;

// A message box owned by `owner`: one button, the default title.
void ShowNoticeBox(HWND owner, const std::string& text) { Ex_MsgBox(owner, text, MsgBoxOptions{}); }

}  // namespace

SearchInputs MainWindow::ReadSearchInputs() const {
  SearchInputs inputs;
  inputs.keyword = keywordEdit->Text();
  inputs.countText = countEdit->Text();
  inputs.customDomain = domainEdit->Text();
  if (serviceRadio1->Checked()) inputs.service = SearchService::First;
  if (serviceRadio2->Checked()) inputs.service = SearchService::Second;
  if (serviceRadio3->Checked()) inputs.service = SearchService::Third;
  if (customRadio->Checked()) inputs.service = SearchService::Custom;
  return inputs;
}

void MainWindow::OnSearchClicked() {
  SearchCommandResult result = SearchCommand(ReadSearchInputs(), currentProfile_);
  if (result.validation != SearchValidation::None) {
    ShowNoticeBox(HostWindow(), result.message);
    return;
  }
  // The chosen profile stays this window's until a later valid search.
  currentProfile_ = result.snapshot->profile;
  StopLinkChecks();
  StartSearch(std::move(*result.snapshot));
}

void MainWindow::OnResultDoubleClicked(int x, int y) {
  // Two quick clicks on a header arrive as a double click too.
  int row = 0;
  if (!resultList->HitTest(x, y, &row, nullptr, false) || row <= 0) return;
  // Only an http or https address reaches the shell.
  OpenResultLink(resultList->GetItemText(row, window_layout::kLinkColumn));
}

int CaptionButtonId(Ex_Control* control) {
  if (!control || control->classId != Ex_CaptionButton::kClassId) return -1;
  return static_cast<Ex_CaptionButton*>(control)->captionKind;
}

void MainWindow::OnControlClicked(HWND hostWindow, Ex_Control* control) {
  if (CaptionButtonId(control) == caption_kind::kMenu) ShowNoticeBox(hostWindow, window_text::MenuBox());
  // The box above ran a message loop: the control is read again only if it still exists.
  if (!mainWindow || !mainWindow->ContainsControl(control)) return;
  if (CaptionButtonId(control) == caption_kind::kSettings) ShowNoticeBox(hostWindow, window_text::SettingsBox());
}

LRESULT MainWindow::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg != WM_KEYDOWN) return -1;
  if (wparam == VK_ESCAPE) {
    // Esc anywhere in the window ends what is running: the search, the link checks.
    StopSearch();
    StopLinkChecks();
    return -1;  // the focus control may still want it
  }
  // A held key acts once: Enter (search from a box, open a row's link)
  // and Space on "搜索" repeat nothing.
  if ((lparam & kKeyWasDown) != 0) {
    const bool onSearchButton = mainWindow && mainWindow->FocusControl() == searchButton.get();
    if (wparam == VK_RETURN || (wparam == VK_SPACE && onSearchButton)) return 0;
  }
  return -1;
}
