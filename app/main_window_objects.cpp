/*
 * Defines the window's fourteen global toolkit objects and constructs them once, in declaration
 * order, each paired with a named destroy action registered through RegisterApplicationObject; the
 * progress line is kept apart as a function-local static.
 */
#include "app/main_window_objects.h"

#include <string>

#include "app/main_window.h"
#include "app/progress_line.h"

std::unique_ptr<Ex_Window> mainWindow;
std::unique_ptr<Ex_ListView> resultList;
std::unique_ptr<Ex_Label> keywordCaption;
std::unique_ptr<Ex_Label> countCaption;
std::unique_ptr<Ex_Radio> serviceRadio1;
std::unique_ptr<Ex_Radio> serviceRadio2;
std::unique_ptr<Ex_Radio> serviceRadio3;
std::unique_ptr<Ex_Radio> customRadio;
std::unique_ptr<Ex_Edit> domainEdit;
std::unique_ptr<Ex_Edit> keywordEdit;
std::unique_ptr<Ex_Edit> countEdit;
std::unique_ptr<Ex_Button> searchButton;
std::unique_ptr<Ex_Label> promoLabel;
std::unique_ptr<Ex_Label> statusLabel;

namespace {

// Constructs one object and registers its destruction under its name.
template <typename Object>
void Construct(std::unique_ptr<Object>& global, const char* name) {
  global = std::make_unique<Object>();
  // The lambda holds the global by reference, which stays valid because the global has static
  // storage; running it empties the pointer, so later null checks see the object as gone.
  RegisterApplicationObject({name, [&global] { global.reset(); }});
}

}  // namespace

void ConstructApplicationObjects() {
  // A non-null mainWindow means the set is already built, so a second call neither replaces
  // objects nor registers them twice.
  if (mainWindow) return;  // once per process
  Construct(mainWindow, "mainWindow");
  Construct(resultList, "resultList");
  Construct(keywordCaption, "keywordCaption");
  Construct(countCaption, "countCaption");
  Construct(serviceRadio1, "serviceRadio1");
  Construct(serviceRadio2, "serviceRadio2");
  Construct(serviceRadio3, "serviceRadio3");
  Construct(customRadio, "customRadio");
  Construct(domainEdit, "domainEdit");
  Construct(keywordEdit, "keywordEdit");
  Construct(countEdit, "countEdit");
  Construct(searchButton, "searchButton");
  Construct(promoLabel, "promoLabel");
  Construct(statusLabel, "statusLabel");
}

SearchProgressLine& SearchProgress() {
  // Built on the first call and kept until the process ends.
  static SearchProgressLine line;
  return line;
}
