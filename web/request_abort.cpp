#include "web/request_abort.h"

#include <windows.h>
#include <wininet.h>

void RequestAbort::Abort() {
  std::lock_guard<std::mutex> guard(lock);
  aborted = true;
  if (attached) {
    // WinInet keeps the request object alive for the call that is still
    // using it; that call fails once the handle is closed.
    InternetCloseHandle(attached);
    attached = nullptr;
    closedByAbort = true;
  }
}

bool RequestAbort::Attach(void* request) {
  std::lock_guard<std::mutex> guard(lock);
  if (aborted) return false;
  attached = request;
  closedByAbort = false;
  return true;
}

bool RequestAbort::Detach() {
  std::lock_guard<std::mutex> guard(lock);
  attached = nullptr;
  const bool closed = closedByAbort;
  closedByAbort = false;
  return closed;
}
