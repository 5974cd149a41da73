#pragma once
// The link check as the main window shows it. UI thread, except the
// reports, which checker threads make and which are carried to the UI
// thread before they touch anything:
//   - a checked row shows its state ("有效", "失效", "需提取码", "未知") in
//     its 地址 cell instead of "双击打开", in the state's colour, with the
//     reason as the cell's tooltip; a dead row's text is greyed;
//   - the status line counts the checks ("检查中 35/100"), then sums them
//     up ("有效 40 · 失效 50 · 需提取码 5 · 未知 5"); its tooltip lists the
//     unknown links and why (the first kUnknownLines of them);
//   - Stop ends the checks at once and the status says how far they got.
// A row is found by an id of its own, kept in the list's row data and given
// when the row is first checked: it survives sorting, and a report for a row
// that has gone (a new search cleared the list) finds nothing.
#include <optional>
#include <string>
#include <vector>

#include "app/search/link_checker.h"
#include "app/search/link_rules.h"
#include "app/search/ui_thread_call.h"
#include "ui/gfx/argb_color.h"

class MainWindow;

// How the window's link check runs: the program uses the defaults; tests
// point the rules at a loopback share service.
struct LinkCheckSetup {
  LinkCheckLimits limits;
  std::vector<ServiceLinkRules> rules = BuiltInLinkRules();
};

// The 地址 cell's colour for each state, and the greyed text of a dead row.
ArgbColor LinkStateColour(LinkState state);
inline constexpr ArgbColor kDeadRowTextColour = 0xFFA0A0A0;

// The order the 地址 column sorts in: 有效, 需提取码, 未知, 失效 (unchecked rows last).
std::vector<std::string> CheckStateSortOrder();

class LinkCheckView {
 public:
  // Unknown links listed in the status tooltip; the rest are counted.
  static constexpr std::size_t kUnknownLines = 20;

  LinkCheckView(MainWindow& window, LinkCheckSetup setup);
  LinkCheckView(const LinkCheckView&) = delete;
  LinkCheckView& operator=(const LinkCheckView&) = delete;

  // Checks the links of the list's `rows` (row numbers). `replace` ends the
  // checks under way first and counts afresh (every row is checked);
  // otherwise the rows join the checks under way. False when there was
  // nothing to check or no checker thread could start.
  bool Check(const std::vector<int>& rows, bool replace);
  // Ends the checks under way at once: once it returns no report arrives.
  // The status line shows how far they got. False when none was under way.
  bool Stop(unsigned budgetMs);
  // Checks were asked for and not all have reported.
  bool Checking() const { return active_; }

 private:
  // The checker's reports, carried to the UI thread; the checker thread
  // waits until its report has been shown.
  class Hop final : public LinkCheckReport {
   public:
    explicit Hop(LinkCheckView& view) : view_(view) {}
    void LinkChecked(int row, LinkState state, const std::string& reason) override;

   private:
    LinkCheckView& view_;
  };

  struct Tally {
    int total = 0;
    int done = 0;
    int valid = 0;
    int dead = 0;
    int needsCode = 0;
    int unknown = 0;
    std::vector<std::string> unknownLines;  // "序号 12: reason", the first kUnknownLines
    int unlisted = 0;  // unknown links beyond those
  };

  // UI thread: a verdict for the row with id `rowId`.
  void OnChecked(int rowId, LinkState state, const std::string& reason);
  // Shows the verdict in the row; its 序号, or nothing when the row is gone.
  std::optional<std::string> ShowState(int rowId, LinkState state, const std::string& reason);
  // The counts line and the tooltip's list of unknown links.
  std::string CountsLine() const;
  std::string UnknownList() const;
  std::string Progress() const;  // "35/100"

  MainWindow& window_;
  UiThreadCaller caller_;
  Hop hop_{*this};
  LinkChecker checker_;  // after hop_: ends (and cancels) before it
  Tally tally_;
  bool active_ = false;
  int lastRowId_ = 0;  // row ids given so far
};
