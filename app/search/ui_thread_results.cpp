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
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ReceiverProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kReceiverClass;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  if (!registered) return nullptr;
  return CreateWindowExW(0, kReceiverClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                         nullptr);
}

}  // namespace

UiThreadResults::UiThreadResults(SearchResults& uiTarget)
    : target(uiTarget), uiThread(GetCurrentThreadId()), receiver(CreateReceiver()) {}

UiThreadResults::~UiThreadResults() {
  if (receiver) DestroyWindow(receiver);
}

void UiThreadResults::RunOnUiThread(const std::function<void()>& call) {
  if (GetCurrentThreadId() == uiThread) {
    call();
    return;
  }
  if (receiver) SendMessageW(receiver, kRunCallMessage, 0, reinterpret_cast<LPARAM>(&call));
}

void UiThreadResults::ClearRows() {
  RunOnUiThread([&] { target.ClearRows(); });
}

int UiThreadResults::RowCount() {
  int count = 0;
  RunOnUiThread([&] { count = target.RowCount(); });
  return count;
}

void UiThreadResults::AppendRow(const SearchRow& row) {
  RunOnUiThread([&] { target.AppendRow(row); });
}

void UiThreadResults::SetStatus(const std::string& text, const std::string& detail) {
  RunOnUiThread([&] { target.SetStatus(text, detail); });
}

void UiThreadResults::SetProgress(long long pagesDone, long long pages) {
  RunOnUiThread([&] { target.SetProgress(pagesDone, pages); });
}
