/*
 * Calls members of a COM object by name through IDispatch. Every call first turns the name into a
 * DISPID with GetIDsOfNames. Reads and method calls then share one Invoke helper that reverses the
 * argument order, while writes build their own named DISPID_PROPERTYPUT argument. Results come
 * back as owned UniqueVariant values, and the VariantTo functions turn them into a long, text or
 * an object pointer.
 */
#include "regex/dispatch_call.h"

namespace ex_com {
namespace {

// An engine exception fills EXCEPINFO with strings the caller owns; this
// releases them whether or not the call failed.
struct ExceptionInfo {
  // Zeroed so the destructor frees only strings the engine actually filled in; SysFreeString
  // ignores null.
  EXCEPINFO info{};
  ExceptionInfo() = default;
  // Not copyable, so the strings are never freed twice.
  ExceptionInfo(const ExceptionInfo&) = delete;
  ExceptionInfo& operator=(const ExceptionInfo&) = delete;
  ~ExceptionInfo() {
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
  }
};

// Nullopt for a null object or for a name the object does not know.
std::optional<DISPID> FindMember(IDispatch* object, const wchar_t* name) {
  if (!object) return std::nullopt;
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) {
    return std::nullopt;
  }
  return id;
}

// Arguments travel to IDispatch::Invoke in reverse order.
std::optional<UniqueVariant> Invoke(IDispatch* object, const wchar_t* name, WORD flags,
                                    VARIANT* arguments, unsigned count) {
  std::optional<DISPID> id = FindMember(object, name);
  if (!id) return std::nullopt;
  // Invoke expects the last argument at index 0: arguments {a, b, c} travel as {c, b, a}. More
  // than eight arguments give nullopt.
  VARIANT reversed[8];
  if (count > 8) return std::nullopt;
  // Plain struct copies: the caller's VARIANTs keep owning their contents.
  for (unsigned i = 0; i < count; ++i) reversed[i] = arguments[count - 1 - i];
  DISPPARAMS params{};
  params.rgvarg = count ? reversed : nullptr;
  params.cArgs = count;
  UniqueVariant result;
  ExceptionInfo exception;
  UINT badArgument = 0;
  HRESULT hr = object->Invoke(*id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result.Put(),
                              &exception.info, &badArgument);
  // Any failure gives nullopt, including an exception raised by the object; its EXCEPINFO strings
  // are still freed by `exception`.
  if (FAILED(hr)) return std::nullopt;
  return result;
}

}  // namespace

ComPtr<IDispatch> CreateDispatchObject(const wchar_t* progId) {
  CLSID clsid{};
  if (FAILED(CLSIDFromProgID(progId, &clsid))) return {};
  ComPtr<IDispatch> object;
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                              reinterpret_cast<void**>(object.Put())))) {
    return {};
  }
  return object;
}

std::optional<UniqueVariant> GetMember(IDispatch* object, const wchar_t* name) {
  // Both flags, so the name works whether it is a property or a method without arguments.
  return Invoke(object, name, DISPATCH_PROPERTYGET | DISPATCH_METHOD, nullptr, 0);
}

std::optional<UniqueVariant> GetIndexed(IDispatch* object, const wchar_t* name, long index) {
  UniqueVariant argument = VariantFromLong(index);
  VARIANT raw = argument.Get();  // borrowed: `argument` keeps owning it
  return Invoke(object, name, DISPATCH_PROPERTYGET | DISPATCH_METHOD, &raw, 1);
}

bool PutMember(IDispatch* object, const wchar_t* name, VARIANT value) {
  std::optional<DISPID> id = FindMember(object, name);
  if (!id) return false;
  // A property put must pass its value as the one argument named DISPID_PROPERTYPUT.
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{};
  params.rgvarg = &value;
  params.cArgs = 1;
  params.rgdispidNamedArgs = &named;
  params.cNamedArgs = 1;
  ExceptionInfo exception;
  UINT badArgument = 0;
  HRESULT hr = object->Invoke(*id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params,
                              nullptr, &exception.info, &badArgument);
  return SUCCEEDED(hr);
}

std::optional<UniqueVariant> CallMethod(IDispatch* object, const wchar_t* name,
                                        VARIANT* arguments, unsigned count) {
  return Invoke(object, name, DISPATCH_METHOD, arguments, count);
}

std::optional<long> VariantToLong(const VARIANT& value) {
  // VT_I4 holds no resource, so `converted` needs no clearing.
  VARIANT converted;
  VariantInit(&converted);
  if (FAILED(VariantChangeType(&converted, const_cast<VARIANT*>(&value), 0, VT_I4))) {
    return std::nullopt;
  }
  return converted.lVal;
}

std::optional<std::wstring> VariantToText(const VARIANT& value) {
  if (value.vt == VT_BSTR) {
    // SysStringLen keeps embedded NULs. A null BSTR gives empty text, not nullopt.
    return value.bstrVal ? std::wstring(value.bstrVal, SysStringLen(value.bstrVal)) : std::wstring();
  }
  if (value.vt == VT_EMPTY || value.vt == VT_NULL) return std::nullopt;
  UniqueVariant converted;
  // Other types are coerced to a BSTR, and the recursion then takes the branch above.
  if (FAILED(VariantChangeType(converted.Put(), const_cast<VARIANT*>(&value), 0, VT_BSTR))) {
    return std::nullopt;
  }
  return VariantToText(converted.Get());
}

ComPtr<IDispatch> VariantToDispatch(const VARIANT& value) {
  if (value.vt != VT_DISPATCH || !value.pdispVal) return {};
  // A reference is added for the returned pointer; the variant keeps its own.
  value.pdispVal->AddRef();
  return ComPtr<IDispatch>(value.pdispVal);
}

}  // namespace ex_com
