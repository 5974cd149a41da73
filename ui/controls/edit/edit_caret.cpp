// Ex_Edit caret: a 1-pixel line the box draws itself on the window's
// composition surface, blinking on the box's timer. The system caret only
// follows it so that the input method knows where to open.
#include <algorithm>

#include "ui/controls/edit/edit.h"
#include "ui/core/paint_context.h"
#include "ui/gfx/shapes.h"
#include "ui/core/compose.h"
#include "ui/core/window.h"
#include "ui/gfx/dpi_scale.h"

namespace {

constexpr ArgbColor kCaretColour = 0xE6000000;  // MakeArgb(black, 230)

}  // namespace

void Ex_Edit::UpdateCaret(CaretUpdate update) {
  if (!window || !handle) return;
  const bool show = update != CaretUpdate::kHide;
  const bool reset = update == CaretUpdate::kRestart;
  Ex_Window& host = *window;
  if (host.composeSuspended) return;
  const float caretX = caretRect.x;
  const float caretY = caretRect.y;
  const bool inside = caretX >= textRect.x && caretX <= textRect.x + textRect.width && caretY + 2 >= textRect.y &&
                      caretY + 2 <= textRect.y + textRect.height &&
                      caretY + previousCaretRect.height <= textRect.y + textRect.height + 2;
  // The caret lives on the composition surface, in device pixels: one
  // device pixel wide, as tall as the line at the window's scale.
  const float scale = host.dpiScale;
  const int windowX = DevicePixel(rect.x + caretX, scale);
  const int windowY = DevicePixel(rect.y + caretY, scale);
  const int height = std::max(1, DevicePixel(caretRect.height, scale));
  const RectF column{static_cast<float>(windowX), static_cast<float>(windowY), 1, static_cast<float>(height)};
  HDC composeDC = host.composeSurface.dc.Get();

  // Take the caret's pixels off the surface first when it moves or hides.
  auto restore = [&] {
    if (!caretDrawn_) return;
    caretDrawn_ = false;
    if (backupValid_ && caretBackup.dc) {
      BitBlt(composeDC, backupX_, backupY_, 1, backupHeight_, caretBackup.dc.Get(), 0, 0, SRCCOPY);
      PresentDeviceArea(hostWindow, host,
                        RectF{static_cast<float>(backupX_), static_cast<float>(backupY_), 1, static_cast<float>(backupHeight_)});
    } else {
      const RectF device{static_cast<float>(backupX_), static_cast<float>(backupY_), 1, static_cast<float>(backupHeight_)};
      RenderArea(hostWindow, ToLogicalRect(device, scale), host, true);
    }
  };

  if (show && reset) {
    restore();
    backupValid_ = false;
    caretBlink = 1;
  }
  caretBlink += show ? 1 : -1;
  if (!show) {
    restore();
    return;
  }
  if (!inside) {
    restore();
    return;
  }
  if (reset) SetCaretPos(windowX, windowY);
  if (caretDrawn_ && (backupX_ != windowX || backupY_ != windowY)) restore();
  if (!backupValid_ || backupX_ != windowX || backupY_ != windowY) {
    // Keep the clean column under the caret so hiding it is one small copy.
    backupX_ = windowX;
    backupY_ = windowY;
    backupHeight_ = std::min(height, caretBackup.height);
    backupValid_ = caretBackup.dc &&
                   BitBlt(caretBackup.dc.Get(), 0, 0, 1, backupHeight_, composeDC, windowX, windowY, SRCCOPY);
    if (!backupValid_) backupHeight_ = height;
  }
  draw::DrawLine(host.composeSurface.graphics.Get(), kCaretColour, static_cast<float>(windowX),
                 static_cast<float>(windowY + 1), static_cast<float>(windowX),
                 static_cast<float>(windowY + height - 1));
  caretDrawn_ = true;
  PresentDeviceArea(hostWindow, host, column);
}
