// The window's procedure under hostile conditions: a message hook that
// answers everything, a second subclass, an object ended inside its own
// handler, geometry and invalidations from a worker thread, surfaces that
// cannot be made, and a control's timers at its end.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <thread>

#include "tests/core/allocation_watch.h"
#include "tests/core/test_controls.h"
#include "tests/support/pump.h"
#include "ui/core/native_callback.h"
#include "ui/core/toolkit_messages.h"
#include "ui/core/window_properties.h"
#include "ui/gfx/image_loading.h"
#include "ui/host/toolkit_startup.h"

using core_tests::ColourNear;
using core_tests::RecordingControl;
using testing_support::PumpPending;
using testing_support::PumpUntil;

namespace {

constexpr std::uint32_t kGreen = 0xFF00FF00;

class WindowRobustnessTest : public core_tests::ToolkitWindowTest {
 protected:
  void CreateQuiet(Ex_Control& control, const RectF& rect) {
    ASSERT_EQ(control.Create(host, rect), &control);
    PumpPending();
  }
};

TEST_F(WindowRobustnessTest, AHookAnsweringEverythingCannotDropEventsOrAreas) {
  RecordingControl control;
  CreateQuiet(control, MakeRectF(10, 10, 20, 20));
  int hookCalls = 0;
  window->SetMessageHook([&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
    ++hookCalls;
    return 0;
  });
  control.events.clear();

  // 10258 sent: the event reaches the class and its answer comes back.
  control.answers[WM_USER + 5] = 42;
  EXPECT_EQ(control.SendEvent(WM_USER + 5, 1, 2), 42);
  // 10258 posted.
  ASSERT_TRUE(control.PostEvent(WM_USER + 6, 0, 0));
  PumpPending();
  EXPECT_EQ(control.CountOf(WM_USER + 5), 1);
  EXPECT_EQ(control.CountOf(WM_USER + 6), 1);
  // 10256 sent by the end of a paint: the area is recomposed.
  control.fill = kGreen;
  control.PaintFill();
  PumpPending();
  EXPECT_TRUE(ColourNear(ComposedPixel(20, 20), kGreen));
  EXPECT_GT(hookCalls, 0);  // the hook still saw them
  window->SetMessageHook(nullptr);
}

// A window procedure outside the toolkit, installed before and after it.
std::atomic<int> originalSaw{0};
std::atomic<int> laterSaw{0};
WNDPROC classProc = nullptr;
WNDPROC beforeLater = nullptr;
constexpr UINT kProbe = WM_APP + 17;

LRESULT CALLBACK OriginalProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == kProbe) ++originalSaw;
  return CallWindowProcW(classProc, hwnd, msg, wparam, lparam);
}

LRESULT CALLBACK LaterProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == kProbe) ++laterSaw;
  return CallWindowProcW(beforeLater, hwnd, msg, wparam, lparam);
}

TEST(WindowSubclassing, DetachUnderALaterSubclassKeepsMessagesFlowingToThePreviousProcedure) {
  ToolkitStartup();
  UniqueWindow otherWindow = core_tests::CreateHostWindow();
  const HWND other = otherWindow.Get();
  ASSERT_NE(other, nullptr);
  originalSaw = 0;
  laterSaw = 0;
  classProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(other, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OriginalProc)));
  {
    Ex_Window attached;
    ASSERT_TRUE(attached.Attach(other));
    beforeLater = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(other, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LaterProc)));
    attached.Detach(other);
    SendMessageW(other, kProbe, 0, 0);
    EXPECT_EQ(laterSaw, 1);
    EXPECT_EQ(originalSaw, 1);  // not swallowed by a default procedure
    // The window is not taken again while the forwarding is needed.
    Ex_Window again;
    EXPECT_FALSE(again.Attach(other));
  }
  otherWindow.Reset();
  // The forwarding ends with the window.
  EXPECT_FALSE(NativeCallbackBinding::IsBound(other));
}

TEST(WindowLifetime, EndingTheWindowInsideItsOwnClickTouchesNothingAfterwards) {
  ToolkitStartup();
  const UniqueWindow otherWindow = core_tests::CreateHostWindow();
  const HWND other = otherWindow.Get();
  ASSERT_NE(other, nullptr);
  ShowWindow(other, SW_SHOWNOACTIVATE);
  // The object lives in a buffer that is scribbled over once it ends, so a
  // read of it afterwards follows garbage pointers and fails loudly.
  alignas(Ex_Window) static unsigned char storage[sizeof(Ex_Window)];
  auto* window = new (storage) Ex_Window();
  ASSERT_TRUE(window->Attach(other));
  RecordingControl control;
  ASSERT_EQ(control.Create(other, MakeRectF(10, 10, 40, 30)), &control);
  PumpPending();
  bool ended = false;
  control.BindEvent(control_event::kClick, [&] {
    window->~Ex_Window();
    std::memset(storage, 0xDD, sizeof(storage));
    ended = true;
  });
  window->SetClickHook([](HWND, Ex_Control*, WPARAM, LPARAM, int) { ADD_FAILURE() << "hook of an ended window"; });
  SendMessageW(other, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  SendMessageW(other, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
  EXPECT_TRUE(ended);
  EXPECT_EQ(control.handle, nullptr);  // torn down with its window
  EXPECT_EQ(WindowOfHwnd(other), nullptr);
  // The native window works on with its own procedure.
  EXPECT_TRUE(SetWindowTextW(other, L"still here"));
  PumpPending();
}

TEST_F(WindowRobustnessTest, MoveFromAWorkerIsDoneOnTheWindowsThreadWithoutWaiting) {
  RecordingControl control;
  CreateQuiet(control, MakeRectF(0, 0, 20, 20));
  DWORD resizedOn = 0;
  control.onEvent = [&](UINT msg, WPARAM, LPARAM) {
    if (msg == control_event::kResized) resizedOn = GetCurrentThreadId();
  };
  // A suspended window (a full render is running) does not hold the worker up.
  window->composeSuspended = true;
  std::atomic<bool> moved{false};
  std::thread worker([&] {
    control.Move(9, std::nullopt, 30);
    moved = true;
  });
  // The worker's last step sends no message to this thread, so poll in short waits.
  for (int waited = 0; !moved && waited < 3000; waited += 5) testing_support::PumpFor(5);
  worker.join();
  EXPECT_TRUE(moved.load());
  EXPECT_EQ(resizedOn, GetCurrentThreadId());
  EXPECT_EQ(control.rect.x, 9.0f);
  EXPECT_EQ(control.rect.width, 30.0f);
  EXPECT_EQ(draw::GetImageWidth(control.bitmap.Get()), 30);
  window->composeSuspended = false;
}

TEST_F(WindowRobustnessTest, AnInvalidationDuringAFullRenderLandsAfterIt) {
  RecordingControl control;
  CreateQuiet(control, MakeRectF(10, 10, 20, 20));
  ASSERT_FALSE(ColourNear(ComposedPixel(20, 20), kGreen));
  window->composeSuspended = true;
  // The new look is in the control's bitmap; a worker asks for the redraw.
  GdipGraphicsClear(control.graphics.Get(), kGreen);
  std::thread worker([&] { control.Invalidate(); });
  worker.join();
  window->composeSuspended = false;
  PumpPending();
  EXPECT_TRUE(ColourNear(ComposedPixel(20, 20), kGreen));
}

TEST_F(WindowRobustnessTest, AreasThatArriveWhileSuspendedAreDrawnWhenCompositionResumes) {
  RecordingControl control;
  CreateQuiet(control, MakeRectF(10, 10, 20, 20));
  window->composeSuspended = true;
  GdipGraphicsClear(control.graphics.Get(), kGreen);
  control.Invalidate();
  PumpPending();  // arrives while suspended: kept
  window->composeSuspended = false;
  EXPECT_FALSE(ColourNear(ComposedPixel(20, 20), kGreen));
  // The next recomposition, wherever it is, draws the kept area first.
  RecordingControl elsewhere;
  CreateQuiet(elsewhere, MakeRectF(100, 100, 10, 10));
  elsewhere.Invalidate();
  PumpPending();
  EXPECT_TRUE(ColourNear(ComposedPixel(20, 20), kGreen));
}

TEST(WindowAttach, FailsAndLeavesNothingWhenTheSurfacesCannotBeMade) {
  ToolkitStartup();
  const UniqueWindow emptyWindow = core_tests::CreateHostWindow(0, 0);
  const HWND empty = emptyWindow.Get();
  ASSERT_NE(empty, nullptr);
  const LONG_PTR procBefore = GetWindowLongPtrW(empty, GWLP_WNDPROC);
  Ex_Window attached;
  EXPECT_FALSE(attached.Attach(empty));
  EXPECT_EQ(attached.hwnd, nullptr);
  EXPECT_EQ(WindowOfHwnd(empty), nullptr);
  EXPECT_EQ(GetWindowLongPtrW(empty, GWLP_WNDPROC), procBefore);
  EXPECT_FALSE(NativeCallbackBinding::IsBound(empty));
}

// An event sent from another thread to a window thread that stops
// answering: the thread destroys the window while the send waits, so the
// send ends without the toolkit's procedure seeing the event. Nothing of
// the event may stay behind.
TEST(SendEvent, ASendThatFailsLeavesNothingBehind) {
  ToolkitStartup();
  constexpr UINT kProbe = WM_USER + 9;
  std::atomic<RecordingControl*> target{nullptr};
  std::atomic<bool> ownerDone{false};
  std::atomic<bool> delivered{false};
  std::atomic<bool> sendWaited{false};
  std::thread owner([&] {
    UniqueWindow hostWindow = core_tests::CreateHostWindow();
    Ex_Window window;
    RecordingControl control;
    if (hostWindow && window.Attach(hostWindow.Get()) && control.Create(hostWindow.Get(), MakeRectF(10, 10, 20, 20))) {
      control.onEvent = [&](UINT msg, WPARAM, LPARAM) { delivered = delivered || msg == kProbe; };
      PumpPending();
      target = &control;
      // Waits, without receiving it, until the event is being sent here.
      for (int waited = 0; waited < 5000 && !sendWaited; ++waited) {
        sendWaited = (HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) != 0;
        if (!sendWaited) Sleep(1);
      }
      hostWindow.Reset();
    }
    ownerDone = true;
  });
  while (!target && !ownerDone) Sleep(1);
  LRESULT answer = -1;
  core_tests::AllocationWatch watch;
  if (RecordingControl* control = target) {
    watch.Start();
    answer = control->SendEvent(kProbe, 0, 0);
    watch.Stop();
  }
  owner.join();
  ASSERT_TRUE(sendWaited) << "the event was not sent while the thread waited";
  EXPECT_FALSE(delivered);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(watch.Outstanding(), 0) << "the event's block was left behind";
}

// A class that leaves its end to the base destructor.
class PlainControl : public Ex_Control {
 public:
  LRESULT HandleMessage(UINT, WPARAM, LPARAM) override { return -1; }
};

TEST_F(WindowRobustnessTest, TheControlsOwnTimerEndsWithDestroyAndWithTheObject) {
  RecordingControl destroyed;
  CreateQuiet(destroyed, MakeRectF(0, 0, 10, 10));
  const auto destroyedId = reinterpret_cast<UINT_PTR>(&destroyed);
  ASSERT_NE(SetTimer(host, destroyedId, 10000, nullptr), 0u);
  destroyed.Destroy();
  EXPECT_FALSE(KillTimer(host, destroyedId));  // already gone

  auto ended = std::make_unique<PlainControl>();
  CreateQuiet(*ended, MakeRectF(0, 0, 10, 10));
  const auto endedId = reinterpret_cast<UINT_PTR>(ended.get());
  ASSERT_NE(SetTimer(host, endedId, 10000, nullptr), 0u);
  ended.reset();
  EXPECT_FALSE(KillTimer(host, endedId));
}

}  // namespace
