// The program's start-up order, its host window and the exit routine's order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application.h"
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

  static HWND host = nullptr;  // for the guard timer below
  bool hostGoneAtEnd = false;
  ApplicationOptions options;
  options.observer = [&](std::string_view step, MainWindow& window) {
    steps.emplace_back(step);
    if (step == "window-created") {
      host = window.HostWindow();
      GetWindowRect(host, &hostRect);
      visibleWhenCreated = IsWindowVisible(host) != FALSE;
      WCHAR buffer[128] = {};
      GetWindowTextW(host, buffer, 128);
      title = buffer;
      GetClassNameW(host, buffer, 128);
      className = buffer;
    }
    if (step == "first-activated") {
      // A later activation must not run the handler again.
      SendMessageW(host, WM_ACTIVATE, WA_ACTIVE, 0);
      PostMessageW(host, WM_CLOSE, 0, 0);
    }
    if (step == "message-loop-ended") hostGoneAtEnd = window.HostWindow() == nullptr && !IsWindow(host);
  };
  // Guard against a host window that never activates: close it after a while.
  const UINT_PTR guard = SetTimer(nullptr, 0, 10000, [](HWND, UINT, UINT_PTR, DWORD) {
    if (IsWindow(host)) PostMessageW(host, WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(RunApplication(std::move(options)), 0);
  KillTimer(nullptr, guard);

  const std::vector<std::string> expected = {
      "construct",      "register-cleanup", "toolkit-startup", "host-window-created",   "window-created",
      "first-activated", "message-loop-ended",
      // The fourteen objects in the order of the window's layout table.
      "mainWindow",     "resultList",       "keywordCaption",  "countCaption",          "serviceRadio1",
      "serviceRadio2",  "serviceRadio3",    "customRadio",     "domainEdit",            "keywordEdit",
      "countEdit",      "searchButton",     "promoLabel",      "statusLabel",           "profile-texts-released",
      "edit-context-menu-destroyed"};
  EXPECT_EQ(steps, expected) << "each step once: the exit routine ran once";
  EXPECT_EQ(hostRect.left, 50);
  EXPECT_EQ(hostRect.top, 50);
  EXPECT_EQ(hostRect.right - hostRect.left, 438);
  EXPECT_EQ(hostRect.bottom - hostRect.top, 328);
  EXPECT_FALSE(visibleWhenCreated) << "the interface is built before the window is first shown";
  EXPECT_EQ(title, ToWide(kProductTitle));
  EXPECT_EQ(className, L"Ex_DirectUI");
  EXPECT_TRUE(hostGoneAtEnd);
}
