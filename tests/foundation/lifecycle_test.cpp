// The program's start-up order, its host window and the exit routine's order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application.h"
#include "app/main_window.h"
#include "tests/support/text.h"
#include "base/text_codec.h"
#include "ui/core/toolkit.h"

using testing_support::Wide;

TEST(Lifecycle, StartupOrderHostWindowAndCleanupOrder) {
  std::vector<std::string> steps;
  RECT hostRect{};
  bool visibleWhenCreated = true;
  std::wstring title;
  std::wstring className;
  int activationsAfterFirst = 0;

  lifecycleObserver = [&](std::string_view step) {
    steps.emplace_back(step);
    if (step == "window-created") {
      GetWindowRect(hostWindowHandle, &hostRect);
      visibleWhenCreated = IsWindowVisible(hostWindowHandle) != FALSE;
      WCHAR buffer[128] = {};
      GetWindowTextW(hostWindowHandle, buffer, 128);
      title = buffer;
      GetClassNameW(hostWindowHandle, buffer, 128);
      className = buffer;
    }
    if (step == "first-activated") {
      // A later activation must not run the handler again.
      SendMessageW(hostWindowHandle, WM_ACTIVATE, WA_ACTIVE, 0);
      PostMessageW(hostWindowHandle, WM_CLOSE, 0, 0);
    }
  };
  // Fake application objects stand in for the main window's, to check the exit order.
  RegisterApplicationObject({"mainWindow", [&] { ++activationsAfterFirst; }});
  RegisterApplicationObject({"resultList", nullptr});

  // Guard against a host window that never activates: close it after a while.
  const UINT_PTR guard = SetTimer(nullptr, 0, 10000, [](HWND, UINT, UINT_PTR, DWORD) {
    if (hostWindowHandle) PostMessageW(hostWindowHandle, WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(RunApplication(), 0);
  KillTimer(nullptr, guard);
  ApplicationCleanup();
  ApplicationCleanup();  // runs once only
  lifecycleObserver = nullptr;

  const std::vector<std::string> expected = {
      "construct",       "register-cleanup", "toolkit-startup",        "host-window-created",
      "window-created",  "first-activated",  "message-loop-ended",     "mainWindow",
      "resultList",      "profile-texts-released", "edit-context-menu-destroyed"};
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(activationsAfterFirst, 1) << "mainWindow destroyed exactly once";
  EXPECT_EQ(hostRect.left, 50);
  EXPECT_EQ(hostRect.top, 50);
  EXPECT_EQ(hostRect.right - hostRect.left, 438);
  EXPECT_EQ(hostRect.bottom - hostRect.top, 328);
  EXPECT_FALSE(visibleWhenCreated) << "the interface is built before the window is first shown";
  EXPECT_EQ(title, ToWide(kProductTitle));
  EXPECT_EQ(className, L"Ex_DirectUI");
  EXPECT_EQ(hostWindowHandle, nullptr);
}
