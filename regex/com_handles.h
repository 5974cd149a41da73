#pragma once
// Small move-only owners for the COM resources the regular-expression object
// touches: interface pointers, BSTRs, VARIANTs and a thread's COM initialisation.
#include <windows.h>
#include <oaidl.h>
#include <oleauto.h>

#include <string>
#include <string_view>
#include <utility>

namespace ex_com {

// Owns one reference to a COM interface. Copying adds a reference, so two
// objects may share one engine as the copy operation requires.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() { Reset(); }
  ComPtr(const ComPtr& other) : ptr_(other.ptr_) {
    if (ptr_) ptr_->AddRef();
  }
  ComPtr(ComPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(ptr_, other.ptr_);
    return *this;
  }

  // Takes over a reference the caller already owns (no AddRef).
  static ComPtr Adopt(T* raw) {
    ComPtr result;
    result.ptr_ = raw;
    return result;
  }

  void Reset() {
    if (ptr_) std::exchange(ptr_, nullptr)->Release();
  }
  T* Get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  // For out-parameters: releases the current reference first.
  T** Receive() {
    Reset();
    return &ptr_;
  }

 private:
  T* ptr_ = nullptr;
};

// Owns a BSTR. Built from a counted string so that embedded NULs survive.
class UniqueBstr {
 public:
  UniqueBstr() = default;
  explicit UniqueBstr(std::wstring_view text)
      : bstr_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  ~UniqueBstr() { SysFreeString(bstr_); }
  UniqueBstr(const UniqueBstr&) = delete;
  UniqueBstr& operator=(const UniqueBstr&) = delete;
  UniqueBstr(UniqueBstr&& other) noexcept : bstr_(std::exchange(other.bstr_, nullptr)) {}
  UniqueBstr& operator=(UniqueBstr&& other) noexcept {
    if (this != &other) {
      SysFreeString(bstr_);
      bstr_ = std::exchange(other.bstr_, nullptr);
    }
    return *this;
  }

  BSTR Get() const { return bstr_; }
  // Hands ownership to a VARIANT or another owner.
  BSTR Release() { return std::exchange(bstr_, nullptr); }
  explicit operator bool() const { return bstr_ != nullptr; }

 private:
  BSTR bstr_ = nullptr;
};

// Owns a VARIANT and clears it on destruction.
class UniqueVariant {
 public:
  UniqueVariant() { VariantInit(&value_); }
  ~UniqueVariant() { VariantClear(&value_); }
  UniqueVariant(const UniqueVariant&) = delete;
  UniqueVariant& operator=(const UniqueVariant&) = delete;
  UniqueVariant(UniqueVariant&& other) noexcept {
    value_ = other.value_;
    VariantInit(&other.value_);
  }
  UniqueVariant& operator=(UniqueVariant&& other) noexcept {
    if (this != &other) {
      VariantClear(&value_);
      value_ = other.value_;
      VariantInit(&other.value_);
    }
    return *this;
  }

  static UniqueVariant FromBool(bool value) {
    UniqueVariant v;
    v.value_.vt = VT_BOOL;
    v.value_.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
  }
  static UniqueVariant FromText(std::wstring_view text) {
    UniqueVariant v;
    UniqueBstr bstr(text);
    if (bstr) {
      v.value_.vt = VT_BSTR;
      v.value_.bstrVal = bstr.Release();
    }
    return v;
  }
  static UniqueVariant FromLong(long value) {
    UniqueVariant v;
    v.value_.vt = VT_I4;
    v.value_.lVal = value;
    return v;
  }

  VARIANT* Get() { return &value_; }
  const VARIANT* Get() const { return &value_; }
  // For out-parameters: clears the current value first.
  VARIANT* Receive() {
    VariantClear(&value_);
    return &value_;
  }

 private:
  VARIANT value_;
};

// Pairs CoInitialize with CoUninitialize on the constructing thread. A thread
// that is already in another apartment (RPC_E_CHANGED_MODE) did not get a
// reference from us, so none is given back.
class ComApartment {
 public:
  ComApartment() : initialised_(SUCCEEDED(CoInitialize(nullptr))) {}
  ~ComApartment() {
    if (initialised_) CoUninitialize();
  }
  // A copy is a new owner: it takes its own reference on the current thread.
  ComApartment(const ComApartment&) : ComApartment() {}
  ComApartment& operator=(const ComApartment&) { return *this; }

  bool Initialised() const { return initialised_; }

 private:
  bool initialised_;
};

}  // namespace ex_com
