// Window properties, the window-procedure binding, text conversion, style
// helpers and the popup hook, on real windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/pump.h"
#include "tests/support/resource_counts.h"
#include "tests/support/text.h"
#include "base/handles.h"
#include "ui/core/native_callback.h"
#include "ui/core/native_glue.h"
#include "base/text_codec.h"
#include "ui/core/toolkit.h"
#include "ui/host/toolkit_startup.h"
#include "ui/core/window_properties.h"

using testing_support::Gbk;
using testing_support::PumpPending;
using testing_support::ReadGuiObjectCounts;
using testing_support::Wide;

namespace {

class NativeGlue : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ToolkitStartup(); }
};

UniqueWindow MakePopup(HWND owner = nullptr) {
  PopupHostOptions options;
  options.x = 10;
  options.y = 10;
  options.width = 120;
  options.height = 80;
  return UniqueWindow(CreatePopupHostWindow(owner, options));
}

// Records what a window receives after the popup hook let it through.
struct MessageLog {
  std::vector<UINT> messages;
  std::vector<WPARAM> wparams;
};

}  // namespace

TEST_F(NativeGlue, PropertiesAreSetReadAndRemoved) {
  UniqueWindow w = MakePopup();
  ASSERT_TRUE(w);
  EXPECT_EQ(WindowOfHwnd(w.Get()), nullptr) << "a plain window has no toolkit window";

  auto* fakeWindow = reinterpret_cast<Ex_Window*>(0x1234);
  ASSERT_TRUE(SetWindowProperty(w.Get(), window_property::kWindowControl, fakeWindow));
  EXPECT_EQ(WindowOfHwnd(w.Get()), fakeWindow);
  // The key is an ordinary UTF-16 property name on the native window.
  EXPECT_EQ(GetPropW(w.Get(), L"Ex_Wnd_Control"), static_cast<HANDLE>(fakeWindow));
  EXPECT_EQ(RemoveWindowProperty(w.Get(), window_property::kWindowControl), static_cast<HANDLE>(fakeWindow));
  EXPECT_EQ(WindowOfHwnd(w.Get()), nullptr);
}

namespace {

struct BoundObject {
  int id = 0;
  std::vector<UINT> seen;
  LRESULT Procedure(UINT msg, WPARAM, LPARAM) {
    seen.push_back(msg);
    return 1000 + id;
  }
};

}  // namespace

TEST_F(NativeGlue, BindingReachesTheRightObjectAmongSeveralWindows) {
  constexpr UINT kProbe = WM_APP + 7;
  std::vector<UniqueWindow> windows;
  std::vector<BoundObject> objects(3);
  std::vector<NativeCallbackBinding> bindings;
  for (int i = 0; i < 3; ++i) {
    objects[i].id = i;
    windows.push_back(MakePopup());
    bindings.push_back(BindNativeCallback<&BoundObject::Procedure>(windows[i].Get(), &objects[i]));
    SetWindowLongPtrW(windows[i].Get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(bindings[i].Procedure()));
  }
  EXPECT_EQ(SendMessageW(windows[1].Get(), kProbe, 0, 0), 1001);
  EXPECT_EQ(SendMessageW(windows[2].Get(), kProbe, 0, 0), 1002);
  EXPECT_EQ(SendMessageW(windows[0].Get(), kProbe, 0, 0), 1000);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(objects[i].seen.size(), 1u) << "object " << i;
    EXPECT_EQ(objects[i].seen[0], kProbe);
  }
  // A released binding no longer reaches its object; the window falls back to default handling.
  bindings[1].Reset();
  EXPECT_EQ(SendMessageW(windows[1].Get(), kProbe, 0, 0), 0);
  EXPECT_EQ(objects[1].seen.size(), 1u);
  for (auto& w : windows) SetWindowLongPtrW(w.Get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcW));
}

TEST_F(NativeGlue, Code936RoundTrips) {
  const std::vector<std::string> texts = {"", "ascii only", Gbk("搜索"), Gbk("资源数:12,300"), Gbk("文件标题《测试》")};
  for (const std::string& text : texts) {
    EXPECT_EQ(ToNarrow(ToWide(text)), text);
  }
  EXPECT_EQ(ToWide(Gbk("双击打开")), Wide("双击打开"));
  EXPECT_EQ(ToNarrow(Wide("网盘")), Gbk("网盘"));
  EXPECT_EQ(ToWide(""), L"");
  EXPECT_EQ(ToNarrow(L""), "");
  // A text that holds a NUL ends there, like a C string.
  EXPECT_EQ(ToWide(std::string("ab\0cd", 5)), L"ab");
}

TEST_F(NativeGlue, StyleHelpersTestAnyBit) {
  UniqueWindow w = MakePopup();
  const LONG_PTR before = GetWindowLongPtrW(w.Get(), GWL_STYLE);
  ASSERT_TRUE(before & WS_SYSMENU);
  ASSERT_FALSE(before & WS_BORDER);
  // One of the two bits is present already: the word stays as it was.
  AddWindowStyle(w.Get(), WS_SYSMENU | WS_BORDER);
  EXPECT_EQ(GetWindowLongPtrW(w.Get(), GWL_STYLE), before);
  EXPECT_TRUE(HasWindowStyle(w.Get(), WS_SYSMENU | WS_BORDER));
  AddWindowStyle(w.Get(), WS_BORDER);
  EXPECT_TRUE(GetWindowLongPtrW(w.Get(), GWL_STYLE) & WS_BORDER);
  RemoveWindowStyle(w.Get(), WS_BORDER | WS_SYSMENU);
  EXPECT_FALSE(HasWindowStyle(w.Get(), WS_BORDER | WS_SYSMENU));

  AddWindowStyle(w.Get(), WS_EX_TOOLWINDOW, StyleWord::Extended);
  EXPECT_TRUE(HasWindowStyle(w.Get(), WS_EX_TOOLWINDOW, StyleWord::Extended));
}

TEST_F(NativeGlue, PopupHostWindowDefaultsAndIcons) {
  PopupHostOptions options;
  options.title = Gbk("提示");
  options.x = 30;
  options.y = 40;
  UniqueWindow w(CreatePopupHostWindow(nullptr, options));
  ASSERT_TRUE(w);
  RECT r{};
  GetWindowRect(w.Get(), &r);
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.right - r.left, 380);
  EXPECT_EQ(r.bottom - r.top, 250);
  WCHAR className[64] = {};
  GetClassNameW(w.Get(), className, 64);
  EXPECT_STREQ(className, L"Ex_DirectUI");
  WCHAR title[64] = {};
  GetWindowTextW(w.Get(), title, 64);
  EXPECT_EQ(std::wstring(title), Wide("提示"));
  // The system adds WS_CLIPSIBLINGS to every top-level window.
  EXPECT_EQ(GetWindowLongPtrW(w.Get(), GWL_STYLE) & ~(WS_VISIBLE | WS_CLIPSIBLINGS),
            static_cast<LONG_PTR>(kPopupHostDefaultStyle));
  EXPECT_NE(GetWindowIcon(w.Get(), true), nullptr) << "icon 129 of the class";
  EXPECT_FALSE(IsWindowVisible(w.Get()));

  const WorkArea work = GetWorkArea();
  EXPECT_GT(work.width, 0);
  EXPECT_GT(work.height, 0);
}

namespace {

// A popup whose procedure runs the hook first, then logs what it received.
MessageLog* activeLog = nullptr;

LRESULT CALLBACK HookedPopupProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  PopupHook(hwnd, msg, wparam, lparam);
  if (activeLog) {
    activeLog->messages.push_back(msg);
    activeLog->wparams.push_back(wparam);
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

UniqueWindow MakeHookedPopup(PopupKind kind) {
  UniqueWindow w = MakePopup();
  SetWindowLongPtrW(w.Get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HookedPopupProc));
  SetWindowProperty(w.Get(), window_property::kPopupFlags, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(kind)));
  return w;
}

bool HasMessage(const MessageLog& log, UINT msg, WPARAM wparam) {
  for (size_t i = 0; i < log.messages.size(); ++i) {
    if (log.messages[i] == msg && log.wparams[i] == wparam) return true;
  }
  return false;
}

}  // namespace

TEST_F(NativeGlue, PopupHookKeys) {
  // A menu's items answer to the characters typed (WM_CHAR, passed on as
  // WM_SYSCHAR), never to key codes; Esc closes any popup.
  struct Case {
    PopupKind kind;
    UINT msg;
    WPARAM code;
    bool expectSysChar;
    bool expectClose;
  };
  const Case cases[] = {
      {PopupKind::Menu, WM_CHAR, 'f', true, false},
      {PopupKind::Menu, WM_KEYDOWN, 'F', false, false},   // the key's own character follows as WM_CHAR
      {PopupKind::Menu, WM_KEYDOWN, VK_F5, false, false},  // 0x74, the code of 't'
      {PopupKind::Menu, WM_KEYDOWN, VK_ESCAPE, false, true},
      {PopupKind::Menu, WM_CHAR, 0x1B, false, false},  // Esc's control character names no item
      {PopupKind::MessageBox, WM_KEYDOWN, VK_ESCAPE, false, true},
      {PopupKind::MessageBox, WM_CHAR, 'f', false, false},
  };
  for (const Case& c : cases) {
    MessageLog log;
    activeLog = &log;
    UniqueWindow w = MakeHookedPopup(c.kind);
    SendMessageW(w.Get(), c.msg, c.code, 0);
    PumpPending();
    activeLog = nullptr;
    const std::string what = "kind " + std::to_string(int(c.kind)) + " message " + std::to_string(c.msg) + " code " +
                             std::to_string(c.code);
    EXPECT_EQ(HasMessage(log, WM_SYSCHAR, c.code), c.expectSysChar) << what;
    EXPECT_EQ(HasMessage(log, WM_CLOSE, 0), c.expectClose) << what;
    // WM_CLOSE through DefWindowProc destroyed the window already.
    if (!IsWindow(w.Get())) (void)w.Release();
  }
}

TEST_F(NativeGlue, PopupHookDeactivationClosesTheMenuChainOnlyWhenFocusLeavesIt) {
  MessageLog log;
  activeLog = &log;
  UniqueWindow root = MakeHookedPopup(PopupKind::Menu);
  UniqueWindow sub = MakeHookedPopup(PopupKind::Menu);
  UniqueWindow outsider = MakePopup();
  SetWindowProperty(root.Get(), window_property::kMenuHost, root.Get());
  SetWindowProperty(sub.Get(), window_property::kMenuHost, root.Get());

  // Focus moving to the submenu keeps the chain.
  SendMessageW(root.Get(), WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(sub.Get()));
  PumpPending();
  EXPECT_TRUE(IsWindow(root.Get()));
  // Focus moving to any other window closes the chain's root.
  SendMessageW(sub.Get(), WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(outsider.Get()));
  PumpPending();
  activeLog = nullptr;
  EXPECT_FALSE(IsWindow(root.Get()));
  (void)root.Release();
}

TEST_F(NativeGlue, PopupHookRemovesPropertiesOnDestroy) {
  UniqueWindow menu = MakeHookedPopup(PopupKind::Menu);
  for (const char* key : {window_property::kMenuHost, window_property::kMenuSub, window_property::kMenuActive,
                          window_property::kMenuEvent, window_property::kMenuColour}) {
    SetWindowProperty(menu.Get(), key, reinterpret_cast<HANDLE>(1));
  }
  UniqueWindow box = MakeHookedPopup(PopupKind::MessageBox);
  SetWindowProperty(box.Get(), window_property::kMessageBoxIcon, reinterpret_cast<HANDLE>(2));

  // Properties left on a window at destruction would be reported by EnumProps before that;
  // check from inside WM_NCDESTROY, which comes after the hook's WM_DESTROY.
  static int propertiesLeft;
  propertiesLeft = 0;
  auto countAtNcDestroy = [](HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) -> LRESULT {
    if (msg == WM_NCDESTROY) {
      EnumPropsW(hwnd, [](HWND, LPCWSTR name, HANDLE) -> BOOL {
        // The system keeps properties of its own (atoms); only ours count.
        if (!IS_INTRESOURCE(name) && wcsncmp(name, L"Ex_", 3) == 0) ++propertiesLeft;
        return TRUE;
      });
    }
    return HookedPopupProc(hwnd, msg, wparam, lparam);
  };
  for (HWND w : {menu.Release(), box.Release()}) {
    SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+countAtNcDestroy));
    DestroyWindow(w);
  }
  EXPECT_EQ(propertiesLeft, 0);
}

TEST_F(NativeGlue, MakeTopmost) {
  UniqueWindow w = MakePopup();
  EXPECT_TRUE(MakeTopmost(w.Get()));
  EXPECT_TRUE(HasWindowStyle(w.Get(), WS_EX_TOPMOST, StyleWord::Extended));
}

TEST_F(NativeGlue, ThousandPopupHostWindowsLeaveObjectCountsFlat) {
  DestroyWindow(MakePopup().Release());  // first-window objects of the process
  PumpPending();
  const auto before = ReadGuiObjectCounts();
  for (int i = 0; i < 1000; ++i) {
    UniqueWindow w = MakePopup();
    ASSERT_TRUE(w);
    SetWindowProperty(w.Get(), window_property::kPopupFlags, reinterpret_cast<HANDLE>(1));
    RemoveWindowProperty(w.Get(), window_property::kPopupFlags);
  }
  PumpPending();
  const auto after = ReadGuiObjectCounts();
  EXPECT_EQ(after.gdi, before.gdi);
  EXPECT_EQ(after.user, before.user);
}
