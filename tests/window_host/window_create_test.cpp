// Create: failures, defaults, style changes, the caption bar and its
// layout, the tooltip window, size changes, hooks.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "base/text_codec.h"
#include "tests/support/pump.h"
#include "tests/support/text.h"
#include "tests/window_host/host_fixture.h"
#include "ui/controls/buttons/caption_button.h"
#include "ui/controls/display/label.h"
#include "ui/controls/display/picture.h"
#include "ui/core/toolkit.h"
#include "ui/core/window_properties.h"
#include "ui/host/caption_bar.h"

namespace window_host_tests {
namespace {

using testing_support::Gbk;
using testing_support::PumpPending;

// Each test makes its own host through MakeHost or CreateWindowOn, and attaches `window` to it.
class CreateTest : public HostWindowTest {};

// Create must refuse four cases: a null handle, a destroyed window, a second Create on the same
// object, and a host that another Ex_Window already owns.
TEST_F(CreateTest, RefusesMissingInvalidAndAttachedWindows) {
  EXPECT_FALSE(window->Create(nullptr));
  HWND gone = MakeHost();
  DestroyWindow(gone);
  EXPECT_FALSE(window->Create(gone));
  EXPECT_EQ(window->hwnd, nullptr);

  ASSERT_NE(MakeHost(WS_POPUP | WS_THICKFRAME), nullptr);
  ASSERT_TRUE(window->Create(host));
  EXPECT_FALSE(window->Create(host)) << "already attached to this object";
  Ex_Window second;
  // The style is taken before the refused Create, so the check below shows the refusal left it
  // unchanged.
  const LONG_PTR style = GetWindowLongPtrW(host, GWL_STYLE);
  EXPECT_FALSE(second.Create(host)) << "the native window already carries a toolkit window";
  EXPECT_EQ(GetWindowLongPtrW(host, GWL_STYLE), style) << "a refused Create changes nothing";
  EXPECT_EQ(second.hwnd, nullptr);
}

TEST_F(CreateTest, DefaultsFollowTheNativeStyle) {
  ASSERT_NE(MakeHost(WS_POPUP | WS_THICKFRAME | WS_CAPTION | WS_MINIMIZEBOX), nullptr);
  ASSERT_TRUE(window->Create(host));
  EXPECT_EQ(window->layeredAlpha, -1);
  EXPECT_EQ(window->backgroundLayout, background_layout::kNaturalSize);
  EXPECT_EQ(window->frameStyle, window_frame::kRounded);
  EXPECT_TRUE(window->presentOnCreate);
  EXPECT_TRUE(window->resizable);
  EXPECT_TRUE(window->draggable);
  EXPECT_TRUE(window->featherImageEdges);
  EXPECT_FALSE(window->blurBehind) << "never for a window that is not layered";
  EXPECT_EQ(window->defaultCursor, DefaultCursor());
  // The caption flags that creation with default options chooses for a host with a minimise box
  // but no maximise box.
  EXPECT_EQ(window->captionFlags, 1 | 2 | 4 | 16 | 512 | 1024);
  EXPECT_EQ(WindowOfHwnd(host), window.get());

  const LONG_PTR style = GetWindowLongPtrW(host, GWL_STYLE);
  EXPECT_NE(style & WS_POPUP, 0);
  EXPECT_NE(style & WS_SYSMENU, 0);
  EXPECT_EQ(style & (WS_DLGFRAME | WS_BORDER), 0) << "the native frame is gone";
  EXPECT_NE(style & WS_THICKFRAME, 0) << "given back to a resizable window for native sizing";
  EXPECT_NE(style & WS_MINIMIZEBOX, 0);
  EXPECT_EQ(style & WS_MAXIMIZEBOX, 0);
  EXPECT_EQ(window->windowSize.width, kWidth);
  EXPECT_EQ(window->windowSize.height, kHeight);
}

// Even with captionFlags 0, the stored flags keep 512. No caption bar or child control is made,
// and the system menu, thick frame and maximise box styles are all cleared.
TEST_F(CreateTest, NoThickFrameMeansNotResizableAndCaptionFlagsZeroAddNoSysMenu) {
  WindowCreateOptions options;
  options.captionFlags = 0;
  ASSERT_NE(MakeHost(WS_POPUP | WS_MAXIMIZEBOX), nullptr);
  ASSERT_TRUE(window->Create(host, options));
  EXPECT_FALSE(window->resizable);
  EXPECT_EQ(window->captionFlags, 512);
  const LONG_PTR style = GetWindowLongPtrW(host, GWL_STYLE);
  EXPECT_EQ(style & (WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX), 0);
  EXPECT_EQ(window->decoration, nullptr);
  EXPECT_EQ(window->firstChild, nullptr);
}

// Blur behind is kept here because layeredAlpha makes the window layered; a plain window gets
// false, as in DefaultsFollowTheNativeStyle.
TEST_F(CreateTest, BlurBehindOnlyForLayeredWindows) {
  WindowCreateOptions options;
  options.blurBehind = true;
  options.layeredAlpha = 240;
  ASSERT_TRUE(CreateWindowOn(options));
  EXPECT_TRUE(window->blurBehind);
  // Without desktop composition the blur is skipped and the window still shows.
  window->Show(0);
  EXPECT_TRUE(IsWindowVisible(host));
}

// One native host style and the caption-button kinds it must produce.
struct CaptionCase {
  const char* name;
  DWORD style;
  std::vector<int> kinds;  // right to left
};

class CaptionBarTest : public HostWindowTest, public ::testing::WithParamInterface<CaptionCase> {};

// Button x starts at kWidth - 5 - 12 = 421 and moves 28 left per button: 393, 365, 337 and 309 for
// four buttons. The close kind is 39 wide and the others 28. The title fills from x 28 to the last
// button: 309 - 28 = 281 wide, or 253 with the fifth, maximise-style button.
TEST_P(CaptionBarTest, Flags1328GiveIconTitleAndButtonsFromTheRight) {
  const CaptionCase& c = GetParam();
  WindowCreateOptions options;
  options.captionFlags = 1328;
  ASSERT_TRUE(CreateWindowOn(options, c.style, kWidth, kHeight, "网盘资源搜索"));

  ASSERT_NE(CaptionBarOf(*window)->iconPicture, nullptr);
  EXPECT_EQ(CaptionBarOf(*window)->iconPicture->rect, MakeRectF(11, 11, 16, 16));
  EXPECT_FALSE(CaptionBarOf(*window)->iconPicture->focusable);

  std::vector<int> kinds;
  for (const auto& button : CaptionBarOf(*window)->captionButtons) kinds.push_back(button->GetCaptionKind());
  EXPECT_EQ(kinds, c.kinds);
  // Laid out by LayoutCaptionBar: x starts at width - 5 - 12 and steps 28 leftwards.
  int x = kWidth - 5 - 12;
  for (const auto& button : CaptionBarOf(*window)->captionButtons) {
    x -= 28;
    const float width = button->GetCaptionKind() == caption_kind::kClose ? 39.0f : 28.0f;
    EXPECT_EQ(button->rect, (RectF{static_cast<float>(x), 7, width, 19})) << "kind " << button->GetCaptionKind();
    EXPECT_EQ(button->classId, Ex_CaptionButton::kClassId);
    EXPECT_FALSE(button->focusable);
  }
  ASSERT_NE(CaptionBarOf(*window)->titleLabel, nullptr);
  EXPECT_EQ(CaptionBarOf(*window)->titleLabel->rect, MakeRectF(28, 10, x - 28, 20));
  EXPECT_EQ(CaptionBarOf(*window)->titleLabel->Text(), Gbk("网盘资源搜索"));
  EXPECT_EQ(CaptionBarOf(*window)->titleLabel->textColor, 0xFAFFFFFFu);
  // The window's button count must agree with the bar's list.
  EXPECT_EQ(window->CaptionButtonCount(), static_cast<int>(c.kinds.size()));
  EXPECT_TRUE(window->HasCloseButton());
}

INSTANTIATE_TEST_SUITE_P(
    NativeStyles, CaptionBarTest,
    ::testing::Values(CaptionCase{"WithoutMaximiseBox", WS_POPUP, {4, 16, 32, 256}},
                      CaptionCase{"WithMaximiseBox", WS_POPUP | WS_MAXIMIZEBOX, {4, 8, 16, 32, 256}}),
    [](const auto& info) { return std::string(info.param.name); });

// A new bar makes its controls where Layout puts them, so the window's first
// render moves and repaints none of them.
TEST_F(CreateTest, TheCaptionBarIsMadeWhereItsLayoutPutsIt) {
  // For each flag set, the bar is built by hand on a window that is only attached, so Create made
  // no bar of its own. Layout must then keep every control's rectangle and its very bitmap object,
  // which shows the bar was created in its final layout.
  for (const int flags : {1024 | 512 | 4 | 16 | 1 | 2, 2 | 256, 1 | 2, 4}) {
    SCOPED_TRACE(flags);
    window = std::make_unique<Ex_Window>();
    ASSERT_NE(MakeHost(WS_POPUP | WS_MAXIMIZEBOX), nullptr);
    ASSERT_TRUE(window->Attach(host));
    window->captionFlags = flags;
    Ex_CaptionBar bar(*window);
    std::vector<Ex_Control*> controls;
    for (const auto& button : bar.captionButtons) controls.push_back(button.get());
    if (bar.titleLabel) controls.push_back(bar.titleLabel.get());
    if (bar.iconPicture) controls.push_back(bar.iconPicture.get());
    std::vector<RectF> made;
    std::vector<GpBitmap*> bitmaps;
    for (Ex_Control* control : controls) {
      made.push_back(control->rect);
      bitmaps.push_back(control->bitmap.Get());
    }
    bar.Layout(*window);
    for (size_t i = 0; i < controls.size(); ++i) {
      EXPECT_EQ(controls[i]->rect, made[i]) << "control " << i;
      EXPECT_EQ(controls[i]->bitmap.Get(), bitmaps[i]) << "control " << i << " kept its bitmap";
    }
    // The host is destroyed and its messages handled before the next flag set makes a new one.
    hostWindow.Reset();
    PumpPending();
  }
}

// Without a close button, the first button starts at kWidth - 5 - 28 = 405, twelve pixels further
// right than when a close button leads. The title runs from 11 to 405, which is 394 wide.
TEST_F(CreateTest, CaptionWithoutIconOrCloseLaysTheTitleOutFromEleven) {
  WindowCreateOptions options;
  options.captionFlags = 2 | 256;  // title and settings only
  ASSERT_TRUE(CreateWindowOn(options));
  ASSERT_EQ(CaptionBarOf(*window)->captionButtons.size(), 1u);
  EXPECT_EQ(CaptionBarOf(*window)->captionButtons[0]->rect, MakeRectF(kWidth - 5 - 28, 7, 28, 19));
  ASSERT_NE(CaptionBarOf(*window)->titleLabel, nullptr);
  EXPECT_EQ(CaptionBarOf(*window)->titleLabel->rect, MakeRectF(11, 10, kWidth - 5 - 28 - 11, 20));
  EXPECT_EQ(CaptionBarOf(*window)->iconPicture, nullptr);
  EXPECT_FALSE(window->HasCloseButton());
}

// Both hooks are set before creation, so the first render of creation is counted. Resizing to 500
// by 360 must call the size hook once and render once more. It must also resize both surfaces and
// move the first button to 500 - 5 - 12 - 28 = 455.
TEST_F(CreateTest, ResizeRendersOnceCallsTheSizeHookAndMovesTheCaption) {
  std::vector<std::pair<int, int>> sizes;
  window->SetSizeHook([&](HWND hwnd, int width, int height) {
    EXPECT_EQ(hwnd, host);
    sizes.emplace_back(width, height);
  });
  int renders = 0;
  window->SetPaintHook([&](HWND, GpGraphics*, int, int) { ++renders; });
  ASSERT_TRUE(CreateWindowOn(WindowCreateOptions{}));
  ASSERT_EQ(renders, 1);

  SetWindowPos(host, nullptr, 0, 0, 500, 360, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  PumpPending();
  EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{500, 360}}));
  EXPECT_EQ(renders, 2);
  EXPECT_EQ(window->composeSurface.width, 500);
  EXPECT_EQ(window->backgroundSurface.height, 360);
  EXPECT_EQ(CaptionBarOf(*window)->captionButtons.front()->rect.x, 500 - 5 - 12 - 28);

  // The same size again: no hook, no render.
  SetWindowPos(host, nullptr, 0, 0, 500, 360, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // A repeated OnSize at an unchanged size must not call the hook or render.
  window->OnSize(host, SIZE_RESTORED);
  PumpPending();
  EXPECT_EQ(sizes.size(), 1u);
  EXPECT_EQ(renders, 2);
  // A minimised window is ignored.
  MoveWindow(host, 0, 0, 300, 200, FALSE);
  window->OnSize(host, SIZE_MINIMIZED);
  // MoveWindow delivers its own size change, which sets the width to 300. The SIZE_MINIMIZED call
  // that follows must leave it there.
  EXPECT_EQ(window->windowSize.width, 300) << "the move itself was a real size change";
}

// Each hook setter returns a reference to the member it stored, and passing nullptr clears the
// hook. The other setters return the value that was set.
TEST_F(CreateTest, HookSettersStoreAndReturnTheHook) {
  int called = 0;
  const WindowControlHook& stored = window->SetClickHook([&](HWND, Ex_Control*, WPARAM, LPARAM, int) { ++called; });
  EXPECT_EQ(&stored, &window->clickHook);
  stored(nullptr, nullptr, 0, 0, 0);
  EXPECT_EQ(called, 1);
  window->SetClickHook(nullptr);
  EXPECT_FALSE(window->clickHook);
  const WindowMessageHook& message = window->SetMessageHook([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return -1; });
  EXPECT_EQ(message(nullptr, 0, 0, 0), -1);
  window->SetCloseAnimation(3);
  EXPECT_EQ(window->closeAnimation, 3);
  EXPECT_FALSE(window->Draggable(false));
  EXPECT_EQ(window->FrameStyle(0), 0);
  EXPECT_EQ(window->SetDefaultCursor(CursorSource::System(IDC_HAND)), LoadCursorW(nullptr, IDC_HAND));
}

// The tooltip window and its single tool.
class TooltipTest : public HostWindowTest {
 protected:
  // Counts the tools registered on the window's tooltip.
  int ToolCount() const { return static_cast<int>(SendMessageW(window->tooltipHwnd.Get(), TTM_GETTOOLCOUNT, 0, 0)); }
  // The one tool's rectangle and text.
  std::pair<RECT, std::string> Tool() const {
    // Receives the tool's text. TTM_ENUMTOOLSW with index 0 fills `info` with the first tool,
    // which is the only one when ToolCount is 1.
    wchar_t text[256] = {};
    TOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.lpszText = text;
    SendMessageW(window->tooltipHwnd.Get(), TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&info));
    return {info.rect, ToNarrow(text)};
  }
};

// The label at (40, 60), 120 by 24, becomes the tool rectangle {40, 60, 160, 84}. Each
// SetControlTooltip replaces the one tool, and given text overrides the control's own. A control
// with no text, or a null control, leaves no tool.
TEST_F(TooltipTest, OneToolFollowsTheControlItIsSetFor) {
  ASSERT_TRUE(CreateWindowOn(WindowCreateOptions{}));
  HWND tooltip = window->tooltipHwnd.Get();
  ASSERT_NE(tooltip, nullptr);
  wchar_t className[64] = {};
  GetClassNameW(tooltip, className, 64);
  EXPECT_STREQ(className, L"tooltips_class32");
  EXPECT_NE(GetWindowLongW(tooltip, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(SendMessageW(tooltip, TTM_GETMAXTIPWIDTH, 0, 0), 1024);
  EXPECT_EQ(ToolCount(), 0);

  Ex_Label first;
  Ex_Label second;
  ASSERT_NE(first.Create(host, 40, 60, 120, 24, Gbk("关键字")), nullptr);
  ASSERT_NE(second.Create(host, 40, 100, 80, 20, "b"), nullptr);
  first.TooltipText(Gbk("请输入关键字"), false);

  window->SetControlTooltip(&first);
  ASSERT_EQ(ToolCount(), 1);
  auto [rect, text] = Tool();
  EXPECT_EQ(rect.left, 40);
  EXPECT_EQ(rect.top, 60);
  EXPECT_EQ(rect.right, 160);
  EXPECT_EQ(rect.bottom, 84);
  EXPECT_EQ(text, Gbk("请输入关键字"));

  window->SetControlTooltip(&second, std::string("second"));
  ASSERT_EQ(ToolCount(), 1) << "the window has one tool at a time";
  EXPECT_EQ(Tool().second, "second");
  EXPECT_EQ(Tool().first.top, 100);

  window->SetControlTooltip(&second);  // its own text is empty: no tool
  EXPECT_EQ(ToolCount(), 0);
  window->SetControlTooltip(nullptr, std::string("ignored"));
  EXPECT_EQ(ToolCount(), 0);

  DestroyWindow(host);
  PumpPending();
  // Destroying the host must take the tooltip window with it.
  EXPECT_FALSE(IsWindow(tooltip)) << "the tooltip goes with the window";
}

// A window that makes its tooltip on demand has none until a control shows
// a text, and then the same tooltip a window made at once would have.
TEST_F(TooltipTest, OnDemandTheTooltipComesWithTheFirstText) {
  // With tooltipOnDemand, no tooltip window exists until the first non-empty text. It must then
  // have the same topmost style and 1024 maximum tip width as one made at creation.
  WindowCreateOptions options;
  options.tooltipOnDemand = true;
  ASSERT_TRUE(CreateWindowOn(options));
  EXPECT_FALSE(window->tooltipHwnd);
  Ex_Label label;
  ASSERT_NE(label.Create(host, 40, 60, 120, 24, "a"), nullptr);
  window->SetControlTooltip(&label);  // no text: nothing to show, nothing made
  EXPECT_FALSE(window->tooltipHwnd);
  window->SetControlTooltip(&label, std::string("tip"));
  ASSERT_TRUE(window->tooltipHwnd);
  EXPECT_NE(GetWindowLongW(window->tooltipHwnd.Get(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(SendMessageW(window->tooltipHwnd.Get(), TTM_GETMAXTIPWIDTH, 0, 0), 1024);
  ASSERT_EQ(ToolCount(), 1);
  EXPECT_EQ(Tool().second, "tip");
  EXPECT_EQ(Tool().first.left, 40);
  HWND tooltip = window->tooltipHwnd.Get();
  DestroyWindow(host);
  PumpPending();
  EXPECT_FALSE(IsWindow(tooltip)) << "the tooltip goes with the window";
}

}  // namespace
}  // namespace window_host_tests
