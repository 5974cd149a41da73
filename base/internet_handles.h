#pragma once
// WinInet handles (session, connection, request) on the one owning template.
#include <windows.h>
#include <wininet.h>

#include "base/unique_resource.h"

struct InternetHandleTraits {
  using Handle = HINTERNET;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { InternetCloseHandle(h); }
};
using UniqueInternetHandle = UniqueResource<InternetHandleTraits>;
