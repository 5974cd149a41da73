#pragma once
// The page request's name for the WinInet owner in base/.
#include "base/internet_handles.h"

using InternetHandle = UniqueInternetHandle;
