#pragma once
// What the button suites share: the control-class test window (a real host
// window with a toolkit window over a solid steel-blue background), input
// sent the way the system sends it, and waits for state-change fades.
#include <windows.h>

#include <functional>

#include "tests/controls/control_window.h"
#include "tests/support/pump.h"

namespace button_tests {

class ButtonWindowTest : public control_tests::ControlWindowTest {
 protected:
  void SetUp() override {
    ControlWindowTest::SetUp();
    // The real pointer of the shared display is not over this window, so a
    // WM_MOUSELEAVE request would end every hover at once: mark it made.
    window->TreatLeaveTrackingAsRequested();
    // A press that no control takes must not start a native window drag
    // (a modal loop waiting for a real button release).
    window->draggable = false;
  }

  LRESULT Send(UINT msg, WPARAM wparam, LPARAM lparam) { return SendMessageW(host, msg, wparam, lparam); }
  void MoveTo(int x, int y) { Send(WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
  void Down(int x, int y) { Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
  void Up(int x, int y) { Send(WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }
  void ClickAt(int x, int y) {
    Down(x, y);
    Up(x, y);
  }
  LRESULT AltChar(wchar_t ch) { return Send(WM_SYSCHAR, ch, 0x20000001); }  // bit 29: Alt is down

  // Waits until the control's fade has run out.
  static bool FadeDone(const Ex_Control& control) {
    return testing_support::PumpUntil([&] { return control.transitionFrames == 0; }, 3000);
  }
};

// Counts the events of one code a control receives (through BindEvent).
struct EventCounter {
  int count = 0;
  void Attach(Ex_Control& control, UINT code) {
    control.BindEvent(code, [this](Ex_Control*, UINT, WPARAM, LPARAM) { ++count; });
  }
};

}  // namespace button_tests
