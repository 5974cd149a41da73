#include "app/search/ui_thread_results.h"

#include <memory>
#include <new>
#include <stdexcept>

namespace {

constexpr wchar_t kReceiverClass[] = L"Ex_SearchResultsReceiver";
constexpr UINT kRunCallMessage = WM_APP + 0x51;  // lparam: UiCall*, adopted by the receiver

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

UiThreadResults::UiThreadResults(SearchResults& uiTarget)
    : target(uiTarget), uiThread(GetCurrentThreadId()), receiver(CreateReceiver()) {}

void UiThreadResults::RunOnUiThread(std::function<void()> call) {
  if (GetCurrentThreadId() == uiThread) {
    call();
    return;
  }
  if (!receiver) return;
  auto owned = std::make_unique<UiCall>(std::move(call));
  const LRESULT answer = SendMessageW(receiver.Get(), kRunCallMessage, 0, reinterpret_cast<LPARAM>(owned.get()));
  if (answer != kCallRan && answer != kCallOutOfMemory && answer != kCallFailed) return;  // `owned` frees it
  (void)owned.release();  // the receiver adopted and freed it
  if (answer == kCallOutOfMemory) throw std::bad_alloc();
  if (answer == kCallFailed) throw std::runtime_error("a results call failed on the UI thread");
}

void UiThreadResults::ClearRows() {
  RunOnUiThread([this] { target.ClearRows(); });
}

void UiThreadResults::AppendRows(const std::vector<SearchRow>& rows) {
  RunOnUiThread([this, rows] { target.AppendRows(rows); });
}

void UiThreadResults::SetStatus(const std::string& text, const std::string& detail) {
  RunOnUiThread([this, text, detail] { target.SetStatus(text, detail); });
}

void UiThreadResults::SetProgress(long long pagesDone, long long pages) {
  RunOnUiThread([this, pagesDone, pages] { target.SetProgress(pagesDone, pages); });
}
