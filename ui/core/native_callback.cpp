/*
 * Routes native window messages to bound objects through one process-wide table keyed by window
 * handle and guarded by a mutex. Bindings add and erase entries. The shared procedure copies an
 * entry under the lock, then releases the lock before calling the method or forwarded procedure,
 * so a handler may bind or unbind windows itself. Moving a binding hands over the window and
 * empties the source, so only the last holder erases the entry.
 */
#include "ui/core/native_callback.h"

#include <mutex>
#include <unordered_map>
#include <utility>

namespace {

struct Target {
  void* object;
  BoundWindowMethod method;
  WNDPROC forwardTo;  // set when the object let go but the window still calls us
};

// Windows live on the UI thread, but workers may send messages that land in
// the procedure; the table is guarded so a lookup never sees a half update.
std::mutex& TableLock() {
  static std::mutex lock;
  return lock;
}

std::unordered_map<HWND, Target>& Table() {
  static std::unordered_map<HWND, Target> table;
  return table;
}

LRESULT CALLBACK SharedWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Target target{};
  {
    std::lock_guard guard(TableLock());
    auto it = Table().find(hwnd);
    // A window with no entry, before binding or after Reset, gets default processing.
    if (it == Table().end()) return DefWindowProcW(hwnd, msg, wparam, lparam);
    target = it->second;
    // WM_NCDESTROY is a window's last message, so a forwarding entry is dropped there, and the
    // message itself is still forwarded below.
    if (target.forwardTo && msg == WM_NCDESTROY) Table().erase(it);
  }
  if (target.forwardTo) return CallWindowProcW(target.forwardTo, hwnd, msg, wparam, lparam);
  return target.method(target.object, msg, wparam, lparam);
}

}  // namespace

NativeCallbackBinding::NativeCallbackBinding(HWND hwnd, void* object, BoundWindowMethod method) : hwnd_(hwnd) {
  std::lock_guard guard(TableLock());
  // Binding a window that already has an entry replaces it.
  Table()[hwnd] = Target{object, method, nullptr};
}

NativeCallbackBinding::~NativeCallbackBinding() { Reset(); }

NativeCallbackBinding::NativeCallbackBinding(NativeCallbackBinding&& other) noexcept
    : hwnd_(std::exchange(other.hwnd_, nullptr)) {}

NativeCallbackBinding& NativeCallbackBinding::operator=(NativeCallbackBinding&& other) noexcept {
  if (this != &other) {
    Reset();
    hwnd_ = std::exchange(other.hwnd_, nullptr);
  }
  return *this;
}

WNDPROC NativeCallbackBinding::Procedure() const { return hwnd_ ? SharedWindowProc : nullptr; }

void NativeCallbackBinding::Reset() {
  if (!hwnd_) return;
  std::lock_guard guard(TableLock());
  Table().erase(hwnd_);
  hwnd_ = nullptr;
}

void NativeCallbackBinding::ForwardTo(WNDPROC previous) {
  if (!hwnd_) return;
  std::lock_guard guard(TableLock());
  // The entry stays, now forwarding. The cleared handle keeps the destructor and Reset from
  // erasing it.
  Table()[hwnd_] = Target{nullptr, nullptr, previous};
  hwnd_ = nullptr;
}

bool NativeCallbackBinding::IsBound(HWND hwnd) {
  std::lock_guard guard(TableLock());
  return Table().contains(hwnd);
}

NativeCallbackBinding BindNativeCallback(HWND hwnd, void* object, BoundWindowMethod method) {
  return NativeCallbackBinding(hwnd, object, method);
}
