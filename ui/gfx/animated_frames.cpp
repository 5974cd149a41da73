/*
 * Reads how many frames a GDI+ image has in time and how long each stays on screen, then steps
 * through them for painting. Load fills AnimatedFrames from GetFrameCount and ReadFrameDelays.
 * Before a draw, FrameToSelect gives the 0-based index to pass to SelectFrame. After each paint,
 * Advance moves currentFrame on and, for a multi-frame image, returns the interval for the frame
 * timer.
 */
#include "ui/gfx/animated_frames.h"

#include <objbase.h>

#include <cstring>

namespace {

// FrameDimensionTime.
const GUID& TimeDimension() {
  static const GUID guid = [] {
    GUID g{};
    CLSIDFromString(L"{6AEDBD6D-3FB5-418A-83A6-7F45229DC872}", &g);
    return g;
  }();
  return guid;
}

constexpr WORD kPropertyTypeLong = 4;
constexpr WORD kPropertyTypeSignedLong = 9;

}  // namespace

int GetFrameCount(GpImage* image) {
  UINT count = 0;
  if (!image || GdipImageGetFrameCount(image, &TimeDimension(), &count) != Gdiplus::Ok) return 0;
  return static_cast<int>(count);
}

bool SelectFrame(GpImage* image, int index) {
  if (!image || index < 0) return false;
  return GdipImageSelectActiveFrame(image, &TimeDimension(), static_cast<UINT>(index)) == Gdiplus::Ok;
}

bool ReadFrameDelays(GpImage* image, std::vector<int>& delays) {
  delays.clear();
  if (!image) return false;
  UINT size = 0;
  // A size smaller than the item header means there is no usable item to read.
  if (GdipGetPropertyItemSize(image, PropertyTagFrameDelay, &size) != Gdiplus::Ok || size < sizeof(Gdiplus::PropertyItem))
    return false;
  // 8-byte units keep the item header aligned.
  std::vector<unsigned long long> buffer((size + 7) / 8);
  auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
  if (GdipGetPropertyItem(image, PropertyTagFrameDelay, size, item) != Gdiplus::Ok) return false;

  const bool accepted = (item->type == kPropertyTypeLong && item->length > 0 && item->value) ||
                        item->type == kPropertyTypeSignedLong;
  if (!accepted) return false;
  // The value must lie inside what was copied; anything else is not trusted.
  const auto* begin = reinterpret_cast<const unsigned char*>(buffer.data());
  const auto* value = static_cast<const unsigned char*>(item->value);
  // The length is in bytes and each delay takes 4, so a length of 12 gives 3 delays.
  const size_t count = item->length / 4;
  if (count > 0 && (value < begin || value + count * 4 > begin + size)) return false;
  delays.resize(count);
  for (size_t i = 0; i < count; ++i) {
    LONG delay = 0;
    // Each 4-byte delay is copied into a LONG rather than read through a cast pointer.
    std::memcpy(&delay, value + i * 4, sizeof(delay));
    delays[i] = static_cast<int>(delay);
  }
  return true;
}

void AnimatedFrames::Load(GpImage* image, bool fixZeroDelays) {
  Clear();
  if (!image) return;
  frameCount = GetFrameCount(image);
  if (frameCount == 0) frameCount = 1;
  // Frames are 1-based here; 0 is kept for the cleared state.
  currentFrame = 1;
  ReadFrameDelays(image, frameDelays);
  if (frameDelays.empty()) frameDelays.push_back(kFallbackFrameDelay);
  if (fixZeroDelays) {
    for (int& delay : frameDelays) {
      if (delay == 0) delay = kFallbackFrameDelay;
    }
  }
}

void AnimatedFrames::Clear() {
  frameCount = 0;
  currentFrame = 0;
  frameDelays.clear();
}

int AnimatedFrames::DelayOf(int frame) const {
  if (frame < 1 || static_cast<size_t>(frame) > frameDelays.size()) return kFallbackFrameDelay;
  const int delay = frameDelays[static_cast<size_t>(frame) - 1];
  return delay < 0 ? 0 : delay;
}

void AnimatedFrames::WrapCurrentFrame(bool animate) {
  // Wraps only while an image is loaded. With frameCount 3, currentFrame 4 becomes 1.
  if (currentFrame != 0 && (currentFrame > frameCount || !animate)) currentFrame = 1;
}

std::optional<int> AnimatedFrames::FrameToSelect() const {
  if (frameCount > 1 && currentFrame >= 1) return currentFrame - 1;
  return std::nullopt;
}

std::optional<UINT> AnimatedFrames::Advance(bool animate) {
  if (frameCount < 2) {
    ++currentFrame;
    return std::nullopt;
  }
  // The delay is taken for the frame just painted, before the step moves past it.
  const int shown = currentFrame;
  ++currentFrame;
  WrapCurrentFrame(animate);
  // Hundredths of a second times 10 gives milliseconds, so a delay of 5 gives a 50 ms timer.
  return static_cast<UINT>(DelayOf(shown)) * 10u;
}
