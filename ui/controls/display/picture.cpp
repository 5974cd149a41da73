#include "ui/controls/display/picture.h"

#include "ui/gfx/icon_bitmap.h"
#include "ui/gfx/image_drawing.h"
#include "ui/gfx/image_loading.h"
#include "ui/core/paint_context.h"
#include "ui/gfx/shapes.h"
#include "ui/core/compose.h"

namespace {

ControlOptions PictureOptions(std::optional<bool> visible) {
  ControlOptions options;
  options.visible = visible.value_or(true);
  return options;
}

constexpr int kDefaultTransitionFrames = 5;
constexpr int kDefaultTransitionInterval = 60;

bool IsEmptyCentre(const RECT& centre) { return centre.right <= centre.left || centre.bottom <= centre.top; }

}  // namespace

void FillRectSolid(GpGraphics* graphics, const RectF& rect, ArgbColor color) {
  UniqueGpBrush brush = draw::CreateSolidBrush(color);
  if (!graphics || !brush) return;
  GdipFillRectangle(graphics, brush.Get(), rect.x, rect.y, rect.width - 1, rect.height - 1);
}

// What each event does to the picture:
//
//   WM_DESTROY            frame timer killed; image, stream, memory, delays and bytes released
//   WM_TIMER (own id)     ignored while an image change animates; stops when there
//                         is nothing to play; otherwise paints the next frame
//   WM_PAINT, shown       Draw (showing restarts a stopped frame chain)
//   transition finished   later repaints are plain; the frame timer may run again
LRESULT Ex_Picture::HandleMessage(UINT msg, WPARAM wparam, LPARAM) {
  switch (msg) {
    case WM_DESTROY:
      KillTimer(hostWindow, FrameTimerId());
      animate = false;
      fixZeroDelays = false;
      animation.Clear();
      draw::ReleaseImage(image, imageMemory, imageStream);
      bytes.clear();
      break;
    case WM_TIMER:
      if (wparam != FrameTimerId() || pendingTransition != kNoPendingTransition) break;
      if (!animate || animation.frameCount == 0) {
        KillTimer(hostWindow, FrameTimerId());
      } else {
        Draw();
      }
      break;
    case WM_PAINT:
    case control_event::kShown:
      Draw();
      break;
    case control_event::kTransitionFinished:
      TransitionFrames(0);
      pendingTransition = kNoPendingTransition;
      break;
    default:
      break;
  }
  return -1;
}

void Ex_Picture::LoadBytes(ImageBytes imageBytes) {
  draw::ReleaseImage(image, imageMemory, imageStream);
  bytes.assign(imageBytes.begin(), imageBytes.end());
  // The decoded image itself, bound to its memory and stream: a copy would
  // keep only the first frame.
  image = draw::LoadImageFromBytes(bytes, false, &imageMemory, &imageStream);
  animation.Load(image.Get(), fixZeroDelays);
}

Ex_Control* Ex_Picture::Create(HWND host, float x, float y, float width, float height, ImageBytes imageBytes,
                               bool newAnimate, ArgbColor newBackColor, bool newFixZeroDelays,
                               std::optional<int> newDrawMode, RECT newNineSliceCentre, ArgbColor newBorder,
                               std::optional<bool> newVisible) {
  if (handle == this) return handle;
  animate = newAnimate;
  border = newBorder;
  backColor = newBackColor;
  drawMode = newDrawMode.value_or(picture_draw_mode::kStretch);
  fixZeroDelays = newFixZeroDelays;
  nineSliceCentre = newNineSliceCentre;
  pendingTransition = kNoPendingTransition;
  LoadBytes(imageBytes);
  Ex_Control* created =
      Ex_Control::Create(host, RectF{x, y, width, height}, PictureOptions(newVisible));
  if (!created) {
    animation.Clear();
    draw::ReleaseImage(image, imageMemory, imageStream);
    bytes.clear();
  }
  return created;
}

Ex_Control* Ex_Picture::CreateFromIcon(HWND host, float x, float y, float width, float height, HICON icon,
                                       ArgbColor newBackColor, std::optional<int> newDrawMode, ArgbColor newBorder,
                                       std::optional<bool> newVisible) {
  if (handle == this) return handle;
  draw::ReleaseImage(image, imageMemory, imageStream);
  bytes.clear();
  image.Reset(BitmapFromIcon(icon).Release());
  animate = false;
  fixZeroDelays = false;
  animation.Clear();
  if (image) {
    animation.frameCount = 1;
    animation.currentFrame = 1;
    animation.frameDelays = {kFallbackFrameDelay};
  }
  backColor = newBackColor;
  drawMode = newDrawMode.value_or(picture_draw_mode::kStretch);
  nineSliceCentre = RECT{};
  border = newBorder;
  pendingTransition = kNoPendingTransition;
  Ex_Control* created =
      Ex_Control::Create(host, RectF{x, y, width, height}, PictureOptions(newVisible));
  if (!created) {
    animation.Clear();
    image.Reset();
  }
  return created;
}

bool Ex_Picture::Animate(std::optional<bool> value) {
  if (value) {
    animate = *value;
    animation.currentFrame = animation.frameCount > 0 ? 1 : 0;
    Paint();
  }
  return animate;
}

std::vector<std::uint8_t> Ex_Picture::SetImage(std::optional<ImageBytes> imageBytes, std::optional<int> transitionKind,
                                               std::optional<int> frames, std::optional<int> interval,
                                               std::optional<bool> repaint) {
  if (imageBytes) {
    pendingTransition = transitionKind.value_or(kNoPendingTransition);
    TransitionKind(pendingTransition);
    // Copied first: the new bytes may be a view of the current ones.
    const std::vector<std::uint8_t> replacement(imageBytes->begin(), imageBytes->end());
    LoadBytes(replacement);
    if (!repaint.value_or(true)) {
      // Without the repaint no transition runs, so none may hold the frame timer back.
      pendingTransition = kNoPendingTransition;
      return bytes;
    }
    if (pendingTransition != kNoPendingTransition) {
      TransitionFrames(frames.value_or(kDefaultTransitionFrames), interval.value_or(kDefaultTransitionInterval));
    }
    Paint();
  }
  return bytes;
}

ArgbColor Ex_Picture::BackColor(std::optional<ArgbColor> value) {
  if (value) {
    backColor = *value;
    Paint();
  }
  return backColor;
}

void Ex_Picture::Draw() {
  if (disabled) {
    // A disabled picture keeps its look; its animation only counts on.
    ++animation.currentFrame;
    return;
  }
  animation.WrapCurrentFrame(animate);
  {
    RectF whole;
    ControlPaintScope paint(*this, whole, PaintRegion::kWholeControl, PaintErase::kClear);
    if (GpGraphics* target = paint.Graphics()) {
      if (backColor != 0) FillRectSolid(target, whole, backColor);
      DrawImage(target, whole);
      if (border != 0) draw::DrawFrame(target, whole, border);
      if (GetKeyboardFocus(window) == this) draw::DrawFrame(target, whole, frame_style::kFocus);
    }
  }

  // The next frame comes when the shown one's delay has elapsed. A still
  // image needs no timer, and one left over from an animated image that was
  // replaced would only repaint the same picture forever.
  const std::optional<UINT> nextInMs = animation.Advance(animate);
  if (!handle) return;
  KillTimer(hostWindow, FrameTimerId());
  if (nextInMs) StartTimer(hostWindow, FrameTimerId(), *nextInMs);
}

void Ex_Picture::DrawImage(GpGraphics* target, const RectF& area) {
  if (!image) return;
  if (const std::optional<int> frame = animation.FrameToSelect()) SelectFrame(image.Get(), *frame);
  switch (drawMode) {
    case picture_draw_mode::kStretch:
      GdipDrawImageRect(target, image.Get(), area.x, area.y, area.width, area.height);
      break;
    case picture_draw_mode::kCentre:
      DrawImageFit(target, image.Get(), area, true);
      break;
    case picture_draw_mode::kNineSlice:
      if (IsEmptyCentre(nineSliceCentre)) {
        DrawImageFit(target, image.Get(), area, false);
      } else {
        const RECT& c = nineSliceCentre;
        draw::DrawNineSlice(target, image.Get(), area,
                            MakeRectF(c.left, c.top, c.right - c.left, c.bottom - c.top));
      }
      break;
    case picture_draw_mode::kNaturalSize:
      DrawImageFit(target, image.Get(), area, false);
      break;
    default:
      break;  // an unknown mode draws no image
  }
}
