// Keyboard routing on a real host window: Tab order, Enter and Space,
// accelerators, focus changes and the messages that go to the focus control.
#include <optional>

#include "tests/routing/routing_fixture.h"
#include "tests/support/pump.h"

namespace routing_tests {
namespace {

constexpr UINT kGained = control_event::kFocusGained;
constexpr UINT kLost = control_event::kFocusLost;
constexpr UINT kClick = control_event::kClick;
constexpr UINT kSetAccelerator = toolkit_message::kSetAccelerator;

// Focusable, yet of a class that takes no Tab stops, as caption buttons are.
ControlPlace CaptionLike(ControlPlace place) {
  place.tabStop = false;
  place.classId = 1;
  return place;
}

class KeyboardRoutingTest : public RoutingTest {
 protected:
  int Count(const std::string& who, UINT msg) const {
    int n = 0;
    for (const LogEntry& e : log.Entries()) n += (e.who == who && e.msg == msg && e.control.empty()) ? 1 : 0;
    return n;
  }
};

TEST_F(KeyboardRoutingTest, TabSkipsHiddenDisabledNotFocusableAndCaptionButtons) {
  OpenAttached();
  LoggedControl first, hidden, disabled, plain, caption, second, parent, kid;
  Add(first, "first", {10, 40, 30, 20});
  Add(hidden, "hidden", {50, 40, 30, 20});
  Add(disabled, "disabled", {90, 40, 30, 20});
  Add(plain, "plain", {130, 40, 30, 20, false});
  // Focusable, yet of the caption-button class: Tab never lands on it.
  Add(caption, "caption", CaptionLike({170, 40, 30, 20}));
  Add(second, "second", {210, 40, 30, 20});
  Add(parent, "parent", {10, 100, 100, 60});
  Add(kid, "kid", {20, 110, 30, 20}, &parent);
  hidden.Visible(false);
  disabled.Disabled(true);
  testing_support::PumpPending();
  log.Clear();

  // Without a focus control the walk starts after the first control.
  struct Step {
    const char* what;
    Ex_Control* from;
    Ex_Control* to;
  };
  const Step steps[] = {
      {"no focus yet", nullptr, &second},
      {"second to parent", &second, &parent},
      {"wraps round to first", &parent, &first},
      {"first to second", &first, &second},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    Key(VK_TAB);
    std::vector<Expected> expected;
    if (s.from) expected.push_back(Ev(NameOf(Lp(s.from)), WM_KEYDOWN, VK_TAB));
    if (s.from) expected.push_back(Ev(NameOf(Lp(s.from)), kLost, 0, Lp(s.to)));
    expected.push_back(Ev(NameOf(Lp(s.to)), kGained, 0, Lp(s.from)));
    EXPECT_TRUE(Take(expected));
    EXPECT_EQ(window->FocusControl(), s.to);
    EXPECT_EQ(window->KeyboardFocus(), s.to);
  }

  // From a child the walk continues after its top-level ancestor.
  Move(30, 120);
  Click(30, 120);
  ASSERT_EQ(window->FocusControl(), &kid);
  EXPECT_EQ(window->KeyboardFocus(), nullptr);
  log.Clear();
  Key(VK_TAB);
  EXPECT_EQ(window->FocusControl(), &first);
  EXPECT_TRUE(Take({Ev("kid", WM_KEYDOWN, VK_TAB), Ev("kid", kLost, 0, Lp(&first)), Ev("first", kGained, 0, Lp(&kid))}));
}

TEST_F(KeyboardRoutingTest, TabWithOneFocusableControlKeepsTheFocus) {
  OpenAttached();
  LoggedControl only, label;
  Add(only, "only", {10, 40, 30, 20});
  Add(label, "label", {50, 40, 30, 20, false});
  Key(VK_TAB);
  EXPECT_TRUE(Take({Ev("only", kGained, 0, 0)}));
  for (int i = 0; i < 3; ++i) Key(VK_TAB);
  EXPECT_TRUE(Take({Ev("only", WM_KEYDOWN, VK_TAB), Ev("only", WM_KEYDOWN, VK_TAB), Ev("only", WM_KEYDOWN, VK_TAB)}));
  EXPECT_EQ(window->FocusControl(), &only);
}

TEST_F(KeyboardRoutingTest, FocusControlThatHandlesTheKeyStopsTab) {
  OpenAttached();
  LoggedControl a, b;
  Add(a, "a", {10, 40, 30, 20});
  Add(b, "b", {50, 40, 30, 20});
  ASSERT_TRUE(window->RequestFocus(&a));
  a.answers[WM_KEYDOWN] = 0;
  log.Clear();
  Key(VK_TAB);
  EXPECT_TRUE(Take({Ev("a", WM_KEYDOWN, VK_TAB)}));
  EXPECT_EQ(window->FocusControl(), &a);
}

TEST_F(KeyboardRoutingTest, EnterAndSpaceClickTheFocusControl) {
  OpenAttached();
  LoggedControl a;
  Add(a, "a", {10, 40, 30, 20});
  Key(VK_RETURN);
  EXPECT_TRUE(Take({}));  // no focus control: nothing to click
  ASSERT_TRUE(window->RequestFocus(&a, FocusCause::kKeyboard));
  log.Clear();
  for (WPARAM key : {WPARAM{VK_RETURN}, WPARAM{VK_SPACE}}) {
    SCOPED_TRACE(key);
    Key(key);
    EXPECT_TRUE(Take({Ev("a", WM_KEYDOWN, key), Ev("a", kClick, 0, 0), Hook("clickHook", "a", 21, 0, 0)}));
  }
  // A hidden focus control hears the key but is not clicked.
  a.Visible(false);
  testing_support::PumpPending();
  log.Clear();
  Key(VK_RETURN);
  EXPECT_TRUE(Take({Ev("a", WM_KEYDOWN, VK_RETURN)}));
}

TEST_F(KeyboardRoutingTest, AcceleratorsAreCaseInsensitive) {
  OpenAttached();
  LoggedControl a, b, focus;
  Add(a, "a", {10, 40, 30, 20});
  Add(b, "b", {50, 40, 30, 20});
  Add(focus, "focus", {90, 40, 30, 20});
  EXPECT_EQ(Send(kSetAccelerator, 'S', Lp(&a)), 1);
  EXPECT_EQ(window->SetAccelerator('g', &b), 1);
  ASSERT_TRUE(window->RequestFocus(&focus));
  log.Clear();

  struct Case {
    const char* what;
    wchar_t ch;
    const char* clicked;  // nullptr = none
  };
  const Case cases[] = {
      {"registered upper, typed lower", L's', "a"},
      {"registered upper, typed upper", L'S', "a"},
      {"registered lower, typed upper", L'G', "b"},
      {"not registered", L'x', nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LRESULT result = SysChar(c.ch);
    std::vector<Expected> expected = {Ev("focus", WM_SYSCHAR, static_cast<WPARAM>(c.ch))};
    if (c.clicked) {
      EXPECT_EQ(result, 0);
      expected.push_back(Ev(c.clicked, kClick, 0, 0));
      expected.push_back(Hook("clickHook", c.clicked, 21, static_cast<WPARAM>(c.ch), 0x20000001));
    } else {
      // Passed on: the system's keyboard-menu command follows.
      expected.push_back(Msg(WM_SYSCOMMAND));
    }
    EXPECT_TRUE(Take(expected));
  }

  // A key held by another control moves, and the new holder's old key goes.
  EXPECT_EQ(window->SetAccelerator('S', &b), 1);
  EXPECT_EQ(window->accelerators.size(), 1u);
  SysChar(L's');
  EXPECT_EQ(Count("b", kClick), 1);
  EXPECT_EQ(Count("a", kClick), 0);
  log.Clear();
  b.Disabled(true);
  testing_support::PumpPending();
  log.Clear();
  SysChar(L's');
  EXPECT_EQ(Count("b", kClick), 0);
  b.Disabled(false);
  b.Visible(false);
  SysChar(L's');
  EXPECT_EQ(Count("b", kClick), 0);
  b.Destroy();
  SysChar(L'g');  // an entry that outlived its control
  EXPECT_EQ(Count("b", kClick), 0);
  EXPECT_EQ(window->SetAccelerator('G', &a), 1);
  EXPECT_EQ(Send(kSetAccelerator, 'S', 0), 1);  // a removed key, whoever held it
  EXPECT_EQ(window->SetAccelerator('g', nullptr), 1);  // keys match regardless of case
  EXPECT_TRUE(window->accelerators.empty());
}

// The registration rule, one step after the other on one window:
// a control holds at most one key, a new key replaces its old one, key 0
// removes it, and a key another control held moves to the newcomer.
TEST_F(KeyboardRoutingTest, AcceleratorTableKeepsOneKeyPerControl) {
  OpenAttached();
  LoggedControl a, b;
  Add(a, "a", {10, 40, 30, 20});
  Add(b, "b", {50, 40, 30, 20});
  struct Step {
    const char* what;
    int key;
    Ex_Control* control;
    std::vector<Accelerator> table;  // afterwards, in order
  };
  const Step steps[] = {
      {"a takes S", 'S', &a, {{'S', &a}}},
      {"b takes G", 'G', &b, {{'S', &a}, {'G', &b}}},
      {"a's caption changes: T replaces S", 'T', &a, {{'G', &b}, {'T', &a}}},
      {"a takes b's key (lower case)", 'g', &a, {{'g', &a}}},
      {"b registers again", 'B', &b, {{'g', &a}, {'B', &b}}},
      {"key 0 removes a's key", 0, &a, {{'B', &b}}},
      {"key 0 again changes nothing", 0, &a, {{'B', &b}}},
      {"a null control removes the key", 'b', nullptr, {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    EXPECT_EQ(Send(kSetAccelerator, static_cast<WPARAM>(step.key), Lp(step.control)), 1);
    ASSERT_EQ(window->accelerators.size(), step.table.size());
    for (size_t i = 0; i < step.table.size(); ++i) {
      EXPECT_EQ(window->accelerators[i].key, step.table[i].key) << "entry " << i;
      EXPECT_EQ(window->accelerators[i].control, step.table[i].control) << "entry " << i;
    }
  }
  // What the table says is what Alt + letter does.
  EXPECT_EQ(window->SetAccelerator('K', &a), 1);
  log.Clear();
  SysChar(L'k');
  EXPECT_EQ(Count("a", kClick), 1);
}

// A control's key ends with it, whether by Destroy or because the object
// ends: a later control at the same address does not inherit it.
TEST_F(KeyboardRoutingTest, AControlsAcceleratorEndsWithTheControl) {
  OpenAttached();
  LoggedControl focus;
  Add(focus, "focus", {90, 40, 30, 20});
  ASSERT_TRUE(window->RequestFocus(&focus));
  std::optional<LoggedControl> slot;
  for (const bool byDestroy : {true, false}) {
    SCOPED_TRACE(byDestroy ? "Destroy" : "the object ends");
    slot.emplace();
    Add(*slot, "first", {10, 40, 30, 20});
    EXPECT_EQ(window->SetAccelerator('E', &*slot), 1);
    if (byDestroy) slot->Destroy();
    slot.reset();
    EXPECT_TRUE(window->accelerators.empty());

    slot.emplace();  // the same storage, so the same handle
    Add(*slot, "second", {10, 40, 30, 20});
    log.Clear();
    SysChar(L'e');
    EXPECT_EQ(Count("second", kClick), 0);
    slot.reset();
  }
}

TEST_F(KeyboardRoutingTest, SetFocusControlRefusesWhatCannotTakeFocus) {
  OpenAttached();
  LoggedControl ok, hidden, disabled, plain, caption;
  Add(ok, "ok", {10, 40, 30, 20});
  Add(hidden, "hidden", {50, 40, 30, 20});
  Add(disabled, "disabled", {90, 40, 30, 20});
  Add(plain, "plain", {130, 40, 30, 20, false});
  Add(caption, "caption", CaptionLike({170, 40, 30, 20}));
  hidden.Visible(false);
  disabled.Disabled(true);
  testing_support::PumpPending();
  ASSERT_TRUE(window->RequestFocus(&ok));
  log.Clear();
  for (LoggedControl* refused : {&hidden, &disabled, &plain, &caption, &ok}) {
    SCOPED_TRACE(refused->name);
    EXPECT_FALSE(window->RequestFocus(refused, FocusCause::kKeyboard));
    // The same through the window message.
    Send(control_event::kFocusGained, 0, Lp(refused));
    EXPECT_EQ(window->FocusControl(), &ok);
    EXPECT_TRUE(Take({}));
  }
  LoggedControl other;
  Add(other, "other", {10, 100, 30, 20});
  Send(control_event::kFocusGained, 0, Lp(&other));
  EXPECT_TRUE(Take({Ev("ok", kLost, 0, Lp(&other)), Ev("other", kGained, 0, Lp(&ok))}));
  EXPECT_EQ(window->KeyboardFocus(), nullptr);
}

TEST_F(KeyboardRoutingTest, KeyAndCommandMessagesGoToTheFocusControl) {
  OpenAttached();
  LoggedControl a;
  Add(a, "a", {10, 40, 30, 20});
  const struct {
    UINT msg;
    WPARAM wparam;
    LPARAM lparam;
  } cases[] = {
      {WM_KEYUP, 'A', 0xC0000001},         {WM_CHAR, L'a', 1},          {WM_SYSKEYDOWN, 'A', 0x20000001},
      {WM_SYSKEYUP, 'A', 0xE0000001},      {WM_COMMAND, 88, 0},         {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), Point(20, 50)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.msg);
    Send(c.msg, c.wparam, c.lparam);
    EXPECT_TRUE(Take({}));  // no focus control yet
    ASSERT_TRUE(window->RequestFocus(&a) || window->FocusControl() == &a);
    log.Clear();
    Send(c.msg, c.wparam, c.lparam);
    EXPECT_TRUE(Take({Ev("a", c.msg, c.wparam, c.lparam)}));
    window->ReleaseFocus(&a);
  }
}

TEST_F(KeyboardRoutingTest, DestroyingTheFocusControlInItsFocusHandler) {
  OpenAttached();
  LoggedControl a, b;
  Add(a, "a", {10, 40, 30, 20});
  Add(b, "b", {50, 40, 30, 20});
  b.onEvent = [&b](UINT msg, WPARAM, LPARAM) {
    if (msg == kGained) b.Destroy();
  };
  ASSERT_TRUE(window->RequestFocus(&a));
  Key(VK_TAB);
  EXPECT_EQ(window->FocusControl(), nullptr);
  EXPECT_EQ(window->KeyboardFocus(), nullptr);
  log.Clear();
  Send(WM_CHAR, L'x', 1);
  Key(VK_RETURN);
  SysChar(L'q');
  EXPECT_EQ(Count("b", WM_CHAR) + Count("b", WM_KEYDOWN) + Count("b", kClick), 0);
  // Without a focus control Tab starts from the first control, which is the
  // only one left: one round of the chain comes back to it.
  Key(VK_TAB);
  EXPECT_EQ(window->FocusControl(), &a);
}

}  // namespace
}  // namespace routing_tests
