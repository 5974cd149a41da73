// The window procedure's own rows on a real host window: cursor, sizing
// limits, frame messages, title, size and close, the message hook, and
// caption-bar input (caption buttons, the title label).
#include "tests/routing/routing_fixture.h"
#include "ui/host/caption_bar.h"
#include "tests/support/pump.h"
#include "tests/support/text.h"
#include "ui/controls/buttons/caption_button.h"
#include "ui/controls/display/label.h"
#include "ui/core/native_glue.h"

namespace routing_tests {
namespace {

// Fixture that adds lookups for the caption buttons and the control centres the caption-bar tests
// click on.
class WindowRoutingTest : public RoutingTest {
 protected:
  // Scans the caption bar's buttons in order and returns the first non-null one whose kind
  // matches, or nullptr, so tests can ASSERT_NE before using it.
  Ex_CaptionButton* CaptionButton(int kind) {
    for (const auto& button : CaptionBarOf(*window)->captionButtons) {
      if (button && button->GetCaptionKind() == kind) return button.get();
    }
    return nullptr;
  }

  // Centre of a control's rect, truncated to whole pixels: x 10 and width 41 give 10 + 20.5 =
  // 30.5, which becomes 30.
  static POINT CentreOf(const Ex_Control& control) {
    return POINT{static_cast<int>(control.rect.x + control.rect.width / 2),
                 static_cast<int>(control.rect.y + control.rect.height / 2)};
  }
};

// WM_SETCURSOR must answer TRUE and show the hovered control's own cursor, or else the window's
// default cursor, both over a control without a cursor and over empty space.
TEST_F(WindowRoutingTest, CursorFollowsTheHoveredControl) {
  OpenAttached();
  LoggedControl hand, plain;
  Add(hand, "hand", {10, 40, 40, 30});
  Add(plain, "plain", {60, 40, 40, 30});
  hand.Cursor(CursorSource::System(IDC_HAND));
  window->SetDefaultCursor(CursorSource::System(IDC_CROSS));
  const HCURSOR handCursor = LoadCursorW(nullptr, IDC_HAND);
  const HCURSOR crossCursor = LoadCursorW(nullptr, IDC_CROSS);
  // WM_SETCURSOR carries the hit-test code in the low word and the message that triggered it in
  // the high word.
  const LPARAM hit = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
  struct Case {
    const char* what;
    int x;
    int y;
    HCURSOR expected;
  };
  const Case cases[] = {
      {"control with its own cursor", 20, 50, handCursor},
      {"control without one", 70, 50, crossCursor},
      {"no control", 200, 150, crossCursor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Move(c.x, c.y);
    // Clearing the cursor first means the check below can only pass if this WM_SETCURSOR set it.
    SetCursor(nullptr);
    EXPECT_EQ(Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(host), hit), TRUE);
    EXPECT_EQ(GetCursor(), c.expected);
  }
}

// WM_GETMINMAXINFO must return 0 and fill in a minimum track size that depends on how the window
// was opened and on its caption flags. The expected widths grow with the number of caption buttons
// requested.
TEST_F(WindowRoutingTest, MinMaxInfoFollowsWorkAreaAndCaptionBar) {
  struct Case {
    const char* what;
    bool created;
    int captionFlags;
    POINT minTrack;
  };
  // Create always adds the frame flag (512), so a created window counts as
  // having a caption bar even without buttons.
  const Case cases[] = {
      {"bare attachment", false, 0, {21, 20}},
      {"created without caption", true, 0, {36, 38}},
      {"close, minimise, menu, settings", true,
       caption_flag::kClose | caption_flag::kMinimize | caption_flag::kMenu | caption_flag::kSettings, {4 * 28 + 11 + 36, 38}},
      {"minimise and menu, no close", true, caption_flag::kMinimize | caption_flag::kMenu, {2 * 28 + 36, 38}},
  };
  // The work area is read once. Every case expects the maximised size to be the work area plus 14
  // in each dimension, and the position 7 above and left of it.
  const WorkArea work = GetWorkArea();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.created) {
      WindowCreateOptions options;
      options.captionFlags = c.captionFlags;
      OpenCreated(options);
    } else {
      OpenAttached();
    }
    MINMAXINFO info{};
    EXPECT_EQ(Send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)), 0);
    EXPECT_EQ(info.ptMinTrackSize.x, c.minTrack.x);
    EXPECT_EQ(info.ptMinTrackSize.y, c.minTrack.y);
    EXPECT_EQ(info.ptMaxSize.x, work.width + 14);
    EXPECT_EQ(info.ptMaxSize.y, work.height + 14);
    EXPECT_EQ(info.ptMaxPosition.x, work.left - 7);
    EXPECT_EQ(info.ptMaxPosition.y, work.top - 7);
    // Each case opens its own window, so the window is destroyed and pending messages are pumped
    // before the next case opens another.
    DestroyWindow(host);
    testing_support::PumpPending();
  }
}

// The window keeps no native frame: WM_NCCALCSIZE leaves the proposed rect as the client rect,
// WM_NCACTIVATE answers 1 either way, and caption style bits do not stick.
TEST_F(WindowRoutingTest, NativeFrameStaysOff) {
  OpenAttached();
  RECT rects[3] = {{0, 0, kHostWidth, kHostHeight}, {}, {}};
  NCCALCSIZE_PARAMS params{};
  std::copy(std::begin(rects), std::end(rects), std::begin(params.rgrc));
  EXPECT_EQ(Send(WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params)), 1);
  EXPECT_TRUE(EqualRect(&params.rgrc[0], &rects[0]));  // the client area is the whole window
  EXPECT_EQ(Send(WM_NCACTIVATE, FALSE, 0), 1);
  EXPECT_EQ(Send(WM_NCACTIVATE, TRUE, 0), 1);

  // WS_CAPTION set by hand is removed again: the style read back has no caption bits, and the
  // client area is still the full host size.
  SetWindowLongPtrW(host, GWL_STYLE, GetWindowLongPtrW(host, GWL_STYLE) | WS_CAPTION);
  EXPECT_EQ(GetWindowLongPtrW(host, GWL_STYLE) & WS_CAPTION, 0);
  RECT client{};
  GetClientRect(host, &client);
  EXPECT_EQ(client.right, kHostWidth);
  EXPECT_EQ(client.bottom, kHostHeight);
}

// SetWindowTextW reaches the caption bar's title label.
TEST_F(WindowRoutingTest, WindowTextReachesTheTitleLabel) {
  WindowCreateOptions options;
  options.captionFlags = caption_flag::kTitle | caption_flag::kClose;
  OpenCreated(options);
  ASSERT_NE(CaptionBarOf(*window)->titleLabel, nullptr);
  SetWindowTextW(host, L"Routing title");
  EXPECT_EQ(CaptionBarOf(*window)->titleLabel->Text(), "Routing title");
  const std::wstring chinese = L"\u641c\u7d22";  // two CJK characters
  SetWindowTextW(host, chinese.c_str());
  // The label holds the Gbk form of the same text, while GetWindowTextW below still returns the
  // wide original.
  EXPECT_EQ(CaptionBarOf(*window)->titleLabel->Text(), testing_support::Gbk("\xE6\x90\x9C\xE7\xB4\xA2"));
  wchar_t text[32]{};
  GetWindowTextW(host, text, 32);
  EXPECT_EQ(std::wstring(text), chinese);
}

// Two identical resizes produce one size-hook call, and windowSize takes the new width.
TEST_F(WindowRoutingTest, SizeChangesReachTheSizeHookOnce) {
  OpenAttached();
  std::vector<std::pair<int, int>> sizes;
  window->SetSizeHook([&](HWND, int width, int height) { sizes.emplace_back(width, height); });
  const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  SetWindowPos(host, nullptr, 0, 0, kHostWidth + 40, kHostHeight + 30, flags);
  SetWindowPos(host, nullptr, 0, 0, kHostWidth + 40, kHostHeight + 30, flags);
  // Pumping delivers any posted notifications before counting, so a second hook call could not
  // slip past the check.
  testing_support::PumpPending();
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0], std::make_pair(kHostWidth + 40, kHostHeight + 30));
  EXPECT_EQ(window->windowSize.width, kHostWidth + 40);
}

// A message hook can refuse WM_CLOSE. Without a hook, WM_CLOSE destroys the window, clears the
// window's and the child's handles, and releases mouse capture.
TEST_F(WindowRoutingTest, CloseHidesAndDestroysTheWindow) {
  OpenAttached();
  LoggedControl a;
  Add(a, "a", {10, 40, 40, 30});
  // The press over `a` leaves a held press with capture, which the close must release (checked by
  // GetCapture at the end).
  Move(20, 50);
  Down(20, 50);
  // A message hook may refuse the close.
  window->SetMessageHook([](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT { return msg == WM_CLOSE ? 0 : -1; });
  Send(WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(host));
  // With the hook removed, the second WM_CLOSE goes through the window's own handling.
  window->SetMessageHook(nullptr);
  Send(WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(host));
  EXPECT_EQ(window->hwnd, nullptr);
  EXPECT_EQ(a.GetHandle(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
}

// A hook result other than -1 answers the message before any routing; -1 lets the message go on as
// usual.
TEST_F(WindowRoutingTest, MessageHookAnswersFirst) {
  OpenAttached();
  LoggedControl a;
  Add(a, "a", {10, 40, 40, 30});
  window->SetMessageHook([](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT { return msg == WM_LBUTTONDOWN ? 5 : -1; });
  EXPECT_EQ(Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(20, 50)), 5);
  // The hooked press reached no control, logged nothing and left no press held.
  EXPECT_TRUE(Take({}));
  EXPECT_FALSE(window->PressActive());
  // The move returns -1 from the hook, so it routes as usual: enter, the enter hook, then the move
  // itself.
  Move(20, 50);
  EXPECT_TRUE(Take({Ev("a", control_event::kMouseEnter), Hook("mouseEnterHook", "a"), Ev("a", WM_MOUSEMOVE)}));
}

// Leave tracking is requested once by a move and cleared by WM_MOUSELEAVE.
TEST_F(WindowRoutingTest, MouseMoveAsksForTheLeaveMessageOnce) {
  OpenAttached();
  // The fixture treats the request as made; a WM_MOUSELEAVE ends that.
  Send(WM_MOUSELEAVE, 0, 0);
  ASSERT_FALSE(window->LeaveTrackingRequested());
  // A move inside the window requests tracking. The next WM_MOUSELEAVE clears the flag, so a later
  // move would request it again.
  Move(150, 100);
  EXPECT_TRUE(window->LeaveTrackingRequested());
  Send(WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(window->LeaveTrackingRequested());
}

// The menu and settings caption buttons go through the usual enter, down, up and click hooks. The
// click reports the centre point, and neither button takes focus or closes the window.
TEST_F(WindowRoutingTest, ApplicationCaptionButtonClicksReachTheClickHook) {
  WindowCreateOptions options;
  options.captionFlags = caption_flag::kClose | caption_flag::kMenu | caption_flag::kSettings;
  OpenCreated(options);
  for (int kind : {caption_kind::kMenu, caption_kind::kSettings}) {
    SCOPED_TRACE(kind);
    Ex_CaptionButton* button = CaptionButton(kind);
    ASSERT_NE(button, nullptr);
    // Naming the button lets the expected log entries below refer to it as "button".
    Name(button, "button");
    const POINT centre = CentreOf(*button);
    Move(centre.x, centre.y);
    Click(centre.x, centre.y);
    // The up hook is expected with "0" and class id 0, not with the button, while the click hook
    // names the button and carries the centre point.
    EXPECT_TRUE(Take({Hook("mouseEnterHook", "button", Ex_CaptionButton::kClassId),
                      Hook("mouseDownHook", "button", Ex_CaptionButton::kClassId), Hook("mouseUpHook", "0", 0),
                      Hook("clickHook", "button", Ex_CaptionButton::kClassId, 0, Point(centre.x, centre.y))}));
    EXPECT_EQ(button->GetCaptionKind(), kind);
    // Caption buttons never take the keyboard focus.
    EXPECT_EQ(window->FocusControl(), nullptr);
    // Moving away and clearing the log gives the next kind a fresh enter in its own expected
    // sequence.
    Move(150, 150);
    log.Clear();
  }
  // Pumping first lets any posted command run, so the IsWindow check shows that neither button
  // closed the window.
  testing_support::PumpPending();
  EXPECT_TRUE(IsWindow(host));
}

// A double-click on the title label maximises the window, and a second one restores it. The log
// must show exactly SC_MAXIMIZE and then SC_RESTORE as WM_SYSCOMMAND to the window.
TEST_F(WindowRoutingTest, SecondPressOnTheTitleTogglesMaximise) {
  WindowCreateOptions options;
  options.captionFlags = caption_flag::kTitle | caption_flag::kMaximize | caption_flag::kClose;
  OpenCreated(options, WS_MAXIMIZEBOX | WS_SYSMENU);
  ASSERT_NE(CaptionBarOf(*window)->titleLabel, nullptr);
  // A point 5 pixels into the label at its vertical middle. The next line checks that hit testing
  // finds the label there and nothing laid over it.
  const POINT onTitle{static_cast<int>(CaptionBarOf(*window)->titleLabel->rect.x) + 5,
                      static_cast<int>(CaptionBarOf(*window)->titleLabel->rect.y + CaptionBarOf(*window)->titleLabel->rect.height / 2)};
  ASSERT_EQ(Ex_Window::ControlAtPoint(window->lastChild, onTitle.x, onTitle.y), CaptionBarOf(*window)->titleLabel.get());

  Send(WM_LBUTTONDBLCLK, MK_LBUTTON, Point(onTitle.x, onTitle.y));
  // The zoom state is awaited by pumping for up to 3000 ms instead of being checked at once.
  ASSERT_TRUE(testing_support::PumpUntil([&] { return IsZoomed(host) != FALSE; }, 3000));
  Send(WM_LBUTTONDBLCLK, MK_LBUTTON, Point(onTitle.x, onTitle.y));
  ASSERT_TRUE(testing_support::PumpUntil([&] { return !IsZoomed(host); }, 3000));
  std::vector<WPARAM> commands;
  for (const LogEntry& e : log.Entries()) {
    // WM_SYSCOMMAND uses the low four bits of wParam internally, so masking with 0xFFF0 lets the
    // values compare equal to SC_MAXIMIZE and SC_RESTORE.
    if (e.who == "window" && e.msg == WM_SYSCOMMAND) commands.push_back(e.wparam & 0xFFF0);
  }
  EXPECT_EQ(commands, (std::vector<WPARAM>{SC_MAXIMIZE, SC_RESTORE}));
}

}  // namespace
}  // namespace routing_tests
