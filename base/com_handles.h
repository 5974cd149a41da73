#pragma once
// COM owners on the one owning template: interface pointers (copyable, a copy
// adds a reference), BSTRs, VARIANTs and a thread's COM initialisation.
#include <windows.h>
#include <oaidl.h>
#include <oleauto.h>

#include <string_view>

#include "base/unique_resource.h"

namespace ex_com {

template <class T>
struct InterfaceTraits {
  using Handle = T*;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle p) { p->Release(); }
  static Handle Duplicate(Handle p) {
    p->AddRef();
    return p;
  }
};
// One reference to a COM interface; constructing from a raw pointer adopts a
// reference the caller already owns.
template <class T>
using ComPtr = UniqueResource<InterfaceTraits<T>>;

struct BstrTraits {
  using Handle = BSTR;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle b) { SysFreeString(b); }
};
using UniqueBstr = UniqueResource<BstrTraits>;

struct VariantTraits {
  using Handle = VARIANT;
  static Handle Invalid() {
    VARIANT empty;
    VariantInit(&empty);
    return empty;
  }
  static bool IsValid(const Handle& v) { return v.vt != VT_EMPTY; }
  static void Close(Handle v) { VariantClear(&v); }
};
// Owns what a VARIANT holds (a BSTR, an interface reference) and clears it.
using UniqueVariant = UniqueResource<VariantTraits>;

// A BSTR built from a counted string, so that embedded NULs survive.
inline UniqueBstr MakeBstr(std::wstring_view text) {
  return UniqueBstr(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())));
}

inline UniqueVariant VariantFromBool(bool value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BOOL;
  v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return UniqueVariant(v);
}

inline UniqueVariant VariantFromLong(long value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return UniqueVariant(v);
}

// Empty when the BSTR could not be allocated.
inline UniqueVariant VariantFromText(std::wstring_view text) {
  VARIANT v;
  VariantInit(&v);
  UniqueBstr bstr = MakeBstr(text);
  if (bstr) {
    v.vt = VT_BSTR;
    v.bstrVal = bstr.Release();
  }
  return UniqueVariant(v);
}

// CoInitialize paired with CoUninitialize on the same thread. The handle is
// whether this owner holds a reference: a thread already in another
// apartment (RPC_E_CHANGED_MODE) got none, so none is given back.
struct ComInitTraits {
  using Handle = bool;
  static Handle Invalid() { return false; }
  static void Close(Handle) { CoUninitialize(); }
};

class ComApartment : public UniqueResource<ComInitTraits> {
 public:
  ComApartment() : UniqueResource(SUCCEEDED(CoInitialize(nullptr))) {}
  // A copy is a new owner: it takes its own reference on the current thread.
  ComApartment(const ComApartment&) : ComApartment() {}
  ComApartment& operator=(const ComApartment&) { return *this; }
  ComApartment(ComApartment&&) noexcept = default;
  ComApartment& operator=(ComApartment&&) noexcept = default;

  bool Initialised() const { return static_cast<bool>(*this); }
};

}  // namespace ex_com
