#pragma once
// Frame bookkeeping of multi-frame (animated) images: how many frames a GDI+
// image has in time, how long each one stays on screen, and which frame the
// next paint shows. The picture box keeps one of these per image.
#include <windows.h>

#include <optional>
#include <vector>

#include "base/gdiplus_api.h"

// Delay in hundredths of a second for a frame whose stated delay is 0 (when
// zero delays are fixed) or whose delay the image does not state at all.
inline constexpr int kFallbackFrameDelay = 10;

// Number of frames in the time dimension; 0 when the image has none or the
// call fails.
int GetFrameCount(GpImage* image);

// Makes frame `index` (0-based) of the time dimension the active one.
bool SelectFrame(GpImage* image, int index);

// The image's frame delays (PropertyTagFrameDelay, hundredths of a second).
// Accepts a LONG item with a non-empty value or an SLONG item; on any other
// outcome `delays` is left empty and the result is false.
bool ReadFrameDelays(GpImage* image, std::vector<int>& delays);

struct AnimatedFrames {
  int frameCount = 0;            // frames in time; at least 1 while an image is loaded
  int currentFrame = 0;          // 1-based frame the next paint shows; 0 = no image
  std::vector<int> frameDelays;  // hundredths of a second, one per frame as stated by the image

  // Reads the frame count and delays of `image` (nullptr: no image). An image
  // without a time dimension counts as one frame; without delays it gets
  // [kFallbackFrameDelay]; with `fixZeroDelays` every 0 becomes
  // kFallbackFrameDelay.
  void Load(GpImage* image, bool fixZeroDelays);
  void Clear();

  // Delay of 1-based `frame` in hundredths of a second. Frames the delay list
  // does not reach get kFallbackFrameDelay; negative delays count as 0.
  int DelayOf(int frame) const;

  // Back to frame 1 once past the last frame, or whenever not animating.
  void WrapCurrentFrame(bool animate);

  // 0-based frame to make active before drawing; nothing for a still image,
  // whose only frame is always the active one.
  std::optional<int> FrameToSelect() const;

  // Moves on after a paint. For a multi-frame image the result is the frame
  // timer's interval in milliseconds: the delay of the frame just shown, so
  // each frame stays on screen for its own delay. Still images just count up
  // (the next wrap brings them back to frame 1) and need no timer.
  std::optional<UINT> Advance(bool animate);
};
