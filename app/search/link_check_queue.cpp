/*
 * Keeps the waiting links per host in a map and hands them out in the order they were added,
 * passing over hosts whose counted requests fill the window. Add stamps each link with a running
 * number. Take drops expired requests, chooses among the ready hosts the one whose front link is
 * oldest, and records a request for it. Finished marks that request ended, so it expires a window
 * later; a request never passed to Finished keeps counting.
 */
#include "app/search/link_check_queue.h"

#include <algorithm>

LinkCheckQueue::LinkCheckQueue(int perWindowToUse, Clock::duration windowToUse)
    : perWindow(perWindowToUse < 1 ? 1 : perWindowToUse), window(windowToUse) {}

void LinkCheckQueue::Add(QueuedLink link) {
  Host& host = hosts[link.host];
  host.waiting.emplace_back(added++, std::move(link));
  ++waitingCount;
}

LinkCheckQueue::Clock::time_point LinkCheckQueue::ReadyAt(const Host& host) const {
  if (static_cast<int>(host.recent.size()) < perWindow) return Clock::time_point::min();
  // All `perWindow` count: the host is free again a window after the
  // earliest end, once one has ended.
  Clock::time_point earliestEnd = Clock::time_point::max();
  for (const Request& request : host.recent)
    if (request.ended) earliestEnd = std::min(earliestEnd, request.endedAt);
  return earliestEnd == Clock::time_point::max() ? earliestEnd : earliestEnd + window;
}

std::optional<QueuedLink> LinkCheckQueue::Take(Clock::time_point now, Clock::time_point& readyAt) {
  readyAt = Clock::time_point::max();
  auto chosen = hosts.end();
  for (auto it = hosts.begin(); it != hosts.end();) {
    Host& host = it->second;
    // A request leaves the count a window after it ended; one still under way stays.
    std::erase_if(host.recent, [&](const Request& r) { return r.ended && r.endedAt + window <= now; });
    if (host.waiting.empty()) {
      // Nothing waits and no request counts any more: the host is forgotten.
      it = host.recent.empty() ? hosts.erase(it) : std::next(it);
      continue;
    }
    // Links with an empty host are ready at once and record no request, so they are never paced.
    const Clock::time_point ready = it->first.empty() ? Clock::time_point::min() : ReadyAt(host);
    if (ready > now) {
      readyAt = std::min(readyAt, ready);
    } else if (chosen == hosts.end() || host.waiting.front().first < chosen->second.waiting.front().first) {
      chosen = it;
    }
    ++it;
  }
  if (chosen == hosts.end()) return std::nullopt;
  Host& host = chosen->second;
  QueuedLink link = std::move(host.waiting.front().second);
  host.waiting.pop_front();
  --waitingCount;
  link.ticket = ++tickets;
  if (!chosen->first.empty()) host.recent.push_back({link.ticket, false, {}});
  readyAt = now;
  return link;
}

void LinkCheckQueue::Finished(const QueuedLink& link, Clock::time_point now) {
  const auto host = hosts.find(link.host);
  if (host == hosts.end()) return;
  for (Request& request : host->second.recent) {
    // A link whose host was already forgotten is ignored, because the lookup above returns early.
    if (request.ticket != link.ticket) continue;
    request.ended = true;
    request.endedAt = now;
  }
}

void LinkCheckQueue::Clear() {
  // The hosts stay in the map so their requests keep counting; Take forgets each host once its
  // requests have expired.
  for (auto& [name, host] : hosts) host.waiting.clear();
  waitingCount = 0;
}
