// The message box on real windows: layout per button set, the result of
// every way of ending it, the icon, the modal loop's dropping of input to
// other windows, and the sound behaviour around it (clamped sets and texts,
// the box limited to the work area, a quit passed on, owners that go away,
// boxes opened from handlers and timers).
//
// A box runs its own message loop, so each test drives it with actions
// scheduled on thread timers, which that loop dispatches.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/buttons/button_window.h"
#include "tests/support/pump.h"
#include "tests/support/resource_counts.h"
#include "tests/support/text.h"
#include "ui/controls/buttons/button.h"
#include "ui/controls/buttons/caption_button.h"
#include "ui/controls/buttons/dialog_button.h"
#include "ui/controls/display/label.h"
#include "ui/controls/msg_box/msg_box.h"
#include "ui/controls/msg_box/msg_box_layout.h"
#include "ui/core/native_glue.h"
#include "ui/core/toolkit.h"
#include "ui/core/window.h"
#include "ui/core/window_picture_cache.h"
#include "ui/core/window_properties.h"
#include "ui/host/toolkit_startup.h"

namespace button_tests {
namespace {

using testing_support::Gbk;

// --- Actions on thread timers -------------------------------------------------

std::map<UINT_PTR, std::function<void()>>& Pending() {
  // Created on first use and shared by every test; it maps each thread timer id to the action that
  // timer runs once, and entries leave it either when their timer fires or in TearDown.
  static std::map<UINT_PTR, std::function<void()>> pending;
  return pending;
}

// Every loop on this thread that dispatches messages calls this for the thread timers set by
// After, so an action runs inside a box's own loop just as it would in the test's pump.
void CALLBACK RunPending(HWND, UINT, UINT_PTR id, DWORD) {
  // Thread timers repeat until they are killed, so the timer is killed first to make each action
  // run only once.
  KillTimer(nullptr, id);
  auto found = Pending().find(id);
  if (found == Pending().end()) return;
  // The action is moved out and its entry erased before it runs, so an action that opens a nested
  // box and schedules more timers changes the map without touching a live entry, and its id can no
  // longer be found.
  std::function<void()> action = std::move(found->second);
  Pending().erase(found);
  action();
}

// Runs `action` once, `ms` from now, inside whatever loop is pumping.
void After(UINT ms, std::function<void()> action) {
  // With no window, SetTimer returns a fresh id. The timer can only fire once this thread
  // dispatches messages, so storing the action on the next line is still in time.
  const UINT_PTR id = SetTimer(nullptr, 0, ms, RunPending);
  Pending()[id] = std::move(action);
}

// --- What a test sees of an open box ------------------------------------------

struct BoxButton {
  // Any text control among the box's children; Inspect records every one it finds, in child order,
  // as a button.
  Ex_TextControl* control = nullptr;
  RectF rect;
  std::wstring text;
  int classId = 0;
};

// A snapshot taken in the shown hook, while the box is laid out and open; tests read it again
// after Ex_MsgBox has returned and the box is gone.
struct BoxProbe {
  HWND box = nullptr;
  int width = 0;
  int height = 0;
  RECT windowRect{};
  std::vector<BoxButton> buttons;  // right to left
  Ex_Control* focus = nullptr;
  Ex_Control* closeButton = nullptr;
  RectF labelRect;
};

// Walks the box's toolkit children in child order: text controls become buttons, the caption
// button becomes the close button, and a label whose top is at y 40 or lower becomes the message
// label (the last one found wins).
BoxProbe Inspect(HWND box, int width, int height) {
  BoxProbe probe;
  probe.box = box;
  probe.width = width;
  probe.height = height;
  GetWindowRect(box, &probe.windowRect);
  Ex_Window* window = WindowOfHwnd(box);
  // With no toolkit window for the handle, the probe holds only the native window rectangle and
  // empty lists.
  if (!window) return probe;
  probe.focus = window->FocusControl();
  for (Ex_Control* c = window->firstChild; c; c = c->nextSibling) {
    // dynamic_cast is needed because both push buttons and dialog buttons are recorded here;
    // classId tells the two kinds apart.
    if (auto* button = dynamic_cast<Ex_TextControl*>(c)) {
      probe.buttons.push_back(BoxButton{button, c->rect, button->text, c->classId});
    } else if (c->classId == Ex_CaptionButton::kClassId) {
      probe.closeButton = c;
    } else if (c->classId == Ex_Label::kClassId && c->rect.y >= 40) {
      probe.labelRect = c->rect;
    }
  }
  return probe;
}

// The centre is truncated to whole pixels; RectF{237, 115, 70, 24} gives the point (272, 127).
LPARAM CentreOf(const RectF& r) {
  return MAKELPARAM(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2));
}

// Both messages are posted, not sent, so they queue in order and the box's own loop handles them
// as a real click.
void PostClick(HWND hwnd, const RectF& r) {
  PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, CentreOf(r));
  PostMessageW(hwnd, WM_LBUTTONUP, 0, CentreOf(r));
}

// An lParam of 1 is a repeat count of one with no other key flags.
void PostKey(HWND hwnd, WPARAM vk) { PostMessageW(hwnd, WM_KEYDOWN, vk, 1); }

class MsgBoxTest : public ButtonWindowTest {
 protected:
  // A box that ended early can leave timers whose actions capture this fixture; killing them keeps
  // them from firing in a later test.
  void TearDown() override {
    // Nothing scheduled may outlive the test that scheduled it.
    for (auto& [id, action] : Pending()) KillTimer(nullptr, id);
    Pending().clear();
    ButtonWindowTest::TearDown();
  }

  // Opens a box over the test window; `drive` runs 100 ms after the box is
  // shown, with what the box looked like when it was laid out.
  int Open(const std::string& textUtf8, MsgBoxOptions options, std::function<void(const BoxProbe&)> drive) {
    // With beep off, no sound plays around the modal loop, which would only slow these tests.
    options.beep = false;
    // The hook is called once the box is shown; drive is put off by 100 ms so that it runs from
    // the box's own loop, and Open returns only when that loop ends.
    options.shownHook = [this, drive](HWND box, int width, int height) {
      probe = Inspect(box, width, height);
      // drive gets the member probe, which stays readable after Open returns.
      After(100, [this, drive] { drive(probe); });
    };
    return Ex_MsgBox(host, Gbk(textUtf8), options);
  }

  BoxProbe probe;
};

// Converts the origin and size of the work area into the corner form RECT uses.
RECT WorkAreaRect() {
  const WorkArea area = GetWorkArea();
  return RECT{area.left, area.top, area.left + area.width, area.top + area.height};
}

TEST_F(MsgBoxTest, SetZeroIsA320By150BoxCentredWithItsButtonFocused) {
  const int result = Open("请先输入欲查询资料的名称！", {}, [](const BoxProbe& p) { PostKey(p.box, VK_RETURN); });
  EXPECT_EQ(result, msg_box_result::kConfirm);
  const RECT work = WorkAreaRect();
  EXPECT_EQ(probe.width, 320);
  EXPECT_EQ(probe.height, 150);
  // The box is centred in the work area; on a 1024 by 738 area this is left 352, top 294.
  EXPECT_EQ(probe.windowRect.left, work.left + (work.right - work.left - 320) / 2);
  EXPECT_EQ(probe.windowRect.top, work.top + (work.bottom - work.top - 150) / 2);
  ASSERT_EQ(probe.buttons.size(), 1u);
  EXPECT_EQ(probe.buttons[0].text, L"\x786E\x8BA4");  // 确认
  // On a 320 by 150 box, 237 + 70 leaves 13 pixels on the right and 115 + 24 leaves 11 pixels
  // below.
  EXPECT_EQ(probe.buttons[0].rect, (RectF{237, 115, 70, 24}));
  EXPECT_EQ(probe.buttons[0].classId, Ex_Button::kClassId);
  EXPECT_EQ(probe.focus, probe.buttons[0].control);
  // One line, lower by 4 pixels than the text rectangle's top.
  EXPECT_EQ(probe.labelRect.x, 30);
  EXPECT_EQ(probe.labelRect.y, 47);
  // Ex_MsgBox has returned by now, so the box window has already been destroyed.
  EXPECT_FALSE(IsWindow(probe.box));
}

TEST_F(MsgBoxTest, SetOneHasCancelOnTheRightWithTheFocus) {
  MsgBoxOptions options;
  options.buttonSet = 1;
  Open("确定吗？", options, [](const BoxProbe& p) { PostKey(p.box, VK_ESCAPE); });
  ASSERT_EQ(probe.buttons.size(), 2u);
  EXPECT_EQ(probe.buttons[0].text, L"\x53D6\x6D88");  // 取消
  EXPECT_EQ(probe.buttons[0].rect.x, 237);
  EXPECT_EQ(probe.buttons[1].text, L"\x786E\x8BA4");  // 确认
  // Each further button sits 75 pixels to the left: its 70 pixel width plus a 5 pixel gap.
  EXPECT_EQ(probe.buttons[1].rect.x, 237 - 75);
  // The default button is 1, the rightmost, and it gets the focus even when it is Cancel.
  EXPECT_EQ(probe.focus, probe.buttons[0].control);
}

enum class Way { Enter, Escape, Click, CloseButton, AltKey };

struct EndCase {
  int set;
  Way way;
  // Counted as buttons are in BoxProbe, so button n is probe.buttons[n - 1].
  int button;  // for Click: 1-based from the right
  wchar_t key;  // for AltKey
  int expected;
  // Enter chooses the default button, which is why set 1 gives Cancel with default 1 and Confirm
  // with default 2.
  int defaultButton = 1;
};

TEST_F(MsgBoxTest, EveryWayOfEndingGivesItsCode) {
  const EndCase cases[] = {
      {0, Way::Enter, 0, 0, msg_box_result::kConfirm},
      {0, Way::Escape, 0, 0, msg_box_result::kCancel},
      {0, Way::Click, 1, 0, msg_box_result::kConfirm},
      {0, Way::CloseButton, 0, 0, msg_box_result::kCancel},
      {1, Way::Enter, 0, 0, msg_box_result::kCancel},
      {1, Way::Enter, 0, 0, msg_box_result::kConfirm, 2},
      {1, Way::Click, 2, 0, msg_box_result::kConfirm},
      {2, Way::Click, 1, 0, msg_box_result::kIgnore},
      {2, Way::Click, 2, 0, msg_box_result::kRetry},
      {2, Way::Click, 3, 0, msg_box_result::kAbort},
      {3, Way::Click, 3, 0, msg_box_result::kYes},
      {3, Way::AltKey, 0, 'n', msg_box_result::kNo},
      {4, Way::AltKey, 0, 'Y', msg_box_result::kYes},
      {5, Way::Click, 2, 0, msg_box_result::kRetry},
      {5, Way::CloseButton, 0, 0, msg_box_result::kCancel},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE("set " + std::to_string(c.set) + " way " + std::to_string(static_cast<int>(c.way)));
    MsgBoxOptions options;
    options.buttonSet = c.set;
    options.defaultButton = c.defaultButton;
    const int result = Open("测试", options, [c](const BoxProbe& p) {
      switch (c.way) {
        case Way::Enter: PostKey(p.box, VK_RETURN); break;
        case Way::Escape: PostKey(p.box, VK_ESCAPE); break;
        // at() throws if the case names more buttons than the set shows.
        case Way::Click: PostClick(p.box, p.buttons.at(static_cast<size_t>(c.button - 1)).rect); break;
        case Way::CloseButton: PostClick(p.box, p.closeButton->rect); break;
        // 0x20000001 sets the context bit for a key held with Alt and a repeat count of one, as a
        // real Alt+letter would.
        case Way::AltKey: PostMessageW(p.box, WM_SYSCHAR, c.key, 0x20000001); break;
      }
    });
    EXPECT_EQ(result, c.expected);
  }
}

TEST_F(MsgBoxTest, ExclamationIconAndTheTextBesideIt) {
  MsgBoxOptions options;
  options.iconType = msg_box_icon::kExclamation;
  std::uint32_t iconPixel = 0;
  HANDLE flags = nullptr;
  HANDLE icon = nullptr;
  Open("注意", options, [&](const BoxProbe& p) {
    flags = GetWindowProperty(p.box, window_property::kPopupFlags);
    icon = GetWindowProperty(p.box, window_property::kMessageBoxIcon);
    Ex_Window* window = WindowOfHwnd(p.box);
    // Pending GDI drawing is flushed so the pixel read below sees the drawn icon.
    GdiFlush();
    // Inside the triangle of the exclamation cell drawn at (30, 40).
    iconPixel = window->composeSurface.PixelAt(30 + 10, 40 + 31);
    PostKey(p.box, VK_ESCAPE);
  });
  EXPECT_EQ(reinterpret_cast<INT_PTR>(flags), 3);
  EXPECT_EQ(reinterpret_cast<INT_PTR>(icon), 48);
  // The icon pushes the message label from x 30 to x 85, as the layout rules give.
  EXPECT_EQ(probe.labelRect.x, 85);
  // The pixel is read as 0xAARRGGBB; a high red, a middling green and a low blue is the warm
  // colour expected of the exclamation triangle.
  const int r = (iconPixel >> 16) & 255, g = (iconPixel >> 8) & 255, b = iconPixel & 255;
  EXPECT_GT(r, 200) << std::hex << iconPixel;
  EXPECT_GT(g, 130) << std::hex << iconPixel;
  EXPECT_LT(b, 120) << std::hex << iconPixel;
}

// The box's picture (panel, icon, frame) is kept: a second box of the same
// size and icon copies it, and shows what the first one drew; another icon
// is drawn anew.
TEST_F(MsgBoxTest, ASecondBoxCopiesThePictureTheFirstDrew) {
  struct Seen {
    std::vector<std::uint32_t> background;
    std::vector<std::uint32_t> composed;
    std::size_t hits = 0;
  };
  // Copies width times height 32-bit pixels out of the surface before the box goes away.
  auto pixels = [](const MemorySurface& s) {
    return std::vector<std::uint32_t>(s.bits, s.bits + static_cast<size_t>(s.width) * s.height);
  };
  auto open = [&](int iconType) {
    Seen seen;
    MsgBoxOptions options;
    options.iconType = iconType;
    Open("注意", options, [&](const BoxProbe& p) {
      Ex_Window* window = WindowOfHwnd(p.box);
      // GDI+ is flushed synchronously and GDI after it, so both surfaces are complete when they
      // are copied.
      GdipFlush(window->composeSurface.graphics.Get(), Gdiplus::FlushIntentionSync);
      GdiFlush();
      seen.background = pixels(window->backgroundSurface);
      seen.composed = pixels(window->composeSurface);
      seen.hits = SharedWindowPictures().Hits();
      PostKey(p.box, VK_ESCAPE);
    });
    return seen;
  };
  // Emptying the shared cache makes the first box draw its picture, so the second must find that
  // picture to count one more hit.
  SharedWindowPictures().Clear();
  const Seen drawn = open(msg_box_icon::kExclamation);
  const Seen copied = open(msg_box_icon::kExclamation);
  EXPECT_EQ(copied.hits, drawn.hits + 1);
  ASSERT_FALSE(drawn.background.empty());
  EXPECT_TRUE(copied.background == drawn.background);
  EXPECT_TRUE(copied.composed == drawn.composed);
  const Seen otherIcon = open(msg_box_icon::kError);
  // A different icon finds nothing in the cache, so the hit count stays the same and the picture
  // differs.
  EXPECT_EQ(otherIcon.hits, copied.hits);
  EXPECT_FALSE(otherIcon.background == drawn.background);
}

TEST_F(MsgBoxTest, InputAimedAtTheOwnerIsDroppedWhileTheBoxIsOpen) {
  // The ampersand makes Alt+K click this button, which the end of the test uses to show the owner
  // works.
  Ex_Button ownerButton;
  ASSERT_TRUE(ownerButton.Create(host, 10, 10, 80, 24, "&Keep"));
  EventCounter clicks;
  clicks.Attach(ownerButton, control_event::kClick);
  window->RequestFocus(&ownerButton, FocusCause::kKeyboard);
  Open("忙", {}, [this](const BoxProbe& p) {
    // A click on the owner button, Alt+K and Enter are all posted to the owner while the box is
    // open; the box's loop must drop each of them.
    PostMessageW(host, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 20));
    PostMessageW(host, WM_LBUTTONUP, 0, MAKELPARAM(30, 20));
    PostMessageW(host, WM_SYSCHAR, 'k', 0x20000001);
    PostKey(host, VK_RETURN);
    // The box is ended only after the dropped input has had time to be handled.
    After(100, [box = p.box] { PostKey(box, VK_ESCAPE); });
  });
  EXPECT_EQ(clicks.count, 0);
  // Afterwards the owner answers again.
  SendMessageW(host, WM_SYSCHAR, 'k', 0x20000001);
  EXPECT_EQ(clicks.count, 1);
}

TEST_F(MsgBoxTest, BadSetsAndSurplusTextsAreClamped) {
  MsgBoxOptions options;
  // ResolveMsgBoxButtons clamps 42 down to set 5, Cancel and Retry, with Retry on the left.
  options.buttonSet = 42;  // the nearest defined set is 5
  Open("x", options, [](const BoxProbe& p) { PostKey(p.box, VK_ESCAPE); });
  ASSERT_EQ(probe.buttons.size(), 2u);
  EXPECT_EQ(probe.buttons[1].text, L"\x91CD\x8BD5");  // 重试

  options.buttonSet = 1;
  options.buttonTexts = std::vector<std::string>{"No way", "Sure", "Extra", "More"};
  // buttons.at(1) is the left button, the one given the text Sure.
  const int result = Open("x", options, [](const BoxProbe& p) { PostClick(p.box, p.buttons.at(1).rect); });
  ASSERT_EQ(probe.buttons.size(), 2u);
  EXPECT_EQ(probe.buttons[0].text, L"No way");
  EXPECT_EQ(probe.buttons[1].text, L"Sure");
  EXPECT_EQ(result, msg_box_result::kConfirm);  // the set's code, not the text's
}

TEST_F(MsgBoxTest, RoundButtonsAreDialogButtons) {
  MsgBoxOptions options;
  options.buttonSet = 4;
  options.roundButtons = true;
  // Set 4 has No on the right, and No is the default button 1, so Enter gives No.
  const int result = Open("x", options, [](const BoxProbe& p) { PostKey(p.box, VK_RETURN); });
  EXPECT_EQ(result, msg_box_result::kNo);
  ASSERT_EQ(probe.buttons.size(), 2u);
  for (const BoxButton& b : probe.buttons) {
    EXPECT_EQ(b.classId, Ex_DialogButton::kClassId);
    // Dialog buttons are 70 by 26, two pixels taller than the 24 of the push buttons.
    EXPECT_EQ(b.rect.width, 70);
    EXPECT_EQ(b.rect.height, 26);
  }
}

TEST_F(MsgBoxTest, HugeMessagesStayWithinTheWorkArea) {
  const RECT work = WorkAreaRect();
  const std::string longLine(10240, 'W');
  std::string manyLines;
  for (int i = 0; i < 200; ++i) manyLines += "line " + std::to_string(i) + "\n";
  for (const std::string* text : std::vector<const std::string*>{&longLine, &manyLines}) {
    SCOPED_TRACE(text == &longLine ? "long line" : "200 lines");
    MsgBoxOptions options;
    options.beep = false;
    // Calls Ex_MsgBox directly with the raw text, not through Open, which passes its text through
    // Gbk.
    options.shownHook = [this](HWND box, int width, int height) {
      probe = Inspect(box, width, height);
      After(100, [box] { PostKey(box, VK_RETURN); });
    };
    EXPECT_EQ(Ex_MsgBox(host, *text, options), msg_box_result::kConfirm);
    EXPECT_GE(probe.windowRect.left, work.left);
    EXPECT_GE(probe.windowRect.top, work.top);
    EXPECT_LE(probe.windowRect.right, work.right);
    EXPECT_LE(probe.windowRect.bottom, work.bottom);
    // The 320 by 150 minimum holds even when the box is clamped to the work area.
    EXPECT_GE(probe.width, 320);
    EXPECT_GE(probe.height, 150);
    ASSERT_EQ(probe.buttons.size(), 1u);
    const RectF& button = probe.buttons[0].rect;
    EXPECT_LE(button.x + button.width, probe.width);
    EXPECT_LE(button.y + button.height, probe.height);
    EXPECT_LE(probe.labelRect.x + probe.labelRect.width, probe.width);
  }
}

TEST_F(MsgBoxTest, QuitWhileOpenClosesTheBoxAndIsPostedAgain) {
  // The quit arrives inside the box's loop; the box ends with Cancel and posts the quit again with
  // the same exit code.
  const int result = Open("x", {}, [](const BoxProbe&) { PostQuitMessage(7); });
  EXPECT_EQ(result, msg_box_result::kCancel);
  EXPECT_FALSE(IsWindow(probe.box));
  MSG msg{};
  // Removing the reposted quit keeps it from ending a later message loop in this process.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(MsgBoxTest, OwnerDestroyedWhileOpen) {
  // A separate popup of the toolkit class, attached to an Ex_Window, so it can own a box and be
  // destroyed while that box is open.
  HWND owner = CreateWindowExW(0, kToolkitWindowClass, L"owner", WS_POPUP | WS_VISIBLE, 400, 100, 200, 150, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(owner, nullptr);
  Ex_Window ownerWindow;
  ASSERT_TRUE(ownerWindow.Attach(owner));
  MsgBoxOptions options;
  options.beep = false;
  options.shownHook = [&](HWND box, int width, int height) {
    probe = Inspect(box, width, height);
    // Destroying the owner from inside the box's loop must end the box with Cancel.
    After(100, [owner] { DestroyWindow(owner); });
  };
  EXPECT_EQ(Ex_MsgBox(owner, "x", options), msg_box_result::kCancel);
  EXPECT_FALSE(IsWindow(probe.box));
  EXPECT_FALSE(IsWindow(owner));
}

TEST_F(MsgBoxTest, BoxFromAClickHandlerAndASecondBoxFromATimer) {
  // A handler that opens a box; the box returns its own result to it.
  Ex_Button opener;
  ASSERT_TRUE(opener.Create(host, 10, 10, 80, 24, "Open"));
  int fromHandler = -1;
  // The handler runs while the click is dispatched; default button 2 makes Enter return Confirm to
  // it.
  opener.BindEvent(control_event::kClick, [&] {
    MsgBoxOptions options;
    options.buttonSet = 1;
    options.defaultButton = 2;
    options.beep = false;
    options.shownHook = [](HWND box, int, int) { After(100, [box] { PostKey(box, VK_RETURN); }); };
    fromHandler = Ex_MsgBox(host, "inner", options);
  });
  // SendMessage runs the handler at once, so the box's loop is nested inside this call and
  // fromHandler is set when it returns.
  SendMessageW(host, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 20));
  SendMessageW(host, WM_LBUTTONUP, 0, MAKELPARAM(30, 20));
  EXPECT_EQ(fromHandler, msg_box_result::kConfirm);

  // A timer opens a second box while the first is open; each ends with its own code.
  int second = -1;
  // drive opens a second box from a timer inside the first box's loop; only when that nested box
  // returns is Escape posted to the first.
  const int first = Open("first", {}, [&](const BoxProbe& outer) {
    MsgBoxOptions options;
    options.buttonSet = 4;
    options.beep = false;
    options.shownHook = [](HWND box, int, int) { After(100, [box] { PostKey(box, VK_RETURN); }); };
    second = Ex_MsgBox(host, "second", options);
    PostKey(outer.box, VK_ESCAPE);
  });
  // Set 4 with default button 1 gives No on Enter.
  EXPECT_EQ(second, msg_box_result::kNo);
  EXPECT_EQ(first, msg_box_result::kCancel);
}

TEST_F(MsgBoxTest, OpeningAndClosingBoxesLeaksNothing) {
  bool round = false;
  auto openOnce = [&] {
    MsgBoxOptions options;
    options.roundButtons = round;
    round = !round;  // push buttons and dialog buttons in turn
    options.buttonSet = 3;
    options.iconType = msg_box_icon::kQuestion;
    options.beep = false;
    options.shownHook = [](HWND box, int, int) { After(30, [box] { PostKey(box, VK_RETURN); }); };
    Ex_MsgBox(host, "leak?", options);
  };
  // Two boxes are opened before counting, one with each kind of button, so things loaded once are
  // not taken for leaks.
  openOnce();  // shared artwork and fonts are loaded once
  openOnce();
  // Queued messages are handled before each count, so work still waiting in the queue is not
  // counted.
  testing_support::PumpPending();
  const testing_support::GuiObjectCounts before = testing_support::ReadGuiObjectCounts();
  for (int i = 0; i < 15; ++i) openOnce();
  testing_support::PumpPending();
  const testing_support::GuiObjectCounts after = testing_support::ReadGuiObjectCounts();
  // Over fifteen boxes, at most two extra objects of each kind are allowed.
  EXPECT_LE(after.gdi, before.gdi + 2);
  EXPECT_LE(after.user, before.user + 2);
}

}  // namespace
}  // namespace button_tests
