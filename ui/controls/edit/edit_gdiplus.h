#pragma once
// GDI+ objects the edit box uses; their owners live with the toolkit's own.
#include "base/handles.h"
