// MainWindow: the host window's creation event, which builds the window:
// the toolkit window, every control in table order, and the bindings.
#include <embedded_resources.h>

#include <span>

#include "app/main_window.h"
#include "app/main_window_layout.h"
#include "ui/core/input_decoder.h"
#include "app/main_window_texts.h"
#include "app/result_list_sort.h"

namespace {

using namespace window_layout;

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

void CreateResultList(Ex_ListView& list, HWND host) {
  const RectF& r = kResultList;
  list.Create(host, r.x, r.y, r.width, r.height);
  // One scope: the header and rows are laid out once for the five columns.
  Ex_ListView::UpdateScope scope(list);
  list.InsertColumn(1, window_text::NumberColumn(), std::nullopt, kCentred);
  list.InsertColumn(2, window_text::TitleColumn(), kTitleWidth, kCentred);
  list.InsertColumn(3, window_text::SizeColumn(), kSizeWidth, kCentred);
  list.InsertColumn(4, window_text::LinkColumn(), kLinkWidth, kCentred);
  list.InsertColumn(5, window_text::ActionColumn(), kActionWidth, kCentred);
}

}  // namespace

bool MainWindow::OnWindowCreated() {
  const HWND host = host_.Get();
  WindowCreateOptions options;
  options.backgroundImage =
      std::span<const std::uint8_t>(embedded::MainBackgroundJpg, embedded::MainBackgroundJpgSize);
  // The same picture for denser screens: the window draws the nearest one.
  options.backgroundImageVariants = {
      {1.5f, std::span<const std::uint8_t>(embedded::MainBackgroundJpg15, embedded::MainBackgroundJpg15Size)},
      {2.0f, std::span<const std::uint8_t>(embedded::MainBackgroundJpg20, embedded::MainBackgroundJpg20Size)},
  };
  options.captionFlags = kCaptionFlags;
  options.blurBehind = true;
  if (!mainWindow->Create(host, options)) return false;

  CreateResultList(*resultList, host);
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
  searchButton->BindEvent(control_event::kClick, [this] { OnSearchClicked(); });
  CreateLabel(*promoLabel, host, kPromoLabel, window_text::Promotion());
  CreateLabel(*statusLabel, host, kStatusLabel, window_text::InitialStatus());
  // An engine total too long for the label ends in an ellipsis; the tooltip
  // then holds the whole line.
  statusLabel->Trimming(kTrimEllipsis);

  resultList->BindEvent(control_event::kDoubleClick, [this](Ex_Control*, UINT, WPARAM, LPARAM at) {
    const POINT point = MessagePoint(at);
    OnResultDoubleClicked(point.x, point.y);
  });
  mainWindow->SetClickHook(
      [this](HWND hwnd, Ex_Control* control, WPARAM, LPARAM, int) { OnControlClicked(hwnd, control); });
  mainWindow->SetCloseAnimation(kCloseAnimation);
  mainWindow->SetMessageHook([this](HWND, UINT msg, WPARAM wparam, LPARAM lparam) {
    return OnWindowMessage(msg, wparam, lparam);
  });

  // The window's own additions: the progress line above the list's bottom
  // edge, the list's keys, menu and header sorting, and Enter in the three
  // boxes searching as "搜索" does.
  progressLine.Create(host, kProgressLine);
  BindResultListActions();
  BindResultListSorting(*resultList, CheckStateSortOrder());
  for (Ex_Edit* box : {keywordEdit.get(), countEdit.get(), domainEdit.get()}) {
    box->BindEvent(WM_KEYDOWN, [this](Ex_Control*, UINT, WPARAM key, LPARAM) {
      if (key == VK_RETURN) OnSearchClicked();
    });
  }
  return true;
}
