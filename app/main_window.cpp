// MainWindow: construction, taking the host window over, the host's
// application-level events, and the ordered destruction of the objects.
#include "app/main_window.h"

#include <utility>

#include "app/main_window_layout.h"
#include "ui/core/input_decoder.h"
#include "app/search/search_texts.h"

namespace {

// The host window's property that leads its procedure to the MainWindow.
constexpr wchar_t kWindowProperty[] = L"NetdiskSearch_MainWindow";

}  // namespace

MainWindow::MainWindow(SearchEngine engine, Observer observer, LinkCheckSetup linkCheck)
    : observer_(std::move(observer)),
      searches_(workerResults_, std::move(engine)),
      linkChecks_(*this, std::move(linkCheck)) {}

MainWindow::~MainWindow() { DestroyObjects(); }

void MainWindow::Note(std::string_view step) {
  if (observer_) observer_(step, *this);
}

bool MainWindow::Open(UniqueWindow host) {
  if (!host || host_ || destroyed_) return false;
  host_ = std::move(host);
  firstActivationSeen_ = false;
  // Below the toolkit window's procedure, which Create puts on top: the
  // toolkit handles each message first and passes on what it leaves.
  SetPropW(host_.Get(), kWindowProperty, this);
  hostDefaultProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(host_.Get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MainWindow::HostProc)));
  // The class's own procedure has no creation event of the application's, so
  // the creation handler runs here, still before the window is first shown.
  if (!OnWindowCreated()) {
    host_.Reset();
    return false;
  }
  // Observers hear of the window once it is built, still hidden.
  Note("window-created");
  opened_ = true;
  // The first activation's animation runs messages: the window may even be
  // closed before ShowWindow returns.
  const HWND shown = host_.Get();
  ShowWindow(shown, SW_SHOWNORMAL);
  if (IsWindow(shown)) UpdateWindow(shown);
  return true;
}

LRESULT CALLBACK MainWindow::HostProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  auto* window = static_cast<MainWindow*>(GetPropW(hwnd, kWindowProperty));
  if (!window) return DefWindowProcW(hwnd, msg, wparam, lparam);
  return window->OnHostMessage(hwnd, msg, wparam, lparam);
}

LRESULT MainWindow::OnHostMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  const WNDPROC next = hostDefaultProc_;
  switch (msg) {
    case WM_ACTIVATE:
      if (ActivationActivates(wparam) && !firstActivationSeen_) {
        firstActivationSeen_ = true;
        OnFirstActivated();
      }
      break;
    case WM_CLOSE:
      // Searches end while the window's controls still exist: the default
      // handling that follows destroys the window.
      EndSearches();
      break;
    case WM_DESTROY:
      // The toolkit window has detached already; no search writes any more.
      EndSearches();
      // The window destroys itself: it is no longer ours to destroy.
      (void)host_.Release();
      if (opened_) PostQuitMessage(0);
      break;
    case WM_NCDESTROY:
      RemovePropW(hwnd, kWindowProperty);
      break;
    default:
      break;
  }
  return CallWindowProcW(next, hwnd, msg, wparam, lparam);
}

void MainWindow::OnFirstActivated() {
  Note("first-activated");
  mainWindow->Show(window_layout::kShowAnimation, window_layout::kShowDurationMs);
  // Ready to type the keyword at once (the window may have closed meanwhile).
  if (mainWindow && keywordEdit->GetHandle() && mainWindow->ContainsControl(keywordEdit.get()))
    mainWindow->RequestFocus(keywordEdit.get());
}

SearchId MainWindow::StartSearch(SearchSnapshot snapshot) {
  // Once Stop returns, nothing of the old search reaches the window; its
  // progress line goes until the new search shows its own.
  searches_.Stop(currentSearch_);
  if (windowResults_.UnderWay()) windowResults_.SetProgress(0, 0);
  currentSearch_ = searches_.Start(std::move(snapshot));
  if (currentSearch_ != 0) windowResults_.SearchStarted();
  return currentSearch_;
}

bool MainWindow::StopSearch() {
  if (!windowResults_.UnderWay()) return false;
  searches_.Stop(currentSearch_);
  windowResults_.SetStatus(std::string(search_text::kStopped), "");
  windowResults_.SetProgress(0, 0);
  return true;
}

bool MainWindow::EndSearches(unsigned budgetMs) {
  StopLinkChecks(budgetMs);
  return searches_.Shutdown(budgetMs);
}

void MainWindow::DestroyObjects() {
  if (destroyed_) return;
  destroyed_ = true;
  // No search may still write to the objects released below.
  EndSearches();
  host_.Reset();
  const auto destroy = [this](auto& object, std::string_view name) {
    object.reset();
    Note(name);
  };
  destroy(mainWindow, "mainWindow");
  destroy(resultList, "resultList");
  destroy(keywordCaption, "keywordCaption");
  destroy(countCaption, "countCaption");
  destroy(serviceRadio1, "serviceRadio1");
  destroy(serviceRadio2, "serviceRadio2");
  destroy(serviceRadio3, "serviceRadio3");
  destroy(customRadio, "customRadio");
  destroy(domainEdit, "domainEdit");
  destroy(keywordEdit, "keywordEdit");
  destroy(countEdit, "countEdit");
  destroy(searchButton, "searchButton");
  destroy(promoLabel, "promoLabel");
  destroy(statusLabel, "statusLabel");
  currentProfile_ = SiteProfile{};
  Note("profile-texts-released");
}
