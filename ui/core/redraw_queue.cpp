/*
 * Keeps a window's pending recompose areas in a deque and renders them in order through
 * RenderArea.
 */
#include "ui/core/redraw_queue.h"

#include "ui/core/compose.h"
#include "ui/core/window.h"

void RedrawQueue::Init(HWND hostHwnd, Ex_Window* owner, GpGraphics* composeGraphics) {
  hwnd = hostHwnd;
  window = owner;
  graphics = composeGraphics;
}

void RedrawQueue::Clear() {
  entries.clear();
  busy = false;
}

void RedrawQueue::Enqueue(const RectF& area, int kind) {
  if (!window) return;
  if (kind == redraw_kind::kAppend) {
    entries.push_back(area);
  } else if (kind == redraw_kind::kFront) {
    entries.push_front(area);
  } else if (kind == redraw_kind::kImmediate) {
    RenderArea(hwnd, area, *window, true);
  }
  // With busy set, an Enqueue made from inside Process only queues its area, and the running loop
  // picks it up.
  if (!busy) Process();
}

void RedrawQueue::Process() {
  if (!window) return;
  busy = true;
  // A layeredAlpha of -1 marks a non-layered window, whose areas are presented one by one. A
  // layered window is presented once after the loop, unless composition is suspended.
  const bool layered = window->layeredAlpha != -1;
  while (!entries.empty()) {
    // Taken off first: drawing may queue more areas (in front, too).
    const RectF area = entries.front();
    entries.pop_front();
    RenderArea(hwnd, area, *window, !layered);
  }
  if (layered && !window->composeSuspended) {
    PresentLayered(hwnd, window->composeSurface.dc.Get(), window->deviceSize.width, window->deviceSize.height);
  }
  busy = false;
}
