#include "app/search/ui_thread_results.h"

namespace {

constexpr wchar_t kReceiverClass[] = L"Ex_SearchResultsReceiver";
constexpr UINT kRunCallMessage = WM_APP + 0x51;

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

UiThreadResults::UiThreadResults(SearchResults& uiTarget)
    : target(uiTarget), uiThread(GetCurrentThreadId()), receiver(CreateReceiver()) {}

void UiThreadResults::RunOnUiThread(const std::function<void()>& call) {
  if (GetCurrentThreadId() == uiThread) {
    call();
    return;
  }
  if (receiver) SendMessageW(receiver.Get(), kRunCallMessage, 0, reinterpret_cast<LPARAM>(&call));
}

void UiThreadResults::ClearRows() {
  RunOnUiThread([&] { target.ClearRows(); });
}

void UiThreadResults::AppendRows(const std::vector<SearchRow>& rows) {
  RunOnUiThread([&] { target.AppendRows(rows); });
}

void UiThreadResults::SetStatus(const std::string& text, const std::string& detail) {
  RunOnUiThread([&] { target.SetStatus(text, detail); });
}

void UiThreadResults::SetProgress(long long pagesDone, long long pages) {
  RunOnUiThread([&] { target.SetProgress(pagesDone, pages); });
}
