#include "tests/web/loopback_http_server.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <cctype>

namespace {

struct WinsockSession {
  WinsockSession() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
  }
  ~WinsockSession() { WSACleanup(); }
};

// Closes a socket when it goes out of scope.
struct SocketCloser {
  SOCKET s;
  ~SocketCloser() {
    if (s != INVALID_SOCKET) closesocket(s);
  }
};

SOCKET BindLoopback(int* port) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  int length = sizeof address;
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  *port = ntohs(address.sin_port);
  return s;
}

bool WaitReadable(SOCKET s, int milliseconds) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(s, &set);
  timeval timeout{milliseconds / 1000, (milliseconds % 1000) * 1000};
  return select(0, &set, nullptr, nullptr, &timeout) == 1;
}

std::size_t ContentLength(std::string headerBlock) {
  std::transform(headerBlock.begin(), headerBlock.end(), headerBlock.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::size_t at = headerBlock.find("\r\ncontent-length:");
  if (at == std::string::npos) return 0;
  return static_cast<std::size_t>(std::strtoull(headerBlock.c_str() + at + 17, nullptr, 10));
}

// Reads one request: the header block and as many body bytes as it announces.
// Bytes that are not HTTP (a TLS handshake) end the request at once. Bytes
// that follow the announced length within a short wait are recorded too, so
// a body sent without Content-Length is not missed.
std::string ReadRequest(SOCKET s) {
  std::string data;
  char buffer[4096];
  for (;;) {
    if (!data.empty() && !std::isalpha(static_cast<unsigned char>(data[0]))) return data;
    const std::size_t headerEnd = data.find("\r\n\r\n");
    if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + ContentLength(data.substr(0, headerEnd)))
      break;
    if (!WaitReadable(s, 5000)) return data;
    const int n = recv(s, buffer, sizeof buffer, 0);
    if (n <= 0) return data;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  while (WaitReadable(s, 30)) {
    const int n = recv(s, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  return data;
}

void SendAll(SOCKET s, const std::string& bytes, std::size_t pieceSize, int pieceDelayMs, std::size_t leadBytes,
             const std::atomic<bool>& stopping) {
  if (pieceSize == 0) pieceSize = bytes.size();
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t piece = at == 0 && leadBytes > 0 ? leadBytes : pieceSize;
    if (at > 0 && pieceDelayMs > 0) {
      // Stops when the client has gone (it sent its end or reset) or the server stops.
      if (stopping) return;
      char probe;
      if (WaitReadable(s, pieceDelayMs) && recv(s, &probe, 1, MSG_PEEK) <= 0) return;
    }
    const int n = send(s, bytes.data() + at, static_cast<int>(std::min(piece, bytes.size() - at)), 0);
    if (n <= 0) return;
    at += static_cast<std::size_t>(n);
  }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Responder responderToUse) : responder(std::move(responderToUse)) {
  static WinsockSession winsock;
  SOCKET s = BindLoopback(&port);
  listen(s, 8);
  listener = static_cast<std::uintptr_t>(s);
  worker = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  stopping = true;
  worker.join();
  closesocket(static_cast<SOCKET>(listener));
}

std::string LoopbackHttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port); }

std::vector<std::string> LoopbackHttpServer::Requests() const {
  std::lock_guard<std::mutex> guard(lock);
  return requests;
}

void LoopbackHttpServer::ForgetRequests() {
  std::lock_guard<std::mutex> guard(lock);
  requests = {};
}

LoopbackHttpServer::Reply LoopbackHttpServer::MakeReply(const std::string& status, const std::string& headerLines,
                                                       const std::string& body, std::size_t pieceSize) {
  return Reply{status + "\r\n" + headerLines + "Content-Length: " + std::to_string(body.size()) +
                   "\r\nConnection: close\r\n\r\n" + body,
               pieceSize};
}

void LoopbackHttpServer::Serve() {
  const SOCKET s = static_cast<SOCKET>(listener);
  int index = 0;
  while (!stopping) {
    if (!WaitReadable(s, 20)) continue;
    SocketCloser client{accept(s, nullptr, nullptr)};
    if (client.s == INVALID_SOCKET) continue;
    BOOL noDelay = TRUE;
    setsockopt(client.s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
    // A client that stops reading a large reply (and keeps its connection)
    // must not hold the server, and the test waiting for it, forever.
    DWORD sendTimeoutMs = 3000;
    setsockopt(client.s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&sendTimeoutMs), sizeof sendTimeoutMs);
    const std::string request = ReadRequest(client.s);
    {
      std::lock_guard<std::mutex> guard(lock);
      requests.push_back(request);
    }
    const Reply reply = responder(request, index++);
    SendAll(client.s, reply.bytes, reply.pieceSize, reply.pieceDelayMs, reply.leadBytes, stopping);
    if (reply.ending == Ending::Reset) {
      linger abrupt{1, 0};
      setsockopt(client.s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abrupt), sizeof abrupt);
      continue;  // closing with a zero linger time sends a reset
    }
    if (reply.ending == Ending::Hold) {
      char sink[1024];
      while (!stopping) {
        if (!WaitReadable(client.s, 20)) continue;
        if (recv(client.s, sink, sizeof sink, 0) <= 0) break;
      }
      continue;
    }
    shutdown(client.s, SD_SEND);
    // Let the client read to the end before the socket goes away.
    char sink[1024];
    while (WaitReadable(client.s, 2000) && recv(client.s, sink, sizeof sink, 0) > 0) {
    }
  }
}

int UnusedLoopbackPort() {
  static WinsockSession winsock;
  int port = 0;
  SocketCloser s{BindLoopback(&port)};
  return port;
}
