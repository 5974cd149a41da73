#pragma once
// Where the main window and its controls sit: the host window on the
// screen, then host-window client coordinates (x, y, width, height) in the
// order the window creates its controls. Each place is written once; a
// control that begins where another ends is placed after it.
#include "ui/gfx/rect_f.h"

namespace window_layout {

// The host window: screen position and size (its client area is as large:
// the toolkit strips the native frame). The background picture has this size.
inline constexpr int kHostX = 50;
inline constexpr int kHostY = 50;
inline constexpr int kHostWidth = 438;
inline constexpr int kHostHeight = 328;

// `width` wide, right after `left` on the same line and as high.
constexpr RectF After(const RectF& left, float width) {
  return RectF{left.x + left.width, left.y, width, left.height};
}

inline constexpr RectF kResultList{10, 76, 416, 216};
inline constexpr RectF kKeywordCaption{12, 32, 80, 20};
inline constexpr RectF kKeywordEdit{88, 32, 176, 20};
inline constexpr RectF kCountCaption = After(kKeywordEdit, 56);
inline constexpr RectF kCountEdit = After(kCountCaption, 40);
inline constexpr RectF kServiceRadio1{8, 54, 76, 20};
inline constexpr RectF kServiceRadio2 = After(kServiceRadio1, 76);
inline constexpr RectF kServiceRadio3 = After(kServiceRadio2, 76);
inline constexpr RectF kCustomRadio = After(kServiceRadio3, 64);
inline constexpr RectF kDomainEdit = After(kCustomRadio, 124);
inline constexpr RectF kSearchButton{368, 32, 56, 20};
inline constexpr RectF kPromoLabel{10, 300, 310, 20};
inline constexpr RectF kStatusLabel{330, 300, 90, 20};

// The search's progress line: 2 pixels high, just inside the result list's
// bottom edge and one pixel in from its sides (over the list's frame).
inline constexpr float kProgressLineHeight = 2;
inline constexpr RectF kProgressLine{kResultList.x + 1, kResultList.y + kResultList.height - kProgressLineHeight - 1,
                                     kResultList.width - 2, kProgressLineHeight};

// Columns of the result list: 1 number, 2 title, 3 size, 4 link (hidden), 5 action.
inline constexpr int kTitleWidth = 200;
inline constexpr int kSizeWidth = 70;
inline constexpr int kLinkWidth = 0;
inline constexpr int kActionWidth = 70;
inline constexpr int kLinkColumn = 4;
inline constexpr int kCentred = 1;

// StringTrimmingEllipsisCharacter, for the status label.
inline constexpr int kTrimEllipsis = 3;

// The window's caption flags: standard caption, minimise, menu and settings.
inline constexpr int kCaptionFlags = 1328;
inline constexpr int kCloseAnimation = 3;
inline constexpr int kShowAnimation = 1;
inline constexpr int kShowDurationMs = 400;

}  // namespace window_layout
