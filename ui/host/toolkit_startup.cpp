/*
 * Runs the start-up steps once per process: the core first, and the layers above it only after the
 * core reports success.
 */
#include "ui/host/toolkit_startup.h"

#include <memory>

#include "ui/controls/edit/edit_context_menu.h"
#include "ui/controls/buttons/skin_strip.h"
#include "ui/core/toolkit.h"
#include "ui/core/window.h"
#include "ui/host/caption_bar.h"

bool ToolkitStartup(std::optional<int> classIconId) {
  static bool started = false;
  static bool succeeded = false;
  if (started) return succeeded;
  // Set before the core starts, so a failed start is never retried; `succeeded` stays false and
  // every later call answers false.
  started = true;
  if (!StartToolkitCore(classIconId)) return false;
  DecodeSkinStrip();
  SetWindowDecorationFactory([](Ex_Window& window) { return std::make_unique<Ex_CaptionBar>(window); });
  FillEditContextMenu();
  succeeded = true;
  return true;
}
