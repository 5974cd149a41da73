#include "web/request_abort.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>

void RequestAbort::Abort() {
  std::lock_guard<std::mutex> guard(lock);
  aborted = true;
  // WinInet keeps a request object alive for the call that is still using
  // it; that call fails once the handle is closed.
  for (void* request : attached) {
    InternetCloseHandle(request);
    closedByAbort.push_back(request);
  }
  attached.clear();
}

bool RequestAbort::Attach(void* request) {
  std::lock_guard<std::mutex> guard(lock);
  if (aborted) return false;
  attached.push_back(request);
  return true;
}

bool RequestAbort::Detach(void* request) {
  std::lock_guard<std::mutex> guard(lock);
  if (const auto at = std::find(attached.begin(), attached.end(), request); at != attached.end()) {
    attached.erase(at);
    return false;
  }
  const auto closed = std::find(closedByAbort.begin(), closedByAbort.end(), request);
  if (closed == closedByAbort.end()) return false;
  closedByAbort.erase(closed);
  return true;
}
