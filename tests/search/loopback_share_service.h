#pragma once
// A loopback server that plays the share pages of a cloud-drive service for
// link-check tests and benchmarks. It listens on one or more loopback
// addresses (127.0.0.1, 127.0.0.2, ...: each its own host to the client),
// answers up to `kServingThreads` connections at once on threads started
// beforehand (so that serving costs the benchmarks little), and records when
// each request arrived and how many were being answered at once.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackShareService {
 public:
  struct Answer {
    std::string bytes;  // status line, headers and body as sent
    int delayMs = 0;    // waits this long before answering
    bool hold = false;  // never answers; keeps the connection until the client goes
  };
  // Called on a connection thread with the address that took the request
  // ("127.0.0.2") and the request's path.
  using Responder = std::function<Answer(const std::string& address, const std::string& path)>;

  struct Arrival {
    std::string address;
    std::string path;
    std::string request;  // as the bytes arrived
    double atMs = 0;      // since the service started
  };

  LoopbackShareService(const std::vector<std::string>& addresses, Responder responder);
  ~LoopbackShareService();
  LoopbackShareService(const LoopbackShareService&) = delete;
  LoopbackShareService& operator=(const LoopbackShareService&) = delete;

  // "http://127.0.0.x:port" of the i-th address.
  std::string BaseUrl(std::size_t i = 0) const;
  std::vector<Arrival> Arrivals() const;
  // The most requests that were between arrival and answer at one time.
  int MostAtOnce() const;

  // A complete answer with the status line, extra header lines (each ending
  // in CR LF) and a body.
  static Answer Reply(const std::string& status, const std::string& headerLines, const std::string& body,
                      int delayMs = 0);

 private:
  struct Listener {
    std::string address;
    std::uintptr_t socket;
    int port;
  };
  static constexpr int kServingThreads = 12;

  void Accept();
  void ServeQueued();
  void Serve(std::uintptr_t client, const std::string& address);

  Responder responder;
  std::vector<Listener> listeners;
  std::atomic<bool> stopping{false};
  const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  mutable std::mutex lock;
  std::vector<Arrival> arrivals;
  int atOnce = 0;
  int mostAtOnce = 0;
  std::condition_variable accepted;
  std::deque<std::pair<std::uintptr_t, std::string>> waiting;  // accepted connections and their address
  std::vector<std::thread> servers;
  std::thread acceptor;
};
