#pragma once
// Ex_CaptionBar: the window's caption bar. The icon and the title sit at
// the top left, one caption button per caption kind in captionFlags at the
// top right.
#include <memory>
#include <string>
#include <vector>

#include "ui/core/window_decoration.h"

class Ex_CaptionButton;
class Ex_Label;
class Ex_Picture;

class Ex_CaptionBar final : public WindowDecoration {
 public:
  // Creates the controls for window.captionFlags on the window's host.
  explicit Ex_CaptionBar(Ex_Window& window);
  ~Ex_CaptionBar() override;

  void Layout(Ex_Window& window) override;
  void SetTitle(const std::wstring& title) override;
  bool DragsWindow(const Ex_Control* control) const override;
  int ButtonCount() const override { return static_cast<int>(captionButtons.size()); }
  bool HasCloseButton() const override { return hasCloseButton_; }
  int MinimumWidth() const override;

  std::vector<std::unique_ptr<Ex_CaptionButton>> captionButtons;  // right to left
  std::unique_ptr<Ex_Picture> iconPicture;  // the window icon, with caption flag 1
  std::unique_ptr<Ex_Label> titleLabel;     // the window title, with caption flag 2

 private:
  int captionFlags_ = 0;
  bool hasCloseButton_ = false;
};

// The caption bar of a window, or nullptr when it has none.
Ex_CaptionBar* CaptionBarOf(Ex_Window& window);
