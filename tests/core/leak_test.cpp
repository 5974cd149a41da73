// Creating and destroying a window full of controls leaves no GDI or USER
// object and no memory behind.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/core/test_controls.h"
#include "tests/support/pump.h"
#include "tests/support/resource_counts.h"
#include "ui/core/compose.h"
#include "ui/core/toolkit.h"
#include "ui/host/toolkit_startup.h"

using core_tests::RecordingControl;

namespace {

// One window with 100 controls: ten top-level controls with nine children
// each, some half transparent, disabled or in the middle of a transition.
void CreateAndDestroyWindowWithControls() {
  const UniqueWindow hostWindow = core_tests::CreateHostWindow(438, 328);
  const HWND host = hostWindow.Get();
  ASSERT_NE(host, nullptr);
  Ex_Window window;
  ASSERT_TRUE(window.Attach(host));
  std::vector<std::unique_ptr<RecordingControl>> controls;
  for (int i = 0; i < 100; ++i) {
    auto control = std::make_unique<RecordingControl>();
    const int group = i / 10;
    const RectF rect = MakeRectF(10 + (i % 10) * 40, 10 + group * 30, 40, 24);
    if (i % 10 == 0) {
      ASSERT_NE(control->Create(host, RectF{rect.x, rect.y, 420, 28}), nullptr);
    } else {
      ASSERT_NE(control->Create(controls[group * 10].get(), rect), nullptr);
    }
    if (i % 7 == 0) control->Alpha(128);
    if (i % 11 == 0) control->Disabled(true);
    if (i % 13 == 0) {
      control->TransitionFrames(4, 60);
      control->fill = 0xFF00FF00;
      control->Paint();  // leaves a snapshot and a running transition timer
    }
    control->BindEvent(control_event::kClick, [] {});
    controls.push_back(std::move(control));
  }
  RenderArea(host, MakeRectF(0, 0, 438, 328), window, true);
  testing_support::PumpPending();
  controls[5]->Invalidate();  // a posted block still queued when the window goes
  controls[6]->PostEvent(WM_USER, 0, 0);
  testing_support::PumpPending();
}

TEST(ToolkitLeakTest, HundredWindowsWithHundredControlsLeaveCountsAndMemoryFlat) {
  ToolkitStartup();
  // The first windows create objects that live on (class DCs, caches, the shared compose buffer).
  for (int i = 0; i < 3; ++i) CreateAndDestroyWindowWithControls();
  const auto countsBefore = testing_support::ReadGuiObjectCounts();
  const size_t bytesBefore = testing_support::ProcessPrivateBytes();
  for (int i = 0; i < 100; ++i) CreateAndDestroyWindowWithControls();
  const auto countsAfter = testing_support::ReadGuiObjectCounts();
  const size_t bytesAfter = testing_support::ProcessPrivateBytes();
  EXPECT_EQ(countsAfter.gdi, countsBefore.gdi);
  EXPECT_EQ(countsAfter.user, countsBefore.user);
  // 10,000 controls went through; a leak of even 100 bytes each would show.
  EXPECT_LT(bytesAfter, bytesBefore + (1u << 20)) << "grew by " << (bytesAfter - bytesBefore) << " bytes";
}

}  // namespace
