// The control base: creation, the tree, geometry, event binding and
// delivery, and destruction, observed through the events a control records.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/core/test_controls.h"
#include "tests/support/pump.h"
#include "ui/core/toolkit_messages.h"
#include "ui/core/window_properties.h"

using core_tests::EventsMatch;
using core_tests::ExpectedEvent;
using core_tests::RecordingControl;
using testing_support::PumpPending;
using testing_support::PumpUntil;

namespace {

// The base fixture supplies host, the native window, and window, the toolkit window attached to
// it; the helpers below use both.
class ControlBaseTest : public core_tests::ToolkitWindowTest {
 protected:
  // Creates a top-level control and forgets the events of its creation.
  void CreateQuiet(RecordingControl& control, const RectF& rect) {
    ASSERT_EQ(control.Create(host, rect), &control);
    // Runs the messages that creation queued, so they land in events before the events are
    // cleared.
    PumpPending();
    control.events.clear();
  }
  void CreateQuiet(RecordingControl& control, RecordingControl& parent, const RectF& rect) {
    ASSERT_EQ(control.Create(&parent, rect), &control);
    PumpPending();
    control.events.clear();
  }

  // Whether a toolkit message is waiting in the host window's queue.
  bool Queued(UINT msg) {
    MSG m;
    // PM_NOREMOVE leaves the message in the queue, so checking for it does not change what a later
    // pump delivers.
    return PeekMessageW(&m, host, msg, msg, PM_NOREMOVE) != FALSE;
  }

  std::vector<Ex_Control*> TopLevelChain() const {
    std::vector<Ex_Control*> chain;
    // Walks the top-level siblings from firstChild through nextSibling; the tests below treat the
    // last entry as the topmost.
    for (Ex_Control* c = window->firstChild; c; c = c->nextSibling) chain.push_back(c);
    return chain;
  }
};

TEST_F(ControlBaseTest, CreationDeliversCreateThenPaintWithTheNewSurfaces) {
  RecordingControl control;
  ASSERT_EQ(control.Create(host, MakeRectF(10, 20, 40, 16)), &control);
  // WM_CREATE and WM_PAINT are both expected to carry the new bitmap in wParam and its graphics in
  // lParam.
  const auto bitmap = reinterpret_cast<WPARAM>(control.bitmap.Get());
  const auto graphics = reinterpret_cast<LPARAM>(control.graphics.Get());
  ASSERT_NE(bitmap, 0u);
  EXPECT_TRUE(EventsMatch(control.events, {{WM_CREATE, bitmap, graphics}, {WM_PAINT, bitmap, graphics}}));

  // The defaults of a new control.
  EXPECT_EQ(control.GetHandle(), &control);
  EXPECT_EQ(control.GetReference(), &control);
  EXPECT_EQ(control.GetHostWindow(), host);
  EXPECT_EQ(control.window, window.get());
  EXPECT_EQ(control.alpha, 255);
  EXPECT_TRUE(control.focusable);
  EXPECT_TRUE(control.redrawEnabled);
  EXPECT_FALSE(control.disabled);
  EXPECT_EQ(draw::GetImageWidth(control.bitmap.Get()), 40);
  EXPECT_EQ(draw::GetImageHeight(control.bitmap.Get()), 16);
  EXPECT_EQ(window->firstChild, &control);
  EXPECT_EQ(window->lastChild, &control);

  // Created twice: the handle comes back and nothing is delivered again.
  control.events.clear();
  // The second call passes a different rect, and the first rect must stay.
  EXPECT_EQ(control.Create(host, MakeRectF(0, 0, 5, 5)), &control);
  EXPECT_TRUE(control.events.empty());
  EXPECT_EQ(control.rect, MakeRectF(10, 20, 40, 16));
}

TEST_F(ControlBaseTest, ControlWithoutSurfaceHasOnePixelBitmap) {
  RecordingControl control;
  control.withoutSurface = true;
  // withoutSurface asks for no drawing surface of the control's size; the bitmap is then expected
  // to be 1 x 1, whatever the 50 x 50 rect says.
  ASSERT_EQ(control.Create(host, MakeRectF(0, 0, 50, 50)), &control);
  EXPECT_EQ(draw::GetImageWidth(control.bitmap.Get()), 1);
  EXPECT_EQ(draw::GetImageHeight(control.bitmap.Get()), 1);
}

TEST_F(ControlBaseTest, CreationFailsOnAnInvalidParentAndLinksNothing) {
  // A native window without a toolkit window, and a parent control of another window.
  const UniqueWindow bareWindow = core_tests::CreateHostWindow();
  const HWND bare = bareWindow.Get();
  ASSERT_NE(bare, nullptr);
  RecordingControl orphan;
  // A host with no toolkit window attached makes Create return nullptr, leave no handle and
  // deliver no event.
  EXPECT_EQ(orphan.Create(bare, MakeRectF(0, 0, 10, 10)), nullptr);
  EXPECT_EQ(orphan.GetHandle(), nullptr);
  EXPECT_TRUE(orphan.events.empty());

  RecordingControl uncreatedParent;
  RecordingControl child;
  // A parent that was never created makes Create fail as well.
  EXPECT_EQ(child.Create(&uncreatedParent, MakeRectF(0, 0, 10, 10)), nullptr);

  Ex_Window other;
  ASSERT_TRUE(other.Create(bare));
  RecordingControl foreignParent;
  ASSERT_NE(foreignParent.Create(bare, MakeRectF(0, 0, 30, 30)), nullptr);
  // The parent claims a window that is not the one attached to its host.
  foreignParent.window = window.get();
  EXPECT_EQ(child.Create(&foreignParent, MakeRectF(0, 0, 10, 10)), nullptr);
  EXPECT_EQ(child.GetHandle(), nullptr);
  EXPECT_EQ(foreignParent.firstChild, nullptr);
  // Puts back the window that foreignParent was created with.
  foreignParent.window = &other;
  EXPECT_EQ(window->firstChild, nullptr);
}

TEST_F(ControlBaseTest, BindingACodeTwiceKeepsOneEntryWithTheSecondHandler) {
  RecordingControl control;
  CreateQuiet(control, MakeRectF(0, 0, 20, 20));
  std::vector<std::string> called;
  control.BindEvent(control_event::kClick, [&] { called.push_back("first"); });
  control.BindEvent(control_event::kClick, [&] { called.push_back("second"); });
  // Binding again replaces the handler inside the existing entry instead of adding a second entry.
  ASSERT_EQ(control.eventTable.size(), 1u);
  DispatchEvent(&control, control_event::kClick, 0, 0);
  EXPECT_EQ(called, std::vector<std::string>{"second"});
}

TEST_F(ControlBaseTest, FirstMatchingBindingWinsBetweenPressAndDoubleClick) {
  struct Case {
    const char* name;
    std::vector<UINT> bindOrder;
    WPARAM pressWparam;
    UINT expectedHandler;  // code of the handler that runs; 0 = none
  };
  // The first binding in bind order that matches the press runs. On a second press both the press
  // binding and the double-click binding match; on a first press only the press binding does, so a
  // double-click binding alone runs nothing.
  const Case cases[] = {
      {"513 then 515, second press", {WM_LBUTTONDOWN, control_event::kDoubleClick}, control_event::kSecondPress,
       WM_LBUTTONDOWN},
      {"515 then 513, second press", {control_event::kDoubleClick, WM_LBUTTONDOWN}, control_event::kSecondPress,
       control_event::kDoubleClick},
      {"515 then 513, first press", {control_event::kDoubleClick, WM_LBUTTONDOWN}, MK_LBUTTON, WM_LBUTTONDOWN},
      {"515 only, first press", {control_event::kDoubleClick}, MK_LBUTTON, 0},
      {"515 only, second press", {control_event::kDoubleClick}, control_event::kSecondPress,
       control_event::kDoubleClick},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingControl control;
    CreateQuiet(control, MakeRectF(0, 0, 20, 20));
    std::vector<UINT> called;
    // Each handler captures its own code by value, so called shows which binding ran.
    for (UINT code : c.bindOrder) control.BindEvent(code, [&called, code] { called.push_back(code); });
    const int result = DispatchEvent(&control, WM_LBUTTONDOWN, c.pressWparam, MAKELPARAM(3, 4));
    EXPECT_EQ(result, -1);  // the class's answer, never the handler's
    EXPECT_EQ(called, c.expectedHandler ? std::vector<UINT>{c.expectedHandler} : std::vector<UINT>{});
    EXPECT_EQ(control.CountOf(WM_LBUTTONDOWN), 1);  // the class always sees the press first
  }
}

TEST_F(ControlBaseTest, HandlerFormDependsOnWhetherTheControlHasAParent) {
  struct Call {
    size_t arity;
    Ex_Control* first;
    Ex_Control* second;
    UINT msg;
  };
  std::vector<Call> calls;
  // One handler object that accepts both call forms.
  struct Recorder {
    std::vector<Call>* calls;
    // Four-argument form: the control and the message.
    void operator()(Ex_Control* control, UINT msg, WPARAM, LPARAM) const {
      calls->push_back({4, control, nullptr, msg});
    }
    // Five-argument form, expected for a control that has a parent: the parent first, then the
    // control.
    void operator()(Ex_Control* parent, Ex_Control* control, UINT msg, WPARAM, LPARAM) const {
      calls->push_back({5, parent, control, msg});
    }
  };
  RecordingControl topLevel;
  RecordingControl composite;
  RecordingControl child;
  CreateQuiet(topLevel, MakeRectF(0, 0, 20, 20));
  CreateQuiet(composite, MakeRectF(30, 0, 60, 60));
  CreateQuiet(child, composite, MakeRectF(35, 5, 20, 20));
  topLevel.BindEvent(control_event::kClick, Recorder{&calls});
  child.BindEvent(control_event::kClick, Recorder{&calls});

  // The top-level control gets the four-argument call; the child of composite gets the
  // five-argument call with composite first.
  topLevel.SendEvent(control_event::kClick, 0, 0);
  child.SendEvent(control_event::kClick, 0, 0);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].arity, 4u);
  EXPECT_EQ(calls[0].first, &topLevel);
  EXPECT_EQ(calls[1].arity, 5u);
  EXPECT_EQ(calls[1].first, &composite);
  EXPECT_EQ(calls[1].second, &child);
  EXPECT_EQ(calls[1].msg, control_event::kClick);
}

TEST_F(ControlBaseTest, SendEventReturnsTheClassAnswerAndPostEventArrivesLater) {
  RecordingControl control;
  CreateQuiet(control, MakeRectF(0, 0, 20, 20));
  // answers sets what the control's class returns for a message; SendEvent must return it and
  // record the event at once.
  control.answers[WM_USER + 5] = 42;
  EXPECT_EQ(control.SendEvent(WM_USER + 5, 7, 8), 42);
  EXPECT_TRUE(EventsMatch(control.events, {{WM_USER + 5, 7, 8}}));

  control.events.clear();
  // PostEvent only queues the event: nothing is recorded until the pump runs.
  EXPECT_TRUE(control.PostEvent(WM_USER + 6, 1, 2));
  EXPECT_TRUE(control.events.empty());
  PumpPending();
  EXPECT_TRUE(EventsMatch(control.events, {{WM_USER + 6, 1, 2}}));
}

TEST_F(ControlBaseTest, HasFocusAsksTheClassFirstThenTheWindow) {
  struct Case {
    std::optional<bool> answer;
    bool windowFocus;
    bool expected;
  };
  // An answer from the class, true or false, decides on its own; only when the class gives no
  // answer does the window's focus decide.
  const Case cases[] = {{true, false, true}, {false, true, false}, {std::nullopt, true, true}, {std::nullopt, false, false}};
  for (const Case& c : cases) {
    RecordingControl control;
    CreateQuiet(control, MakeRectF(0, 0, 20, 20));
    control.focusAnswer = c.answer;
    if (c.windowFocus) ASSERT_TRUE(window->RequestFocus(&control));
    EXPECT_EQ(control.HasFocus(), c.expected) << "answer " << (c.answer ? int(*c.answer) : -1) << ", window focus " << c.windowFocus;
    // Releasing the focus keeps each case from inheriting the previous case's window state.
    window->ReleaseFocus(&control);
  }
}

TEST_F(ControlBaseTest, VisibleToItsCurrentValueSendsNothing) {
  RecordingControl control;
  CreateQuiet(control, MakeRectF(0, 0, 20, 20));
  // Visible returns the resulting state; setting the value it already has delivers nothing and
  // queues no recompose.
  EXPECT_TRUE(control.Visible(true));
  EXPECT_TRUE(control.events.empty());
  EXPECT_FALSE(Queued(toolkit_message::kRecompose));

  // Hiding queues a recompose on the host, which the next check relies on.
  EXPECT_FALSE(control.Visible(false));
  EXPECT_TRUE(Queued(toolkit_message::kRecompose));
  EXPECT_TRUE(control.Visible(true));
  EXPECT_TRUE(EventsMatch(control.events, {{control_event::kHidden, 0, 0}, {control_event::kShown, 0, 0}}));
}

TEST_F(ControlBaseTest, DisablingTheFocusControlClearsFocusAndPostsFocusLostAndLeave) {
  RecordingControl control;
  CreateQuiet(control, MakeRectF(0, 0, 20, 20));
  ASSERT_TRUE(window->RequestFocus(&control));
  control.events.clear();
  // Disabling the control that has focus clears the window's focus at once, but kFocusLost and
  // kMouseLeave are posted and arrive only after the pump.
  EXPECT_TRUE(control.Disabled(true));
  EXPECT_EQ(window->FocusControl(), nullptr);
  PumpPending();
  EXPECT_TRUE(EventsMatch(control.events, {{control_event::kFocusLost, 0, 0}, {control_event::kMouseLeave, 0, 0}}));
  control.events.clear();
  control.Disabled(true);  // unchanged: nothing is posted
  PumpPending();
  EXPECT_TRUE(control.events.empty());
}

TEST_F(ControlBaseTest, XMovesTheControlAndAllItsDescendantsByTheDelta) {
  RecordingControl parent;
  RecordingControl child;
  RecordingControl grandchild;
  CreateQuiet(parent, MakeRectF(10, 10, 80, 60));
  CreateQuiet(child, parent, MakeRectF(20, 20, 40, 30));
  CreateQuiet(grandchild, child, MakeRectF(25, 25, 10, 10));

  EXPECT_EQ(parent.X(10), 10.0f);  // unchanged: nothing happens
  EXPECT_TRUE(parent.events.empty());

  // Moving x from 10 to 11 shifts the child from 20 to 21 and the grandchild from 25 to 26, so all
  // rects stay in window coordinates; only the moved control keeps its previousRect.
  EXPECT_EQ(parent.X(11), 11.0f);
  EXPECT_EQ(parent.rect, MakeRectF(11, 10, 80, 60));
  EXPECT_EQ(parent.previousRect, MakeRectF(10, 10, 80, 60));
  EXPECT_EQ(child.rect, MakeRectF(21, 20, 40, 30));
  EXPECT_EQ(grandchild.rect, MakeRectF(26, 25, 10, 10));
  EXPECT_TRUE(EventsMatch(parent.events, {{control_event::kMoved, 0, 0}}));
  EXPECT_TRUE(child.events.empty());  // descendants are shifted, not moved
  EXPECT_TRUE(grandchild.events.empty());
}

TEST_F(ControlBaseTest, GrowingRecreatesTheBitmapAndDeliversResizedThenPaint) {
  RecordingControl control;
  CreateQuiet(control, MakeRectF(5, 5, 40, 20));
  // Growing from 20 to 30 rebuilds the bitmap at the new height; kResized and WM_PAINT carry width
  // 40 and height 30 in wParam and lParam, and kMoved follows.
  EXPECT_EQ(control.Height(30), 30.0f);
  EXPECT_EQ(draw::GetImageHeight(control.bitmap.Get()), 30);
  EXPECT_TRUE(EventsMatch(control.events,
                          {{control_event::kResized, 40, 30}, {WM_PAINT, 40, 30}, {control_event::kMoved, 0, 0}}));

  control.events.clear();
  control.Rect(MakeRectF(6, 5, 40, 30));  // a pure move keeps the bitmap
  EXPECT_TRUE(EventsMatch(control.events, {{control_event::kMoved, 0, 0}}));
}

TEST_F(ControlBaseTest, ZOrderAndReparentingRelinkTheChains) {
  RecordingControl a;
  RecordingControl b;
  RecordingControl c;
  CreateQuiet(a, MakeRectF(0, 0, 10, 10));
  CreateQuiet(b, MakeRectF(0, 0, 10, 10));
  CreateQuiet(c, MakeRectF(0, 0, 10, 10));
  EXPECT_EQ(TopLevelChain(), (std::vector<Ex_Control*>{&a, &b, &c}));
  // With no argument, a moves to the end of the chain, the topmost place.
  a.SetZOrder();  // topmost
  EXPECT_EQ(TopLevelChain(), (std::vector<Ex_Control*>{&b, &c, &a}));
  // SetZOrder(2) puts a at the head of the chain, the bottom place.
  a.SetZOrder(2);  // bottom
  EXPECT_EQ(TopLevelChain(), (std::vector<Ex_Control*>{&a, &b, &c}));

  // Reparenting removes c from the top-level chain and links it as a's first child.
  c.SetParent(&a);
  EXPECT_EQ(TopLevelChain(), (std::vector<Ex_Control*>{&a, &b}));
  EXPECT_EQ(a.firstChild, &c);
  EXPECT_EQ(c.GetParent(), &a);
  a.SetParent(&c);  // would close the tree into a loop: refused
  EXPECT_EQ(a.GetParent(), nullptr);
  c.SetParent(host);  // the host window stands for the top level
  EXPECT_EQ(TopLevelChain(), (std::vector<Ex_Control*>{&a, &b, &c}));
  EXPECT_EQ(a.firstChild, nullptr);

  b.Unlink();
  EXPECT_EQ(TopLevelChain(), (std::vector<Ex_Control*>{&a, &c}));
  b.Unlink();  // not in the chain any more: only its own links are cleared
  EXPECT_EQ(TopLevelChain(), (std::vector<Ex_Control*>{&a, &c}));
  // A control that has been unlinked is linked back at the top by SetZOrder.
  b.SetZOrder();
  EXPECT_EQ(TopLevelChain(), (std::vector<Ex_Control*>{&a, &c, &b}));
}

TEST_F(ControlBaseTest, ControlTimersReachTheControlWhoseHandleIsTheId) {
  RecordingControl control;
  CreateQuiet(control, MakeRectF(0, 0, 20, 20));
  const auto id = reinterpret_cast<UINT_PTR>(&control);
  // The timer id is the control's handle; each WM_TIMER it gets must carry that id in wParam.
  StartTimer(host, id, 10);
  SetTimer(host, 7, 10, nullptr);  // not a control: goes on to the previous procedure only
  // Waits for at least two ticks within 3000 ms; since every recorded WM_TIMER must carry id, the
  // ticks of timer 7 must never reach the control.
  EXPECT_TRUE(PumpUntil([&] { return control.CountOf(WM_TIMER) >= 2; }, 3000));
  KillTimer(host, id);
  KillTimer(host, 7);
  for (const auto& e : control.events) {
    if (e.msg == WM_TIMER) {
      EXPECT_EQ(e.wparam, id);
    }
  }
}

TEST_F(ControlBaseTest, DestroyClearsFocusHoverAndPressSoNoLaterEventArrives) {
  // Declared first: it outlives the controls.
  std::vector<Ex_Control*> destroyedOrder;
  RecordingControl parent;
  RecordingControl child;
  CreateQuiet(parent, MakeRectF(10, 10, 60, 60));
  CreateQuiet(child, parent, MakeRectF(20, 20, 20, 20));
  // onEvent records the order of the WM_DESTROY messages: the child is expected before its parent.
  parent.onEvent = [&](UINT msg, WPARAM, LPARAM) {
    if (msg == WM_DESTROY) destroyedOrder.push_back(&parent);
  };
  child.onEvent = [&](UINT msg, WPARAM, LPARAM) {
    if (msg == WM_DESTROY) destroyedOrder.push_back(&child);
  };
  // Every identity names one of the two: a press on the parent (pressed
  // and hovered) and the focus, from the keyboard, on the child.
  window->TreatLeaveTrackingAsRequested();  // no WM_MOUSELEAVE from the real pointer
  // Both mouse messages hit 15,15, which is inside parent but outside child (which starts at
  // 20,20), so parent becomes hovered and pressed.
  SendMessageW(host, WM_MOUSEMOVE, 0, MAKELPARAM(15, 15));
  SendMessageW(host, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(15, 15));
  ASSERT_TRUE(window->RequestFocus(&child, FocusCause::kKeyboard));
  ASSERT_TRUE(window->PressActive());
  ASSERT_EQ(window->PressedControl(), &parent);
  ASSERT_EQ(window->HoverControl(), &parent);
  ASSERT_EQ(window->FocusControl(), &child);
  ASSERT_EQ(window->KeyboardFocus(), &child);
  // Queued before the destruction: must not arrive afterwards.
  parent.PostEvent(WM_USER + 1, 0, 0);
  child.PostEvent(WM_USER + 1, 0, 0);
  // A 5 ms timer whose id is parent's handle; after Destroy its ticks must not reach parent.
  StartTimer(host, reinterpret_cast<UINT_PTR>(&parent), 5);

  // Destroying parent tears down child too, clears every window reference to either one, unlinks
  // parent from the top level and releases its bitmap.
  parent.Destroy();
  EXPECT_EQ(destroyedOrder, (std::vector<Ex_Control*>{&child, &parent}));
  EXPECT_EQ(window->FocusControl(), nullptr);
  EXPECT_EQ(window->HoverControl(), nullptr);
  EXPECT_EQ(window->PressedControl(), nullptr);
  EXPECT_FALSE(window->PressActive());
  EXPECT_EQ(window->KeyboardFocus(), nullptr);
  EXPECT_EQ(window->firstChild, nullptr);
  EXPECT_EQ(parent.GetHandle(), nullptr);
  EXPECT_EQ(child.GetHandle(), nullptr);
  EXPECT_EQ(parent.bitmap.Get(), nullptr);

  parent.events.clear();
  child.events.clear();
  // 60 ms leaves time for several 5 ms ticks and both posted events, and none of them may be
  // delivered.
  testing_support::PumpFor(60);
  KillTimer(host, reinterpret_cast<UINT_PTR>(&parent));
  EXPECT_TRUE(parent.events.empty());
  EXPECT_TRUE(child.events.empty());

  parent.Destroy();  // a second Destroy does nothing
  EXPECT_TRUE(parent.events.empty());

  // Destroyed controls can be created again.
  ASSERT_EQ(parent.Create(host, MakeRectF(0, 0, 10, 10)), &parent);
  // Creating the control again delivers exactly one WM_CREATE.
  EXPECT_EQ(parent.CountOf(WM_CREATE), 1);
}

TEST_F(ControlBaseTest, DetachingTheWindowDestroysEveryControl) {
  RecordingControl a;
  RecordingControl b;
  CreateQuiet(a, MakeRectF(0, 0, 10, 10));
  CreateQuiet(b, a, MakeRectF(0, 0, 5, 5));
  a.Invalidate();  // leaves a block in the queue for the detach to free
  // Destroying the native window detaches the toolkit window; each control must get one WM_DESTROY
  // and lose its handle.
  DestroyWindow(host);
  // Cleared because the native window no longer exists.
  host = nullptr;
  EXPECT_EQ(a.GetHandle(), nullptr);
  EXPECT_EQ(b.GetHandle(), nullptr);
  EXPECT_EQ(a.CountOf(WM_DESTROY), 1);
  EXPECT_EQ(b.CountOf(WM_DESTROY), 1);
  EXPECT_EQ(window->hwnd, nullptr);
}

TEST_F(ControlBaseTest, OperationsOnANotCreatedControlChangeNothing) {
  RecordingControl control;
  // On a control that was never created, SendEvent returns 0 and PostEvent returns false; the
  // calls after them must change nothing.
  EXPECT_EQ(control.SendEvent(WM_USER, 0, 0), 0);
  EXPECT_FALSE(control.PostEvent(WM_USER, 0, 0));
  control.Invalidate();
  control.Move(1, 2, 3, 4);
  control.SetZOrder();
  control.Destroy();
  EXPECT_TRUE(control.events.empty());
  EXPECT_EQ(window->firstChild, nullptr);
  EXPECT_FALSE(Queued(toolkit_message::kRecompose));
}

TEST_F(ControlBaseTest, MovesWhileSuspendedCompleteAndAreDrawnWhenCompositionResumes) {
  RecordingControl control;
  CreateQuiet(control, MakeRectF(0, 0, 20, 20));
  // The green fill is composed at 0,0 to 20,20 before suspension, so the pixel at 10,10 shows
  // whether the later moves were drawn.
  control.fill = 0xFF00FF00;
  control.PaintFill();
  PumpPending();

  // Neither the window's own thread nor a worker waits for a suspended
  // window: the move is done on the window's thread at once.
  window->composeSuspended = true;
  control.X(5);
  EXPECT_EQ(control.rect.x, 5.0f);
  std::atomic<bool> moved{false};
  // A worker moves the control as well; it must finish while this thread only pumps, without
  // waiting for the suspended window.
  std::thread worker([&] {
    control.X(60);
    moved = true;
  });
  // The worker's last step sends no message to this thread, so poll in short waits.
  for (int waited = 0; !moved && waited < 3000; waited += 5) testing_support::PumpFor(5);
  worker.join();
  EXPECT_TRUE(moved.load());
  EXPECT_EQ(control.rect.x, 60.0f);
  // Still green at 10,10: the moves changed rect, but nothing was composed.
  EXPECT_TRUE(core_tests::ColourNear(ComposedPixel(10, 10), 0xFF00FF00));  // nothing drawn yet

  // The next recomposition draws what the moves left behind.
  window->composeSuspended = false;
  RecordingControl elsewhere;
  // Creating and invalidating a control far from both positions causes a recomposition, which must
  // clear the old place to the background and draw the control at x 60 to 80, where 70,10 lies.
  CreateQuiet(elsewhere, MakeRectF(150, 100, 10, 10));
  elsewhere.Invalidate();
  PumpPending();
  EXPECT_TRUE(core_tests::ColourNear(ComposedPixel(10, 10), core_tests::kBackground));
  EXPECT_TRUE(core_tests::ColourNear(ComposedPixel(70, 10), 0xFF00FF00));
}

}  // namespace
