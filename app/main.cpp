// Process entry point.
#include "app/application.h"

int main() { return RunApplication(); }
