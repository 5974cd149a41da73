#pragma once
// Late-bound calls on IDispatch objects by member name.
#include "base/com_handles.h"

#include <optional>
#include <string>

namespace ex_com {

// Creates an object from its ProgID and asks for IDispatch; empty on failure.
ComPtr<IDispatch> CreateDispatchObject(const wchar_t* progId);

// Reads a property (or calls a method without arguments) and returns its value.
std::optional<UniqueVariant> GetMember(IDispatch* object, const wchar_t* name);
// Reads an indexed property such as a collection's "Item"(index).
std::optional<UniqueVariant> GetIndexed(IDispatch* object, const wchar_t* name, long index);
// Writes a property; false when the object has no such member or refuses the value.
bool PutMember(IDispatch* object, const wchar_t* name, VARIANT value);
// Calls a method with the given arguments (first argument first).
std::optional<UniqueVariant> CallMethod(IDispatch* object, const wchar_t* name,
                                        VARIANT* arguments, unsigned count);

// Interprets a returned value.
std::optional<long> VariantToLong(const VARIANT& value);
// A BSTR value as text; VT_EMPTY and VT_NULL give nullopt.
std::optional<std::wstring> VariantToText(const VARIANT& value);
// An object reference taken out of a variant (VT_DISPATCH).
ComPtr<IDispatch> VariantToDispatch(const VARIANT& value);

}  // namespace ex_com
