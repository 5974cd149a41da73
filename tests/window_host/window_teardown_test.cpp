// Detach releases everything Create built; a loop of skinned windows keeps
// the process's GDI and USER object counts flat.
#include "tests/support/pump.h"
#include "tests/support/resource_counts.h"
#include "tests/window_host/host_fixture.h"
#include "ui/controls/buttons/caption_button.h"
#include "ui/controls/display/label.h"
#include "ui/core/toolkit_messages.h"
#include "ui/core/window_properties.h"
#include "ui/host/caption_bar.h"

namespace window_host_tests {
namespace {

using testing_support::PumpFor;
using testing_support::PumpPending;
using testing_support::ReadGuiObjectCounts;

class TeardownTest : public HostWindowTest {
 protected:
  // One skinned window with a picture, the full caption bar and a label;
  // hovered and fading in when it is destroyed. The same Ex_Window object
  // is attached again each time, so whatever Detach leaves behind piles up.
  void CreateAndDestroySkinnedWindow(const std::vector<std::uint8_t>& picture, int layeredAlpha) {
    WindowCreateOptions options;
    options.backgroundImage = picture;
    options.captionFlags = 1328;
    options.layeredAlpha = layeredAlpha;
    ASSERT_TRUE(CreateWindowOn(options, WS_POPUP | WS_MAXIMIZEBOX | WS_MINIMIZEBOX));
    Ex_Label label;
    ASSERT_NE(label.Create(host, 20, 60, 200, 24, "label"), nullptr);
    ShowWindow(host, SW_SHOWNOACTIVATE);
    window->SetControlTooltip(&label, std::string("tip"));
    // A caption button in the middle of its hover fade and a window in the
    // middle of its fade-in: their timers must not outlive the window.
    CaptionBarOf(*window)->captionButtons.front()->SendEvent(control_event::kMouseEnter, 0, 0);
    window->RenderWindow(std::nullopt, std::nullopt, render_mode::kFadeIn);
    PumpFor(60);
    DestroyWindow(host);
    host = nullptr;
    PumpFor(120);  // any timer left behind would fire now
  }
};

TEST_F(TeardownTest, DetachReleasesEverythingCreateBuilt) {
  WindowCreateOptions options;
  const std::vector<std::uint8_t> sky = FixtureBytes("sky.jpg");  // outlives the call: the option is a span
  options.backgroundImage = sky;
  options.captionFlags = 1328;
  ASSERT_TRUE(CreateWindowOn(options));
  HWND tooltip = window->tooltipHwnd.Get();
  window->SetAccelerator('S', CaptionBarOf(*window)->captionButtons.back().get());
  const HWND destroyed = host;
  DestroyWindow(host);
  host = nullptr;
  PumpPending();

  EXPECT_EQ(window->hwnd, nullptr);
  EXPECT_EQ(window->handle, nullptr);
  EXPECT_EQ(window->firstChild, nullptr);
  EXPECT_EQ(window->lastChild, nullptr);
  EXPECT_EQ(window->captionFlags, 0);
  EXPECT_EQ(window->decoration, nullptr);
  EXPECT_TRUE(window->accelerators.empty());
  EXPECT_FALSE(window->backgroundImage);
  EXPECT_FALSE(window->windowRegion);
  EXPECT_FALSE(window->composeSurface.dc);
  EXPECT_FALSE(window->backgroundSurface.dc);
  EXPECT_FALSE(window->windowDC);
  EXPECT_FALSE(window->tooltipHwnd);
  EXPECT_FALSE(IsWindow(tooltip));
  EXPECT_FALSE(window->composeSuspended);
  EXPECT_EQ(WindowOfHwnd(destroyed), nullptr);
}

TEST_F(TeardownTest, AnObjectThatEndsFirstLeavesTheNativeWindowAsItWas) {
  ASSERT_NE(MakeHost(), nullptr);
  const auto nativeProc = GetWindowLongPtrW(host, GWLP_WNDPROC);
  WindowCreateOptions options;
  options.layeredAlpha = 200;
  ASSERT_TRUE(window->Create(host, options));
  ShowWindow(host, SW_SHOWNOACTIVATE);
  CaptionBarOf(*window)->captionButtons.front()->SendEvent(control_event::kMouseEnter, 0, 0);
  window->RenderWindow(std::nullopt, std::nullopt, render_mode::kFadeIn);
  const auto fadeTimer = reinterpret_cast<UINT_PTR>(window.get());
  const auto hoverTimer = reinterpret_cast<UINT_PTR>(CaptionBarOf(*window)->captionButtons.front().get()) + 1;
  window.reset();
  EXPECT_EQ(GetWindowLongPtrW(host, GWLP_WNDPROC), nativeProc);
  EXPECT_EQ(WindowOfHwnd(host), nullptr);
  EXPECT_FALSE(KillTimer(host, fadeTimer)) << "the fade-in timer went with the object";
  EXPECT_FALSE(KillTimer(host, hoverTimer)) << "so did the caption button's transition timer";
  PumpFor(120);  // nothing may fire into the freed object
}

TEST_F(TeardownTest, SkinnedWindowsLeaveNoObjectsBehind) {
  const std::vector<std::uint8_t> picture = FixtureBytes("sky.jpg");
  ASSERT_FALSE(picture.empty());
  // Warm-up: one-time allocations (shared compose buffer, tooltip class, fonts).
  CreateAndDestroySkinnedWindow(picture, -1);
  CreateAndDestroySkinnedWindow(picture, 230);
  const testing_support::GuiObjectCounts before = ReadGuiObjectCounts();
  for (int i = 0; i < 12; ++i) CreateAndDestroySkinnedWindow(picture, i % 2 ? 230 : -1);
  const testing_support::GuiObjectCounts after = ReadGuiObjectCounts();
  EXPECT_LE(after.gdi - before.gdi, 2) << "GDI objects " << before.gdi << " -> " << after.gdi;
  EXPECT_LE(after.user - before.user, 1) << "USER objects " << before.user << " -> " << after.user;
}

}  // namespace
}  // namespace window_host_tests
