#pragma once
// Where the main window's controls sit: host-window client coordinates,
// x, y, width, height, in the order the window creates them.
#include "ui/gfx/rect_f.h"

namespace window_layout {

inline constexpr int kHostWidth = 438;
inline constexpr int kHostHeight = 328;

inline constexpr RectF kResultList{10, 76, 416, 216};
inline constexpr RectF kKeywordCaption{12, 32, 80, 20};
inline constexpr RectF kCountCaption{264, 32, 56, 20};
inline constexpr RectF kServiceRadio1{8, 54, 76, 20};
inline constexpr RectF kServiceRadio2{84, 54, 76, 20};
inline constexpr RectF kServiceRadio3{160, 54, 76, 20};
inline constexpr RectF kCustomRadio{236, 54, 64, 20};
inline constexpr RectF kDomainEdit{300, 54, 124, 20};
inline constexpr RectF kKeywordEdit{88, 32, 176, 20};
inline constexpr RectF kCountEdit{320, 32, 40, 20};
inline constexpr RectF kSearchButton{368, 32, 56, 20};
inline constexpr RectF kPromoLabel{10, 300, 310, 20};
inline constexpr RectF kStatusLabel{330, 300, 90, 20};

// The search's progress line: 2 pixels along the inside of the result
// list's bottom edge.
inline constexpr RectF kProgressLine{11, 76 + 216 - 3, 414, 2};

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
