#include "app/search/link_checker.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "app/search/link_check_queue.h"
#include "app/search/link_check_texts.h"
#include "app/search/result_link.h"
#include "web/text_helpers.h"

namespace {

using Clock = std::chrono::steady_clock;

// The pacing counts a request for a second after it ended (LinkCheckQueue).
constexpr auto kPacingWindow = std::chrono::seconds(1);

// Lets SendMessage calls from other threads into this thread run.
void HandleSentMessages() {
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

}  // namespace

// What the checker threads share with their owner. Each thread holds it
// too, so it outlives the owner for as long as a thread lingers.
struct LinkChecker::Shared {
  Shared(LinkCheckReport& reportTo, LinkCheckLimits limitsToUse, std::vector<ServiceLinkRules> rulesToUse)
      : report(&reportTo),
        limits(limitsToUse),
        rules(std::move(rulesToUse)),
        queue(limitsToUse.newRequestsPerHostPerSecond, kPacingWindow) {}

  mutable std::mutex lock;
  // Signalled whenever the queue, the generation, the threads or the
  // reports under way change.
  mutable std::condition_variable changed;
  LinkCheckReport* report;  // null once the owner is gone
  const LinkCheckLimits limits;
  const std::vector<ServiceLinkRules> rules;
  LinkCheckQueue queue;
  // The requests of the current checks; Cancel aborts it and makes a new one.
  std::shared_ptr<RequestAbort> abort = std::make_shared<RequestAbort>();
  std::uint64_t generation = 0;  // Cancel counts it up: older checks report nothing
  int threads = 0;
  int checking = 0;  // links of this generation taken from the queue and not yet reported
  int reportsUnderWay = 0;
};

namespace {

// The verdict on one link; nullopt when the check was aborted.
std::optional<LinkVerdict> CheckOne(const LinkCheckLimits& limits, const std::vector<ServiceLinkRules>& rules,
                                    const QueuedLink& link, const std::shared_ptr<RequestAbort>& abort) {
  if (link.url.empty()) return LinkVerdict{LinkState::Unknown, std::string(link_check_text::kNotCheckable)};
  FetchControl control;
  control.timeoutMs = limits.timeoutMs;
  control.deadlineMs = limits.timeoutMs;
  control.maxBodyBytes = limits.maxBodyBytes;
  control.keepBodyStart = true;
  control.noCookies = true;
  control.redirects = RedirectHandling::Report;
  control.abort = abort;
  FetchOutcome outcome;
  const Bytes body = FetchPage(link.url, control, outcome);
  if (outcome.failure == FetchFailure::Aborted || abort->Aborted()) return std::nullopt;
  if (outcome.failure != FetchFailure::None) return VerdictOnFailure(outcome);
  const LinkAnswer answer{link.url, outcome.httpStatus, outcome.location, Utf8ToLocal(body)};
  return ClassifyLinkAnswer(RulesForHost(rules, link.host), answer);
}

}  // namespace

void LinkChecker::RunWorker(const std::shared_ptr<Shared>& s) {
  std::unique_lock<std::mutex> guard(s->lock);
  while (s->queue.Size() > 0) {
    Clock::time_point readyAt;
    std::optional<QueuedLink> link = s->queue.Take(Clock::now(), readyAt);
    if (!link) {
      s->changed.wait_until(guard, readyAt);
      continue;
    }
    const std::uint64_t generation = s->generation;
    const std::shared_ptr<RequestAbort> abort = s->abort;
    ++s->checking;
    guard.unlock();
    std::optional<LinkVerdict> verdict;
    try {
      verdict = CheckOne(s->limits, s->rules, *link, abort);
    } catch (const std::exception&) {
      verdict = LinkVerdict{LinkState::Unknown, std::string(link_check_text::kNotCheckable)};
    }
    guard.lock();
    s->queue.Finished(*link, Clock::now());
    if (generation == s->generation) --s->checking;
    if (verdict && generation == s->generation && s->report) {
      LinkCheckReport* report = s->report;
      ++s->reportsUnderWay;
      guard.unlock();
      report->LinkChecked(link->row, verdict->state, verdict->reason);
      guard.lock();
      --s->reportsUnderWay;
    }
    s->changed.notify_all();
  }
  --s->threads;
  s->changed.notify_all();
}

LinkChecker::LinkChecker(LinkCheckReport& report, LinkCheckLimits limits, std::vector<ServiceLinkRules> rules)
    : shared(std::make_shared<Shared>(report, limits, std::move(rules))) {}

LinkChecker::~LinkChecker() {
  Cancel();
  std::lock_guard<std::mutex> guard(shared->lock);
  shared->report = nullptr;
}

bool LinkChecker::Check(std::vector<LinkToCheck> links) {
  std::lock_guard<std::mutex> guard(shared->lock);
  for (LinkToCheck& link : links) {
    QueuedLink queued;
    queued.row = link.row;
    if (std::optional<std::string> address = ShellLinkFor(link.link)) {
      queued.host = UrlHost(*address);
      queued.url = std::move(*address);
    }
    shared->queue.Add(std::move(queued));
  }
  const int wanted = static_cast<int>(
      std::min<std::size_t>(std::max(shared->limits.maxInFlight, 1), shared->queue.Size() + shared->checking));
  while (shared->threads < wanted) {
    try {
      std::thread(RunWorker, shared).detach();
    } catch (const std::exception&) {
      break;
    }
    ++shared->threads;
  }
  if (shared->threads == 0) {
    shared->queue.Clear();
    return false;
  }
  shared->changed.notify_all();
  return true;
}

bool LinkChecker::Cancel(unsigned budgetMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(budgetMs);
  std::unique_lock<std::mutex> guard(shared->lock);
  ++shared->generation;
  shared->queue.Clear();
  shared->checking = 0;
  shared->abort->Abort();
  shared->abort = std::make_shared<RequestAbort>();
  shared->changed.notify_all();
  while (shared->reportsUnderWay > 0) {
    if (Clock::now() >= deadline) return false;
    guard.unlock();
    HandleSentMessages();
    guard.lock();
    shared->changed.wait_for(guard, std::chrono::milliseconds(5));
  }
  return true;
}

int LinkChecker::Pending() const {
  std::lock_guard<std::mutex> guard(shared->lock);
  return static_cast<int>(shared->queue.Size()) + shared->checking;
}

int LinkChecker::Running() const {
  std::lock_guard<std::mutex> guard(shared->lock);
  return shared->threads;
}

bool LinkChecker::WaitForThreads(unsigned ms) const {
  std::unique_lock<std::mutex> guard(shared->lock);
  return shared->changed.wait_for(guard, std::chrono::milliseconds(ms), [&] { return shared->threads == 0; });
}
