// The full render copies the picture kept for the same inputs
// (window_picture_cache.h) instead of drawing it. The copy is compared pixel
// for pixel with the picture drawn directly, at 96 DPI and at 144 DPI (the
// window sent WM_DPICHANGED), and every input the drawing reads makes a
// render that could have copied draw anew.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/pump.h"
#include "tests/window_host/host_fixture.h"
#include "ui/core/window_picture_cache.h"
#include "ui/gfx/argb_color.h"
#include "ui/gfx/shapes.h"

namespace window_host_tests {
namespace {

// Shared starting colour for every look, so a window and its twin draw from the same inputs unless
// a look changes one.
constexpr COLORREF kSteel = RGB(40, 120, 200);

// Reads a surface's pixels straight from its bits pointer, giving a copy that later renders cannot
// alter.
std::vector<std::uint32_t> Pixels(const MemorySurface& surface) {
  // GDI may batch drawing calls, so it is flushed first; otherwise the bits could miss work that
  // has not yet reached the surface.
  GdiFlush();
  // The count is computed in size_t before the copy, so the product of width and height is not
  // taken in int.
  return std::vector<std::uint32_t>(surface.bits, surface.bits + static_cast<size_t>(surface.width) * surface.height);
}

// Empty when both hold the same pixels; else where they first differ.
std::string Difference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  // Differing sizes are reported before the loop, so the loop never indexes past the shorter
  // vector.
  if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) {
      char text[96];
      // For example, a mismatch at index 12 prints as "pixel 12: FF2878C8 against 00000000"; the
      // 96-byte buffer holds the longest such text.
      std::snprintf(text, sizeof text, "pixel %zu: %08X against %08X", i, a[i], b[i]);
      return text;
    }
  }
  // The empty string is the match result, so EXPECT_EQ against "" prints the first mismatch when a
  // test fails.
  return {};
}

// Draws a red band across the top: what a paint hook with a picture key may draw.
void RedBand(HWND, GpGraphics* graphics, int width, int) {
  // For a window of width w, the opaque band covers x 20 to w - 20 and y 20 to 50.
  UniqueGpBrush brush = draw::CreateSolidBrush(0xFFC03020);
  GdipFillRectangle(graphics, brush.Get(), 20, 20, static_cast<float>(width - 40), 30);
}

// Has the same width as RedBand but sits 40 pixels lower and is blue, so switching the hook from
// RedBand to BlueBand changes pixels in both bands.
void BlueBand(HWND, GpGraphics* graphics, int width, int) {
  UniqueGpBrush brush = draw::CreateSolidBrush(0xFF2030C0);
  GdipFillRectangle(graphics, brush.Get(), 20, 60, static_cast<float>(width - 40), 30);
}

// Kept for the whole run: options hold a span of it.
const std::vector<std::uint8_t>& Picture() {
  // The function-local static is built on the first call and kept until exit. Red rises from 0 at
  // x 0 to 254 at x 299 (299 * 255 / 300 = 254). Green falls from 200 at y 0 to 101 at y 199, and
  // blue stays at 90.
  static const std::vector<std::uint8_t> picture =
      MakeBmp(300, 200, [](int x, int y) { return RGB(x * 255 / 300, 200 - y / 2, 90); });
  return picture;
}

// One look under test: a name for the test instance, a factory for its options and the key used
// with RedBand.
struct LookCase {
  const char* name;
  // A factory rather than a value, so the first window and its twin each get options built the
  // same way.
  std::function<WindowCreateOptions()> options;
  std::uint64_t hookKey;  // 0: no paint hook
};

// No caption, so each look below changes one input from a window without caption controls.
WindowCreateOptions Plain() {
  WindowCreateOptions options;
  options.backgroundColour = kSteel;
  options.captionFlags = 0;
  return options;
}

// Each entry changes one input from Plain. Combined with the two DPIs, these give twelve test
// instances.
const LookCase kLooks[] = {
    {"Colour", Plain, 0},
    {"Square", [] { WindowCreateOptions o = Plain(); o.frameStyle = window_frame::kSquare; return o; }, 0},
    {"FeatheredPicture", [] { WindowCreateOptions o = Plain(); o.backgroundImage = Picture(); return o; }, 0},
    {"LayeredWithShadow", [] { WindowCreateOptions o = Plain(); o.layeredAlpha = 230; return o; }, 0},
    {"HookWithKey", Plain, 41},
    {"CaptionBar", [] { WindowCreateOptions o = Plain(); o.captionFlags = 1024; return o; }, 0},
};

// Adds a twin window on a host of its own beside the fixture's window, so a second window with
// identical inputs can be checked against the first.
class WindowPictureTest : public HostWindowTest, public ::testing::WithParamInterface<std::tuple<LookCase, UINT>> {
 protected:
  // A second window of the same look on a host of its own.
  bool CreateTwin(const LookCase& look) {
    // The twin host has the same size as the first host, so both windows render at the same
    // dimensions.
    twinHost = testing_support::MakeHostWindow(kWidth, kHeight, WS_POPUP, "test host", POINT{520, 60});
    // The hook is set before Create, as in the test body, so the creation render already includes
    // RedBand.
    if (look.hookKey) twin.SetPaintHook(RedBand, look.hookKey);
    // If the host could not be made, the short circuit skips Create and returns false.
    return twinHost && twin.Create(twinHost.Get(), look.options());
  }

  // Simulates a monitor DPI change by sending WM_DPICHANGED directly. At 96 nothing is sent, so
  // the window keeps its created scale.
  static void MoveToDpi(HWND hwnd, UINT dpi) {
    if (dpi == 96) return;
    RECT now{};
    GetWindowRect(hwnd, &now);
    // The multiplication comes before the division by 96, so at 144 a 400-pixel width becomes 600.
    const int width = static_cast<int>(kWidth * dpi / 96);
    const int height = static_cast<int>(kHeight * dpi / 96);
    // Keeps the top-left corner and scales only the size.
    RECT suggested{now.left, now.top, now.left + width, now.top + height};
    // wParam carries the same DPI in both words. The suggested rectangle lives on the stack, which
    // works because SendMessageW returns only after the handler has run.
    SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    // Handles messages posted while the DPI change was being processed, before the test reads
    // dpiScale.
    testing_support::PumpPending();
  }

  // The twin host is destroyed and its messages handled first, so the twin's teardown runs while
  // the base fixture is still set up.
  void TearDown() override {
    twinHost.Reset();
    testing_support::PumpPending();
    HostWindowTest::TearDown();
  }

  UniqueWindow twinHost;
  Ex_Window twin;
};

// The first window draws its pictures. The twin, with identical inputs and DPI, must copy them,
// matching pixel for pixel.
TEST_P(WindowPictureTest, ACopiedPictureIsTheDrawnOnePixelForPixel) {
  const auto& [look, dpi] = GetParam();
  // Without this, the first window could copy a picture kept by an earlier test instance, and
  // `drawn` would not be a drawing.
  SharedWindowPictures().Clear();
  if (look.hookKey) window->SetPaintHook(RedBand, look.hookKey);
  ASSERT_TRUE(CreateWindowOn(look.options()));
  MoveToDpi(host, dpi);
  // The scale is 1.0 at 96 and 1.5 at 144.
  ASSERT_EQ(window->dpiScale, dpi / 96.0f);
  const std::vector<std::uint32_t> drawn = Pixels(window->backgroundSurface);
  const std::vector<std::uint32_t> drawnComposed = Pixels(window->composeSurface);

  // The hit counter accumulates, so only the twin's increase is checked.
  const std::size_t hitsBefore = SharedWindowPictures().Hits();
  ASSERT_TRUE(CreateTwin(look));
  MoveToDpi(twinHost.Get(), dpi);
  ASSERT_EQ(twin.dpiScale, dpi / 96.0f);
  // One hit is expected at 96 and two at 144.
  EXPECT_EQ(SharedWindowPictures().Hits(), hitsBefore + (dpi == 96 ? 1u : 2u)) << "the twin copied its pictures";
  EXPECT_EQ(Difference(Pixels(twin.backgroundSurface), drawn), "");
  EXPECT_EQ(Difference(Pixels(twin.composeSurface), drawnComposed), "");

  // The copy still gives a non-layered window its native region.
  UniqueRegion drawnRegion(CreateRectRgn(0, 0, 0, 0));
  UniqueRegion copiedRegion(CreateRectRgn(0, 0, 0, 0));
  // GetWindowRgn returns the region's kind, or ERROR when the window has no region, as for the
  // layered look; both windows must agree.
  const int drawnKind = GetWindowRgn(host, drawnRegion.Get());
  EXPECT_EQ(GetWindowRgn(twinHost.Get(), copiedRegion.Get()), drawnKind);
  if (drawnKind != ERROR) {
    EXPECT_TRUE(EqualRgn(drawnRegion.Get(), copiedRegion.Get()));
  }

  // The same window rendered again copies too, and shows the same.
  window->RenderWindow(std::nullopt, std::nullopt, render_mode::kDeferred);
  // With nullopt for both picture and colour, the window keeps its inputs, so its key still
  // matches the kept picture.
  EXPECT_EQ(Difference(Pixels(window->backgroundSurface), drawn), "");
}

// Test names join the look and the DPI, for example FeatheredPictureAt144.
INSTANTIATE_TEST_SUITE_P(Looks, WindowPictureTest, ::testing::Combine(::testing::ValuesIn(kLooks), ::testing::Values(96u, 144u)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "At" +
                                  std::to_string(std::get<1>(info.param));
                         });

class WindowPictureInputTest : public HostWindowTest {};

// Each change makes the window look different; the render after it must
// show what a render with nothing kept draws.
TEST_F(WindowPictureInputTest, EveryInputOfTheDrawingDrawsAnew) {
  const std::vector<std::uint8_t>& picture = Picture();
  // Red is 250, green equals x (0 to 199) and blue is 20, so it differs from Picture() almost
  // everywhere.
  const std::vector<std::uint8_t> otherPicture = MakeBmp(200, 120, [](int x, int) { return RGB(250, x, 20); });
  // Each change supplies either a field change through apply, or a colour or new picture passed to
  // RenderWindow.
  struct Change {
    const char* name;
    std::function<void(Ex_Window&)> apply;
    std::optional<COLORREF> colour;
    bool newPicture;
  };
  // Changes build on each other, so each is measured against what the previous ones left. Each one
  // alters one input that the drawing reads.
  const Change changes[] = {
      {"colour", [](Ex_Window&) {}, RGB(10, 160, 60), false},
      {"picture", [](Ex_Window&) {}, std::nullopt, true},
      {"shadow colour", [](Ex_Window& w) { w.SetShadowColour(RGB(255, 0, 0)); }, std::nullopt, false},
      {"layered alpha", [](Ex_Window& w) { w.layeredAlpha = 180; }, std::nullopt, false},
      {"frame style", [](Ex_Window& w) { w.frameStyle = window_frame::kSquare; }, std::nullopt, false},
      {"feathering", [](Ex_Window& w) { w.featherImageEdges = false; }, std::nullopt, false},
      {"layout", [](Ex_Window& w) { w.backgroundLayout = background_layout::kCentre; }, std::nullopt, false},
      {"hook key", [](Ex_Window& w) { w.SetPaintHook(BlueBand, 2); }, std::nullopt, false},
  };
  // Layered alpha, a picture and a keyed hook are all switched on, so the shadow, feathering,
  // layout and hook key changes each have something to affect.
  WindowCreateOptions options = Plain();
  options.layeredAlpha = 230;
  options.backgroundImage = picture;
  window->SetPaintHook(RedBand, 1);
  ASSERT_TRUE(CreateWindowOn(options));
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    // Captured before the change, as the reference the changed render must differ from.
    const std::vector<std::uint32_t> before = Pixels(window->backgroundSurface);
    change.apply(*window);
    const std::optional<WindowImageBytes> bytes =
        change.newPicture ? std::optional<WindowImageBytes>(otherPicture) : std::nullopt;
    window->RenderWindow(bytes, change.colour, render_mode::kDeferred);
    const std::vector<std::uint32_t> rendered = Pixels(window->backgroundSurface);
    // If the render had copied a picture whose key ignored this input, it would equal `before`.
    EXPECT_NE(Difference(rendered, before), "") << "the change shows";
    // With nothing kept, the next render must draw. It has to match `rendered`, so `rendered` was
    // not a copy of a stale picture.
    SharedWindowPictures().Clear();
    window->RenderWindow(std::nullopt, std::nullopt, render_mode::kDeferred);
    EXPECT_EQ(Difference(rendered, Pixels(window->backgroundSurface)), "");
  }
}

TEST_F(WindowPictureInputTest, AHookWithoutAKeyIsDrawnOnEveryRender) {
  int calls = 0;
  window->SetPaintHook([&](HWND hwnd, GpGraphics* graphics, int width, int height) {
    ++calls;
    RedBand(hwnd, graphics, width, height);
  });
  ASSERT_TRUE(CreateWindowOn(Plain()));
  window->RenderWindow(std::nullopt, std::nullopt, render_mode::kDeferred);
  window->RenderWindow(std::nullopt, std::nullopt, render_mode::kDeferred);
  // Three calls: the creation render plus the two explicit renders. A hook without a key runs
  // every time instead of being copied.
  EXPECT_EQ(calls, 3);
}

TEST(WindowPictureCacheTest, KeepsWithinItsBoundsAndDropsTheLeastRecentlyUsed) {
  // Holds at most two pictures and 64 bytes. At four bytes a pixel, a 4-pixel picture takes 16
  // bytes and a 17-pixel one takes 68.
  WindowPictureCache cache(2, 64);
  // Keys differ only by width, so each width names its own entry.
  auto key = [](int width) {
    WindowPictureKey k;
    k.width = width;
    k.height = 1;
    return k;
  };
  const std::vector<std::uint32_t> four(4, 7u);
  std::vector<std::uint32_t> out(4, 0u);
  cache.Keep(key(4), four.data(), 4);
  cache.Keep(key(5), four.data(), 4);
  EXPECT_TRUE(cache.CopyTo(key(4), out.data(), 4));  // 4 is now the more recent
  EXPECT_EQ(out, four);
  // A third picture exceeds the count of two. Key 5, untouched since it was kept, is the one
  // dropped.
  cache.Keep(key(6), four.data(), 4);
  EXPECT_EQ(cache.Count(), 2u);
  EXPECT_FALSE(cache.CopyTo(key(5), out.data(), 4)) << "the least recently used went";
  EXPECT_TRUE(cache.CopyTo(key(4), out.data(), 4));
  // The key is present, but a 3-pixel destination does not match the kept 4 pixels, so CopyTo
  // fails.
  EXPECT_FALSE(cache.CopyTo(key(4), out.data(), 3)) << "a surface of another size takes nothing";
  const std::vector<std::uint32_t> large(17, 1u);
  cache.Keep(key(17), large.data(), large.size());
  // 68 bytes exceeds the 64-byte budget, so nothing can be copied for key 17.
  EXPECT_FALSE(cache.CopyTo(key(17), std::vector<std::uint32_t>(17).data(), 17)) << "larger than the byte budget";
  // The byte budget drops the least recently used picture (6) for a new one.
  const std::vector<std::uint32_t> ten(10, 2u);
  // Keys 6 and 4 take 32 bytes; adding 40 makes 72, over the 64-byte budget. Key 6, less recently
  // used than key 4, is dropped.
  cache.Keep(key(10), ten.data(), ten.size());
  EXPECT_FALSE(cache.CopyTo(key(6), out.data(), 4));
  EXPECT_TRUE(cache.CopyTo(key(4), out.data(), 4));
  EXPECT_EQ(cache.Count(), 2u);
}

}  // namespace
}  // namespace window_host_tests
