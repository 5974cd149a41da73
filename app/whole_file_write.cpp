/*
 * Resolves the path to a full one and rejects a folder or read-only target. It then writes the
 * bytes to a uniquely named temporary file beside the target and renames that file over it. Each
 * failure becomes one code page 936 sentence built by Failure, with ReasonOf mapping known Win32
 * errors to a reason and any other error to its number. TemporaryFile deletes the temporary file
 * on every early return.
 */
#include "app/whole_file_write.h"

#include <windows.h>

#include <algorithm>
#include <atomic>

#include "app/result_export_texts.h"
#include "base/handles.h"
#include "base/text_codec.h"

namespace {

// Bytes handed to one WriteFile call.
constexpr std::size_t kChunk = 1 << 20;
// CreateBeside tries this many names; only a name clash moves on to the next name, and any other
// error stops at once.
constexpr int kNameAttempts = 16;

// An empty view means no known reason, which makes Failure write the error number instead.
std::string_view ReasonOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_FILENAME_EXCED_RANGE:
      return export_text::kFolderMissing;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return export_text::kAccessDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return export_text::kInUse;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return export_text::kDiskFull;
    default:
      return {};
  }
}

// With a reason the error number is left out; with an empty reason, `error` (0 by default) follows
// kSystemError as a decimal number, e.g. 87 for ERROR_INVALID_PARAMETER.
std::string Failure(const std::wstring& path, std::string_view reason, DWORD error = 0) {
  std::string text(export_text::kCannotSave);
  text += export_text::kOpenQuote;
  text += EncodeCp936(path);
  text += export_text::kCloseQuote;
  if (!reason.empty()) {
    text += reason;
  } else {
    text += export_text::kSystemError;
    text += std::to_string(error);
  }
  text += export_text::kFullStop;
  return text;
}

std::string FailureOf(const std::wstring& path, DWORD error) { return Failure(path, ReasonOf(error), error); }

// The temporary file until it has become the target: removed unless kept.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::wstring path) : path_(std::move(path)) {}
  ~TemporaryFile() {
    if (!kept_) DeleteFileW(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::wstring& Path() const { return path_; }
  void Keep() { kept_ = true; }

 private:
  std::wstring path_;
  bool kept_ = false;
};

// A new, empty file beside `target` whose name no other file has.
UniqueFile CreateBeside(const std::wstring& target, std::wstring& created, DWORD& error) {
  // The counter is shared by every call in the process and the process id tells processes apart,
  // so a name like target.1234-1.tmp does not repeat; CREATE_NEW fails rather than open an
  // existing file.
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    created = target + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) + L".tmp";
    UniqueFile file(CreateFileW(created.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
    if (file) return file;
    error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  created.clear();
  return UniqueFile();
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    // At most kChunk bytes go to each call; a short write only advances the view, while zero bytes
    // written counts as failure so the loop cannot spin.
    const DWORD part = static_cast<DWORD>(std::min(bytes.size(), kChunk));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), part, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return FlushFileBuffers(file) != 0;
}

}  // namespace

std::optional<std::string> WriteWholeFile(const std::wstring& path, std::string_view bytes) {
  // The first call returns the buffer size including the terminating NUL and the second the length
  // without it, so a result of `needed` or more means the full path changed size between the
  // calls.
  const DWORD needed = path.empty() ? 0 : GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return Failure(path, export_text::kFolderMissing);
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return Failure(path, export_text::kFolderMissing);
  full.resize(length);
  // A trailing separator names a folder, not a file.
  if (full.back() == L'\\' || full.back() == L'/') return Failure(path, export_text::kIsFolder);

  // Said plainly before anything is written; the rename below still fails
  // safely if the file changes in between.
  const DWORD attributes = GetFileAttributesW(full.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Failure(path, export_text::kIsFolder);
    if (attributes & FILE_ATTRIBUTE_READONLY) return Failure(path, export_text::kReadOnly);
  }

  std::wstring temporaryPath;
  DWORD error = 0;
  UniqueFile file = CreateBeside(full, temporaryPath, error);
  if (!file) return FailureOf(path, error);
  TemporaryFile temporary(temporaryPath);
  const bool written = WriteAll(file.Get(), bytes);
  // The error is read before Reset, because closing the handle may change it.
  error = GetLastError();
  file.Reset();
  if (!written) return FailureOf(path, error);
  if (!MoveFileExW(temporary.Path().c_str(), full.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return FailureOf(path, GetLastError());
  }
  temporary.Keep();
  return std::nullopt;
}
