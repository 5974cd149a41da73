// Typed input on a real host window: the window decodes each native message
// once and the class receives the typed event (point, buttons, modifier
// keys, click count, capture; key, character, repeat; wheel delta; command;
// input method). The routing state belongs to the window: a control can
// neither write it nor move it behind the window's back.
#include <windows.h>
#include <imm.h>

#include <algorithm>
#include <iterator>

#include "tests/routing/routing_fixture.h"
#include "tests/support/pump.h"

namespace routing_tests {
namespace {

constexpr UINT kEnter = control_event::kMouseEnter;
constexpr UINT kLost = control_event::kFocusLost;
constexpr UINT kGained = control_event::kFocusGained;

// What can be written from outside the window: nothing of its routing state.
// The identities are private and the accessors answer copies.
template <typename Window>
concept HoverWritable = requires(Window& w, Ex_Control* c) { w.HoverControl() = c; };
template <typename Window>
concept FocusWritable = requires(Window& w, Ex_Control* c) { w.FocusControl() = c; };
template <typename Window>
concept KeyboardFocusWritable = requires(Window& w, Ex_Control* c) { w.KeyboardFocus() = c; };
template <typename Window>
concept PressWritable = requires(Window& w, Ex_Control* c) { w.PressedControl() = c; };
template <typename Window>
concept CaptureWritable = requires(Window& w) { w.PressActive() = true; };
template <typename Window>
concept FieldsWritable = requires(Window& w, Ex_Control* c) { w.hoverControl = c; } ||
                         requires(Window& w, Ex_Control* c) { w.focusControl = c; } ||
                         requires(Window& w, Ex_Control* c) { w.hoverControl_ = c; } ||
                         requires(Window& w, Ex_Control* c) { w.focusControl_ = c; };
static_assert(!HoverWritable<Ex_Window> && !FocusWritable<Ex_Window> && !KeyboardFocusWritable<Ex_Window> &&
              !PressWritable<Ex_Window> && !CaptureWritable<Ex_Window> && !FieldsWritable<Ex_Window>);

// Sets Shift and Ctrl (and releases Alt) in the thread's keyboard state for as long as it lives.
class HeldModifiers {
 public:
  HeldModifiers(bool shift, bool control) {
    GetKeyboardState(saved_);
    BYTE state[256];
    std::copy(std::begin(saved_), std::end(saved_), std::begin(state));
    state[VK_SHIFT] = shift ? 0x80 : 0;
    state[VK_CONTROL] = control ? 0x80 : 0;
    state[VK_MENU] = 0;
    SetKeyboardState(state);
  }
  ~HeldModifiers() { SetKeyboardState(saved_); }

 private:
  BYTE saved_[256];
};

class TypedInputTest : public RoutingTest {
 protected:
  void OpenWithTwo() {
    OpenAttached();
    Add(a, "a", {20, 50, 60, 40});
    Add(b, "b", {120, 50, 60, 40});
  }

  LoggedControl a;
  LoggedControl b;
};

TEST_F(TypedInputTest, ClassesReceiveWhatTheNativeMessagesSaid) {
  OpenWithTwo();
  const HeldModifiers none(false, false);
  struct Step {
    const char* what;
    UINT msg;
    WPARAM wparam;
    LPARAM lparam;
    std::vector<std::string> typed;
  };
  const Step steps[] = {
      {"move into a with Shift", WM_MOUSEMOVE, MK_SHIFT, Point(30, 60), {"a: move 30,60 shift"}},
      {"press a with Ctrl", WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, Point(30, 60), {"a: left-down 30,60 clicks=1 +L ctrl"}},
      {"drag over b: a holds the press", WM_MOUSEMOVE, MK_LBUTTON, Point(130, 60), {"a: move 130,60 captured +L"}},
      {"release over b", WM_LBUTTONUP, 0, Point(130, 60), {"a: left-up 130,60 captured"}},
      // The double click's own key flags, not the numbered form's 10086.
      {"double click on b with Shift", WM_LBUTTONDBLCLK, MK_LBUTTON | MK_SHIFT, Point(130, 60),
       {"b: left-down 130,60 clicks=2 +L shift"}},
      {"its release", WM_LBUTTONUP, 0, Point(130, 60), {"b: left-up 130,60 captured"}},
      {"right press on a", WM_RBUTTONDOWN, MK_RBUTTON, Point(40, 70), {"a: right-down 40,70 clicks=1 +R"}},
      {"right release", WM_RBUTTONUP, 0, Point(40, 70), {"a: right-up 40,70"}},
      // From here on the focus control (b, pressed last) hears the rest.
      {"a held key repeating", WM_KEYDOWN, 'A', 3 | (LPARAM{1} << 30), {"b: key-down 0x41 repeat=3 was-down"}},
      {"the character it typed", WM_CHAR, L'x', 1, {"b: char 'x'"}},
      {"its release", WM_KEYUP, 'A', 0xC0000001, {"b: key-up 0x41 was-down"}},
      {"Alt + character", WM_SYSCHAR, L'q', 0x20000001, {"b: syschar 'q' alt"}},
      {"the wheel towards the user with Ctrl", WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, -240), Point(300, 400),
       {"b: wheel -240 at 300,400 ctrl"}},
      {"a menu command", WM_COMMAND, 88, 0, {"b: command 88"}},
      {"the input method starts", WM_IME_STARTCOMPOSITION, 0, 0, {"b: ime-start"}},
      {"a composition step", WM_IME_COMPOSITION, 0, GCS_COMPSTR, {"b: ime-composition"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Send(step.msg, step.wparam, step.lparam);
    EXPECT_TRUE(TakeTyped(step.typed));
  }

  // Shift and Ctrl of a key are the keyboard's at the time of the message.
  {
    const HeldModifiers held(true, true);
    Key(VK_HOME);
  }
  EXPECT_TRUE(TakeTyped({"b: key-down 0x24 shift ctrl"}));

  // The numbered form delivered by a caller reaches the class typed as well.
  DispatchEvent(&a, WM_LBUTTONDOWN, control_event::kSecondPress, Point(5, 6));
  DispatchEvent(&a, WM_MOUSEMOVE, Wp(&a), Point(7, 8));
  EXPECT_TRUE(TakeTyped({"a: left-down 5,6 clicks=2", "a: move 7,8 captured"}));
}

TEST_F(TypedInputTest, AControlCannotMoveHoverOrFocusBehindTheWindowsBack) {
  OpenWithTwo();
  LoggedControl hidden, plain;
  Add(hidden, "hidden", {20, 120, 30, 20});
  Add(plain, "plain", {60, 120, 30, 20, false});
  hidden.Visible(false);
  Move(30, 60);
  Click(30, 60);  // a: hovered and focused
  testing_support::PumpPending();
  log.Clear();

  // From inside its own handler, a control tries everything it can reach.
  std::vector<bool> granted;
  a.onEvent = [&](UINT msg, WPARAM, LPARAM) {
    if (msg != WM_CHAR) return;
    granted.push_back(window->RequestFocus(&hidden));
    granted.push_back(window->RequestFocus(&plain));
    window->ReleaseFocus(&b);  // b holds nothing to release
    window->ForgetControl(&a);  // only a control that left the tree is forgotten
    DispatchEvent(&b, kEnter, 0, 0);  // telling b it is hovered does not make it so
    a.Paint();
    b.Paint();
  };
  Send(WM_CHAR, L'x', 1);
  a.onEvent = nullptr;
  EXPECT_EQ(granted, (std::vector<bool>{false, false}));
  EXPECT_TRUE(Take({Ev("a", WM_CHAR, L'x'), Ev("b", kEnter, 0, 0)}));

  struct Identity {
    const char* name;
    const Ex_Control* actual;
    const Ex_Control* expected;
  };
  const Identity identities[] = {
      {"hover", window->HoverControl(), &a},
      {"focus", window->FocusControl(), &a},
      {"keyboard focus", window->KeyboardFocus(), nullptr},
      {"pressed", window->PressedControl(), nullptr},
  };
  for (const Identity& identity : identities) {
    EXPECT_EQ(NameOf(Lp(identity.actual)), NameOf(Lp(identity.expected))) << identity.name;
  }
  EXPECT_FALSE(window->PressActive());

  // The window still routes by its own state: a move within a is a move
  // (no leave for a, no enter for b), and a granted request tells both.
  Move(35, 65);
  EXPECT_TRUE(Take({Ev("a", WM_MOUSEMOVE, 0, Point(35, 65))}));
  EXPECT_TRUE(window->RequestFocus(&b, FocusCause::kKeyboard));
  EXPECT_TRUE(Take({Ev("a", kLost, 0, Lp(&b)), Ev("b", kGained, 0, Lp(&a))}));
  EXPECT_EQ(window->KeyboardFocus(), &b);
}

}  // namespace
}  // namespace routing_tests
