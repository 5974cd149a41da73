#include "ui/controls/edit/edit_clipboard.h"

#include <algorithm>
#include <atomic>
#include <cstring>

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

std::atomic<std::size_t> lastReadUnits{0};

}  // namespace

bool HasText() { return IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE; }

std::optional<std::string> ReadText(HWND owner, std::size_t maxBytes) {
  lastReadUnits = 0;
  if (!HasText()) return std::nullopt;
  ClipboardScope clipboard(owner);
  if (!clipboard.IsOpen()) return std::nullopt;
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (!data) return std::nullopt;
  GlobalLockScope lock(data);
  if (!lock.Data()) return std::nullopt;
  // Never read past the block, whether or not it holds a NUL, nor further
  // into it than the caller has room for.
  const auto* wide = static_cast<const wchar_t*>(lock.Data());
  const size_t blockUnits = lock.Size() / sizeof(wchar_t);
  size_t units = wcsnlen(wide, std::min(blockUnits, maxBytes));
  // A cut does not split a character of two units.
  const bool cut = units < blockUnits && wide[units] != L'\0';
  if (cut && units > 0 && IS_HIGH_SURROGATE(wide[units - 1])) --units;
  lastReadUnits = units;
  return ToNarrow(std::wstring_view(wide, units));
}

std::size_t LastReadUnits() { return lastReadUnits; }

bool WriteText(HWND owner, std::string_view text) {
  text = text.substr(0, text.find('\0'));
  const std::wstring wide = ToWide(text);
  UniqueGlobalMemory unicodeBlock = CopyToGlobal(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
  if (!unicodeBlock) return false;
  ClipboardScope clipboard(owner);
  if (!clipboard.IsOpen() || !EmptyClipboard()) return false;
  // The clipboard owns the block once SetClipboardData succeeds.
  if (!SetClipboardData(CF_UNICODETEXT, unicodeBlock.Get())) return false;
  (void)unicodeBlock.Release();
  return true;
}

}  // namespace edit_clipboard
