#pragma once
// Ends page requests that other threads are waiting in. Each requesting
// thread attaches its request handle while its exchange runs; Abort, from any
// thread, closes every attached handle, which makes the blocked WinInet calls
// return with an error, and refuses every later request made with this
// object. Several exchanges may use one object at once.

#include <atomic>
#include <mutex>
#include <vector>

class RequestAbort {
 public:
  RequestAbort() = default;
  RequestAbort(const RequestAbort&) = delete;
  RequestAbort& operator=(const RequestAbort&) = delete;

  // Any thread. Closes the attached request handles, if any; later Attach
  // calls fail. Calling it again does nothing.
  void Abort();
  bool Aborted() const { return aborted.load(); }

  // The requesting thread, around one exchange. Attach returns false (and
  // takes nothing) once Abort has run. Detach returns true when Abort closed
  // the handle, which the caller then must not close again.
  bool Attach(void* request);  // a WinInet HINTERNET
  bool Detach(void* request);

 private:
  std::mutex lock;
  std::atomic<bool> aborted{false};
  std::vector<void*> attached;
  std::vector<void*> closedByAbort;  // closed, not yet detached by their owners
};
