/*
 * Implements the shared test helpers: formatting and matching of recorded events against an
 * expected table, the recording control's message handling and painting, and creation of a plain
 * host window. EventsMatch compares row by row through Matches, where an absent expected parameter
 * acts as a wildcard, and on any difference prints every row side by side. Every typed handler of
 * RecordingControl forwards through Receive to HandleMessage, so each event is appended to events
 * before onEvent runs and before WM_PAINT repaints the fill.
 */
#include "tests/core/test_controls.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tests/support/pump.h"
#include "ui/core/compose.h"
#include "ui/core/toolkit.h"
#include "ui/host/toolkit_startup.h"

namespace core_tests {
namespace {

// Prints a recorded event as (msg, wparam, lparam) with hex parameters; 96 bytes hold two full
// 64-bit hex values, and snprintf truncates rather than overruns.
std::string Describe(const RecordedEvent& e) {
  char text[96];
  std::snprintf(text, sizeof(text), "(%u, %#llx, %#llx)", e.msg, static_cast<unsigned long long>(e.wparam),
                static_cast<unsigned long long>(e.lparam));
  return text;
}

// An unset parameter prints as *, so the printed table shows where the row is a wildcard; std::dec
// is restored after each hex value so the closing fields print in decimal.
std::string Describe(const ExpectedEvent& e) {
  std::ostringstream out;
  out << "(" << e.msg << ", ";
  if (e.wparam) {
    out << "0x" << std::hex << *e.wparam << std::dec;
  } else {
    out << "*";
  }
  out << ", ";
  if (e.lparam) {
    out << "0x" << std::hex << static_cast<unsigned long long>(*e.lparam) << std::dec;
  } else {
    out << "*";
  }
  out << ")";
  return out.str();
}

// msg must always be equal; an unset wparam or lparam in the expected row accepts any actual
// value.
bool Matches(const RecordedEvent& actual, const ExpectedEvent& expected) {
  return actual.msg == expected.msg && (!expected.wparam || *expected.wparam == actual.wparam) &&
         (!expected.lparam || *expected.lparam == actual.lparam);
}

}  // namespace

::testing::AssertionResult EventsMatch(const std::vector<RecordedEvent>& actual,
                                       const std::vector<ExpectedEvent>& expected) {
  // The size check comes first, so a longer or shorter recording fails even when its common prefix
  // matches; the loop stops at the first differing row.
  bool same = actual.size() == expected.size();
  for (size_t i = 0; same && i < actual.size(); ++i) same = Matches(actual[i], expected[i]);
  if (same) return ::testing::AssertionSuccess();
  std::ostringstream out;
  out << "event recording differs from the expected table\n  #  expected                      actual\n";
  // The table runs to the longer of the two lists; a row present on one side only prints - on the
  // other and is always flagged with !.
  const size_t rows = std::max(actual.size(), expected.size());
  for (size_t i = 0; i < rows; ++i) {
    const std::string want = i < expected.size() ? Describe(expected[i]) : "-";
    const std::string got = i < actual.size() ? Describe(actual[i]) : "-";
    const bool rowMatches = i < actual.size() && i < expected.size() && Matches(actual[i], expected[i]);
    // Pads the expected column to 30 characters, or one space when it is already longer, so the
    // actual column lines up in most rows.
    out << (rowMatches ? "   " : " ! ") << i << "  " << want << std::string(want.size() < 30 ? 30 - want.size() : 1, ' ')
        << got << "\n";
  }
  return ::testing::AssertionFailure() << out.str();
}

LRESULT RecordingControl::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  // Recorded before onEvent runs, so a callback that inspects events already sees this one.
  events.push_back(RecordedEvent{msg, wparam, lparam});
  if (onEvent) onEvent(msg, wparam, lparam);
  // Painting is a side effect only; the answer for WM_PAINT still comes from answers like any
  // other message.
  if (msg == WM_PAINT) PaintFill();
  const auto answer = answers.find(msg);
  return answer == answers.end() ? -1 : answer->second;
}

bool RecordingControl::DrawTransitionFrame(CompositionRecord& record) {
  // Counted even without onTransitionFrame, in which case the answer is false.
  ++transitionFramesAsked;
  return onTransitionFrame ? onTransitionFrame(record) : false;
}

void RecordingControl::OnBeginPaint(PaintContext& context) {
  if (onBeginPaint) onBeginPaint(context);
}

void RecordingControl::PaintFill() {
  PaintContext context;
  // kClear is asked for and then the whole graphics is cleared to fill, so the control's surface
  // ends as one solid colour.
  BeginControlPaint(*this, context, PaintErase::kClear);
  GdipGraphicsClear(context.graphics, fill);
  EndControlPaint(*this, context);
}

std::vector<UINT> RecordingControl::Messages() const {
  std::vector<UINT> messages;
  for (const RecordedEvent& e : events) messages.push_back(e.msg);
  return messages;
}

int RecordingControl::CountOf(UINT msg) const {
  int n = 0;
  for (const RecordedEvent& e : events) n += e.msg == msg ? 1 : 0;
  return n;
}

UniqueWindow CreateHostWindow(int width, int height) {
  // A WS_POPUP window at (40, 40), the origin ToolkitWindowTest also uses, with no Ex_Window
  // attached.
  return testing_support::MakeHostWindow(width, height, WS_POPUP, "core test", POINT{40, 40});
}

}  // namespace core_tests
