#pragma once
// Runs calls from other threads on the thread that made the object (the UI
// thread): each call is sent there and runs while the caller waits. What the
// call reads travels with it: the caller moves an owned copy of the call and
// its captures into the message, and the receiver adopts it on arrival and
// frees it when it has run, so the UI thread never reads the caller's stack.
// A call made on the UI thread runs at once. Nothing a call throws leaves
// the receiver's window procedure: it comes back as the call's result. While
// the UI thread waits for such a caller (ResultsGate::Close,
// LinkChecker::Cancel), it answers the sends meanwhile.
// Create and destroy it on the UI thread, after nothing calls it any more.
#include <windows.h>

#include <functional>

#include "base/handles.h"

enum class UiCallResult {
  kRan,
  kNotDelivered,  // the UI thread's receiver is gone or could not be made
  kOutOfMemory,   // the call threw std::bad_alloc on the UI thread
  kFailed,        // the call threw anything else on the UI thread
};

class UiThreadCaller {
 public:
  UiThreadCaller();
  UiThreadCaller(const UiThreadCaller&) = delete;
  UiThreadCaller& operator=(const UiThreadCaller&) = delete;

  // Runs `call` on the UI thread and returns when it has run (or at once,
  // without running it, when it cannot be delivered).
  UiCallResult Run(std::function<void()> call) const;

 private:
  DWORD uiThread;
  UniqueWindow receiver;  // message-only window of the UI thread
};
