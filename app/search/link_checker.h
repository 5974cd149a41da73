#pragma once
// Checks result links on worker threads and reports a state per row.
//
//   - at most `maxInFlight` requests at once, and at most
//     `newRequestsPerHostPerSecond` new requests to one host within any
//     second as the server sees them (services answer bursts of checks with
//     verification pages): a request counts until a second after it ended;
//   - each request a plain GET that ends within `timeoutMs`, keeps no
//     cookies, reads at most `maxBodyBytes` of the body and does not follow
//     redirects: the redirect is the answer;
//   - only links that pass the link rule (ShellLinkFor) are requested, as
//     that rule writes them; any other link is "未知" at once.
// Cancel ends every check at once, as ending a search does.
#include <memory>
#include <string>
#include <vector>

#include "app/search/link_rules.h"
#include "app/search/link_verdict.h"
#include "app/search/search_workers.h"
#include "web/fetch_page.h"

struct LinkToCheck {
  int row = 0;       // the caller's row index, handed back with the result
  std::string link;  // as the list shows it (code page 936)
};

// Where results go. Calls come from checker threads (several may call at
// once); the main window marshals them to its UI thread.
class LinkCheckReport {
 public:
  virtual ~LinkCheckReport() = default;
  virtual void LinkChecked(int row, LinkState state, const std::string& reason) = 0;
};

struct LinkCheckLimits {
  int maxInFlight = 4;
  int newRequestsPerHostPerSecond = 5;
  unsigned timeoutMs = DefaultRequestTimeoutMs;  // each request, whole
  std::size_t maxBodyBytes = std::size_t{256} << 10;
};

class LinkChecker {
 public:
  // `report` must outlive Cancel (or this object); it is not used after.
  explicit LinkChecker(LinkCheckReport& report, LinkCheckLimits limits = {},
                       std::vector<ServiceLinkRules> rules = BuiltInLinkRules());
  ~LinkChecker();  // cancels
  LinkChecker(const LinkChecker&) = delete;
  LinkChecker& operator=(const LinkChecker&) = delete;

  // Queues the links after those already waiting and returns at once. Each
  // gets exactly one report unless the checks are cancelled first. False
  // (and nothing queued) when no checker thread could be started.
  bool Check(std::vector<LinkToCheck> links);

  // Ends every check: waiting links are dropped and requests under way are
  // aborted. Once it returns no report is under way and none will come.
  // While it waits for a report under way it lets calls sent to this thread
  // run (a report waiting for the UI thread finishes), for at most
  // `budgetMs`; false when that ran out (as it does when called from inside
  // a report, which waits for itself). Later Check calls start afresh.
  bool Cancel(unsigned budgetMs = kShutdownBudgetMs);

  // Links waiting or being checked.
  int Pending() const;
  // Checker threads that have not ended yet; they end soon after the last
  // check or a cancel. WaitForThreads waits up to `ms` for none to be left.
  int Running() const;
  bool WaitForThreads(unsigned ms) const;

 private:
  struct Shared;
  // One checker thread: takes links until none waits.
  static void RunWorker(const std::shared_ptr<Shared>& shared);

  std::shared_ptr<Shared> shared;
};
