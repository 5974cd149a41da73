/*
 * Forwards each results call to the target only while the gate is open, counting calls under way
 * under one mutex. Each forwarder holds a Pass for the call's duration; the Pass enters through
 * Enter and leaves through Leave. Close marks the gate closed first, so no new Pass opens, then
 * waits until the count reaches zero or the deadline passes.
 */
#include "app/search/results_gate.h"

#include <windows.h>

namespace {

// Lets SendMessage calls from other threads into this thread run.
void HandleSentMessages() {
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

}  // namespace

bool ResultsGate::Enter() {
  std::lock_guard<std::mutex> guard(lock);
  if (closed) return false;
  ++callsUnderWay;
  return true;
}

void ResultsGate::Leave() {
  std::lock_guard<std::mutex> guard(lock);
  // Only the last call to leave wakes a waiting Close.
  if (--callsUnderWay == 0) idle.notify_all();
}

bool ResultsGate::Closed() const {
  std::lock_guard<std::mutex> guard(lock);
  return closed;
}

bool ResultsGate::Close(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock<std::mutex> guard(lock);
  closed = true;
  // The lock is released while sent messages run, so a worker call that those messages let finish
  // can reach Leave. The 5 ms timed wait brings the loop back to handling messages even when idle
  // is never notified. On timeout, closed stays true.
  while (callsUnderWay > 0) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    guard.unlock();
    HandleSentMessages();
    guard.lock();
    idle.wait_for(guard, std::chrono::milliseconds(5));
  }
  return true;
}

// Counts one call in for its lifetime.
class ResultsGate::Pass {
 public:
  // Enter runs in the initializer, so a Pass built after Close is false and its destructor does
  // not call Leave.
  explicit Pass(ResultsGate& gate) : gate(gate), open(gate.Enter()) {}
  ~Pass() {
    if (open) gate.Leave();
  }
  Pass(const Pass&) = delete;
  Pass& operator=(const Pass&) = delete;
  explicit operator bool() const { return open; }

 private:
  ResultsGate& gate;
  bool open;
};

void ResultsGate::ClearRows() {
  if (Pass pass{*this}) target.ClearRows();
}

void ResultsGate::AppendRows(const std::vector<SearchRow>& rows) {
  if (Pass pass{*this}) target.AppendRows(rows);
}

void ResultsGate::SetStatus(const std::string& text, const std::string& detail) {
  if (Pass pass{*this}) target.SetStatus(text, detail);
}

void ResultsGate::SetProgress(long long pagesDone, long long pages) {
  if (Pass pass{*this}) target.SetProgress(pagesDone, pages);
}
