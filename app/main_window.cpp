#include "app/main_window.h"

#include <utility>
#include <vector>

#include "app/search/search_command.h"
#include "ui/controls/edit_context_menu.h"

namespace {

std::vector<ApplicationObject>& Objects() {
  static std::vector<ApplicationObject> objects;
  return objects;
}

}  // namespace

// FIXME: the main window's fourteen toolkit objects arrive with the window
// host and the controls; until then construction registers nothing.
void ConstructApplicationObjects() {}

void BuildMainWindow() {}

void PlayMainWindowShowAnimation() {}

void RegisterApplicationObject(ApplicationObject object) { Objects().push_back(std::move(object)); }

void DestroyApplicationObjects(const std::function<void(std::string_view)>& step) {
  for (ApplicationObject& object : Objects()) {
    if (object.destroy) object.destroy();
    step(object.name);
  }
  Objects().clear();
  ReleaseSiteProfile();
  step("profile-texts-released");
  ReleaseEditContextMenu();
  step("edit-context-menu-destroyed");
}
