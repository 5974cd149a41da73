// Ex_CaptionBar: the caption bar. The icon and the title sit at the top left,
// one caption button per caption kind in captionFlags at the top right.
//
//   kind order (right to left): close 4, maximise 8, minimise 16, menu 32,
//                               skin 64, message 128, settings 256
//   close button kCloseButtonWidth wide, the others kCaptionButtonWidth,
//   all kCaptionButtonHeight high at y 7
#include <algorithm>
#include <string>
#include <vector>

#include "ui/host/caption_bar.h"

#include "ui/controls/buttons/caption_button.h"
#include "ui/controls/display/label.h"
#include "ui/controls/display/picture.h"
#include "ui/core/native_glue.h"
#include "ui/core/window.h"
#include "ui/gfx/argb_color.h"

namespace {

constexpr int kCaptionKinds[] = {caption_kind::kClose,   caption_kind::kMaximize, caption_kind::kMinimize,
                                 caption_kind::kMenu,    caption_kind::kSkin,     caption_kind::kMessage,
                                 caption_kind::kSettings};
constexpr int kButtonY = 7;
// The bar keeps this much room beside its buttons at the narrowest.
constexpr int kMinimumMargin = 36;
constexpr int kTitleLength = 512;

std::wstring WindowTitle(HWND hwnd) {
  std::wstring title(kTitleLength + 1, L'\0');
  const int length = GetWindowTextW(hwnd, title.data(), kTitleLength + 1);
  title.resize(static_cast<size_t>(std::clamp(length, 0, kTitleLength)));
  return title;
}

// Where Layout puts the caption buttons: the first (rightmost) one's x, each
// next one kCaptionButtonWidth further left.
int FirstButtonX(int captionFlags, int windowWidth) {
  int x = windowWidth - 5 - kCaptionButtonWidth;
  if (captionFlags & caption_flag::kClose) x -= 12;
  return x;
}

// Where Layout puts the title: from the icon (or the edge) to the last button.
RectF TitleRect(int captionFlags, int buttonsLeft) {
  const int left = (captionFlags & caption_flag::kIcon) ? 28 : 11;
  return MakeRectF(left, 10, std::max(0, buttonsLeft - left), 20);
}

}  // namespace

Ex_CaptionBar::Ex_CaptionBar(Ex_Window& window) : captionFlags_(window.captionFlags) {
  const HWND hwnd = window.hwnd;
  const WindowSize windowSize = window.windowSize;
  const int captionFlags = captionFlags_;
  if (captionFlags & caption_flag::kIcon) {
    iconPicture = std::make_unique<Ex_Picture>();
    iconPicture->CreateFromIcon(hwnd, 11, 11, 16, 16, GetWindowIcon(hwnd, false), 0);
    iconPicture->Focusable(false);
  }
  // Every control is made where Layout puts it, so that the layout of the
  // window's first render moves (and repaints) none of them.
  int x = FirstButtonX(captionFlags, windowSize.width);
  int buttonsLeft = x + kCaptionButtonWidth;
  std::vector<int> kinds;
  for (const int kind : kCaptionKinds) {
    if (captionFlags & kind) kinds.push_back(kind);
  }
  if (!kinds.empty()) buttonsLeft = x - (static_cast<int>(kinds.size()) - 1) * kCaptionButtonWidth;
  if (captionFlags & caption_flag::kTitle) {
    titleLabel = std::make_unique<Ex_Label>();
    LabelOptions options;
    options.textColor = draw::MakeArgb(kWhite, 250);
    const RectF title = TitleRect(captionFlags, buttonsLeft);
    // A window too narrow for a title still gets a label, one pixel wide
    // until a layout finds room.
    titleLabel->Create(hwnd, title.x, title.y, std::max(1.0f, title.width), title.height, std::string(), options);
    titleLabel->TextW(WindowTitle(hwnd));
  }
  for (const int kind : kinds) {
    const int width = kind == caption_kind::kClose ? kCloseButtonWidth : kCaptionButtonWidth;
    auto button = std::make_unique<Ex_CaptionButton>();
    if (button->Create(hwnd, static_cast<float>(x), kButtonY, static_cast<float>(width), kCaptionButtonHeight, kind)) {
      captionButtons.push_back(std::move(button));
    }
    x -= kCaptionButtonWidth;
  }
  hasCloseButton_ = (captionFlags & caption_flag::kClose) != 0 && !captionButtons.empty();
}

// The controls were destroyed with the window's tree by the time the bar
// goes; their objects are released here.
Ex_CaptionBar::~Ex_CaptionBar() = default;

void Ex_CaptionBar::Layout(Ex_Window& window) {
  const int captionFlags = captionFlags_;
  const WindowSize windowSize = window.windowSize;
  if (!captionFlags) return;
  int x = FirstButtonX(captionFlags, windowSize.width) + kCaptionButtonWidth;
  for (const auto& button : captionButtons) {
    x -= kCaptionButtonWidth;
    button->Move(static_cast<float>(x), static_cast<float>(kButtonY));
  }
  if ((captionFlags & caption_flag::kTitle) && titleLabel) {
    const RectF title = TitleRect(captionFlags, x);
    titleLabel->Move(title.x, title.y, title.width, title.height);
  }
}

void Ex_CaptionBar::SetTitle(const std::wstring& title) {
  if ((captionFlags_ & caption_flag::kTitle) && titleLabel) titleLabel->TextW(title);
}

int Ex_CaptionBar::MinimumWidth() const {
  const int closeExtra = hasCloseButton_ ? kCloseButtonWidth - kCaptionButtonWidth : 0;
  return ButtonCount() * kCaptionButtonWidth + closeExtra + kMinimumMargin;
}

bool Ex_CaptionBar::DragsWindow(const Ex_Control* control) const {
  return titleLabel && control == titleLabel.get();
}

Ex_CaptionBar* CaptionBarOf(Ex_Window& window) { return dynamic_cast<Ex_CaptionBar*>(window.decoration.get()); }
