#pragma once
// Ex_ScrollBar: a thin (10-pixel) windowless scroll bar.
//
// Two arrow buttons, a track and a thumb, all in translucent black. It keeps
// an integer position between a minimum and a maximum, steps while an arrow
// is held (100 ms auto-repeat), follows the thumb while it is dragged, and
// reports position changes through one scroll handler. At rest (autoHide)
// only a faint thumb shows; with the pointer over it the track and the
// arrows appear, cross-faded. List views and edit boxes create two of them
// as children and bind the handler to their own scroll operations.
#include <windows.h>

#include <concepts>
#include <functional>
#include <optional>
#include <type_traits>

#include "ui/core/control.h"

// Parts of the bar (pressedPart, hoverPart).
namespace scroll_part {
inline constexpr int kNone = 0;
inline constexpr int kFirstArrow = 1;  // left or up
inline constexpr int kSecondArrow = 2;  // right or down
inline constexpr int kThumb = 3;
inline constexpr int kTrack = 4;
}  // namespace scroll_part

inline constexpr int kScrollHorizontal = 1;  // any other orientation is vertical
inline constexpr int kScrollBarThickness = 10;
inline constexpr int kMinimumThumbLength = 30;

// What a scroll bar calls when its position changes: (owner, position) for a
// bar with a parent control, (position) otherwise. Any callable taking either
// form can be bound.
class Ex_ScrollHandler {
 public:
  Ex_ScrollHandler() = default;
  template <typename Callable>
    requires(!std::same_as<std::remove_cvref_t<Callable>, Ex_ScrollHandler>)
  Ex_ScrollHandler(Callable callable) {  // NOLINT: implicit, so SetScrollHandler takes plain callables
    constexpr bool takesOwner = std::is_invocable_v<Callable&, Ex_Control*, int>;
    constexpr bool takesPosition = std::is_invocable_v<Callable&, int>;
    static_assert(takesOwner || takesPosition, "a scroll handler takes (owner, position) or (position)");
    if constexpr (takesOwner) withOwner_ = callable;
    if constexpr (takesPosition) withoutOwner_ = callable;
  }
  explicit operator bool() const { return withOwner_ || withoutOwner_; }
  void Invoke(Ex_Control* owner, int position) const {
    if (owner && withOwner_) withOwner_(owner, position);
    else if (withoutOwner_) withoutOwner_(position);
    else if (withOwner_) withOwner_(owner, position);
  }

 private:
  std::function<void(Ex_Control*, int)> withOwner_;
  std::function<void(int)> withoutOwner_;
};

// The optional arguments of Ex_ScrollBar::Create; an absent one takes the
// default noted beside it.
struct ScrollBarOptions {
  std::optional<int> position;  // the minimum
  int minimum = 0;
  std::optional<int> maximum;  // 100
  std::optional<int> largeStep;  // 10 (stored only)
  std::optional<int> arrowStep;  // 1
  std::optional<bool> liveTracking;  // on
  std::optional<int> orientation;  // kScrollHorizontal
  std::optional<bool> autoHide;  // on
  std::optional<bool> visible;  // shown
};

// The looks Render paints.
namespace scroll_render {
inline constexpr int kRest = 0;
inline constexpr int kHover = 1;
inline constexpr int kPress = 2;
}  // namespace scroll_render

class Ex_ScrollBar : public Ex_Control {
 public:
  static constexpr UINT kRepeatInterval = 100;  // ms per auto-repeat step
  static constexpr int kFadeSteps = 5;
  static constexpr int kFadeInterval = 60;

  static constexpr int kClassId = 19;

  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
  // Hover, press, thumb drag and release.
  LRESULT OnMouse(const MouseEvent& event) override;
  int ClassId() const override { return kClassId; }
  // The bar takes the mouse while pressed, though it never takes the focus.
  bool CapturesWhenPressed() const override { return true; }
  bool TakesTabStop() const override { return false; }

  // Paints a scroll_render look: the resting one (only a faint thumb, unless
  // autoHide is off) or the full one (arrows and track, hoverPart lit). It
  // only paints: the state it shows was set by the events before it.
  virtual void Render(int look);
  // The position for a thumb starting at coordinate `c` along the bar (control-local).
  virtual int ValueFromPoint(float c) const;
  virtual int GetThumbOffset() const;
  virtual int UpdateThumbLength();
  virtual void RaiseScrollEvent();
  virtual void LayoutParts(float width, float height);

  // Creates the bar (classId 19) on a toolkit host window or inside a control.
  virtual Ex_Control* Create(HWND host, float x, float y, float width, float height,
                             const ScrollBarOptions& options = {});
  virtual Ex_Control* Create(Ex_Control* parentControl, float x, float y, float width, float height,
                             const ScrollBarOptions& options = {});

  // Set: the stored position is first clamped into 0..maximum, then a
  // different value is taken as given and drawn. The handler is not called.
  virtual int Position(std::optional<int> value = std::nullopt);
  virtual int Minimum(std::optional<int> value = std::nullopt);
  virtual int Maximum(std::optional<int> value = std::nullopt);
  virtual int LargeStep(std::optional<int> value = std::nullopt);
  virtual int ArrowStep(std::optional<int> value = std::nullopt);
  virtual int LiveTracking(std::optional<int> value = std::nullopt);
  virtual int AutoHide(std::optional<int> value = std::nullopt);
  virtual int SetScrollHandler(Ex_ScrollHandler handler);

  int minimum = 0;
  int maximum = 100;  // 0 or less: nothing to scroll, no thumb, no events
  int largeStep = 10;
  int arrowStep = 1;
  int liveTracking = 1;
  int orientation = kScrollHorizontal;
  int pressedPart = scroll_part::kNone;
  int autoHide = 1;
  int position = 0;
  int thumbLength = 0;
  int grabOffset = 0;
  int originOffset = 0;
  RectF trackRect;
  RectF thumbRect;
  RectF firstArrowRect;
  RectF secondArrowRect;
  Ex_ScrollHandler scrollHandler;
  int hoverPart = scroll_part::kNone;

 private:
  Ex_Control* Finish(Ex_Control* created);
  void Prepare(float width, float height, const ScrollBarOptions& options);
  bool Horizontal() const { return orientation == kScrollHorizontal; }
  // The part under a control-local point (the thumb where PlaceThumb put it).
  int PartAt(float x, float y) const;
  void OnTimer();
  void OnPointerMove(float x, float y, bool captured);
  void OnPress(float x, float y);
  // The part a look without a pointer position lights: the held one when the bar always shows in full.
  int RestingPart() const;
  // Places the thumb, records the lit part and paints the look.
  void ShowLook(int look, int part);
  // thumbRect from the position and the thumb length.
  void PlaceThumb();
};
