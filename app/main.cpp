// Process entry point: the application's one window lives in RunApplication.
#include "app/application.h"

int main() { return RunApplication(); }
