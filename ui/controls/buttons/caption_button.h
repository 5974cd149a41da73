#pragma once
// Ex_CaptionButton: one button of a toolkit window's caption bar.
//
// It draws its cell of the shared SkinStrip, cross-fades between its normal,
// hover and pressed looks, and performs the native action of the three
// standard kinds (close, maximise/restore, minimise) itself. The application
// kinds (menu, skin, message, settings) do nothing here: the window's click
// hook reports their clicks.
#include <windows.h>

#include <optional>

#include "ui/core/control.h"
#include "ui/core/window.h"

// captionKind values: the caption bits of a window's captionFlags that are buttons.
namespace caption_kind {
enum CaptionKind : int {
  kClose = caption_flag::kClose,
  kMaximize = caption_flag::kMaximize,  // shows the restore picture while the window is maximised
  kMinimize = caption_flag::kMinimize,
  kMenu = caption_flag::kMenu,
  kSkin = caption_flag::kSkin,
  kMessage = caption_flag::kMessage,
  kSettings = caption_flag::kSettings,
};
}  // namespace caption_kind

// The caption buttons' size: the close button is wider than the others.
inline constexpr int kCaptionButtonWidth = 28;
inline constexpr int kCloseButtonWidth = 39;
inline constexpr int kCaptionButtonHeight = 19;

// Whether DrawState draws a cell that is already shown.
enum class SkinRedraw { kIfChanged, kAlways };

// skinState values: which cell the button drew last.
namespace skin_state {
inline constexpr int kNormal = 0;
inline constexpr int kHover = 1;
inline constexpr int kPressed = 2;
}  // namespace skin_state

class Ex_CaptionButton : public Ex_Control {
 public:
  // Cross-fade steps of the hover look and the interval of each step.
  static constexpr int kFadeInSteps = 3;
  static constexpr int kFadeOutSteps = 4;
  static constexpr int kStepInterval = 60;

  static constexpr int kClassId = 1;

  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
  LRESULT OnMouse(const MouseEvent& event) override;
  int ClassId() const override { return kClassId; }
  // Caption buttons are clicked, never tabbed to, and take the capture
  // when pressed although they never take the focus.
  bool TakesTabStop() const override { return false; }
  bool CapturesWhenPressed() const override { return true; }

  // Draws the cell of `state` unless it is already shown (SkinRedraw::kAlways
  // draws it anyway). `steps` is the number of cross-fade steps from the old look;
  // 0 shows the new look at once.
  virtual void DrawState(int state, SkinRedraw redraw, int steps);

  // Creates the button on a host window with a toolkit window attached: not
  // focusable, 60 ms per transition step. Returns the handle, or nullptr.
  virtual Ex_Control* Create(HWND host, float x, float y, float width, float height, int newCaptionKind,
                             std::optional<bool> newVisible = std::nullopt);

  virtual int GetCaptionKind() const { return captionKind; }

  int captionKind = 0;
  int skinState = skin_state::kNormal;

 private:
  void OnClick();
  void DrawCell(GpGraphics* target, const RectF& destination, int state);
};
