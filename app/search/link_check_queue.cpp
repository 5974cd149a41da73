#include "app/search/link_check_queue.h"

LinkCheckQueue::LinkCheckQueue(int perWindowToUse, Clock::duration windowToUse)
    : perWindow(perWindowToUse < 1 ? 1 : perWindowToUse), window(windowToUse) {}

void LinkCheckQueue::Add(QueuedLink link) {
  Host& host = hosts[link.host];
  host.waiting.emplace_back(added++, std::move(link));
  ++waitingCount;
}

LinkCheckQueue::Clock::time_point LinkCheckQueue::ReadyAt(const Host& host) const {
  if (static_cast<int>(host.starts.size()) < perWindow) return Clock::time_point::min();
  return host.starts.front() + window;
}

std::optional<QueuedLink> LinkCheckQueue::Take(Clock::time_point now, Clock::time_point& readyAt) {
  readyAt = Clock::time_point::max();
  auto chosen = hosts.end();
  for (auto it = hosts.begin(); it != hosts.end();) {
    Host& host = it->second;
    while (!host.starts.empty() && host.starts.front() + window <= now) host.starts.pop_front();
    if (host.waiting.empty()) {
      // Nothing waits and no start counts any more: the host is forgotten.
      it = host.starts.empty() ? hosts.erase(it) : std::next(it);
      continue;
    }
    const Clock::time_point ready = it->first.empty() ? Clock::time_point::min() : ReadyAt(host);
    if (ready > now) {
      if (ready < readyAt) readyAt = ready;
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
  if (!chosen->first.empty()) {
    host.starts.push_back(now);
    if (static_cast<int>(host.starts.size()) > perWindow) host.starts.pop_front();
  }
  readyAt = now;
  return link;
}

void LinkCheckQueue::Clear() {
  for (auto& [name, host] : hosts) host.waiting.clear();
  waitingCount = 0;
}
