#pragma once
// Bounded message pumping for GUI tests: never sleep-and-hope, never loop forever.
#include <windows.h>

#include <functional>

namespace testing_support {

// Dispatches every message already queued for this thread (sent, posted, paint, timers due).
void PumpPending();

// Pumps messages until `done` returns true or `timeoutMs` elapses; returns `done()`.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);

// Pumps for `ms` milliseconds, dispatching timers as they fire.
void PumpFor(DWORD ms);

}  // namespace testing_support
