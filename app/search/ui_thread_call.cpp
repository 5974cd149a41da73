#include "app/search/ui_thread_call.h"

#include <memory>
#include <new>

namespace {

constexpr wchar_t kReceiverClass[] = L"Ex_UiThreadCallReceiver";
constexpr UINT kRunCallMessage = WM_APP + 0x52;  // lparam: UiCall*, adopted by the receiver

using UiCall = std::function<void()>;

// The receiver's answers. Any other answer (0: the window was gone) means
// the call never arrived and is still the sender's.
enum CallAnswer : LRESULT { kCallRan = 1, kCallOutOfMemory = 2, kCallFailed = 3 };

LRESULT CALLBACK ReceiverProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == kRunCallMessage) {
    const std::unique_ptr<UiCall> call(reinterpret_cast<UiCall*>(lparam));
    // Nothing may leave a window procedure: a failed call is answered.
    try {
      (*call)();
      return kCallRan;
    } catch (const std::bad_alloc&) {
      return kCallOutOfMemory;
    } catch (...) {
      return kCallFailed;
    }
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

HWND CreateReceiver() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = ReceiverProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kReceiverClass;
  // Registered by the first receiver of the process; later ones find it.
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
  return CreateWindowExW(0, kReceiverClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                         nullptr);
}

}  // namespace

UiThreadCaller::UiThreadCaller() : uiThread(GetCurrentThreadId()), receiver(CreateReceiver()) {}

UiCallResult UiThreadCaller::Run(std::function<void()> call) const {
  if (GetCurrentThreadId() == uiThread) {
    call();
    return UiCallResult::kRan;
  }
  if (!receiver) return UiCallResult::kNotDelivered;
  auto owned = std::make_unique<UiCall>(std::move(call));
  const LRESULT answer = SendMessageW(receiver.Get(), kRunCallMessage, 0, reinterpret_cast<LPARAM>(owned.get()));
  if (answer != kCallRan && answer != kCallOutOfMemory && answer != kCallFailed) {
    return UiCallResult::kNotDelivered;  // `owned` frees it
  }
  (void)owned.release();  // the receiver adopted and freed it
  if (answer == kCallOutOfMemory) return UiCallResult::kOutOfMemory;
  if (answer == kCallFailed) return UiCallResult::kFailed;
  return UiCallResult::kRan;
}
