/*
 * Plays HTTP servers on loopback addresses, answering each connection with whatever the caller's
 * responder returns and recording when every request arrived. The constructor binds each address
 * to a free port, then starts a fixed pool of serving threads and one acceptor thread. The
 * acceptor polls all listening sockets and queues each accepted socket with its address in
 * `waiting` under `lock`, waking one server. That server reads the header block, records an
 * Arrival, asks the responder, waits out the delay or holds, sends, then half-closes and drains.
 * Every loop watches `stopping`: the destructor sets it, joins the acceptor and then the servers,
 * and finally closes the sockets that are still queued and the listening ones.
 */
#include "tests/search/loopback_share_service.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>

namespace {

// A function-local static in the constructor creates one of these, so Winsock starts with the
// first service and is cleaned up at program exit.
struct WinsockSession {
  WinsockSession() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
  }
  ~WinsockSession() { WSACleanup(); }
};

// True only when select reports the one socket ready before the timeout; Winsock ignores select's
// first argument. For example, 1250 ms becomes {1 s, 250000 us}.
bool WaitReadable(SOCKET s, int milliseconds) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(s, &set);
  timeval timeout{milliseconds / 1000, (milliseconds % 1000) * 1000};
  return select(0, &set, nullptr, nullptr, &timeout) == 1;
}

// The request's header block (link checks send no body).
std::string ReadRequest(SOCKET s, const std::atomic<bool>& stopping) {
  std::string data;
  char buffer[4096];
  // Stops at the blank line that ends the headers, at a stop, or when recv returns 0 (peer closed)
  // or an error. The 50 ms waits let a stop be noticed, and a partial or empty block may be
  // returned.
  while (data.find("\r\n\r\n") == std::string::npos && !stopping) {
    if (!WaitReadable(s, 50)) continue;
    const int n = recv(s, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  return data;
}

// The text between the first two spaces: for "GET /s/1 HTTP/1.1", start is 3 and end is 8, so 8 -
// 3 - 1 = 4 characters, "/s/1". With no second space it is the rest of the request; with no space
// at all it is empty.
std::string PathOf(const std::string& request) {
  const std::size_t start = request.find(' ');
  if (start == std::string::npos) return {};
  const std::size_t end = request.find(' ', start + 1);
  return request.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

}  // namespace

LoopbackShareService::LoopbackShareService(const std::vector<std::string>& addresses, Responder responderToUse)
    : responder(std::move(responderToUse)) {
  // Static, so Winsock is started once per process however many services are built.
  static WinsockSession winsock;
  for (const std::string& address : addresses) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // Value-initialised, so sin_port is 0 and bind lets the system pick a free port, which
    // getsockname then reads back.
    sockaddr_in at{};
    at.sin_family = AF_INET;
    inet_pton(AF_INET, address.c_str(), &at.sin_addr);
    bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at);
    int length = sizeof at;
    getsockname(s, reinterpret_cast<sockaddr*>(&at), &length);
    listen(s, 64);
    // The socket is kept as std::uintptr_t, the type the header uses, and is cast back to SOCKET
    // at each use.
    listeners.push_back({address, static_cast<std::uintptr_t>(s), ntohs(at.sin_port)});
  }
  // Accept reads `listeners` without the lock, so every listener must be added before the acceptor
  // thread starts.
  for (int i = 0; i < kServingThreads; ++i) servers.emplace_back([this] { ServeQueued(); });
  acceptor = std::thread([this] { Accept(); });
}

// The acceptor is joined first, so nothing more is added to `waiting` while the servers shut down.
LoopbackShareService::~LoopbackShareService() {
  stopping = true;
  acceptor.join();
  {
    std::lock_guard<std::mutex> guard(lock);  // no server is between its test and its wait
  }
  accepted.notify_all();
  for (std::thread& server : servers) server.join();
  // Connections that were accepted but never served are closed here, because ServeQueued returns
  // on a stop even with entries still queued.
  for (const auto& [client, address] : waiting) closesocket(static_cast<SOCKET>(client));
  for (const Listener& listener : listeners) closesocket(static_cast<SOCKET>(listener.socket));
}

std::string LoopbackShareService::BaseUrl(std::size_t i) const {
  // at() throws std::out_of_range when i is not below the number of addresses.
  return "http://" + listeners.at(i).address + ":" + std::to_string(listeners.at(i).port);
}

std::vector<LoopbackShareService::Arrival> LoopbackShareService::Arrivals() const {
  std::lock_guard<std::mutex> guard(lock);
  // Returns a copy, so callers can read it while servers keep appending.
  return arrivals;
}

int LoopbackShareService::MostAtOnce() const {
  std::lock_guard<std::mutex> guard(lock);
  return mostAtOnce;
}

LoopbackShareService::Answer LoopbackShareService::Reply(const std::string& status, const std::string& headerLines,
                                                         const std::string& body, int delayMs) {
  // `status` is the bare status line without CR LF. Reply("HTTP/1.1 200 OK", "", "hi") gives
  // "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nhi". The close header
  // matches Serve closing after one answer.
  return Answer{status + "\r\n" + headerLines + "Content-Length: " + std::to_string(body.size()) +
                    "\r\nConnection: close\r\n\r\n" + body,
                delayMs};
}

void LoopbackShareService::Accept() {
  while (!stopping) {
    fd_set set;
    FD_ZERO(&set);
    for (const Listener& listener : listeners) FD_SET(static_cast<SOCKET>(listener.socket), &set);
    // A 20 ms poll bounds how long a stop waits for this thread. A listening socket that is
    // readable has a connection waiting.
    timeval timeout{0, 20000};
    if (select(0, &set, nullptr, nullptr, &timeout) <= 0) continue;
    for (const Listener& listener : listeners) {
      const SOCKET s = static_cast<SOCKET>(listener.socket);
      if (!FD_ISSET(s, &set)) continue;
      const SOCKET client = accept(s, nullptr, nullptr);
      if (client == INVALID_SOCKET) continue;
      std::lock_guard<std::mutex> guard(lock);
      waiting.emplace_back(static_cast<std::uintptr_t>(client), listener.address);
      accepted.notify_one();
    }
  }
}

// Holds `lock` except while serving one connection; the wait releases it while idle.
void LoopbackShareService::ServeQueued() {
  std::unique_lock<std::mutex> guard(lock);
  for (;;) {
    accepted.wait(guard, [&] { return stopping || !waiting.empty(); });
    // A stop wins over queued work; the destructor closes whatever is left.
    if (stopping) return;
    const auto [client, address] = waiting.front();
    waiting.pop_front();
    guard.unlock();
    Serve(client, address);
    guard.lock();
  }
}

void LoopbackShareService::Serve(std::uintptr_t clientSocket, const std::string& address) {
  const SOCKET client = static_cast<SOCKET>(clientSocket);
  const std::string request = ReadRequest(client, stopping);
  // The client went, or a stop came, before any bytes arrived; no Arrival is recorded and atOnce
  // is untouched.
  if (request.empty()) {
    closesocket(client);
    return;
  }
  Arrival arrival{address, PathOf(request), request,
                  std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count()};
  {
    std::lock_guard<std::mutex> guard(lock);
    arrivals.push_back(arrival);
    // atOnce counts requests between this record and their answer; mostAtOnce keeps the peak seen.
    mostAtOnce = std::max(mostAtOnce, ++atOnce);
  }
  // Called without the lock, so a slow responder does not block other connections or the acceptor.
  const Answer answer = responder(address, arrival.path);
  // Waits, or holds, until the client goes or the service stops.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(answer.delayMs);
  char probe;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (stopping || (!answer.hold && left.count() <= 0)) break;
    // One wait for the whole delay (at most 50 ms, to notice a stop), which
    // ends early only when the client goes.
    const int waitMs = answer.hold ? 50 : static_cast<int>(std::min<long long>(left.count(), 50));
    // Readable with a peek of 0 or an error means the client closed. MSG_PEEK leaves any data
    // unread.
    if (WaitReadable(client, waitMs) && recv(client, &probe, 1, MSG_PEEK) <= 0) break;
  }
  // A held answer sends nothing.
  if (!answer.hold) send(client, answer.bytes.data(), static_cast<int>(answer.bytes.size()), 0);
  {
    std::lock_guard<std::mutex> guard(lock);
    --atOnce;
  }
  // Half-closes to mark the end of the answer, then discards what the client still sends until it
  // closes, 200 ms pass quietly, or a stop comes. Closing a socket that still has unread input can
  // reset the connection.
  shutdown(client, SD_SEND);
  char sink[1024];
  while (!stopping && WaitReadable(client, 200) && recv(client, sink, sizeof sink, 0) > 0) {
  }
  closesocket(client);
}
