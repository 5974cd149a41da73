#include "app/main_window.h"

// FIXME: the main window's fourteen toolkit objects arrive with the window
// host and the controls; until then these steps have nothing to act on.

void ConstructApplicationObjects() {}

void BuildMainWindow() {}

void PlayMainWindowShowAnimation() {}

void DestroyApplicationObjects(const std::function<void(std::string_view)>&) {}
