#pragma once
// The one host-window fixture of the GUI suites: a native window of the
// toolkit class, owned so that a failed assertion cannot leak it into the
// next test, and the Ex_Window that is attached to it or created on it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "base/handles.h"
#include "ui/core/window.h"

namespace testing_support {

inline constexpr POINT kDefaultHostOrigin{60, 60};

// A native popup of the toolkit class; destroyed when the owner ends.
UniqueWindow MakeHostWindow(int width, int height, DWORD style = WS_POPUP, const std::string& title = "test host",
                            POINT at = kDefaultHostOrigin);

class HostWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  // The host window goes first (its WM_DESTROY detaches the window).
  void TearDown() override;

  // Creates the host window (not shown), replacing an earlier one.
  HWND MakeHost(DWORD style = WS_POPUP, int width = 438, int height = 328, const std::string& title = "test host",
                POINT at = kDefaultHostOrigin);
  // Creates the host and the toolkit window on it; false when either fails.
  bool CreateWindowOn(const WindowCreateOptions& options, DWORD style = WS_POPUP, int width = 438,
                      int height = 328, const std::string& title = "test host");
  // A shown host with the bare attachment whose background surface is one
  // opaque colour, composed and presented once.
  bool AttachShown(int width, int height, std::uint32_t background, POINT at = kDefaultHostOrigin);

  // Recomposes and presents the whole window.
  void RenderAll();
  void FillBackground(std::uint32_t argb);
  // Composed and background pixels as stored (premultiplied 0xAARRGGBB).
  std::uint32_t ComposedPixel(int x, int y) const;
  std::uint32_t BackgroundPixel(int x, int y) const;

  UniqueWindow hostWindow;
  HWND host = nullptr;
  std::unique_ptr<Ex_Window> window = std::make_unique<Ex_Window>();
};

}  // namespace testing_support
