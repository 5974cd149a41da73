#include "app/main_window.h"

#include <embedded_resources.h>

#include <span>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/main_window_handlers.h"
#include "app/main_window_layout.h"
#include "app/main_window_objects.h"
#include "app/main_window_texts.h"
#include "app/progress_line.h"
#include "app/result_list_actions.h"
#include "app/search/search_command.h"
#include "app/search/search_session.h"
#include "app/window_search_results.h"
#include "ui/controls/edit/edit_context_menu.h"

namespace {

std::vector<ApplicationObject>& Objects() {
  static std::vector<ApplicationObject> objects;
  return objects;
}

using namespace window_layout;

void AttachWindow(HWND host) {
  WindowCreateOptions options;
  options.backgroundImage =
      std::span<const std::uint8_t>(embedded::MainBackgroundJpg, embedded::MainBackgroundJpgSize);
  options.captionFlags = kCaptionFlags;
  options.blurBehind = true;
  mainWindow->Create(host, options);
}

void CreateResultList(HWND host) {
  const RectF& r = kResultList;
  resultList->Create(host, r.x, r.y, r.width, r.height);
  // One scope: the header and rows are laid out once for the five columns.
  Ex_ListView::UpdateScope scope(*resultList);
  resultList->InsertColumn(1, window_text::NumberColumn(), std::nullopt, kCentred);
  resultList->InsertColumn(2, window_text::TitleColumn(), kTitleWidth, kCentred);
  resultList->InsertColumn(3, window_text::SizeColumn(), kSizeWidth, kCentred);
  resultList->InsertColumn(4, window_text::LinkColumn(), kLinkWidth, kCentred);
  resultList->InsertColumn(5, window_text::ActionColumn(), kActionWidth, kCentred);
}

void CreateLabel(Ex_Label& label, HWND host, const RectF& r, const std::string& text) {
  label.Create(host, r.x, r.y, r.width, r.height, text);
}

void CreateRadio(Ex_Radio& radio, HWND host, const RectF& r, const std::string& text) {
  radio.Create(host, r.x, r.y, r.width, r.height, text);
}

void CreateEdit(Ex_Edit& edit, HWND host, const RectF& r, const std::string& text) {
  EditOptions options;
  if (!text.empty()) options.text = text;
  edit.Create(host, r.x, r.y, r.width, r.height, options);
}

}  // namespace

void BuildMainWindow() {
  const HWND host = hostWindowHandle;
  AttachWindow(host);
  CreateResultList(host);
  CreateLabel(*keywordCaption, host, kKeywordCaption, window_text::KeywordCaption());
  CreateLabel(*countCaption, host, kCountCaption, window_text::CountCaption());
  CreateRadio(*serviceRadio1, host, kServiceRadio1, window_text::FirstService());
  serviceRadio1->Checked(true);
  CreateRadio(*serviceRadio2, host, kServiceRadio2, window_text::SecondService());
  CreateRadio(*serviceRadio3, host, kServiceRadio3, window_text::ThirdService());
  CreateRadio(*customRadio, host, kCustomRadio, window_text::CustomService());
  CreateEdit(*domainEdit, host, kDomainEdit, "");
  CreateEdit(*keywordEdit, host, kKeywordEdit, "");
  CreateEdit(*countEdit, host, kCountEdit, window_text::DefaultCount());
  const RectF& b = kSearchButton;
  searchButton->Create(host, b.x, b.y, b.width, b.height, window_text::SearchButton());
  searchButton->BindEvent(control_event::kClick, [] { OnSearchClicked(); });
  CreateLabel(*promoLabel, host, kPromoLabel, window_text::Promotion());
  CreateLabel(*statusLabel, host, kStatusLabel, window_text::InitialStatus());
  // An engine total too long for the label ends in an ellipsis; the tooltip
  // then holds the whole line.
  statusLabel->Trimming(kTrimEllipsis);

  resultList->BindEvent(control_event::kDoubleClick, [] { OnResultDoubleClicked(); });
  mainWindow->SetClickHook([](HWND hwnd, Ex_Control* control, WPARAM, LPARAM, int) { OnControlClicked(hwnd, control); });
  mainWindow->SetCloseAnimation(kCloseAnimation);

  // The window's own additions: the progress line above the list's bottom
  // edge, the list's keys and menu, Enter in the three boxes searching as
  // "搜索" does, and the search results target.
  SearchProgress().Create(host, kProgressLine);
  BindResultListActions();
  for (Ex_Edit* box : {keywordEdit.get(), countEdit.get(), domainEdit.get()}) {
    box->BindEvent(WM_KEYDOWN, [](Ex_Control*, UINT, WPARAM key, LPARAM) {
      if (key == VK_RETURN) OnSearchClicked();
    });
  }
  mainWindow->SetMessageHook(
      [](HWND, UINT msg, WPARAM wparam, LPARAM lparam) { return HandleSearchResultsMessage(msg, wparam, lparam); });
  MainWindowSearchResults().SetHostWindow(host);
  BindSearchResults(MainWindowSearchResults());
}

void PlayMainWindowShowAnimation() {
  if (!mainWindow) return;
  mainWindow->Show(kShowAnimation, kShowDurationMs);
  // Ready to type the keyword at once (the window may have closed meanwhile).
  if (keywordEdit && keywordEdit->GetHandle() && mainWindow->ContainsControl(keywordEdit.get()))
    mainWindow->RequestFocus(keywordEdit.get());
}

void RegisterApplicationObject(ApplicationObject object) { Objects().push_back(std::move(object)); }

void DestroyApplicationObjects(const std::function<void(std::string_view)>& step) {
  for (ApplicationObject& object : Objects()) {
    if (object.destroy) object.destroy();
    step(object.name);
  }
  Objects().clear();
  ReleaseSiteProfile();
  step("profile-texts-released");
  ReleaseEditContextMenu();
  step("edit-context-menu-destroyed");
}
