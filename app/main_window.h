#pragma once
// The main window's objects, their layout and their event bindings.
#include <functional>
#include <string>
#include <string_view>

// Start-up step 2: constructs the application's objects in their fixed order.
void ConstructApplicationObjects();

// Creates every control on the host window and binds the handlers.
void BuildMainWindow();

// Plays the main window's show animation on first activation.
void PlayMainWindowShowAnimation();

// The application's objects in the order in which the exit routine destroys
// them. Construction registers each object here.
struct ApplicationObject {
  std::string name;
  std::function<void()> destroy;
};
void RegisterApplicationObject(ApplicationObject object);

// Exit routine body: destroys the registered objects in order, then releases
// the search profile texts and the edit context menu. `step` hears each step.
void DestroyApplicationObjects(const std::function<void(std::string_view)>& step);
