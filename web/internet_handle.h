#pragma once
// Move-only owner of one WinInet handle (session, connection or request).

#include <windows.h>
#include <wininet.h>

#include <utility>

class InternetHandle {
 public:
  InternetHandle() = default;
  explicit InternetHandle(HINTERNET owned) : handle(owned) {}
  ~InternetHandle() { Reset(); }

  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
  InternetHandle(InternetHandle&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
  InternetHandle& operator=(InternetHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      handle = std::exchange(other.handle, nullptr);
    }
    return *this;
  }

  HINTERNET Get() const { return handle; }
  explicit operator bool() const { return handle != nullptr; }

  // Gives the handle up without closing it (someone else closed it).
  HINTERNET Release() { return std::exchange(handle, nullptr); }

  void Reset() {
    if (handle) InternetCloseHandle(std::exchange(handle, nullptr));
  }

 private:
  HINTERNET handle = nullptr;
};
