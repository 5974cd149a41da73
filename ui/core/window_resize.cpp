// Ex_Window: sizing from the window border. The toolkit window has no
// native frame, so the border band is hit-tested here: the pointer gets
// the sizing cursor, the hover ends, and a press starts native sizing.
#include "ui/core/control.h"
#include "ui/core/window.h"

namespace {

struct BorderEdge {
  int code = 0;  // WMSZ_* edge; 0 = not on the border
  LPCWSTR cursor = nullptr;
};

// The border band is 7 pixels at the top and left and 10 at the bottom and
// right. Checked in this order:
//
//   condition                    edge           cursor
//   y <= 7 and x <= 9            top-left       NWSE
//   y <= 7 and x > w - 10        top-right      NESW
//   y <= 7                       top            NS
//   y > h - 10 and x < 10        bottom-left    NESW
//   y > h - 10 and x > w - 10    bottom-right   NWSE
//   y > h - 10                   bottom         NS
//   x <= 7                       left           WE
//   x > w - 10                   right          WE
BorderEdge ClassifyBorderPoint(int x, int y, int w, int h) {
  if (y <= 7 && x <= 9) return {WMSZ_TOPLEFT, IDC_SIZENWSE};
  if (y <= 7 && x > w - 10) return {WMSZ_TOPRIGHT, IDC_SIZENESW};
  if (y <= 7) return {WMSZ_TOP, IDC_SIZENS};
  if (y > h - 10 && x < 10) return {WMSZ_BOTTOMLEFT, IDC_SIZENESW};
  if (y > h - 10 && x > w - 10) return {WMSZ_BOTTOMRIGHT, IDC_SIZENWSE};
  if (y > h - 10) return {WMSZ_BOTTOM, IDC_SIZENS};
  if (x <= 7) return {WMSZ_LEFT, IDC_SIZEWE};
  if (x > w - 10) return {WMSZ_RIGHT, IDC_SIZEWE};
  return {};
}

}  // namespace

bool Ex_Window::OnResizeBorder(const MouseEvent& event) {
  const bool press = event.action == MouseAction::kLeftDown;
  if (!resizable || pressActive_ || (event.action != MouseAction::kMove && !press) || !hwnd || IsZoomed(hwnd)) {
    return false;
  }
  const int x = event.point.x;
  const int y = event.point.y;
  const BorderEdge edge = ClassifyBorderPoint(x, y, windowSize.width, windowSize.height);
  if (edge.code == 0) return false;
  SetCursor(LoadCursorW(nullptr, edge.cursor));
  if (Ex_Control* const left = hoverControl_) {
    hoverControl_ = nullptr;
    DeliverIfAlive(left, control_event::kMouseLeave, 0, 0);
  }
  if (press && hwnd) {
    const POINT screen = ScreenPointOf(POINT{x, y});
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_SIZE + edge.code, MAKELPARAM(screen.x, screen.y));
  }
  return true;
}
