#pragma once
// The one owning template for every OS, GDI+, WinInet and COM resource.
//
// A traits type names the handle type and how to release it:
//   using Handle = ...;
//   static Handle Invalid();              the empty value
//   static void Close(Handle);            releases a valid handle once
// and may add
//   static bool IsValid(const Handle&);   when `!= Invalid()` does not apply
//                                         (a VARIANT is a struct)
//   static Handle Duplicate(Handle);      makes the owner copyable: a copy
//                                         takes a reference of its own (COM)
// Without Duplicate the owner is move-only. `Release()` hands the handle to
// a caller that takes ownership; `Put()` serves creation calls' out-arguments.
#include <concepts>
#include <type_traits>
#include <utility>

template <typename Traits>
concept DuplicableResource = requires(typename Traits::Handle h) {
  { Traits::Duplicate(h) } -> std::same_as<typename Traits::Handle>;
};

template <typename Traits>
class UniqueResource {
 public:
  using Handle = typename Traits::Handle;

  UniqueResource() = default;
  explicit UniqueResource(Handle handle) : handle_(handle) {}
  ~UniqueResource() { Reset(); }

  UniqueResource(const UniqueResource& other)
    requires DuplicableResource<Traits>
      : handle_(Valid(other.handle_) ? Traits::Duplicate(other.handle_) : Traits::Invalid()) {}
  UniqueResource& operator=(const UniqueResource& other)
    requires DuplicableResource<Traits>
  {
    if (this != &other) Reset(Valid(other.handle_) ? Traits::Duplicate(other.handle_) : Traits::Invalid());
    return *this;
  }
  UniqueResource(UniqueResource&& other) noexcept : handle_(other.Release()) {}
  UniqueResource& operator=(UniqueResource&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }

  const Handle& Get() const { return handle_; }
  explicit operator bool() const { return Valid(handle_); }
  Handle operator->() const
    requires std::is_pointer_v<Handle>
  {
    return handle_;
  }

  // Releases the current handle and takes `handle`.
  void Reset(Handle handle = Traits::Invalid()) {
    if (Valid(handle_) && !Same(handle_, handle)) Traits::Close(handle_);
    handle_ = handle;
  }
  // Gives up ownership without releasing.
  [[nodiscard]] Handle Release() { return std::exchange(handle_, Traits::Invalid()); }
  // For out-parameters of creation calls: releases the current handle first.
  Handle* Put() {
    Reset();
    return &handle_;
  }

 private:
  static bool Valid(const Handle& handle) {
    if constexpr (requires { Traits::IsValid(handle); }) {
      return Traits::IsValid(handle);
    } else {
      return handle != Traits::Invalid();
    }
  }
  static bool Same(const Handle& a, const Handle& b) {
    if constexpr (std::equality_comparable<Handle>) {
      return a == b;
    } else {
      return false;
    }
  }

  Handle handle_ = Traits::Invalid();
};
