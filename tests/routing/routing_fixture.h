#pragma once
// What the routing suites share: a real host window with a toolkit window
// attached, controls that write every routed event into one ordered log,
// hooks that write into the same log, message senders for mouse and keys,
// and a comparison of the log with a table of expected entries that prints
// both side by side on mismatch. Typed input is logged twice: in its
// numbered form with the other events, and as the typed event itself (its
// fields written out) in a log of its own.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/host/host_window.h"
#include "ui/core/control.h"
#include "ui/core/window.h"

namespace routing_tests {

inline constexpr int kHostX = 120;
inline constexpr int kHostY = 90;
inline constexpr int kHostWidth = 300;
inline constexpr int kHostHeight = 200;

// One routed event or hook call, in the order it happened. An event has
// `who` = the control's name; a hook call has `who` = the hook's name and
// `control` = the name of the control it was told about ("0" for none).
struct LogEntry {
  std::string who;
  UINT msg = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
  std::string control;
  int classId = 0;
};

// One row of an expected table; an absent field matches anything.
struct Expected {
  std::string who;
  UINT msg = 0;
  std::optional<WPARAM> wparam;
  std::optional<LPARAM> lparam;
  std::optional<std::string> control;
  std::optional<int> classId;
};

// An event delivered to a control, with optional parameters.
Expected Ev(const std::string& control, UINT msg, std::optional<WPARAM> wparam = std::nullopt,
            std::optional<LPARAM> lparam = std::nullopt);
// A hook call: hook name ("clickHook", ...), the control's name and classId.
Expected Hook(const std::string& hook, const std::string& control, std::optional<int> classId = std::nullopt,
              std::optional<WPARAM> wparam = std::nullopt, std::optional<LPARAM> lparam = std::nullopt);
// A message the window's message hook saw (only those the fixture watches).
Expected Msg(UINT msg, std::optional<WPARAM> wparam = std::nullopt, std::optional<LPARAM> lparam = std::nullopt);

inline LPARAM Lp(const Ex_Control* control) { return reinterpret_cast<LPARAM>(control); }
inline WPARAM Wp(const Ex_Control* control) { return reinterpret_cast<WPARAM>(control); }
inline LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }

// A typed input event written out, field by field, after the name of the
// control that received it, e.g. "a: left-down 30,60 clicks=2 +L shift".
std::string DescribeInput(const InputEvent& event);

class EventLog {
 public:
  void Add(LogEntry entry) { entries_.push_back(std::move(entry)); }
  void AddTyped(const std::string& who, const InputEvent& event) { typed_.push_back(who + ": " + DescribeInput(event)); }
  void Clear() {
    entries_.clear();
    typed_.clear();
  }
  const std::vector<LogEntry>& Entries() const { return entries_; }
  // Compares the log with `expected`, then clears it.
  ::testing::AssertionResult Take(const std::vector<Expected>& expected,
                                  const std::function<std::string(LPARAM)>& nameOf);
  // Compares the typed log with `expected`, then clears it.
  ::testing::AssertionResult TakeTyped(const std::vector<std::string>& expected);

 private:
  std::vector<LogEntry> entries_;
  std::vector<std::string> typed_;
};

// A control that logs the routed events it receives (mouse, keys, focus,
// enter, leave, click, press query) and answers chosen messages with
// chosen results (-1 otherwise).
class LoggedControl : public Ex_Control {
 public:
  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
  LRESULT OnMouse(const MouseEvent& event) override { return Receive(event); }
  LRESULT OnKey(const KeyEvent& event) override { return Receive(event); }
  LRESULT OnWheel(const WheelEvent& event) override { return Receive(event); }
  LRESULT OnIme(const ImeEvent& event) override { return Receive(event); }
  LRESULT OnCommand(const CommandEvent& event) override { return Receive(event); }
  int ClassId() const override { return declaredClassId; }
  bool TakesTabStop() const override { return tabStop; }
  bool CapturesWhenPressed() const override { return capturesWhenPressed; }
  bool WithoutSurface() const override { return withoutSurface; }

  int declaredClassId = 0;
  bool tabStop = true;
  bool capturesWhenPressed = false;
  bool withoutSurface = false;

  EventLog* log = nullptr;
  std::string name;
  std::map<UINT, LRESULT> answers;
  // Runs after the event was logged; may do anything a handler may do.
  std::function<void(UINT msg, WPARAM wparam, LPARAM lparam)> onEvent;

 private:
  LRESULT Receive(const InputEvent& event);
};

struct ControlPlace {
  int x = 0;
  int y = 0;
  int width = 40;
  int height = 30;
  bool focusable = true;
  int classId = 21;  // reported to hooks; routing tests use one number throughout
  bool tabStop = true;
  bool withoutSurface = true;  // routing tests need no drawing surface
  bool capturesWhenPressed = false;
};

class RoutingTest : public testing_support::HostWindowTest {
 protected:

  // A shown kHostWidth x kHostHeight popup with the bare attachment (no
  // caption bar, no frame change): input routing only.
  void OpenAttached(DWORD extraStyle = 0);
  // The same host made a full toolkit window with these options.
  void OpenCreated(const WindowCreateOptions& options, DWORD extraStyle = 0);

  // Creates `control` on the window (or inside `parent`) and names it for the log.
  void Add(LoggedControl& control, const std::string& name, const ControlPlace& place,
           Ex_Control* parent = nullptr);
  void Name(const Ex_Control* control, const std::string& name) { names_[control] = name; }
  std::string NameOf(LPARAM value) const;

  // Input as the system sends it.
  LRESULT Send(UINT msg, WPARAM wparam, LPARAM lparam) { return SendMessageW(host, msg, wparam, lparam); }
  void Move(int x, int y) { Send(WM_MOUSEMOVE, 0, Point(x, y)); }
  void Down(int x, int y) { Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y)); }
  void Up(int x, int y) { Send(WM_LBUTTONUP, 0, Point(x, y)); }
  void Click(int x, int y) {
    Down(x, y);
    Up(x, y);
  }
  LRESULT Key(WPARAM vk) { return Send(WM_KEYDOWN, vk, 1); }
  LRESULT SysChar(wchar_t ch) { return Send(WM_SYSCHAR, ch, 0x20000001); }  // bit 29: Alt is down

  ::testing::AssertionResult Take(const std::vector<Expected>& expected) {
    return log.Take(expected, [this](LPARAM v) { return NameOf(v); });
  }
  ::testing::AssertionResult TakeTyped(const std::vector<std::string>& expected) { return log.TakeTyped(expected); }

  EventLog log;
  // Messages the message hook records. WM_NCLBUTTONDOWN (the window drag)
  // and the sizing and keyboard-menu system commands are also swallowed:
  // their native loops would wait for real input.
  std::vector<UINT> watchedMessages{WM_NCLBUTTONDOWN, WM_SYSCOMMAND};

 private:
  void Open(DWORD extraStyle);
  void InstallHooks();
  std::map<const Ex_Control*, std::string> names_;
};

}  // namespace routing_tests
