#pragma once
// Ex_Picture: shows one image, decoded from bytes (PNG, JPEG, GIF, BMP, ICO:
// whatever GDI+ reads) or taken from a Windows icon.
//
// Multi-frame images (animated GIF) play by themselves: every paint shows
// one frame and sets the picture's timer (id = its handle) to that frame's
// delay, and the tick paints the next one. The image is stretched, centred,
// nine-sliced or drawn at its natural size, over an optional background
// colour and under an optional frame.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ui/gfx/animated_frames.h"
#include "ui/gfx/argb_color.h"
#include "ui/core/control.h"
#include "base/handles.h"

// How the image fills the control (`drawMode`).
namespace picture_draw_mode {
inline constexpr int kNaturalSize = 0;  // at (0, 0)
inline constexpr int kStretch = 1;
inline constexpr int kCentre = 2;       // natural size, centred
inline constexpr int kNineSlice = 3;    // corners kept, nineSliceCentre stretched
}  // namespace picture_draw_mode

// `pendingTransition` when no image change is animating.
inline constexpr int kNoPendingTransition = -1;

class Ex_Picture : public Ex_Control {
 public:
  // Encoded image bytes as the caller holds them; the picture keeps a copy.
  using ImageBytes = std::span<const std::uint8_t>;

  static constexpr int kClassId = 4;

  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
  int ClassId() const override { return kClassId; }

  // Creates a picture of encoded image bytes (copied). An image that does
  // not decode leaves the picture empty but created. `nineSliceCentre` is
  // the source rectangle stretched by drawMode 3. Returns the handle, or
  // nullptr when the host is not a toolkit window.
  virtual Ex_Control* Create(HWND host, float x, float y, float width, float height, ImageBytes imageBytes,
                             bool newAnimate, ArgbColor newBackColor, bool newFixZeroDelays,
                             std::optional<int> newDrawMode = std::nullopt, RECT newNineSliceCentre = {},
                             ArgbColor newBorder = 0, std::optional<bool> newVisible = std::nullopt);
  // Creates a picture of an icon; the icon stays the caller's.
  virtual Ex_Control* CreateFromIcon(HWND host, float x, float y, float width, float height, HICON icon,
                                     ArgbColor newBackColor, std::optional<int> newDrawMode = std::nullopt,
                                     ArgbColor newBorder = 0, std::optional<bool> newVisible = std::nullopt);

  // Plays (or stops) multi-frame images; either way the next paint starts at frame 1.
  virtual bool Animate(std::optional<bool> value = std::nullopt);

  // Replaces the image. With `transitionKind` (transition_kind) the change
  // animates over `frames` steps of `interval` ms (5 and 60 by default) and
  // the frame timer waits for it. `repaint` false only swaps the image.
  // Returns a copy of the current bytes.
  virtual std::vector<std::uint8_t> SetImage(std::optional<ImageBytes> imageBytes = std::nullopt,
                                             std::optional<int> transitionKind = std::nullopt,
                                             std::optional<int> frames = std::nullopt,
                                             std::optional<int> interval = std::nullopt,
                                             std::optional<bool> repaint = std::nullopt);

  virtual ArgbColor BackColor(std::optional<ArgbColor> value = std::nullopt);

  // Paints the current frame and schedules the next one.
  virtual void Draw();

  // --- Fields ---
  std::vector<std::uint8_t> bytes;  // empty for icon pictures
  // Released image first, then stream, then memory (declared the other way round).
  UniqueGlobalMemory imageMemory;
  UniqueStream imageStream;
  UniqueGpImage image;  // a byte image stays bound to its stream so every frame stays readable
  bool animate = false;
  ArgbColor border = 0;
  AnimatedFrames animation;  // currentFrame, frameCount and frameDelays
  ArgbColor backColor = 0;
  int drawMode = picture_draw_mode::kStretch;
  bool fixZeroDelays = false;
  RECT nineSliceCentre{};
  int pendingTransition = kNoPendingTransition;

 private:
  // Releases the current image and decodes `imageBytes` in its place.
  void LoadBytes(ImageBytes imageBytes);
  void DrawImage(GpGraphics* target, const RectF& area);
  UINT_PTR FrameTimerId() const { return reinterpret_cast<UINT_PTR>(handle); }
};

// Solid fill of (x, y, width - 1, height - 1).
void FillRectSolid(GpGraphics* graphics, const RectF& rect, ArgbColor color);
