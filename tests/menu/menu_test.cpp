// Popup menus on real windows: the edit menu's items and commands, keys and
// mnemonics, sub-menus, and the ways a menu can end (Esc, a pick, the owner
// destroyed, a second right-click).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_codec.h"
#include "tests/edit/edit_fixture.h"
#include "tests/support/pump.h"
#include "tests/support/text.h"
#include "ui/controls/edit/edit_context_menu.h"
#include "ui/controls/menu/menu.h"
#include "ui/controls/menu/menu_background.h"
#include "ui/controls/menu/menu_model.h"
#include "ui/core/input_decoder.h"
#include "ui/core/window.h"
#include "ui/core/window_properties.h"
#include "ui/gfx/surface.h"

using edit_tests::EditWindowTest;
using edit_tests::OpenMenuWindows;
using edit_tests::PostKeystroke;
using edit_tests::RunSoon;
using testing_support::Gbk;

namespace {

// Each test records, in arrival order, the command ids the owner window receives as WM_COMMAND.
class MenuTest : public EditWindowTest {
 protected:
  void SetUp() override {
    EditWindowTest::SetUp();
    // Cleared per test so ids from an earlier test cannot leak into this one's expectations.
    commands.clear();
    // Commands reach the owner window as WM_COMMAND.
    window.SetMessageHook([this](HWND, UINT msg, WPARAM wparam, LPARAM) -> LRESULT {
      if (msg == WM_COMMAND) commands.push_back(CommandId(wparam));
      return -1;
    });
  }
  // Opens `model` at a fixed screen point and runs `whileOpen` once per menu
  // level as it shows (top level first); returns when the menu has closed.
  void OpenAndDrive(Ex_MenuModel& model, std::function<void(HWND menu, bool isTopLevel)> whileOpen) {
    model.SetShowHandler(std::move(whileOpen));
    model.Popup(host, 300, 200);
    model.SetShowHandler(nullptr);
  }
  std::vector<int> commands;
};

// Indices are 1-based. The separator has style 1, an empty text and command 0. ItemText yields
// bytes compared with Gbk() of the literal.
TEST_F(MenuTest, TheEditMenuListsCutCopyPasteSeparatorSelectAll) {
  Ex_MenuModel& menu = EditContextMenu();
  ASSERT_EQ(menu.ItemCount(), 5);
  struct Expected {
    const char* text;
    int style;
    int command;
  };
  const Expected expected[] = {
      {"剪切(&T)", 0, 88}, {"复制(&C)", 0, 67}, {"粘贴(&P)", 0, 86}, {"", 1, 0}, {"全部选择(&A)", 0, 65}};
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    const MenuItem* item = menu.Item(i);
    EXPECT_EQ(menu.ItemText(i), Gbk(expected[i - 1].text));
    EXPECT_EQ(item->style, expected[i - 1].style);
    // Only style-0 items carry a command id, and those send it as WM_COMMAND.
    if (item->style == 0) {
      EXPECT_EQ(item->command.id, expected[i - 1].command);
      EXPECT_TRUE(item->sendCommand);
    }
  }
}

// Reading the calls: AddItem takes text, icon, kind, style, sendCommand and command, and a later
// argument sets the item's own highlight colour. The two-argument ItemKind and ItemText set a
// value and return it. For an index outside 1..count, ItemKind returns 0 and ItemText returns an
// empty string.
TEST_F(MenuTest, ModelOperationsByIndex) {
  Ex_MenuModel model;
  model.AddItem(L"one", std::nullopt, 0, 0, true, 1);
  model.AddItem(L"two", std::nullopt, 0, 0, true, 2, std::nullopt, 0, 0, 0xFF112233);
  EXPECT_EQ(model.Item(1)->textColor, 0xD2000000u);
  EXPECT_TRUE(model.IsValidIndex(2));
  EXPECT_FALSE(model.IsValidIndex(0));
  EXPECT_FALSE(model.IsValidIndex(3));
  EXPECT_EQ(model.ItemKind(2, -1), -1);
  EXPECT_EQ(model.ItemKind(9, 4), 0) << "an invalid index is left alone";
  EXPECT_EQ(model.ItemText(1, std::string("uno")), "uno");
  EXPECT_EQ(model.ItemText(7), "");
  model.SetHighlightColor(0xFF445566);
  EXPECT_EQ(model.Item(1)->highlightColor, 0xFF445566u) << "an item without its own colour takes the menu's";
  EXPECT_EQ(model.Item(2)->highlightColor, 0xFF112233u);
  // Copying the model must duplicate its item list: removing from the copy leaves the original
  // with 2 items.
  Ex_MenuModel copy = model;
  EXPECT_TRUE(copy.RemoveItem(1));
  EXPECT_FALSE(copy.RemoveItem(5));
  EXPECT_EQ(copy.ItemCount(), 1);
  EXPECT_EQ(model.ItemCount(), 2) << "a copy has items of its own";
  model.Clear();
  EXPECT_EQ(model.ItemCount(), 0);
}

// Three items, a separator and one kind -1 item give 4 * 22 + 3 + 16 = 107 pixels of height and
// one child control per item. The window opens at the requested 300, 200. Esc must close it and
// destroy the window without sending a command.
TEST_F(MenuTest, MenuWindowHasItsSizePropertiesAndItemControls) {
  Ex_MenuModel model;
  for (const wchar_t* text : {L"Alpha", L"Beta", L"Gamma"}) model.AddItem(text, std::nullopt, 0, 0, true, 7);
  model.AddItem(L"", std::nullopt, 0, 1, true, 0);
  model.AddItem(L"Delta", std::nullopt, -1, 0, true, 8);
  RECT bounds{};
  int controls = 0;
  bool disabledLast = false;
  HWND root = nullptr;
  OpenAndDrive(model, [&](HWND menu, bool) {
    root = menu;
    GetWindowRect(menu, &bounds);
    // The top-level menu window's kMenuHost property points at itself, and its kPopupFlags
    // property is 1.
    EXPECT_EQ(GetWindowProperty(menu, window_property::kMenuHost), menu);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(GetWindowProperty(menu, window_property::kPopupFlags)), 1);
    EXPECT_TRUE(GetWindowLongPtrW(menu, GWL_EXSTYLE) & WS_EX_TOPMOST);
    Ex_Window* w = WindowOfHwnd(menu);
    for (Ex_Control* c = w ? w->firstChild : nullptr; c; c = c->nextSibling) {
      ++controls;
      disabledLast = c->disabled;
    }
    // Esc is scheduled rather than sent here, so it arrives through the menu's loop after the
    // handler returns.
    RunSoon([menu] { PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0); });
  });
  EXPECT_EQ(bounds.left, 300);
  EXPECT_EQ(bounds.top, 200);
  EXPECT_EQ(bounds.bottom - bounds.top, 4 * 22 + 3 + 16);
  EXPECT_EQ(controls, 5);
  EXPECT_TRUE(disabledLast) << "kind -1 creates the item disabled";
  EXPECT_FALSE(IsWindow(root));
  EXPECT_EQ(OpenMenuWindows(), 0);
  EXPECT_TRUE(commands.empty());
}

TEST_F(MenuTest, LettersAndKeysPickCommands) {
  // An input is a keystroke (a virtual key, typed through the menu loop's
  // TranslateMessage as the keyboard layout makes it) or a character.
  struct Input {
    UINT msg;
    WPARAM code;
  };
  // Turns a list of virtual keys into key-down inputs, each later posted as a full keystroke.
  auto keys = [](std::initializer_list<WPARAM> list) {
    std::vector<Input> inputs;
    for (WPARAM key : list) inputs.push_back({WM_KEYDOWN, key});
    return inputs;
  };
  struct Case {
    const char* name;
    std::vector<Input> inputs;
    std::vector<int> commands;
  };
  const Case cases[] = {
      {"a mnemonic's key without Alt (it types 'c')", keys({'C'}), {67}},
      {"an upper-case character (Shift or Caps Lock) too", {{WM_CHAR, L'A'}}, {65}},
      {"Down twice then Enter", keys({VK_DOWN, VK_DOWN, VK_RETURN}), {67}},
      {"Up wraps to the last item", keys({VK_UP, VK_RETURN}), {65}},
      {"Esc picks nothing", keys({VK_ESCAPE}), {}},
      // Their key codes are the letters' character codes (F5 0x74 't' cut,
      // F1 0x70 'p' paste, keypad 1 0x61 'a', keypad 3 0x63 'c'), but the
      // keys type no letter.
      {"F-keys and keypad digits choose nothing", keys({VK_F5, VK_F1, VK_NUMPAD1, VK_NUMPAD3}), {}},
  };
  Ex_MenuModel& menu = EditContextMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    commands.clear();
    // Re-enables the four non-separator items, since the shared edit menu may have been left with
    // paste disabled (kind -1) by an earlier right-click.
    for (int i : {1, 2, 3, 5}) menu.ItemKind(i, 0);
    OpenAndDrive(menu, [&](HWND m, bool) {
      RunSoon([m, &c] {
        for (const Input& input : c.inputs) {
          if (input.msg == WM_KEYDOWN) {
            PostKeystroke(m, input.code);
          } else {
            // A bare WM_CHAR with lParam 1 (a repeat count of one) stands for a character typed
            // without a key-down.
            PostMessageW(m, input.msg, input.code, 1);
          }
        }
        PostKeystroke(m, VK_ESCAPE);  // closes a menu that no input closed (it goes nowhere otherwise)
      });
    });
    EXPECT_EQ(commands, c.commands);
    EXPECT_EQ(OpenMenuWindows(), 0);
  }
}

// The cases show items are created in the order added, with kind 4 giving the first item its check
// mark.
TEST_F(MenuTest, ItemsPaintTheirCheckMarkIconAndHighlight) {
  // A 20 x 20 opaque red icon as BMP bytes for the second item.
  std::vector<std::uint8_t> bmp(54 + 20 * 20 * 4, 0);
  // Writes v little-endian, as BMP header fields are stored.
  auto put32 = [&](size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  // The BMP header fields are: file size at 2, pixel data offset 54 at 10, a 40-byte info header
  // at 14, width and height 20 at 18 and 22, 1 plane at 26 and 32 bits per pixel at 28.
  put32(2, static_cast<std::uint32_t>(bmp.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, 20);
  put32(22, 20);
  bmp[26] = 1;
  bmp[28] = 32;
  for (size_t p = 54; p < bmp.size(); p += 4) put32(p, 0xFFFF0000);
  Ex_MenuModel model;
  model.AddItem(L"Checked", std::nullopt, 4, 0, true, 1);
  model.AddItem(L"With icon", bmp, 0, 0, true, 2);
  model.AddItem(L"Plain", std::nullopt, 0, 0, true, 3);
  std::uint32_t checkInk = 0;
  std::uint32_t iconCentre = 0;
  std::uint32_t plainCell = 0;
  std::uint32_t hotFace = 0;
  std::uint32_t restFace = 0;
  OpenAndDrive(model, [&](HWND m, bool) {
    RunSoon([&, m] {
      Ex_Window* w = WindowOfHwnd(m);
      std::vector<Ex_Menu*> items;
      // Children are walked in creation order, so items[i] is the (i+1)-th item added.
      for (Ex_Control* c = w->firstChild; c; c = c->nextSibling) items.push_back(static_cast<Ex_Menu*>(c));
      auto pixel = [](Ex_Menu* item, int x, int y) {
        ARGB argb = 0;
        GdipBitmapGetPixel(item->bitmap.Get(), x, y, &argb);
        return static_cast<std::uint32_t>(argb);
      };
      // The darkest pixel of the check cell: the tick's ink.
      checkInk = 0xFFFFFFFF;
      // Scans the 20 x 20 cell at x 2..21, y 1..20. It keeps the opaque pixel (alpha over 200)
      // with the smallest blue byte. Starting from white, any opaque non-white pixel can replace
      // it.
      for (int y = 1; y < 21; ++y) {
        for (int x = 2; x < 22; ++x) {
          const std::uint32_t p = pixel(items[0], x, y);
          if ((p >> 24) > 200 && (p & 0xFF) < (checkInk & 0xFF)) checkInk = p;
        }
      }
      // (12, 11) lies inside that same cell, so for the icon item it must be an unmodified pixel
      // of the red icon.
      iconCentre = pixel(items[1], 12, 11);
      plainCell = pixel(items[2], 12, 11);
      // 4 pixels in from the item's right edge lies beyond the short caption, on the bare face.
      const int faceX = static_cast<int>(items[2]->rect.width) - 4;  // right of the caption
      restFace = pixel(items[2], faceX, 11);
      // The pixel is read right after SetHot, so the hot state must be redrawn into the item's
      // bitmap at once.
      items[2]->SetHot(true);
      hotFace = pixel(items[2], faceX, 11);
      PostMessageW(m, WM_KEYDOWN, VK_ESCAPE, 0);
    });
  });
  EXPECT_LT(checkInk & 0xFF, 0x60u) << std::hex << checkInk;
  EXPECT_EQ(iconCentre, 0xFFFF0000u) << std::hex << iconCentre;
  EXPECT_EQ(plainCell >> 24, 0u) << "nothing in a plain item's icon cell";
  EXPECT_EQ(restFace >> 24, 0u) << "a resting item is transparent over the menu face";
  // Hot: the owner's background colour at alpha 225.
  EXPECT_EQ(hotFace, 0xE1000000u | (static_cast<std::uint32_t>(GetRValue(edit_tests::kHostColour)) << 16) |
                         (static_cast<std::uint32_t>(GetGValue(edit_tests::kHostColour)) << 8) |
                         GetBValue(edit_tests::kHostColour))
      << std::hex << hotFace;
}

TEST_F(MenuTest, ProcedureItemsAreCalled) {
  Ex_MenuModel model;
  int called = 0;
  // sendCommand is false and the command is a callable, so picking the item must call it once and
  // post no WM_COMMAND.
  model.AddItem(L"&Run", std::nullopt, 0, 0, false, MenuCommand(std::function<void()>([&] { ++called; })));
  OpenAndDrive(model, [](HWND m, bool) { RunSoon([m] { PostKeystroke(m, 'R'); }); });
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(commands.empty());
}

TEST_F(MenuTest, SubmenuOpensBesideItsItemAndEscClosesOneLevel) {
  Ex_MenuModel sub;
  sub.AddItem(L"&Inner", std::nullopt, 0, 0, true, 501);
  Ex_MenuModel model;
  model.AddItem(L"&First", std::nullopt, 0, 0, true, 500);
  // Style 2 with a pointer to another model makes "More" a sub-menu item.
  model.AddItem(L"&More", std::nullopt, 0, 2, true, &sub);
  RECT parentRect{};
  RECT subRect{};
  bool parentVisibleWithSub = false;
  int levels = 0;
  // Each model has its own show handler; both levels share this one.
  MenuShowHandler drive = [&](HWND m, bool isTopLevel) {
    ++levels;
    if (isTopLevel) {
      GetWindowRect(m, &parentRect);
      RunSoon([m] {
        PostMessageW(m, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(m, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(m, WM_KEYDOWN, VK_RIGHT, 0);
      });
      return;
    }
    GetWindowRect(m, &subRect);
    // The sub-menu window is owned by the parent menu window, which is how Esc and the later 'F'
    // reach each level.
    const HWND parent = GetWindow(m, GW_OWNER);
    RunSoon([&, m, parent] {
      parentVisibleWithSub = IsWindowVisible(parent) && IsWindowVisible(m);
      // Esc closes the sub-menu only; then the parent's own item is picked.
      PostMessageW(m, WM_KEYDOWN, VK_ESCAPE, 0);
      // The 300 ms delay lets the sub-menu close before the parent gets 'F', which must pick
      // "First" and nothing from the inner menu.
      RunSoon([parent] { PostKeystroke(parent, 'F'); }, 300);
    });
  };
  sub.SetShowHandler(drive);
  OpenAndDrive(model, drive);
  EXPECT_EQ(levels, 2);
  EXPECT_TRUE(parentVisibleWithSub);
  EXPECT_EQ(subRect.left, parentRect.right - 10) << "opens to the right, overlapping by 10";
  EXPECT_EQ(commands, std::vector<int>{500});
  EXPECT_EQ(OpenMenuWindows(), 0);
}

// The pointer as the mouse moves it: the real cursor (the menu asks where it
// is) and the move message to the menu window.
void PointerTo(HWND menu, int x, int y) {
  POINT screen{x, y};
  ClientToScreen(menu, &screen);
  SetCursorPos(screen.x, screen.y);
  SendMessageW(menu, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
}

// From the item layout, y 19 lies in "First" (8..30) and y 41 in "More" (30..52). Each nested
// delay counts from the moment it is scheduled: 900 ms covers the 500 ms hover delay, 100 ms falls
// inside the 300 ms closing delay, and 700 ms falls after it.
TEST_F(MenuTest, HoverOpensASubmenuAfterAPauseAndLeavingClosesIt300msLater) {
  Ex_MenuModel sub;
  sub.AddItem(L"&Inner", std::nullopt, 0, 0, true, 501);
  Ex_MenuModel model;
  model.AddItem(L"&First", std::nullopt, 0, 0, true, 500);
  model.AddItem(L"&More", std::nullopt, 0, 2, true, &sub);
  bool firstHot = false;
  bool openAfterPause = false;
  bool stillOpenSoonAfterLeaving = true;
  bool closedLater = false;
  OpenAndDrive(model, [&](HWND m, bool) {
    auto openSub = [m] {
      const auto s = static_cast<HWND>(GetWindowProperty(m, window_property::kMenuSub));
      return s && IsWindow(s) && IsWindowVisible(s);
    };
    RunSoon([&, m, openSub] {
      PointerTo(m, 40, 19);  // over "First"
      Ex_Window* w = WindowOfHwnd(m);
      firstHot = w && w->HoverControl() && static_cast<Ex_Menu*>(w->HoverControl())->hot;
      PointerTo(m, 40, 41);  // over "More": its sub-menu opens after 500 ms
      RunSoon([&, m, openSub] {
        openAfterPause = openSub();
        PointerTo(m, 40, 19);  // back over "First"
        RunSoon([&, openSub] { stillOpenSoonAfterLeaving = openSub(); }, 100);
        RunSoon([&, m, openSub] {
          closedLater = !openSub();
          // A click on "First" ends the menu with command 500, so the hover itself must have sent
          // nothing.
          SendMessageW(m, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 19));
          SendMessageW(m, WM_LBUTTONUP, 0, MAKELPARAM(40, 19));
        }, 700);
      }, 900);
    });
  });
  EXPECT_TRUE(firstHot);
  EXPECT_TRUE(openAfterPause);
  EXPECT_TRUE(stillOpenSoonAfterLeaving) << "the sub-menu waits 300 ms before it closes";
  EXPECT_TRUE(closedLater);
  EXPECT_EQ(commands, std::vector<int>{500});
  EXPECT_EQ(OpenMenuWindows(), 0);
}

TEST_F(MenuTest, SubmenuNearTheRightEdgeOpensToTheLeft) {
  Ex_MenuModel sub;
  sub.AddItem(L"&Inner", std::nullopt, 0, 0, true, 501);
  Ex_MenuModel model;
  model.AddItem(L"&More", std::nullopt, 0, 2, true, &sub);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT parentRect{};
  RECT subRect{};
  MenuShowHandler drive = [&](HWND m, bool isTopLevel) {
    if (isTopLevel) {
      GetWindowRect(m, &parentRect);
      RunSoon([m] {
        PostMessageW(m, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(m, WM_KEYDOWN, VK_RIGHT, 0);
      });
    } else {
      GetWindowRect(m, &subRect);
      // Esc goes to the sub-menu's owner, the top-level menu, which ends the whole menu.
      RunSoon([m] { PostMessageW(GetWindow(m, GW_OWNER), WM_KEYDOWN, VK_ESCAPE, 0); });
    }
  };
  sub.SetShowHandler(drive);
  model.SetShowHandler(drive);
  // Opening 100 pixels from the work area's right edge leaves no room for the sub-menu on the
  // right.
  model.Popup(host, work.right - 100, 200);
  EXPECT_EQ(subRect.right, parentRect.left + 10) << "flipped to the left, overlapping by 10";
  EXPECT_EQ(OpenMenuWindows(), 0);
}

TEST_F(MenuTest, RightClickOnAnEditOpensTheMenuAndCSendsCopy) {
  Ex_Edit edit;
  CreateEdit(edit, MakeRectF(20, 20, 200, 26), [] {
    EditOptions o;
    o.text = "copy me";
    return o;
  }());
  // End moves the caret to the line's end. Setting the anchor at column 0 then selects the whole
  // text.
  SendMessageW(host, WM_KEYDOWN, VK_END, 0);
  edit.anchorColumn = 0;  // select the whole line
  edit_tests::EmptyTheClipboard();
  std::vector<int> kinds;
  EditContextMenu().SetShowHandler([&](HWND m, bool) {
    // Kinds are read while the menu shows: 0 enabled, -1 disabled. The separator reports 1.
    for (int i = 1; i <= 5; ++i) kinds.push_back(EditContextMenu().ItemKind(i));
    RunSoon([m] { PostKeystroke(m, 'C'); });
  });
  POINT screen{60, 30};
  ClientToScreen(host, &screen);
  // The real cursor is placed at the click point in screen coordinates before the click.
  SetCursorPos(screen.x, screen.y);
  RightClick(60, 30);
  EditContextMenu().SetShowHandler(nullptr);
  EXPECT_EQ(commands, std::vector<int>{67});
  EXPECT_EQ(edit_tests::ClipboardText().value_or(""), "copy me");
  // Cut and copy enabled (a selection), paste disabled (empty clipboard), select all enabled.
  EXPECT_EQ(kinds, (std::vector<int>{0, 0, -1, 0, 1}));
}

TEST_F(MenuTest, OwnerDestroyedWhileOpenEndsTheMenuSafely) {
  Ex_MenuModel model;
  model.AddItem(L"&One", std::nullopt, 0, 0, true, 1);
  const HWND owner = host;
  // The owner goes away from inside the menu's own loop.
  OpenAndDrive(model, [owner](HWND, bool) { RunSoon([owner] { DestroyWindow(owner); }); });
  EXPECT_FALSE(IsWindow(host));
  EXPECT_EQ(OpenMenuWindows(), 0);
  // Cleared because the window no longer exists.
  host = nullptr;
}

TEST_F(MenuTest, ASecondRightClickWhileOpenLeavesNoStrandedMenu) {
  Ex_Edit edit;
  CreateEdit(edit, MakeRectF(20, 20, 200, 26), {});
  int shows = 0;
  EditContextMenu().SetShowHandler([&](HWND, bool) {
    ++shows;
    // A second right-click on the box while this menu is open.
    RunSoon([this] {
      // Sent synchronously while the first menu is open. Only one show may happen, and no command
      // or window may remain.
      SendMessageW(host, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(60, 30));
      SendMessageW(host, WM_RBUTTONUP, 0, MAKELPARAM(60, 30));
    });
  });
  POINT screen{60, 30};
  ClientToScreen(host, &screen);
  SetCursorPos(screen.x, screen.y);
  RightClick(60, 30);
  EditContextMenu().SetShowHandler(nullptr);
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(OpenMenuWindows(), 0);
  EXPECT_TRUE(commands.empty());
}

// The kept background picture is the directly drawn one, pixel for pixel:
// when it is first drawn, when it is reused, over a surface holding another
// picture, and (drawn directly then) under a transform.
TEST_F(MenuTest, KeptBackgroundMatchesTheDirectDrawingPixelForPixel) {
  // The third case repeats the first case's size with another strip colour, so a kept picture
  // reused across strip colours shows up as differing pixels. The fourth case shifts both surfaces
  // by 3 pixels.
  struct Case {
    int width;
    int height;
    COLORREF strip;
    float shiftX;
  };
  const Case cases[] = {{120, 130, RGB(0x1E, 0x5A, 0x96), 0}, {77, 50, RGB(200, 30, 30), 0},
                        {120, 130, RGB(200, 30, 30), 0}, {90, 60, RGB(0x1E, 0x5A, 0x96), 3}};
  // Dropping the kept picture first makes round 0 of the first case draw it fresh.
  menu_background::DropCache();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " strip " << c.strip << " shift " << c.shiftX);
    GraphicsSurface direct;
    ASSERT_TRUE(CreateGraphicsSurface(nullptr, c.width, c.height, direct));
    if (c.shiftX != 0) GdipTranslateWorldTransform(direct.graphics.Get(), c.shiftX, 0, Gdiplus::MatrixOrderPrepend);
    menu_background::Draw(direct.graphics.Get(), c.width, c.height, c.strip);
    GdipFlush(direct.graphics.Get(), Gdiplus::FlushIntentionSync);
    GdiFlush();
    for (int round = 0; round < 2; ++round) {
      GraphicsSurface kept;
      ASSERT_TRUE(CreateGraphicsSurface(nullptr, c.width, c.height, kept));
      // The surface is cleared to opaque blue first, so any blending with the old contents shows
      // up as differing pixels.
      GdipGraphicsClear(kept.graphics.Get(), 0xFF336699);  // a picture the background replaces
      if (c.shiftX != 0) GdipTranslateWorldTransform(kept.graphics.Get(), c.shiftX, 0, Gdiplus::MatrixOrderPrepend);
      menu_background::DrawCached(kept.graphics.Get(), c.width, c.height, c.strip);
      // Both flushes come before PixelAt so that pending GDI+ and GDI drawing has reached the
      // surface.
      GdipFlush(kept.graphics.Get(), Gdiplus::FlushIntentionSync);
      GdiFlush();
      int differing = 0;
      for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) differing += kept.PixelAt(x, y) != direct.PixelAt(x, y) ? 1 : 0;
      }
      EXPECT_EQ(differing, 0) << "round " << round;
    }
  }
  // Something was drawn at all: the face is white, the corner clear.
  GraphicsSurface sample;
  ASSERT_TRUE(CreateGraphicsSurface(nullptr, 60, 60, sample));
  menu_background::DrawCached(sample.graphics.Get(), 60, 60, RGB(0x1E, 0x5A, 0x96));
  GdiFlush();
  // A fully zero pixel at (0, 0) means a transparent corner. An alpha above 200 at (45, 30) means
  // an opaque face.
  EXPECT_EQ(sample.PixelAt(0, 0), 0u);
  EXPECT_GT((sample.PixelAt(45, 30) >> 24) & 0xFF, 200u);
}

}  // namespace
