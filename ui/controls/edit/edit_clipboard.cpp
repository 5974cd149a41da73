#include "ui/controls/edit/edit_clipboard.h"

#include <cstring>
#include <vector>

#include "base/handles.h"
#include "base/text_codec.h"

namespace edit_clipboard {
namespace {

// Another program may hold the clipboard for a moment; try a few times.
bool OpenWithRetry(HWND owner) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (OpenClipboard(owner)) return true;
    Sleep(5);
  }
  return false;
}

// OpenClipboard / CloseClipboard.
class ClipboardScope {
 public:
  explicit ClipboardScope(HWND owner) : open_(OpenWithRetry(owner)) {}
  ~ClipboardScope() {
    if (open_) CloseClipboard();
  }
  ClipboardScope(const ClipboardScope&) = delete;
  ClipboardScope& operator=(const ClipboardScope&) = delete;
  bool IsOpen() const { return open_; }

 private:
  bool open_;
};

// GlobalLock / GlobalUnlock.
class GlobalLockScope {
 public:
  explicit GlobalLockScope(HGLOBAL memory) : memory_(memory), data_(memory ? GlobalLock(memory) : nullptr) {}
  ~GlobalLockScope() {
    if (data_) GlobalUnlock(memory_);
  }
  GlobalLockScope(const GlobalLockScope&) = delete;
  GlobalLockScope& operator=(const GlobalLockScope&) = delete;
  void* Data() const { return data_; }
  size_t Size() const { return memory_ ? GlobalSize(memory_) : 0; }

 private:
  HGLOBAL memory_;
  void* data_;
};

// A movable global block holding `bytes` bytes copied from `data`.
UniqueGlobalMemory CopyToGlobal(const void* data, size_t bytes) {
  UniqueGlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
  if (!memory) return {};
  GlobalLockScope lock(memory.Get());
  if (!lock.Data()) return {};
  std::memcpy(lock.Data(), data, bytes);
  return memory;
}

}  // namespace

bool HasText() { return IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_TEXT); }

std::optional<std::string> ReadText(HWND owner) {
  if (!HasText()) return std::nullopt;
  ClipboardScope clipboard(owner);
  if (!clipboard.IsOpen()) return std::nullopt;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    GlobalLockScope lock(data);
    if (!lock.Data()) return std::nullopt;
    // Never read past the block, whether or not it holds a NUL.
    const auto* wide = static_cast<const wchar_t*>(lock.Data());
    const size_t units = lock.Size() / sizeof(wchar_t);
    return ToNarrow(std::wstring_view(wide, wcsnlen(wide, units)));
  }
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    GlobalLockScope lock(data);
    if (!lock.Data()) return std::nullopt;
    const auto* bytes = static_cast<const char*>(lock.Data());
    const std::string_view ansi(bytes, strnlen(bytes, lock.Size()));
    return ToNarrow(ToWide(ansi, CP_ACP));
  }
  return std::nullopt;
}

bool WriteText(HWND owner, std::string_view text) {
  text = text.substr(0, text.find('\0'));
  const std::wstring wide = ToWide(text);
  const std::string ansi = ToNarrow(wide, CP_ACP);
  UniqueGlobalMemory unicodeBlock = CopyToGlobal(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
  UniqueGlobalMemory ansiBlock = CopyToGlobal(ansi.c_str(), ansi.size() + 1);
  if (!unicodeBlock || !ansiBlock) return false;
  ClipboardScope clipboard(owner);
  if (!clipboard.IsOpen() || !EmptyClipboard()) return false;
  // The clipboard owns a block once SetClipboardData succeeds.
  if (!SetClipboardData(CF_UNICODETEXT, unicodeBlock.Get())) return false;
  (void)unicodeBlock.Release();
  if (SetClipboardData(CF_TEXT, ansiBlock.Get())) (void)ansiBlock.Release();
  return true;
}

}  // namespace edit_clipboard
