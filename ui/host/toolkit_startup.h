#pragma once
// The toolkit's whole start-up: the core resources, then the steps of the
// layers above it (the caption buttons' skin strip, the caption bar as every
// window's decoration, the edit boxes' context menu).
#include <optional>

// Runs once on the UI thread before any toolkit window exists; the
// resources live for the whole process. `classIconId`: the resource icon of
// the "Ex_DirectUI" class (the executable's first icon when absent). False
// when the toolkit cannot draw at all (GDI+ failed); calling it again
// answers the first result.
bool ToolkitStartup(std::optional<int> classIconId = std::nullopt);
