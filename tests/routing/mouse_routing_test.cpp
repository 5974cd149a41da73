// Mouse routing on a real host window: hover, press, click, double click,
// drag, maximise toggle, resize border, hit testing and re-entry.
#include <windowsx.h>

#include "tests/routing/routing_fixture.h"
#include "tests/support/pump.h"
#include "ui/core/native_glue.h"

namespace routing_tests {
namespace {

// Short names for the control events that the expected logs use.
constexpr UINT kEnter = control_event::kMouseEnter;
constexpr UINT kLeave = control_event::kMouseLeave;
constexpr UINT kClick = control_event::kClick;
constexpr UINT kGained = control_event::kFocusGained;

// One input message and what it must cause, in order.
struct Step {
  const char* what;
  UINT msg;
  WPARAM wparam;
  int x;
  int y;
  // What the log must hold after the message, checked by Take in order.
  std::vector<Expected> expected;
};

// a and b are fixture members, so the steps and the test body can name them directly.
class MouseRoutingTest : public RoutingTest {
 protected:
  // Two controls side by side; the rest of the window is empty.
  void OpenWithTwo(DWORD extraStyle = 0) {
    OpenAttached(extraStyle);
    // Rectangles read x, y, width, height: a covers x 20..79 and b covers x 120..179, both at y
    // 50..89, so (250,150) is empty space.
    Add(a, "a", {20, 50, 60, 40});
    Add(b, "b", {120, 50, 60, 40});
  }

  void Run(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      // The point is packed into lparam by Point, the place where the window procedure reads mouse
      // coordinates.
      Send(step.msg, step.wparam, Point(step.x, step.y));
      EXPECT_TRUE(Take(step.expected));
    }
  }

  int Count(const std::string& who, UINT msg) const {
    int n = 0;
    // Entries whose control field is set are not counted, only the control's own ones.
    for (const LogEntry& e : log.Entries()) n += (e.who == who && e.msg == msg && e.control.empty()) ? 1 : 0;
    return n;
  }

  LoggedControl a;
  LoggedControl b;
};

TEST_F(MouseRoutingTest, HoverEntersAndLeaves) {
  OpenWithTwo();
  // Entering logs the enter event, the enter hook and then the move. Crossing from a to b logs a
  // leave whose lparam names b, then an enter whose lparam names a.
  const std::vector<Step> steps = {
      {"into a", WM_MOUSEMOVE, 0, 30, 60,
       {Ev("a", kEnter, 0, 0), Hook("mouseEnterHook", "a", 21, 0, Point(30, 60)), Ev("a", WM_MOUSEMOVE, 0, Point(30, 60))}},
      {"within a", WM_MOUSEMOVE, 0, 35, 65, {Ev("a", WM_MOUSEMOVE, 0, Point(35, 65))}},
      {"from a to b", WM_MOUSEMOVE, 0, 130, 60,
       {Ev("a", kLeave, 0, Lp(&b)), Hook("mouseLeaveHook", "a", 21), Ev("b", kEnter, 0, Lp(&a)),
        Hook("mouseEnterHook", "b", 21), Ev("b", WM_MOUSEMOVE)}},
      {"from b to nothing", WM_MOUSEMOVE, 0, 250, 150, {Ev("b", kLeave, 0, 0), Hook("mouseLeaveHook", "b", 21)}},
      {"over nothing", WM_MOUSEMOVE, 0, 260, 150, {}},
      {"back into a", WM_MOUSEMOVE, 0, 30, 60, {Ev("a", kEnter, 0, 0), Hook("mouseEnterHook", "a"), Ev("a", WM_MOUSEMOVE)}},
      {"pointer leaves the window", WM_MOUSELEAVE, 0, 0, 0,
       {Ev("a", kLeave, 0, 0), Hook("mouseLeaveHook", "a", 21, 0, 0)}},
  };
  Run(steps);
  EXPECT_EQ(window->HoverControl(), nullptr);
  // After WM_MOUSELEAVE nothing is hovered and no leave tracking is pending.
  EXPECT_FALSE(window->LeaveTrackingRequested());
}

TEST_F(MouseRoutingTest, PressDragOutAndReleaseGivesNoClick) {
  OpenWithTwo();
  Move(30, 60);
  log.Clear();
  const std::vector<Step> steps = {
      {"press on a", WM_LBUTTONDOWN, MK_LBUTTON, 30, 60,
       {Hook("mouseDownHook", "a", 21, MK_LBUTTON), Ev("a", kGained, MK_LBUTTON, 0),
        Hook("focusGainedHook", "a", 21), Ev("a", WM_LBUTTONDOWN, MK_LBUTTON, Point(30, 60))}},
      {"drag over b", WM_MOUSEMOVE, MK_LBUTTON, 130, 60, {Ev("a", WM_MOUSEMOVE, Wp(&a), Point(130, 60))}},
      {"release over b", WM_LBUTTONUP, 0, 130, 60,
       {Ev("a", WM_LBUTTONUP, Wp(&a)), Hook("mouseUpHook", "0", 0), Ev("a", kLeave, 0, Lp(&b)),
        Hook("mouseLeaveHook", "a", 21), Ev("b", kEnter, 0, Lp(&a)), Hook("mouseEnterHook", "b", 21)}},
  };
  // Moves during the press go to a with wparam set to Wp(&a). The release also goes to a, and the
  // up hook names no control. Only then does the hover pass from a to b. No click follows, because
  // the pointer left a.
  Run(steps);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(window->PressActive());
  EXPECT_EQ(window->PressedControl(), nullptr);
  EXPECT_EQ(window->HoverControl(), &b);
  // Capture and press end with the release, but focus stays on a.
  EXPECT_EQ(window->FocusControl(), &a);

  // Released over nothing: a leave, and no control to enter.
  Move(30, 60);
  Down(30, 60);
  log.Clear();
  // Released over empty space, so the leave names no next control.
  Up(250, 150);
  EXPECT_TRUE(Take({Ev("a", WM_LBUTTONUP, Wp(&a)), Hook("mouseUpHook", "0"), Ev("a", kLeave, 0, 0),
                    Hook("mouseLeaveHook", "a")}));
}

TEST_F(MouseRoutingTest, ClickThenDoubleClickOrder) {
  OpenWithTwo();
  // A handler bound to the double-click event logs under its own name, so its place in the order
  // can be checked.
  a.BindEvent(control_event::kDoubleClick, [this](Ex_Control*, UINT msg, WPARAM wparam, LPARAM lparam) {
    log.Add(LogEntry{"a bound 515", msg, wparam, lparam, {}, 0});
  });
  Move(30, 60);
  log.Clear();
  // The second press reaches the control as WM_LBUTTONDOWN carrying kSecondPress in wparam instead
  // of MK_LBUTTON.
  const WPARAM second = control_event::kSecondPress;
  const std::vector<Step> steps = {
      {"first press", WM_LBUTTONDOWN, MK_LBUTTON, 30, 60,
       {Hook("mouseDownHook", "a"), Ev("a", kGained), Hook("focusGainedHook", "a"),
        Ev("a", WM_LBUTTONDOWN, MK_LBUTTON)}},
      {"first release", WM_LBUTTONUP, 0, 30, 60,
       {Ev("a", WM_LBUTTONUP, Wp(&a)), Hook("mouseUpHook", "0"), Ev("a", kClick, Wp(&a), Point(30, 60)),
        Hook("clickHook", "a", 21, 0, Point(30, 60))}},
      {"double click", WM_LBUTTONDBLCLK, MK_LBUTTON, 30, 60,
       {Hook("mouseDownHook", "a", 21, second), Hook("doubleClickHook", "a", 21, second),
        Ev("a", WM_LBUTTONDOWN, second, Point(30, 60)), Ev("a bound 515", WM_LBUTTONDOWN, second)}},
      {"second release", WM_LBUTTONUP, 0, 30, 60,
       {Ev("a", WM_LBUTTONUP, Wp(&a)), Hook("mouseUpHook", "0"), Ev("a", kClick, Wp(&a)), Hook("clickHook", "a")}},
  };
  Run(steps);
  // A further double click reports 0 from the window procedure.
  EXPECT_EQ(Send(WM_LBUTTONDBLCLK, MK_LBUTTON, Point(30, 60)), 0);
}

TEST_F(MouseRoutingTest, PressTakesCaptureOnlyWhenTheControlWantsIt) {
  struct Case {
    const char* what;
    bool focusable;
    bool capturesWhenPressed;
    bool draggable;
    bool pressed;
    bool dragged;
  };
  // The rule the cases trace: a press, with capture, is taken for a focusable control or one that
  // captures when pressed. Otherwise, on a draggable window, the press becomes a caption drag,
  // logged as WM_NCLBUTTONDOWN with HTCAPTION.
  const Case cases[] = {
      {"focusable control", true, false, true, true, false},
      {"label: not focusable, no press of its own, draggable window", false, false, true, false, true},
      {"label on a window that is not draggable", false, false, false, false, false},
      {"not focusable but takes the press (caption button)", false, true, true, true, false},
  };
  OpenAttached();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared inside the loop, so each case's control ends before the next case adds its own.
    LoggedControl target;
    ControlPlace place{20, 50, 60, 40, c.focusable};
    place.capturesWhenPressed = c.capturesWhenPressed;
    Add(target, "target", place);
    window->Draggable(c.draggable);
    Down(30, 60);
    EXPECT_EQ(window->PressActive(), c.pressed);
    EXPECT_EQ(GetCapture() == host, c.pressed);
    EXPECT_EQ(window->FocusControl() == &target, c.focusable);
    bool dragged = false;
    for (const LogEntry& e : log.Entries()) dragged |= e.who == "window" && e.msg == WM_NCLBUTTONDOWN && e.wparam == HTCAPTION;
    EXPECT_EQ(dragged, c.dragged);
    // The press message itself always reaches the control under the pointer.
    EXPECT_EQ(Count("target", WM_LBUTTONDOWN), 1);
    Up(30, 60);
    // A click follows the release only when a press was taken.
    EXPECT_EQ(Count("target", kClick), c.pressed ? 1 : 0);
    log.Clear();
  }
}

TEST_F(MouseRoutingTest, PressOnEmptyAreaDragsTheWindow) {
  OpenWithTwo();
  Down(250, 150);
  // On empty space the press becomes a caption drag, and its release logs nothing.
  EXPECT_TRUE(Take({Msg(WM_NCLBUTTONDOWN, HTCAPTION, 0)}));
  Up(250, 150);
  EXPECT_TRUE(Take({}));
  // A second press away from the top band, without a control, does nothing.
  Send(WM_LBUTTONDBLCLK, MK_LBUTTON, Point(250, 150));
  EXPECT_TRUE(Take({}));
}

TEST_F(MouseRoutingTest, SecondPressInTopBandMaximisesAndRestores) {
  OpenWithTwo(WS_MAXIMIZEBOX | WS_SYSMENU);
  // The band reacts only while the caption flags include maximise.
  window->captionFlags = caption_flag::kMaximize;
  RECT before{};
  GetWindowRect(host, &before);

  struct Case {
    const char* what;
    UINT msg;
    int x;
    int y;
  };
  // None of these toggles the maximised state.
  const Case ignored[] = {
      {"first press in the band drags", WM_LBUTTONDOWN, 150, 20},
      {"second press below the band", WM_LBUTTONDBLCLK, 150, 30},
  };
  for (const Case& c : ignored) {
    SCOPED_TRACE(c.what);
    Send(c.msg, MK_LBUTTON, Point(c.x, c.y));
    Up(c.x, c.y);
    testing_support::PumpPending();
    EXPECT_FALSE(IsZoomed(host));
    for (const LogEntry& e : log.Entries()) EXPECT_NE(e.msg, static_cast<UINT>(WM_SYSCOMMAND));
    log.Clear();
  }

  Send(WM_LBUTTONDBLCLK, MK_LBUTTON, Point(150, 29));
  // The caption drag is logged at once. The maximise takes effect only after pumping, so the test
  // waits up to 3000 ms for IsZoomed.
  EXPECT_TRUE(Take({Msg(WM_NCLBUTTONDOWN, HTCAPTION)}));
  ASSERT_TRUE(testing_support::PumpUntil([&] { return IsZoomed(host) != FALSE; }, 3000));
  EXPECT_TRUE(Take({Msg(WM_SYSCOMMAND, SC_MAXIMIZE)}));
  // The maximised window covers the work area with its 7-pixel margin outside it.
  const WorkArea work = GetWorkArea();
  RECT zoomed{};
  GetWindowRect(host, &zoomed);
  // A 7-pixel margin on every side makes width and height 14 larger than the work area.
  EXPECT_EQ(zoomed.left, work.left - 7);
  EXPECT_EQ(zoomed.top, work.top - 7);
  EXPECT_EQ(zoomed.right - zoomed.left, work.width + 14);
  EXPECT_EQ(zoomed.bottom - zoomed.top, work.height + 14);

  // A second press at y 5 while maximised restores, and the rectangle returns exactly to where it
  // was.
  Send(WM_LBUTTONDBLCLK, MK_LBUTTON, Point(150, 5));
  ASSERT_TRUE(testing_support::PumpUntil([&] { return !IsZoomed(host); }, 3000));
  EXPECT_TRUE(Take({Msg(WM_NCLBUTTONDOWN, HTCAPTION), Msg(WM_SYSCOMMAND, SC_RESTORE)}));
  RECT after{};
  GetWindowRect(host, &after);
  EXPECT_TRUE(EqualRect(&before, &after));

  // Without the maximise button the band does nothing.
  window->captionFlags = 0;
  Send(WM_LBUTTONDBLCLK, MK_LBUTTON, Point(150, 20));
  testing_support::PumpPending();
  EXPECT_FALSE(IsZoomed(host));
  EXPECT_TRUE(Take({}));
}

TEST_F(MouseRoutingTest, ResizeBorderSetsCursorsAndEndsTheHover) {
  OpenAttached();
  window->resizable = true;
  LoggedControl all;
  Add(all, "all", {0, 0, kHostWidth, kHostHeight});
  struct Case {
    int x;
    int y;
    int edge;  // 0 = inside
    LPCWSTR cursor;
  };
  // The points fix the border widths. At y 100, x 7 is the left border and x 8 is inside; x 290 is
  // inside and x 291 is the right border. At x 150, y 7 is the top, y 8 and y 190 are inside, and
  // y 191 is the bottom. Along the top, x 9 is still the top-left corner but x 10 is plain top.
  const Case cases[] = {
      {3, 3, WMSZ_TOPLEFT, IDC_SIZENWSE},      {9, 7, WMSZ_TOPLEFT, IDC_SIZENWSE},
      {10, 7, WMSZ_TOP, IDC_SIZENS},           {150, 3, WMSZ_TOP, IDC_SIZENS},
      {291, 3, WMSZ_TOPRIGHT, IDC_SIZENESW},   {290, 3, WMSZ_TOP, IDC_SIZENS},
      {5, 195, WMSZ_BOTTOMLEFT, IDC_SIZENESW}, {9, 191, WMSZ_BOTTOMLEFT, IDC_SIZENESW},
      {295, 195, WMSZ_BOTTOMRIGHT, IDC_SIZENWSE}, {150, 191, WMSZ_BOTTOM, IDC_SIZENS},
      {3, 100, WMSZ_LEFT, IDC_SIZEWE},         {7, 100, WMSZ_LEFT, IDC_SIZEWE},
      {291, 100, WMSZ_RIGHT, IDC_SIZEWE},      {299, 100, WMSZ_RIGHT, IDC_SIZEWE},
      {8, 100, 0, nullptr},                    {290, 100, 0, nullptr},
      {150, 8, 0, nullptr},                    {150, 190, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "point " << c.x << "," << c.y);
    Move(150, 100);
    // Each case starts from the middle with the cursor cleared, so any cursor afterwards was set
    // by this move.
    SetCursor(nullptr);
    log.Clear();
    Move(c.x, c.y);
    if (c.edge == 0) {
      EXPECT_EQ(GetCursor(), nullptr);
      EXPECT_TRUE(Take({Ev("all", WM_MOUSEMOVE)}));
      EXPECT_EQ(window->HoverControl(), &all);
      continue;
    }
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, c.cursor));
    // The border ends the hover on the full-window control even though the point lies inside it.
    EXPECT_TRUE(Take({Ev("all", kLeave)}));
    EXPECT_EQ(window->HoverControl(), nullptr);
    // A press there starts native sizing from that edge.
    Down(c.x, c.y);
    // SC_SIZE plus the WMSZ_ value picks the sizing edge; WMSZ_LEFT (1) gives SC_SIZE + 1.
    EXPECT_TRUE(Take({Msg(WM_SYSCOMMAND, SC_SIZE + c.edge)}));
    EXPECT_FALSE(window->PressActive());
  }

  // No sizing while a press is captured, nor on a window that is not resizable.
  Move(150, 100);
  Down(150, 100);
  log.Clear();
  Move(295, 100);
  // During a captured press, the move onto the border goes to the pressed control and sets no
  // sizing cursor.
  EXPECT_TRUE(Take({Ev("all", WM_MOUSEMOVE, Wp(&all))}));
  Up(150, 100);
  window->resizable = false;
  SetCursor(nullptr);
  log.Clear();
  Move(295, 100);
  EXPECT_EQ(GetCursor(), nullptr);
  EXPECT_TRUE(Take({Ev("all", WM_MOUSEMOVE)}));
}

TEST_F(MouseRoutingTest, HitTestingSkipsHiddenAndDisabledAndPrefersTopmost) {
  OpenAttached();
  LoggedControl back, front, kid, disabledTop, hidden;
  Add(back, "back", {0, 0, 200, 150});
  Add(front, "front", {50, 50, 100, 50});
  Add(kid, "kid", {60, 60, 20, 20}, &front);
  Add(disabledTop, "disabledTop", {150, 100, 40, 40});
  Add(hidden, "hidden", {10, 10, 30, 30});
  disabledTop.Disabled(true);
  hidden.Visible(false);
  testing_support::PumpPending();
  log.Clear();
  struct Case {
    int x;
    int y;
    const Ex_Control* expected;
  };
  // Edges are half-open: front spans x 50..149 and y 50..99, so (149,99) is front and (150,75) is
  // back. The disabled control at (160,110) and the hidden one at (15,15) are skipped, and
  // (200,149) misses back's 200-wide rectangle.
  const Case cases[] = {
      {65, 65, &kid},          {100, 70, &front},  {50, 50, &front},   {149, 99, &front},
      {150, 75, &back},        {160, 110, &back},  {15, 15, &back},    {199, 149, &back},
      {200, 149, nullptr},     {250, 180, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "point " << c.x << "," << c.y);
    // Front, added after back, wins where the two overlap.
    EXPECT_EQ(Ex_Window::ControlAtPoint(window->lastChild, c.x, c.y), c.expected);
  }
  // A disabled parent takes its children out of hit testing too.
  front.Disabled(true);
  EXPECT_EQ(Ex_Window::ControlAtPoint(window->lastChild, 65, 65), &back);

  // Real input on the disabled control lands on the control beneath it.
  testing_support::PumpPending();
  log.Clear();
  Move(160, 110);
  Down(160, 110);
  Up(160, 110);
  EXPECT_EQ(Count("disabledTop", WM_MOUSEMOVE) + Count("disabledTop", WM_LBUTTONDOWN), 0);
  // The click lands on back instead of the disabled control above it.
  EXPECT_EQ(Count("back", kClick), 1);
}

TEST_F(MouseRoutingTest, SuspendedCompositionDropsMouseInput) {
  OpenWithTwo();
  Move(30, 60);
  log.Clear();
  // While composition is suspended every mouse message is dropped: the hover stays on a and no
  // press begins.
  window->composeSuspended = true;
  Move(130, 60);
  Down(130, 60);
  Up(130, 60);
  Send(WM_RBUTTONDOWN, MK_RBUTTON, Point(130, 60));
  EXPECT_TRUE(Take({}));
  EXPECT_EQ(window->HoverControl(), &a);
  EXPECT_FALSE(window->PressActive());
  window->composeSuspended = false;
  // The first move after resuming makes the hover change that the dropped moves did not.
  Move(130, 60);
  EXPECT_TRUE(Take({Ev("a", kLeave, 0, Lp(&b)), Hook("mouseLeaveHook", "a"), Ev("b", kEnter, 0, Lp(&a)),
                    Hook("mouseEnterHook", "b"), Ev("b", WM_MOUSEMOVE)}));
}

TEST_F(MouseRoutingTest, RightButtonReachesHooksAndControl) {
  OpenWithTwo();
  Move(30, 60);
  log.Clear();
  // Right-button hooks run before the control hears the message. A right press on empty space
  // still ends the hover and calls the hook with no control.
  const std::vector<Step> steps = {
      {"right press on a", WM_RBUTTONDOWN, MK_RBUTTON, 30, 60,
       {Hook("rightDownHook", "a", 21, MK_RBUTTON, Point(30, 60)), Ev("a", WM_RBUTTONDOWN, MK_RBUTTON)}},
      {"right release on a", WM_RBUTTONUP, 0, 30, 60, {Hook("rightUpHook", "a", 21), Ev("a", WM_RBUTTONUP)}},
      {"right press on nothing", WM_RBUTTONDOWN, MK_RBUTTON, 250, 150,
       {Ev("a", kLeave, MK_RBUTTON, 0), Hook("mouseLeaveHook", "a"), Hook("rightDownHook", "0", 0)}},
  };
  Run(steps);
  // Right presses start no press.
  EXPECT_FALSE(window->PressActive());
}

TEST_F(MouseRoutingTest, DeactivationEndsThePress) {
  OpenWithTwo();
  // Really active first, so that passing the activation on to the default
  // procedure activates nothing anew.
  SetActiveWindow(host);
  testing_support::PumpPending();
  Move(30, 60);
  Down(30, 60);
  log.Clear();
  // Deactivation sends leave and focus loss with WA_INACTIVE in wparam, and drops the press and
  // its capture.
  Send(WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_TRUE(Take({Ev("a", kLeave, WA_INACTIVE, 0), Ev("a", control_event::kFocusLost, WA_INACTIVE, 0)}));
  EXPECT_FALSE(window->PressActive());
  EXPECT_EQ(GetCapture(), nullptr);
  Send(WM_ACTIVATE, WA_ACTIVE, 0);
  // Reactivation gives the focus back to a without starting a new press.
  EXPECT_TRUE(Take({Ev("a", kGained, WA_ACTIVE, 0)}));
  // The release after it is no click.
  Up(30, 60);
  EXPECT_EQ(Count("a", kClick), 0);
}

// Handlers that destroy their own control, or run input of their own, must
// leave the window consistent: no crash, and nothing more for a dead control.
TEST_F(MouseRoutingTest, DestroyingTheHoveredControlInItsEnterHandler) {
  OpenWithTwo();
  // a dies on entry; later moves and the press over its old area must reach nothing of a, while b
  // still gets exactly one enter.
  a.onEvent = [this](UINT msg, WPARAM, LPARAM) {
    if (msg == kEnter) a.Destroy();
  };
  Move(30, 60);
  EXPECT_TRUE(Take({Ev("a", kEnter)}));
  EXPECT_EQ(window->HoverControl(), nullptr);
  Move(35, 65);
  Down(35, 65);
  Up(35, 65);
  Move(130, 60);
  EXPECT_EQ(Count("a", WM_MOUSEMOVE) + Count("a", kLeave) + Count("a", kClick), 0);
  EXPECT_EQ(Count("b", kEnter), 1);
}

TEST_F(MouseRoutingTest, DestroyingThePressedControlInItsPressHandler) {
  OpenWithTwo();
  // a dies in its own press handler; the window must drop the press, focus and hover together.
  a.onEvent = [this](UINT msg, WPARAM, LPARAM) {
    if (msg == WM_LBUTTONDOWN) a.Destroy();
  };
  Move(30, 60);
  Down(30, 60);
  EXPECT_FALSE(window->PressActive());
  EXPECT_EQ(window->PressedControl(), nullptr);
  EXPECT_EQ(window->FocusControl(), nullptr);
  EXPECT_EQ(window->HoverControl(), nullptr);
  log.Clear();
  Move(40, 60);
  Up(40, 60);
  // Enter with no focus control clicks nothing.
  Key(VK_RETURN);
  EXPECT_TRUE(Take({}));
  // The capture taken for the press does not outlive it.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MouseRoutingTest, DestroyingTheControlInItsClickHandler) {
  OpenWithTwo();
  a.onEvent = [this](UINT msg, WPARAM, LPARAM) {
    if (msg == kClick) a.Destroy();
  };
  Move(30, 60);
  Down(30, 60);
  log.Clear();
  Up(30, 60);
  // The click hook is not told about a control that is already gone.
  EXPECT_TRUE(Take({Ev("a", WM_LBUTTONUP), Hook("mouseUpHook", "0"), Ev("a", kClick)}));
  Move(130, 60);
  // The hover ended with a, so moving onto b logs an enter with no previous control in lparam.
  EXPECT_TRUE(Take({Ev("b", kEnter, 0, 0), Hook("mouseEnterHook", "b"), Ev("b", WM_MOUSEMOVE)}));
}

TEST_F(MouseRoutingTest, NestedInputInsideAClickHandler) {
  OpenWithTwo();
  // Like a message box: a modal loop inside the handler sees more input.
  a.onEvent = [this](UINT msg, WPARAM, LPARAM) {
    if (msg != kClick) return;
    // This input re-enters the window procedure while a's click is still being delivered.
    Move(130, 60);
    Click(130, 60);
  };
  Move(30, 60);
  Click(30, 60);
  EXPECT_EQ(Count("a", kClick), 1);
  EXPECT_EQ(Count("b", kClick), 1);
  EXPECT_FALSE(window->PressActive());
  EXPECT_EQ(GetCapture(), nullptr);
  // After the nested click the outer one ends cleanly: no press, no capture, hover on b.
  EXPECT_EQ(window->HoverControl(), &b);
}

TEST_F(MouseRoutingTest, DestroyingTheWindowInAClickHandler) {
  OpenWithTwo();
  a.onEvent = [this](UINT msg, WPARAM, LPARAM) {
    if (msg == kClick) DestroyWindow(host);
  };
  Move(30, 60);
  Click(30, 60);
  EXPECT_FALSE(IsWindow(host));
  EXPECT_EQ(window->hwnd, nullptr);
  // Destroying the host clears both the window's handle and the control's handle.
  EXPECT_EQ(a.GetHandle(), nullptr);
}

}  // namespace
}  // namespace routing_tests
