#include "app/search/ui_thread_call.h"

namespace {

constexpr wchar_t kReceiverClass[] = L"Ex_UiThreadCallReceiver";
constexpr UINT kRunCallMessage = WM_APP + 0x52;

LRESULT CALLBACK ReceiverProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == kRunCallMessage) {
    (*reinterpret_cast<const std::function<void()>*>(lparam))();
    return 1;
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

void UiThreadCaller::Run(const std::function<void()>& call) const {
  if (GetCurrentThreadId() == uiThread) {
    call();
    return;
  }
  if (receiver) SendMessageW(receiver.Get(), kRunCallMessage, 0, reinterpret_cast<LPARAM>(&call));
}
