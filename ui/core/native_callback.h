#pragma once
// Lets a native window procedure land in a method of one particular object.
//
// A binding registers (hwnd -> object, method) in a process-wide table and
// hands out one shared window procedure; the procedure looks up the window it
// is called for and runs method(object, msg, wparam, lparam). The binding is
// released (unregistered) when the owning object drops it.
#include <windows.h>

using BoundWindowMethod = LRESULT (*)(void* object, UINT msg, WPARAM wparam, LPARAM lparam);

class NativeCallbackBinding {
 public:
  NativeCallbackBinding() = default;
  NativeCallbackBinding(HWND hwnd, void* object, BoundWindowMethod method);
  ~NativeCallbackBinding();
  NativeCallbackBinding(const NativeCallbackBinding&) = delete;
  NativeCallbackBinding& operator=(const NativeCallbackBinding&) = delete;
  NativeCallbackBinding(NativeCallbackBinding&& other) noexcept;
  NativeCallbackBinding& operator=(NativeCallbackBinding&& other) noexcept;

  // The entry point to install as the window's procedure; nullptr when unbound.
  WNDPROC Procedure() const;
  HWND Window() const { return hwnd_; }
  void Reset();
  // Gives the window's entry over to forwarding: from now on the shared
  // procedure hands every message of the window to `previous`, and the
  // entry goes when the window is destroyed (WM_NCDESTROY). For a window
  // someone else subclassed after us, whose procedure still calls ours.
  // The binding is unbound afterwards.
  void ForwardTo(WNDPROC previous);
  // True while `hwnd` has an entry (bound or forwarding).
  static bool IsBound(HWND hwnd);

 private:
  HWND hwnd_ = nullptr;
};

// Binds `method` of `object` to the native window `hwnd`.
NativeCallbackBinding BindNativeCallback(HWND hwnd, void* object, BoundWindowMethod method);

// Binds a member function: BindNativeCallback<&Ex_Window::WindowProc>(hwnd, window).
template <auto Method, typename Object>
NativeCallbackBinding BindNativeCallback(HWND hwnd, Object* object) {
  return NativeCallbackBinding(hwnd, object, [](void* self, UINT msg, WPARAM wparam, LPARAM lparam) -> LRESULT {
    return (static_cast<Object*>(self)->*Method)(msg, wparam, lparam);
  });
}
