#pragma once
// Ends a page request that another thread is waiting in. The requesting
// thread attaches its request handle while the exchange runs; Abort, from any
// thread, closes that handle, which makes the blocked WinInet call return
// with an error, and refuses every later request made with this object.

#include <atomic>
#include <mutex>

class RequestAbort {
 public:
  RequestAbort() = default;
  RequestAbort(const RequestAbort&) = delete;
  RequestAbort& operator=(const RequestAbort&) = delete;

  // Any thread. Closes the attached request handle, if any; later Attach
  // calls fail. Calling it again does nothing.
  void Abort();
  bool Aborted() const { return aborted.load(); }

  // The requesting thread, around one exchange. Attach returns false (and
  // takes nothing) once Abort has run. Detach returns true when Abort closed
  // the handle, which the caller then must not close again.
  bool Attach(void* request);  // a WinInet HINTERNET
  bool Detach();

 private:
  std::mutex lock;
  std::atomic<bool> aborted{false};
  void* attached = nullptr;
  bool closedByAbort = false;
};
