#include "ui/core/native_callback.h"

#include <mutex>
#include <unordered_map>
#include <utility>

namespace {

struct Target {
  void* object;
  BoundWindowMethod method;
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
    if (it == Table().end()) return DefWindowProcW(hwnd, msg, wparam, lparam);
    target = it->second;
  }
  return target.method(target.object, msg, wparam, lparam);
}

}  // namespace

NativeCallbackBinding::NativeCallbackBinding(HWND hwnd, void* object, BoundWindowMethod method) : hwnd_(hwnd) {
  std::lock_guard guard(TableLock());
  Table()[hwnd] = Target{object, method};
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

NativeCallbackBinding BindNativeCallback(HWND hwnd, void* object, BoundWindowMethod method) {
  return NativeCallbackBinding(hwnd, object, method);
}
