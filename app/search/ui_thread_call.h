#pragma once
// Runs calls from other threads on the thread that made the object (the UI
// thread): each call is sent there and runs while the caller waits, so its
// arguments may live on the caller's stack. A call made on the UI thread
// runs at once. While the UI thread waits for such a caller (LinkChecker::
// Cancel), it answers the sends meanwhile.
// Create and destroy it on the UI thread, after nothing calls it any more.
#include <windows.h>

#include <functional>

#include "base/handles.h"

class UiThreadCaller {
 public:
  UiThreadCaller();
  UiThreadCaller(const UiThreadCaller&) = delete;
  UiThreadCaller& operator=(const UiThreadCaller&) = delete;

  // Runs `call` on the UI thread and returns when it has run (or at once,
  // without running it, when the UI thread's receiver could not be made).
  void Run(const std::function<void()>& call) const;

 private:
  DWORD uiThread;
  UniqueWindow receiver;  // message-only window of the UI thread
};
