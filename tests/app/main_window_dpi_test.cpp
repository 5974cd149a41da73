// The main window at the DPI the prefix runs at (96, and 120, 144 and 192
// in the _dpi entries): the layout is logical, every device pixel is the
// logical one times dpi / 96. Real windows, real mouse messages at device
// coordinates, pixels read from the window; and a live window taken through
// simulated DPI changes (WM_DPICHANGED) and back.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/main_window_layout.h"
#include "tests/app/main_window_driver.h"
#include "tests/app/main_window_fixture.h"
#include "tests/app/showcase_engine.h"
#include "tests/support/colour.h"
#include "tests/support/pump.h"
#include "tests/support/resource_counts.h"
#include "tests/support/screen.h"
#include "ui/controls/buttons/caption_button.h"
#include "ui/core/window.h"

namespace driver = main_window_driver;
using testing_support::ColourNear;
using testing_support::PumpFor;
using testing_support::ScreenPixel;

namespace {

using namespace window_layout;

// The DPI this process runs at, as the screen's device context reports it.
UINT ProcessDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return static_cast<UINT>(dpi);
}

// GetDpiForWindow (Windows 10 1607 and later), 0 where the system lacks it.
UINT DpiForWindow(HWND window) {
  using Function = UINT(WINAPI*)(HWND);
  static const auto function =
      reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  return function ? function(window) : 0;
}

float ScaleOf(UINT dpi) { return static_cast<float>(dpi) / 96.0f; }

int Device(float logical, float scale) { return static_cast<int>(std::lround(logical * scale)); }

POINT DevicePoint(float x, float y, float scale) { return POINT{Device(x, scale), Device(y, scale)}; }

// The device pixel that covers the middle of logical pixel `p`.
POINT DevicePixelOf(POINT p, float scale) {
  return POINT{static_cast<LONG>(std::floor((static_cast<float>(p.x) + 0.5f) * scale)),
               static_cast<LONG>(std::floor((static_cast<float>(p.y) + 0.5f) * scale))};
}

// The device centre of a logical rectangle.
POINT DeviceCentre(const RectF& r, float scale) { return DevicePoint(r.x + r.width / 2, r.y + r.height / 2, scale); }

SIZE ClientSize(HWND host) {
  RECT r{};
  GetClientRect(host, &r);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

bool IsSelfOrInside(const Ex_Control* found, const Ex_Control* control) {
  for (const Ex_Control* c = found; c; c = c->parent) {
    if (c == control) return true;
  }
  return false;
}

// Tells the window its screen changed to `dpi`, with the suggested window
// rectangle Windows would send (same top-left, the design size at that
// scale), and lets it settle.
void ChangeDpi(HWND host, UINT dpi) {
  RECT now{};
  GetWindowRect(host, &now);
  const float scale = ScaleOf(dpi);
  RECT suggested{now.left, now.top, now.left + Device(kHostWidth, scale), now.top + Device(kHostHeight, scale)};
  SendMessageW(host, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  PumpFor(150);
}

// The DPI to compare this run's with: 96 (the design) unless this run is at 96.
UINT OtherDpi() { return ProcessDpi() == 96 ? 192 : 96; }

struct PlacedControl {
  const char* name;
  Ex_Control* control;
  RectF place;
};

class MainWindowDpiTest : public MainWindowTest {
 protected:
  static float Scale() { return App().mainWindow->dpiScale; }

  std::vector<PlacedControl> Controls() {
    return {{"result list", App().resultList.get(), kResultList},
            {"keyword caption", App().keywordCaption.get(), kKeywordCaption},
            {"count caption", App().countCaption.get(), kCountCaption},
            {"first service", App().serviceRadio1.get(), kServiceRadio1},
            {"second service", App().serviceRadio2.get(), kServiceRadio2},
            {"third service", App().serviceRadio3.get(), kServiceRadio3},
            {"custom service", App().customRadio.get(), kCustomRadio},
            {"domain box", App().domainEdit.get(), kDomainEdit},
            {"keyword box", App().keywordEdit.get(), kKeywordEdit},
            {"count box", App().countEdit.get(), kCountEdit},
            {"search button", App().searchButton.get(), kSearchButton},
            {"promotion", App().promoLabel.get(), kPromoLabel},
            {"status line", App().statusLabel.get(), kStatusLabel}};
  }

  // The control the window routes a mouse move at device point `p` to.
  Ex_Control* HoverAt(POINT p) {
    driver::MoveToDevice(p.x, p.y);
    return App().mainWindow->HoverControl();
  }

  // Every control, and the caption buttons, take the pointer over the
  // device pixels of their logical place times the scale, at the scale the
  // window has now: a mouse move at the device pixel that covers a logical
  // point near each corner (and the centre) reaches the control the
  // window's own hit test finds at that logical point (where controls
  // overlap, the upper one).
  void ExpectEveryControlUnderItsDevicePixels() {
    const float s = Scale();
    App().mainWindow->TreatLeaveTrackingAsRequested();
    for (const PlacedControl& c : Controls()) {
      EXPECT_EQ(c.control->rect, c.place) << c.name << ": the layout stays logical";
      const RectF& r = c.place;
      // Its bitmap holds the device pixels its edges, rounded, enclose.
      UINT bitmapWidth = 0;
      UINT bitmapHeight = 0;
      GdipGetImageWidth(c.control->bitmap.Get(), &bitmapWidth);
      GdipGetImageHeight(c.control->bitmap.Get(), &bitmapHeight);
      EXPECT_EQ(static_cast<int>(bitmapWidth), Device(r.x + r.width, s) - Device(r.x, s)) << c.name;
      EXPECT_EQ(static_cast<int>(bitmapHeight), Device(r.y + r.height, s) - Device(r.y, s)) << c.name;
      const float right = r.x + r.width - 2;
      const float bottom = r.y + r.height - 2;
      const float middleX = std::floor(r.x + r.width / 2);
      const float middleY = std::floor(r.y + r.height / 2);
      Ex_Control* const middle = Ex_Window::ControlAtPoint(App().mainWindow->lastChild, static_cast<int>(middleX),
                                                           static_cast<int>(middleY));
      EXPECT_TRUE(IsSelfOrInside(middle, c.control)) << c.name << " is on top at its centre";
      for (const POINT logical : {POINT{static_cast<LONG>(r.x + 1), static_cast<LONG>(r.y + 1)},
                                  POINT{static_cast<LONG>(right), static_cast<LONG>(r.y + 1)},
                                  POINT{static_cast<LONG>(r.x + 1), static_cast<LONG>(bottom)},
                                  POINT{static_cast<LONG>(right), static_cast<LONG>(bottom)},
                                  POINT{static_cast<LONG>(middleX), static_cast<LONG>(middleY)}}) {
        Ex_Control* const expected = Ex_Window::ControlAtPoint(App().mainWindow->lastChild, logical.x, logical.y);
        const POINT p = DevicePixelOf(logical, s);
        EXPECT_EQ(HoverAt(p), expected) << c.name << ": logical (" << logical.x << ", " << logical.y
                                        << ") is device (" << p.x << ", " << p.y << ") at scale " << s;
      }
    }
    for (int kind : {caption_kind::kMenu, caption_kind::kSettings, caption_kind::kMinimize, caption_kind::kClose}) {
      Ex_CaptionButton* button = CaptionButton(kind);
      ASSERT_NE(button, nullptr);
      EXPECT_TRUE(IsSelfOrInside(HoverAt(DeviceCentre(button->rect, s)), button)) << "caption button " << kind;
    }
    driver::MoveToDevice(Device(kHostWidth / 2.0f, s), Device(kHostHeight - 4.0f, s));
  }
};

}  // namespace

// Each _dpi entry really runs at its DPI, and the window takes it up.
TEST_F(MainWindowDpiTest, TheWindowRunsAtThePrefixDpi) {
  Open(showcase_engine::Engine());
  if (const char* wanted = std::getenv("NETDISK_DPI")) {
    EXPECT_EQ(ProcessDpi(), static_cast<UINT>(std::atoi(wanted))) << "the prefix's LogPixels reached the process";
  }
  EXPECT_EQ(DpiForWindow(host), ProcessDpi());
  EXPECT_FLOAT_EQ(Scale(), ScaleOf(ProcessDpi()));
}

TEST_F(MainWindowDpiTest, ClientAreaIsTheDesignSizeTimesTheScale) {
  Open(showcase_engine::Engine());
  const float s = ScaleOf(ProcessDpi());
  const SIZE client = ClientSize(host);
  EXPECT_NEAR(client.cx, kHostWidth * s, 1.0) << "at " << ProcessDpi() << " DPI";
  EXPECT_NEAR(client.cy, kHostHeight * s, 1.0);
  EXPECT_EQ(App().mainWindow->windowSize.width, kHostWidth) << "the window's own size stays logical";
  EXPECT_EQ(App().mainWindow->windowSize.height, kHostHeight);
  RECT onScreen{};
  GetWindowRect(host, &onScreen);
  EXPECT_LE(onScreen.right, GetSystemMetrics(SM_CXSCREEN)) << "the window fits the screen";
  EXPECT_LE(onScreen.bottom, GetSystemMetrics(SM_CYSCREEN));
}

TEST_F(MainWindowDpiTest, EveryControlTakesThePointerOverItsScaledPlace) {
  Open(showcase_engine::Engine());
  ExpectEveryControlUnderItsDevicePixels();
}

// Clicks at device coordinates reach the control drawn there: the keyword
// box, a radio, the search button, a list row.
TEST_F(MainWindowDpiTest, ClicksAtScaledPlacesReachTheirControls) {
  Open(showcase_engine::Engine(10, 30));
  const float s = Scale();
  const auto click = [](POINT p) { driver::ClickDevice(p.x, p.y); };

  click(DeviceCentre(kKeywordEdit, s));
  EXPECT_TRUE(App().keywordEdit->HasFocus());
  driver::Type("k");
  EXPECT_EQ(App().keywordEdit->Text(), "k");

  // Near the right end of the third radio: in design pixels that point
  // lies on the custom radio.
  click(DevicePoint(kServiceRadio3.x + kServiceRadio3.width - 4, kServiceRadio3.y + 10, s));
  EXPECT_TRUE(App().serviceRadio3->Checked());
  EXPECT_FALSE(App().serviceRadio1->Checked() || App().customRadio->Checked());

  click(DevicePoint(kSearchButton.x + kSearchButton.width - 4, kSearchButton.y + kSearchButton.height - 4, s));
  ASSERT_TRUE(driver::Await([] { return App().RunningSearches() == 0 && App().resultList->GetItemCount() == 30; },
                            20000))
      << "the search button took the click";

  const POINT row = driver::RowPoint(3);
  click(DevicePoint(static_cast<float>(row.x), static_cast<float>(row.y), s));
  EXPECT_EQ(App().resultList->SelectedItem(), 3);
  const POINT fifth = driver::RowPoint(5);
  const POINT at = DevicePoint(static_cast<float>(fifth.x), static_cast<float>(fifth.y), s);
  driver::DoubleClickDevice(at.x, at.y);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], showcase_engine::LinkOf(5));
}

// Pixels drawn at the scaled places: a sample at logical point p in the
// window at this run's DPI has the colour the design (96 DPI) has at p.
// The design picture is the same window told it moved to a 96-DPI screen
// (192 in the run at 96: then the design is this run's).
TEST_F(MainWindowDpiTest, PixelsLandAtTheScaledPlaces) {
  Open(showcase_engine::Engine(10, 30));
  TypeInto(kKeywordEdit, "k");
  ASSERT_TRUE(SearchAndWait());
  ASSERT_EQ(App().resultList->GetItemCount(), 30);
  App().resultList->SelectedItem(3);
  App().mainWindow->TreatLeaveTrackingAsRequested();
  // The pointer where nothing takes it at the window's scale, and every fade ended.
  const auto settle = [] {
    driver::MoveToDevice(Device(kHostWidth / 2.0f, Scale()), Device(kHostHeight - 4.0f, Scale()));
    PumpFor(400);
  };

  const RectF row3 = App().resultList->GetItemRect(3);
  const RectF& list = App().resultList->rect;
  const RectF& view = App().resultList->viewRect;
  const float rowMiddle = list.y + view.y + row3.y + row3.height / 2;
  const float rowBottom = list.y + view.y + row3.y + row3.height - 2;
  struct Sample {
    const char* what;
    float x, y;
  };
  // Flat areas, some near an element's far edge, so that a drawing at the
  // design size misses them at a larger scale.
  const Sample samples[] = {
      {"caption strip, top", 250, 10},
      {"caption strip, lower part", 250, 30},
      {"search button face, top left", kSearchButton.x + 4, kSearchButton.y + 4},
      {"left of the search button", kSearchButton.x - 4, kSearchButton.y + 4},
      {"search button face, bottom right", kSearchButton.x + kSearchButton.width - 5,
       kSearchButton.y + kSearchButton.height - 5},
      {"selected row, middle", list.x + view.x + 4, rowMiddle},
      {"selected row, bottom", list.x + view.x + 4, rowBottom},
      {"the row under it", list.x + view.x + 4, rowBottom + 5},
      {"below the caption strip", 250, kKeywordEdit.y + 1},
  };
  const auto read = [&](float scale) {
    settle();
    std::vector<std::uint32_t> colours;
    for (const Sample& sample : samples) {
      const POINT p = DevicePoint(sample.x, sample.y, scale);
      colours.push_back(ScreenPixel(host, p.x, p.y));
    }
    return colours;
  };
  const UINT runDpi = ProcessDpi();
  const std::vector<std::uint32_t> here = read(Scale());
  ChangeDpi(host, OtherDpi());
  ASSERT_FLOAT_EQ(Scale(), ScaleOf(OtherDpi()));
  const std::vector<std::uint32_t> there = read(Scale());
  for (std::size_t i = 0; i < std::size(samples); ++i) {
    EXPECT_TRUE(ColourNear(here[i], there[i], 24, false))
        << samples[i].what << " at " << runDpi << " DPI against " << OtherDpi() << " DPI";
  }
  // The samples tell the parts apart.
  EXPECT_FALSE(ColourNear(there[1], there[8], 24, false)) << "caption strip against the background below it";
  EXPECT_FALSE(ColourNear(there[6], there[7], 16, false)) << "selected row against the next one";
}

// Texts cover the scaled place of their design ink: the bounding box of a
// text's dark pixels, in logical pixels, is the design's (the status line
// and the search button's caption).
TEST_F(MainWindowDpiTest, TextsLandAtTheScaledPlaces) {
  Open(showcase_engine::Engine());
  const struct {
    const char* what;
    RectF place;
  } texts[] = {{"status line", kStatusLabel}, {"search button", kSearchButton}};
  // The ink's box in logical pixels (as fractions); empty when there is none.
  const auto inkBox = [&](const RectF& place) {
    const float s = Scale();
    const RECT area{Device(place.x, s), Device(place.y, s), Device(place.x + place.width, s),
                    Device(place.y + place.height, s)};
    const std::vector<std::uint32_t> pixels = testing_support::ScreenPixels(host, area);
    const int width = area.right - area.left;
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      const std::uint32_t c = pixels[i];
      const unsigned luma = (((c >> 16) & 0xFF) * 3 + ((c >> 8) & 0xFF) * 6 + (c & 0xFF)) / 10;
      if (luma >= 100) continue;
      const int x = area.left + static_cast<int>(i) % width;
      const int y = area.top + static_cast<int>(i) / width;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    }
    return RectF{left / s, top / s, (right - left) / s, (bottom - top) / s};
  };
  std::vector<RectF> here;
  for (const auto& text : texts) here.push_back(inkBox(text.place));
  const UINT runDpi = ProcessDpi();
  ChangeDpi(host, OtherDpi());
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    const RectF there = inkBox(texts[i].place);
    ASSERT_GT(here[i].width, 0) << texts[i].what << " shows text";
    ASSERT_GT(there.width, 0) << texts[i].what << " shows text";
    // Glyphs hinted at another size differ by a pixel or so per edge and
    // grow a little unevenly along the line.
    const float slack = 2.0f + here[i].width * 0.08f;
    EXPECT_NEAR(here[i].x, there.x, slack) << texts[i].what << " at " << runDpi << " against " << OtherDpi() << " DPI";
    EXPECT_NEAR(here[i].y, there.y, 2.0f) << texts[i].what;
    EXPECT_NEAR(here[i].x + here[i].width, there.x + there.width, slack) << texts[i].what;
    EXPECT_NEAR(here[i].y + here[i].height, there.y + there.height, 2.0f) << texts[i].what;
  }
}

// The popups of the window (a message box, the row menu) open at the
// window's scale: their client area is their logical size times it, and
// the menu opens at the device point that was clicked.
TEST_F(MainWindowDpiTest, PopupsOpenAtTheWindowsScale) {
  Open(showcase_engine::Engine(10, 30));
  struct Popup {
    bool seen = false;
    float scale = 0;
    SIZE client{};
    WindowSize logical{};
    RECT onScreen{};
  };
  const auto inspect = [](Popup& popup) {
    const std::vector<HWND> windows = driver::OtherToolkitWindows();
    if (windows.empty()) return;
    const HWND window = windows.front();
    const auto* toolkitWindow = static_cast<const Ex_Window*>(GetPropW(window, L"Ex_Wnd_Control"));
    if (toolkitWindow) {
      popup.seen = true;
      popup.scale = toolkitWindow->dpiScale;
      popup.logical = toolkitWindow->windowSize;
      popup.client = ClientSize(window);
      GetWindowRect(window, &popup.onScreen);
    }
    driver::Key(VK_ESCAPE, window);
  };
  const float s = Scale();

  Popup box;
  driver::Later(300, [&] { inspect(box); });
  const POINT search = DeviceCentre(kSearchButton, s);
  driver::ClickDevice(search.x, search.y);  // no keyword: the box says so
  driver::Await([&] { return box.seen && driver::OtherToolkitWindows().empty(); }, 5000);
  ASSERT_TRUE(box.seen);
  EXPECT_FLOAT_EQ(box.scale, s) << "message box";
  EXPECT_NEAR(box.client.cx, box.logical.width * s, 1.0) << "message box";
  EXPECT_NEAR(box.client.cy, box.logical.height * s, 1.0) << "message box";

  TypeInto(kKeywordEdit, "k");
  ASSERT_TRUE(SearchAndWait());
  Popup menu;
  driver::Later(300, [&] { inspect(menu); });
  const POINT row = driver::RowPoint(4);
  const POINT at = DevicePoint(static_cast<float>(row.x), static_cast<float>(row.y), s);
  driver::MoveToDevice(at.x, at.y);
  PostMessageW(host, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
  PostMessageW(host, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  driver::Await([&] { return menu.seen && driver::OtherToolkitWindows().empty(); }, 5000);
  ASSERT_TRUE(menu.seen);
  EXPECT_FLOAT_EQ(menu.scale, s) << "row menu";
  EXPECT_NEAR(menu.client.cx, menu.logical.width * s, 1.0) << "row menu";
  EXPECT_NEAR(menu.client.cy, menu.logical.height * s, 1.0) << "row menu";
  POINT clicked = at;
  ClientToScreen(host, &clicked);
  EXPECT_NEAR(menu.onScreen.left, clicked.x, 1.0) << "the menu opens where the row was clicked";
  EXPECT_NEAR(menu.onScreen.top, clicked.y, 1.0);
}

// A live window moved to a 144-DPI screen and back, over and over, lays
// itself out anew each time and leaves no GDI or USER object behind.
TEST_F(MainWindowDpiTest, DpiChangesOnALiveWindowRelayItWithoutALeak) {
  Open(showcase_engine::Engine(10, 30));
  TypeInto(kKeywordEdit, "k");
  ASSERT_TRUE(SearchAndWait());
  const UINT home = ProcessDpi();
  const UINT away = home == 144 ? 192 : 144;
  const auto roundTrip = [&] {
    for (UINT dpi : {away, home}) {
      ChangeDpi(host, dpi);
      const SIZE client = ClientSize(host);
      EXPECT_NEAR(client.cx, kHostWidth * ScaleOf(dpi), 1.0) << "client width after the change to " << dpi;
      EXPECT_NEAR(client.cy, kHostHeight * ScaleOf(dpi), 1.0) << "client height after the change to " << dpi;
      EXPECT_FLOAT_EQ(Scale(), ScaleOf(dpi));
    }
  };
  roundTrip();  // the first trip makes what every later one reuses
  roundTrip();
  const testing_support::GuiObjectCounts before = testing_support::ReadGuiObjectCounts();
  for (int i = 0; i < 4; ++i) roundTrip();
  const testing_support::GuiObjectCounts after = testing_support::ReadGuiObjectCounts();
  EXPECT_EQ(after.gdi, before.gdi);
  EXPECT_EQ(after.user, before.user);

  // Still the same window, working at the other DPI too.
  ChangeDpi(host, away);
  ExpectEveryControlUnderItsDevicePixels();
  EXPECT_EQ(App().resultList->GetItemCount(), 30);
  ChangeDpi(host, home);
  ExpectEveryControlUnderItsDevicePixels();
}
