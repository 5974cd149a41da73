#pragma once
// The main window's objects, their layout and their event bindings.
#include <functional>
#include <string_view>

// Start-up step 2: constructs the application's objects in their fixed order.
void ConstructApplicationObjects();

// Creates every control on the host window and binds the handlers.
void BuildMainWindow();

// Plays the main window's show animation on first activation.
void PlayMainWindowShowAnimation();

// Exit routine body: destroys the objects in their fixed order, then the
// search profile texts and the edit context menu. `destroyed` hears each
// object's name as it goes.
void DestroyApplicationObjects(const std::function<void(std::string_view)>& destroyed);
