#pragma once
// The links waiting for a check, and the pacing of new requests per host:
// within any `window`, at most `perWindow` requests to one host start.
// Services answer bursts with verification pages, so a link whose host is
// busy waits while links of other hosts go first. Not thread-safe: the
// checker keeps it under its lock.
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
};

class LinkCheckQueue {
 public:
  using Clock = std::chrono::steady_clock;

  LinkCheckQueue(int perWindow, Clock::duration window);

  void Add(QueuedLink link);

  // The earliest added of the links whose host may take a new request at
  // `now`; its request counts as started then. nullopt when none may:
  // `readyAt` then says when the first one may (Clock::time_point::max()
  // when nothing waits).
  std::optional<QueuedLink> Take(Clock::time_point now, Clock::time_point& readyAt);

  // Drops every waiting link. The hosts' recent starts stay: those requests
  // were made.
  void Clear();
  std::size_t Size() const { return waitingCount; }

 private:
  struct Host {
    std::deque<std::pair<std::uint64_t, QueuedLink>> waiting;  // with the order they were added in
    std::deque<Clock::time_point> starts;                      // the last perWindow starts at most
  };
  // When `host` may start a request.
  Clock::time_point ReadyAt(const Host& host) const;

  int perWindow;
  Clock::duration window;
  std::map<std::string, Host> hosts;
  std::uint64_t added = 0;
  std::size_t waitingCount = 0;
};
