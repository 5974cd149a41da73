#pragma once
// MainWindow: the program's one window and everything it owns: the
// fourteen toolkit objects of the layout table (as members of the same
// names), the progress line, the host window, the search session with its
// results targets, and the current site profile. Its handlers are members.
// Everything here runs on the UI thread, except where a member says so.
//
// Life of one instance (RunApplication drives it; tests do the same):
//   construct          the fourteen objects, constructed in table order
//   Open(host)         takes the host window over, builds every control on it
//                      ("window-created"), shows it; its first activation
//                      plays the show animation ("first-activated")
//   closing the host   ends the searches while the controls still exist
//   DestroyObjects     the exit routine's window part (see there)
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/link_check_view.h"
#include "app/progress_line.h"
#include "app/search/search_command.h"
#include "app/search/search_workers.h"
#include "app/search/ui_thread_results.h"
#include "app/window_search_results.h"
#include "base/handles.h"
#include "ui/controls/buttons/button.h"
#include "ui/controls/buttons/radio.h"
#include "ui/controls/display/label.h"
#include "ui/controls/edit/edit.h"
#include "ui/controls/list/list_view.h"
#include "ui/core/window.h"

class MainWindow {
 public:
  // Hears the lifecycle's steps by name, with the window they concern; for
  // tests (the program passes none).
  using Observer = std::function<void(std::string_view step, MainWindow& window)>;

  // Start-up step 2: constructs the fourteen objects in table order; nothing
  // is created on screen yet. `engine`: where the searches go (the program
  // uses the default; tests a loopback server). `linkCheck`: how links are
  // checked (the program uses the default; tests a loopback share service).
  explicit MainWindow(SearchEngine engine = SearchEngine{}, Observer observer = nullptr,
                      LinkCheckSetup linkCheck = {});
  // Runs DestroyObjects if it has not run.
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Takes the new, hidden host window over (CreateHostWindow), builds the
  // window on it and shows it. False when there is no host or the toolkit
  // window cannot be attached; the host is then destroyed. Once per instance.
  bool Open(UniqueWindow host);
  // The host window while it exists, else nullptr.
  HWND HostWindow() const { return host_.Get(); }

  // The exit routine's part for the window: ends the searches, destroys a
  // host window still open (a start-up that failed half way), destroys the
  // fourteen objects in table order (each observed under its name), then
  // releases the profile texts ("profile-texts-released"). Runs once.
  void DestroyObjects();

  // Tells the observer of `step`.
  void Note(std::string_view step);

  // --- Handlers ---
  // "搜索" and Enter in the boxes: validates what the boxes hold and starts
  // the search, or shows the validation box. Never waits for the search.
  void OnSearchClicked();
  // A double click on the result list at (x, y), host client coordinates:
  // opens the link of the row under it; a double click that lands on no row
  // (the header, say) opens nothing.
  void OnResultDoubleClicked(int x, int y);
  // The window's click hook: the menu (32) and settings (256) caption
  // buttons show their boxes; every other control is left alone.
  void OnControlClicked(HWND hostWindow, Ex_Control* control);
  // What the boxes and radio buttons hold now.
  SearchInputs ReadSearchInputs() const;

  // --- The result list's other actions: Enter, Ctrl+C and the row menu ---
  // The hidden link cell of the list's current row; empty when no row is current.
  std::string CurrentRowLink() const;
  // Opens the current row's link (only http and https links are opened).
  bool OpenCurrentRowLink();
  // Puts the current row's link on the clipboard; false when there is none.
  bool CopyCurrentRowLink();

  // --- Checking, copying and exporting the results (result_list_tools.cpp) ---
  // "检查链接": checks the current row's link, joining checks under way.
  bool CheckCurrentRowLink();
  // "检查全部链接" and Ctrl+L: checks every row's link, afresh.
  bool CheckAllLinks();
  // Ends the link checks at once (a new search, Esc, closing the window);
  // no report arrives after it returns. False when none was under way.
  bool StopLinkChecks(unsigned budgetMs = kShutdownBudgetMs);
  bool LinkChecksRunning() const { return linkChecks_.Checking(); }
  // "复制全部链接": every link, one a line in list order, on the clipboard.
  bool CopyAllResultLinks();
  // "导出结果…": the save dialog, then the list as a CSV file; a file that
  // cannot be written gets a message box saying why. False when nothing was written.
  bool ExportResultList();
  // The status line's text and its tooltip (empty: the text).
  void ShowStatus(const std::string& text, const std::string& detail) { windowResults_.SetStatus(text, detail); }

  // --- Searches ---
  // Starts a search with `snapshot`; 0 once the searches were ended. A
  // search still running is superseded first: its request is aborted and
  // none of its calls reaches the window any more, so the new search clears
  // the list and numbers its rows from 1 with nothing of the old following.
  SearchId StartSearch(SearchSnapshot snapshot);
  // Esc: stops the running search, if any: its request is aborted, the
  // status reads "已停止" and the progress line goes away; the rows stay.
  // False when no search was running.
  bool StopSearch();
  // Ends every running search and refuses new ones; every call waits at
  // most until one deadline fixed by the first (SearchWorkers::Shutdown).
  bool EndSearches(unsigned budgetMs = kShutdownBudgetMs);
  // Worker threads that have not ended yet. Any thread.
  int RunningSearches() const { return searches_.Running(); }
  // The profile of the last search that passed validation; the empty
  // profile before the first.
  const SiteProfile& CurrentProfile() const { return currentProfile_; }
  // The results target as the workers see it: any thread, each call carried
  // to the UI thread and applied there in order.
  SearchResults& SearchTarget() { return workerResults_; }

  // --- The fourteen objects, in the order of the layout table ---
  std::unique_ptr<Ex_Window> mainWindow = std::make_unique<Ex_Window>();
  std::unique_ptr<Ex_ListView> resultList = std::make_unique<Ex_ListView>();
  std::unique_ptr<Ex_Label> keywordCaption = std::make_unique<Ex_Label>();
  std::unique_ptr<Ex_Label> countCaption = std::make_unique<Ex_Label>();
  std::unique_ptr<Ex_Radio> serviceRadio1 = std::make_unique<Ex_Radio>();
  std::unique_ptr<Ex_Radio> serviceRadio2 = std::make_unique<Ex_Radio>();
  std::unique_ptr<Ex_Radio> serviceRadio3 = std::make_unique<Ex_Radio>();
  std::unique_ptr<Ex_Radio> customRadio = std::make_unique<Ex_Radio>();
  std::unique_ptr<Ex_Edit> domainEdit = std::make_unique<Ex_Edit>();
  std::unique_ptr<Ex_Edit> keywordEdit = std::make_unique<Ex_Edit>();
  std::unique_ptr<Ex_Edit> countEdit = std::make_unique<Ex_Edit>();
  std::unique_ptr<Ex_Button> searchButton = std::make_unique<Ex_Button>();
  std::unique_ptr<Ex_Label> promoLabel = std::make_unique<Ex_Label>();
  std::unique_ptr<Ex_Label> statusLabel = std::make_unique<Ex_Label>();

  // The window's own addition over the list's bottom edge (not one of the
  // fourteen): how many pages of the running search are done.
  SearchProgressLine progressLine;

 private:
  // The host window's procedure below the toolkit window's: the
  // application's events (first activation, close, destroy).
  static LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  LRESULT OnHostMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  // The host's creation event: attaches the toolkit window and creates every
  // control in table order with its bindings. False when the toolkit window
  // cannot be attached.
  bool OnWindowCreated();
  void OnFirstActivated();
  // The toolkit window's message hook: keys that act on the whole window
  // (Esc stops the search; a held Enter searches once). -1 passes the
  // message on.
  LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam);
  // The result list's keys and right-click menu (result_list_actions.cpp).
  void BindResultListActions();
  void ShowRowMenu(int row);

  Observer observer_;
  SiteProfile currentProfile_;
  // The searches write to workerResults_ from their threads; it carries each
  // call to the UI thread, where windowResults_ applies it to the controls.
  WindowSearchResults windowResults_{*this};
  UiThreadResults workerResults_{windowResults_};
  SearchWorkers searches_;
  LinkCheckView linkChecks_;
  SearchId currentSearch_ = 0;  // the last search started; the only one that may write

  UniqueWindow host_;
  WNDPROC hostDefaultProc_ = nullptr;
  bool opened_ = false;  // Open succeeded: the host's end ends the message loop
  bool firstActivationSeen_ = false;
  bool destroyed_ = false;
  // Where the last right press on the list was, in host client coordinates:
  // the row menu opens there (the press arrives before the release that opens it).
  POINT lastRightPress_{};
};

// The caption kind of a caption button; -1 for any other control.
int CaptionButtonId(Ex_Control* control);
