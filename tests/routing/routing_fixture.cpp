/*
 * Implements the routing fixture. Each LoggedControl writes routed messages into one ordered
 * EventLog, and writes each typed event, as text, into a second log. The window hooks installed by
 * InstallHooks add entries to the same ordered log, so control events and hook calls interleave in
 * the order they happened. Take and TakeTyped compare a log with an expected table, empty the log,
 * and on mismatch print both side by side. Open, then Attach or Create, then show, then
 * InstallHooks: each step pumps pending messages and clears the log, so setup traffic never
 * reaches a table.
 */
#include "tests/routing/routing_fixture.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "tests/support/pump.h"
#include "ui/core/toolkit.h"
#include "ui/host/toolkit_startup.h"

namespace routing_tests {
namespace {

// The events a LoggedControl writes down; painting, transitions and other
// bookkeeping events are left out so that tables show routing only.
bool IsRouted(UINT msg) {
  switch (msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_COMMAND:
    case control_event::kFocusGained:
    case control_event::kFocusLost:
    case control_event::kMouseEnter:
    case control_event::kMouseLeave:
    case control_event::kClick:
      return true;
    default:
      return false;
  }
}

// "%#llx" adds the 0x prefix only to nonzero values, so 0 prints as "0" and 255 as "0xff"; 32
// bytes hold any 64-bit value.
std::string Hex(unsigned long long value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%#llx", value);
  return text;
}

// A non-empty control marks a hook entry, whose parameters print in hex. Event entries pass both
// parameters through nameOf, so a control pointer shows as that control's name.
std::string Describe(const LogEntry& e, const std::function<std::string(LPARAM)>& nameOf) {
  std::ostringstream out;
  if (!e.control.empty()) {
    out << e.who << "(" << e.control << ", class " << e.classId << ", " << Hex(e.wparam) << ", " << Hex(e.lparam)
        << ")";
  } else {
    out << e.who << ": " << e.msg << " (" << nameOf(static_cast<LPARAM>(e.wparam)) << ", " << nameOf(e.lparam)
        << ")";
  }
  return out.str();
}

// Any field left absent prints as "*", mirroring the wildcard rule in Matches.
std::string Describe(const Expected& e, const std::function<std::string(LPARAM)>& nameOf) {
  auto param = [&](const auto& value) -> std::string {
    if (!value) return "*";
    return nameOf(static_cast<LPARAM>(*value));
  };
  std::ostringstream out;
  if (e.control) {
    out << e.who << "(" << *e.control << ", class " << (e.classId ? std::to_string(*e.classId) : "*") << ", "
        << (e.wparam ? Hex(*e.wparam) : "*") << ", " << (e.lparam ? Hex(static_cast<unsigned long long>(*e.lparam)) : "*")
        << ")";
  } else {
    out << e.who << ": " << e.msg << " (" << param(e.wparam) << ", " << param(e.lparam) << ")";
  }
  return out.str();
}

// A hook row never compares msg, because hook entries always carry 0. An event row requires an
// empty control, so a hook entry can never satisfy an event row even when the names coincide.
bool Matches(const LogEntry& actual, const Expected& expected) {
  if (actual.who != expected.who) return false;
  if (expected.control) {
    return actual.control == *expected.control && (!expected.classId || *expected.classId == actual.classId) &&
           (!expected.wparam || *expected.wparam == actual.wparam) &&
           (!expected.lparam || *expected.lparam == actual.lparam);
  }
  return actual.control.empty() && actual.msg == expected.msg &&
         (!expected.wparam || *expected.wparam == actual.wparam) &&
         (!expected.lparam || *expected.lparam == actual.lparam);
}

}  // namespace

// The control name goes into who, and control stays absent, which makes this an event row.
Expected Ev(const std::string& control, UINT msg, std::optional<WPARAM> wparam, std::optional<LPARAM> lparam) {
  return Expected{control, msg, wparam, lparam, std::nullopt, std::nullopt};
}

// Setting control, even to "0", makes this a hook row; msg stays 0 to match what the hooks record.
Expected Hook(const std::string& hook, const std::string& control, std::optional<int> classId,
              std::optional<WPARAM> wparam, std::optional<LPARAM> lparam) {
  return Expected{hook, 0, wparam, lparam, control, classId};
}

// "window" is the who that the message hook in InstallHooks records.
Expected Msg(UINT msg, std::optional<WPARAM> wparam, std::optional<LPARAM> lparam) {
  return Expected{"window", msg, wparam, lparam, std::nullopt, std::nullopt};
}

::testing::AssertionResult EventLog::Take(const std::vector<Expected>& expected,
                                          const std::function<std::string(LPARAM)>& nameOf) {
  // A moved-from vector is valid but unspecified, so clear() guarantees the log starts empty for
  // the next step, whether this comparison passes or fails.
  const std::vector<LogEntry> actual = std::move(entries_);
  entries_.clear();
  // A length mismatch fails without comparing rows; otherwise the loop stops at the first row that
  // differs.
  bool same = actual.size() == expected.size();
  for (size_t i = 0; same && i < actual.size(); ++i) same = Matches(actual[i], expected[i]);
  if (same) return ::testing::AssertionSuccess();
  std::ostringstream out;
  out << "routing log differs from the expected table\n   #  expected                                          actual\n";
  // Rows run to the longer table, with "-" for the missing side. The expected column is padded to
  // 50 characters and gets at least one space: a 12-character row gets 38 spaces.
  for (size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
    const std::string want = i < expected.size() ? Describe(expected[i], nameOf) : "-";
    const std::string got = i < actual.size() ? Describe(actual[i], nameOf) : "-";
    const bool rowMatches = i < actual.size() && i < expected.size() && Matches(actual[i], expected[i]);
    out << (rowMatches ? "    " : "  ! ") << i << "  " << want << std::string(want.size() < 50 ? 50 - want.size() : 1, ' ')
        << got << "\n";
  }
  return ::testing::AssertionFailure() << out.str();
}

// Optional fields appear only when they differ from their defaults: clickCount 0, repeat 1, false
// flags. Modifiers always follow in shift, ctrl, alt order. Action names are looked up by the
// action's numeric value. An event of any other kind yields an empty string.
std::string DescribeInput(const InputEvent& event) {
  std::ostringstream out;
  auto modifiers = [&out](const ModifierKeys& m) {
    if (m.shift) out << " shift";
    if (m.control) out << " ctrl";
    if (m.alt) out << " alt";
  };
  if (const auto* mouse = std::get_if<MouseEvent>(&event)) {
    static const char* const kActions[] = {"move", "left-down", "left-up", "right-down", "right-up"};
    out << kActions[static_cast<int>(mouse->action)] << " " << mouse->point.x << "," << mouse->point.y;
    if (mouse->clickCount != 0) out << " clicks=" << mouse->clickCount;
    if (mouse->captured) out << " captured";
    if (mouse->buttons.left) out << " +L";
    if (mouse->buttons.right) out << " +R";
    if (mouse->buttons.middle) out << " +M";
    modifiers(mouse->modifiers);
  } else if (const auto* key = std::get_if<KeyEvent>(&event)) {
    static const char* const kActions[] = {"key-down", "key-up", "char", "syskey-down", "syskey-up", "syschar"};
    out << kActions[static_cast<int>(key->action)] << " ";
    // A character prints as a narrow char in quotes; otherwise the virtual key prints in hex, for
    // example VK_HOME as 0x24.
    if (key->IsCharacter()) {
      out << "'" << static_cast<char>(key->character) << "'";
    } else {
      out << Hex(static_cast<unsigned long long>(key->virtualKey));
    }
    if (key->repeat != 1) out << " repeat=" << key->repeat;
    if (key->wasDown) out << " was-down";
    modifiers(key->modifiers);
  } else if (const auto* wheel = std::get_if<WheelEvent>(&event)) {
    out << "wheel " << wheel->delta << " at " << wheel->point.x << "," << wheel->point.y;
    modifiers(wheel->modifiers);
  } else if (const auto* ime = std::get_if<ImeEvent>(&event)) {
    out << (ime->action == ImeAction::kStartComposition ? "ime-start" : "ime-composition");
    if (ime->hasResult) out << " result";
  } else if (const auto* command = std::get_if<CommandEvent>(&event)) {
    out << "command " << command->id;
  }
  return out.str();
}

::testing::AssertionResult EventLog::TakeTyped(const std::vector<std::string>& expected) {
  // Same scheme as Take, but rows are compared as whole strings.
  const std::vector<std::string> actual = std::move(typed_);
  typed_.clear();
  if (actual == expected) return ::testing::AssertionSuccess();
  std::ostringstream out;
  out << "typed input differs from the expected table\n   #  expected                                          actual\n";
  for (size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
    const std::string want = i < expected.size() ? expected[i] : "-";
    const std::string got = i < actual.size() ? actual[i] : "-";
    const bool rowMatches = i < actual.size() && i < expected.size() && actual[i] == expected[i];
    out << (rowMatches ? "    " : "  ! ") << i << "  " << want << std::string(want.size() < 50 ? 50 - want.size() : 1, ' ')
        << got << "\n";
  }
  return ::testing::AssertionFailure() << out.str();
}

// The typed event is logged first. MessageOf then turns it into numbered form, and HandleMessage
// logs that form, so one event lands in both logs.
LRESULT LoggedControl::Receive(const InputEvent& event) {
  if (log) log->AddTyped(name, event);
  const EventMessage& message = MessageOf(event);
  return HandleMessage(message.msg, message.wparam, message.lparam);
}

LRESULT LoggedControl::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  // The entry is written before the handler runs, so anything the handler causes follows it in the
  // log. An empty control marks it as an event entry.
  if (log && IsRouted(msg)) log->Add(LogEntry{name, msg, wparam, lparam, {}, 0});
  if (onEvent) {
    // Copied: the handler may replace itself or destroy this control.
    const auto handler = onEvent;
    handler(msg, wparam, lparam);
  }
  // Messages without a chosen answer return -1.
  const auto answer = answers.find(msg);
  return answer == answers.end() ? -1 : answer->second;
}

void RoutingTest::Open(DWORD extraStyle) {
  // The host is a popup at kHostX, kHostY, kHostWidth by kHostHeight; extraStyle is added to
  // WS_POPUP.
  ASSERT_NE(MakeHost(WS_POPUP | extraStyle, kHostWidth, kHostHeight, "routing", POINT{kHostX, kHostY}), nullptr);
}

void RoutingTest::OpenAttached(DWORD extraStyle) {
  Open(extraStyle);
  // The host is shown without activation. Hooks go in only after showing, so the attach and show
  // traffic is pumped and cleared first.
  ASSERT_TRUE(window->Attach(host));
  ShowWindow(host, SW_SHOWNOACTIVATE);
  InstallHooks();
}

void RoutingTest::OpenCreated(const WindowCreateOptions& options, DWORD extraStyle) {
  Open(extraStyle);
  ASSERT_TRUE(window->Create(host, options));
  ShowWindow(host, SW_SHOWNOACTIVATE);
  InstallHooks();
}

void RoutingTest::InstallHooks() {
  // Draining pending messages before log.Clear keeps setup events out of the first table.
  testing_support::PumpPending();
  // The real pointer of the shared test display is not over this window, so
  // a WM_MOUSELEAVE request would end every hover at once. The suites mark
  // the request as made and send WM_MOUSELEAVE themselves; one test covers
  // the request itself.
  window->TreatLeaveTrackingAsRequested();
  log.Clear();
  // Each hook records its own name and msg 0. The control goes through NameOf, so a null control
  // logs as "0" and an unnamed one as hex.
  auto hook = [this](const char* hookName) {
    return [this, hookName](HWND, Ex_Control* control, WPARAM wparam, LPARAM lparam, int classId) {
      log.Add(LogEntry{hookName, 0, wparam, lparam, NameOf(reinterpret_cast<LPARAM>(control)), classId});
    };
  };
  window->SetMouseDownHook(hook("mouseDownHook"));
  window->SetMouseUpHook(hook("mouseUpHook"));
  window->SetClickHook(hook("clickHook"));
  window->SetDoubleClickHook(hook("doubleClickHook"));
  window->SetRightDownHook(hook("rightDownHook"));
  window->SetRightUpHook(hook("rightUpHook"));
  window->SetMouseEnterHook(hook("mouseEnterHook"));
  window->SetMouseLeaveHook(hook("mouseLeaveHook"));
  window->SetFocusGainedHook(hook("focusGainedHook"));
  window->SetFocusLostHook(hook("focusLostHook"));
  // Unwatched messages return -1 unrecorded. SC_ values are compared after masking with 0xFFF0,
  // because the system uses the low four bits. For example, 0xF008 masks to 0xF000, which is
  // SC_SIZE.
  window->SetMessageHook([this](HWND, UINT msg, WPARAM wparam, LPARAM lparam) -> LRESULT {
    if (std::find(watchedMessages.begin(), watchedMessages.end(), msg) == watchedMessages.end()) return -1;
    log.Add(LogEntry{"window", msg, wparam, lparam, {}, 0});
    if (msg == WM_NCLBUTTONDOWN) return 0;
    if (msg == WM_SYSCOMMAND && ((wparam & 0xFFF0) == SC_SIZE || (wparam & 0xFFF0) == SC_KEYMENU)) return 0;
    return -1;
  });
}

// The placement fields are set before Create, so the control's overrides already report them
// during creation. After creation the name is registered, and the creation traffic is pumped and
// discarded.
void RoutingTest::Add(LoggedControl& control, const std::string& name, const ControlPlace& place, Ex_Control* parent) {
  control.log = &log;
  control.name = name;
  const RectF rect = MakeRectF(place.x, place.y, place.width, place.height);
  control.declaredClassId = place.classId;
  control.tabStop = place.tabStop;
  control.withoutSurface = place.withoutSurface;
  control.capturesWhenPressed = place.capturesWhenPressed;
  ControlOptions options;
  options.focusable = place.focusable;
  Ex_Control* created = parent ? control.Create(parent, rect, options) : control.Create(host, rect, options);
  ASSERT_EQ(created, &control);
  Name(&control, name);
  testing_support::PumpPending();
  log.Clear();
}

// 0 prints as "0" and a registered control as its name. Any other value prints in hex, so
// Point(35, 65) shows as 0x410023.
std::string RoutingTest::NameOf(LPARAM value) const {
  if (value == 0) return "0";
  const auto found = names_.find(reinterpret_cast<const Ex_Control*>(value));
  if (found != names_.end()) return found->second;
  return Hex(static_cast<unsigned long long>(value));
}

}  // namespace routing_tests
