#pragma once
// The main window's fourteen toolkit objects. They are constructed at
// start-up in the order of the window's layout table, created on the host
// window by BuildMainWindow, and destroyed by the exit routine in the same
// order. Each pointer is empty before construction and after destruction.
#include <memory>

#include "ui/controls/buttons/button.h"
#include "ui/controls/edit/edit.h"
#include "ui/controls/display/label.h"
#include "ui/controls/list/list_view.h"
#include "ui/controls/buttons/radio.h"
#include "ui/core/window.h"

extern std::unique_ptr<Ex_Window> mainWindow;
extern std::unique_ptr<Ex_ListView> resultList;
extern std::unique_ptr<Ex_Label> keywordCaption;
extern std::unique_ptr<Ex_Label> countCaption;
extern std::unique_ptr<Ex_Radio> serviceRadio1;
extern std::unique_ptr<Ex_Radio> serviceRadio2;
extern std::unique_ptr<Ex_Radio> serviceRadio3;
extern std::unique_ptr<Ex_Radio> customRadio;
extern std::unique_ptr<Ex_Edit> domainEdit;
extern std::unique_ptr<Ex_Edit> keywordEdit;
extern std::unique_ptr<Ex_Edit> countEdit;
extern std::unique_ptr<Ex_Button> searchButton;
extern std::unique_ptr<Ex_Label> promoLabel;
extern std::unique_ptr<Ex_Label> statusLabel;

class SearchProgressLine;
// The progress line over the result list's bottom edge (not one of the
// fourteen: it is the window's own addition and lives as long as the process).
SearchProgressLine& SearchProgress();
