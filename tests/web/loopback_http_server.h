#pragma once
// A small HTTP server on 127.0.0.1 for tests of the page request. It listens
// on an ephemeral port, runs on one background thread, records every request
// exactly as the bytes arrived and answers each with the reply the test gives.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer {
 public:
  // What the server does after sending a reply's bytes.
  enum class Ending {
    Close,  // ends the connection normally
    Reset,  // drops it abruptly (TCP reset)
    Hold,   // keeps it open, silent, until the client goes or the server stops
  };
  struct Reply {
    std::string bytes;          // status line, headers and body as sent
    std::size_t pieceSize = 0;  // > 0: sent in separate pieces of this size
    Ending ending = Ending::Close;
    int pieceDelayMs = 0;       // a pause before each piece after the first (a trickling server)
    std::size_t leadBytes = 0;  // this many bytes go first as one piece, then the pieces follow
  };
  // Called on the server thread with the recorded request and its 0-based
  // number; returns what to send back.
  using Responder = std::function<Reply(const std::string& request, int index)>;

  explicit LoopbackHttpServer(Responder responder);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int Port() const { return port; }
  std::string BaseUrl() const;  // "http://127.0.0.1:<port>"
  std::vector<std::string> Requests() const;
  // Drops the record of the requests so far (numbering goes on): a benchmark
  // of thousands of requests would otherwise count it as its own growth.
  void ForgetRequests();

  // A reply with the given status line, extra header lines (each ending in
  // CR LF) and body, delimited by Content-Length.
  static Reply MakeReply(const std::string& status, const std::string& headerLines, const std::string& body,
                         std::size_t pieceSize = 0);

 private:
  void Serve();

  Responder responder;
  std::uintptr_t listener = ~std::uintptr_t{0};
  int port = 0;
  std::atomic<bool> stopping{false};
  mutable std::mutex lock;
  std::vector<std::string> requests;
  std::thread worker;
};

// A loopback port on which nothing listens: connecting to it is refused.
int UnusedLoopbackPort();
