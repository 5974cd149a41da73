#pragma once
// The links waiting for a check, and the pacing of new requests per host:
// a host takes a new request only when fewer than `perWindow` of its
// requests are in flight or ended within the last `window`. Counting from
// the end of a request, not its start, keeps the limit as the server sees
// it, however long a request took to reach it. Services answer bursts with
// verification pages, so a link whose host is busy waits while links of
// other hosts go first. Not thread-safe: the checker keeps it under its lock.
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>

struct QueuedLink {
  int row = 0;
  std::string url;   // the address to request; empty: the link may not be requested
  std::string host;  // the pacing key, lower case without port; empty: no request, no pacing
  std::uint64_t ticket = 0;  // set by Take: names the request to Finished
};

class LinkCheckQueue {
 public:
  using Clock = std::chrono::steady_clock;

  LinkCheckQueue(int perWindow, Clock::duration window);

  void Add(QueuedLink link);

  // The earliest added of the links whose host may take a new request at
  // `now`; its request counts as under way from then. nullopt when none
  // may: `readyAt` then says when the first one may, Clock::time_point::max()
  // when that waits for a Finished call or nothing waits.
  std::optional<QueuedLink> Take(Clock::time_point now, Clock::time_point& readyAt);

  // The request of a taken link ended at `now`.
  void Finished(const QueuedLink& link, Clock::time_point now);

  // Drops every waiting link. The hosts' requests still count: they were made.
  void Clear();
  std::size_t Size() const { return waitingCount; }

 private:
  struct Request {
    std::uint64_t ticket;
    bool ended;
    Clock::time_point endedAt;
  };
  struct Host {
    std::deque<std::pair<std::uint64_t, QueuedLink>> waiting;  // with the order they were added in
    std::deque<Request> recent;                                // under way, or ended within the window
  };
  // When `host` may start a request: min() at once, max() after a Finished.
  Clock::time_point ReadyAt(const Host& host) const;

  int perWindow;
  Clock::duration window;
  std::map<std::string, Host> hosts;
  std::uint64_t added = 0;
  std::uint64_t tickets = 0;
  std::size_t waitingCount = 0;
};
