#pragma once
// The show and close animations of a toolkit window. Both run synchronously,
// present whole frames with UpdateLayeredWindow and process pending messages
// between steps, so callers must expect their own handlers to run meanwhile.
// Nothing they create (surfaces, DCs, regions) outlives the call, and no timer
// is used: steps are paced with Sleep.
#include <windows.h>

#include <functional>

// One presented frame of an animation, reported to an optional observer right
// after it was presented and before the pause that follows it.
struct AnimationStep {
  int step = 0;       // 1-based; 0 for the closing full-opacity presentation of AnimateShow
  int alpha = 0;      // constant alpha of the fully drawn part
  RECT area{};        // the fully drawn part, in window coordinates
  DWORD pauseMs = 0;  // pause that follows this step
  HDC surface = nullptr;  // the presented 32-bit premultiplied surface; valid during the call only
};
using AnimationStepObserver = std::function<void(const AnimationStep&)>;

// Shows `hwnd` with animation `type` (1 fade, 3 from the left, 4 from the
// right, 5 from the top, 2 and 6 from the bottom, 7 zoom) over about
// `durationMs`, in ten steps of alpha 0, 25, ..., 225, then presents
// `composeDC` (the window's premultiplied composition, window-sized) at full
// opacity. A non-layered window (`layeredAlpha` -1) is layered for the
// animation only and gets its rounded native region. With `blurBehind` the
// blur is emptied during the animation and restored afterwards. Other types
// show the window at once.
void AnimateShow(HWND hwnd, HDC composeDC, int layeredAlpha, int type, bool blurBehind, int frameStyle,
                 int durationMs = 200, const AnimationStepObserver& observer = {}, float scale = 1.0f);

// Plays close animation `type` on `hwnd` from a snapshot of `composeDC`; the
// window is left layered (made so if it was not) for the caller to hide it.
// The caller suspends its own composition first: nothing else is drawn into
// the closing window. With `blurBehind` the blur is emptied first.
//   1: 15 steps, alpha 255 - 17 i, 10 ms each
//   2: 20 steps, alpha 255 - 12 i, growing 1.5 i pixels per side while
//      1.5 i <= 5, then shrinking 2 pixels per side per step; max(16 - i, 10) ms
//   3..6: 20 steps of 8 ms wiping the picture away; the part that remains is
//      drawn opaque except its last 100 pixels towards the moving edge, which
//      fade out linearly. 3 keeps the right part (the left edge moves right),
//      4 the left part, 5 the bottom part, 6 the top part.
//   7: 15 steps, alpha 255 - 17 i, shrinking towards the centre by 1/40 of the
//      size per side per step, 10 ms each
// Other types do nothing.
void AnimateClose(HWND hwnd, HDC composeDC, int layeredAlpha, int type, bool blurBehind, int frameStyle,
                  const AnimationStepObserver& observer = {});
