#pragma once
// Shared pieces of the toolkit-core suites: a control class that records
// every event it receives, a real host window with a toolkit window
// attached, and helpers that compare event recordings with expected tables.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/colour.h"
#include "tests/support/host/host_window.h"
#include "ui/gfx/argb_color.h"
#include "ui/gfx/image_loading.h"
#include "ui/core/paint_context.h"
#include "ui/core/control.h"
#include "ui/core/window.h"

namespace core_tests {

struct RecordedEvent {
  UINT msg = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
};

// One row of an expected event table; an absent parameter matches anything.
struct ExpectedEvent {
  UINT msg = 0;
  std::optional<WPARAM> wparam;
  std::optional<LPARAM> lparam;
};

// Compares a recording with a table and prints both side by side on mismatch.
::testing::AssertionResult EventsMatch(const std::vector<RecordedEvent>& actual,
                                       const std::vector<ExpectedEvent>& expected);

// A control that records its events (typed input in its numbered form),
// answers chosen messages with chosen results and paints itself as one
// solid colour on WM_PAINT.
class RecordingControl : public Ex_Control {
 public:
  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
  LRESULT OnMouse(const MouseEvent& event) override { return Receive(event.message); }
  LRESULT OnKey(const KeyEvent& event) override { return Receive(event.message); }
  LRESULT OnWheel(const WheelEvent& event) override { return Receive(event.message); }
  LRESULT OnIme(const ImeEvent& event) override { return Receive(event.message); }
  LRESULT OnCommand(const CommandEvent& event) override { return Receive(event.message); }
  int ClassId() const override { return declaredClassId; }
  bool DrawsOwnDisabledLook() const override { return drawsOwnDisabledLook; }
  std::optional<bool> ReportsFocus() const override { return focusAnswer; }
  bool WithoutSurface() const override { return withoutSurface; }
  // Counts the question and answers with onTransitionFrame (false without one).
  bool DrawTransitionFrame(CompositionRecord& record) override;
  void OnBeginPaint(PaintContext& context) override;

  // Repaints with the fill colour (BeginControlPaint ... EndControlPaint).
  void PaintFill();
  std::vector<UINT> Messages() const;
  int CountOf(UINT msg) const;

  std::vector<RecordedEvent> events;
  std::map<UINT, LRESULT> answers;  // -1 for every message not listed
  // The answers to the window's typed questions.
  int declaredClassId = 0;
  bool drawsOwnDisabledLook = false;
  std::optional<bool> focusAnswer;
  bool withoutSurface = false;
  std::function<bool(CompositionRecord& record)> onTransitionFrame;
  int transitionFramesAsked = 0;
  ArgbColor fill = 0xFFFF0000;
  std::function<void(UINT msg, WPARAM wparam, LPARAM lparam)> onEvent;
  std::function<void(PaintContext& context)> onBeginPaint;

 private:
  LRESULT Receive(const EventMessage& message) { return HandleMessage(message.msg, message.wparam, message.lparam); }
};

inline constexpr int kHostWidth = 200;
inline constexpr int kHostHeight = 150;
inline constexpr std::uint32_t kBackground = 0xFF0000FF;  // opaque blue

// A shown 200 x 150 popup host window of the toolkit class with an
// Ex_Window attached and its background surface filled with kBackground.
class ToolkitWindowTest : public testing_support::HostWindowTest {
 protected:
  void SetUp() override { ASSERT_TRUE(AttachShown(kHostWidth, kHostHeight, kBackground, POINT{40, 40})); }
};

// A plain host window of the toolkit class (not attached), owned.
UniqueWindow CreateHostWindow(int width = kHostWidth, int height = kHostHeight);

using testing_support::ColourNear;

}  // namespace core_tests
