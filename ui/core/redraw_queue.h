#pragma once
// The areas of a window waiting to be recomposed, handled in order.
#include <windows.h>

#include <deque>

#include "base/gdiplus_api.h"
#include "ui/gfx/rect_f.h"

class Ex_Window;

// How Enqueue treats an area.
namespace redraw_kind {
inline constexpr int kAppend = 0;     // queued behind the others
inline constexpr int kImmediate = 1;  // rendered and presented at once
inline constexpr int kFront = 2;      // queued before the others
}  // namespace redraw_kind

class RedrawQueue {
 public:
  void Init(HWND hwnd, Ex_Window* window, GpGraphics* graphics);
  void Clear();
  void Enqueue(const RectF& area, int kind);
  // Recomposes the queued areas one by one. A layered window is presented
  // once, whole, at the end instead of once per area.
  void Process();

  HWND hwnd = nullptr;
  Ex_Window* window = nullptr;
  GpGraphics* graphics = nullptr;
  std::deque<RectF> entries;
  bool busy = false;
};
