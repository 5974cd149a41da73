// Toolkit start-up: GDI+, default font and cursor, the window class, font helpers.
#include <gtest/gtest.h>

#include "tests/support/text.h"
#include "base/handles.h"
#include "base/text_codec.h"
#include "ui/core/toolkit.h"
#include "ui/host/toolkit_startup.h"

using testing_support::Gbk;

namespace {

// Every test in this suite reads the shared resources that ToolkitStartup builds, so the fixture
// runs it once per suite rather than once per test.
class ToolkitTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ToolkitStartup(); }
};

// Sets the system caption font face for the duration of a test (not persisted).
class CaptionFontOverride {
 public:
  // Starts from the metrics in effect now and changes only the caption face, which is cut to
  // LF_FACESIZE - 1 characters; every other metric is written back as it was read. The last
  // argument of 0 means the change is neither saved to the user profile nor broadcast.
  explicit CaptionFontOverride(const wchar_t* face) {
    saved_.cbSize = Size();
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, Size(), &saved_, 0);
    NONCLIENTMETRICSW changed = saved_;
    wcsncpy(changed.lfCaptionFont.lfFaceName, face, LF_FACESIZE - 1);
    ok_ = SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, Size(), &changed, 0) != FALSE;
  }
  // Puts the saved metrics back even when Applied() is false.
  ~CaptionFontOverride() { SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, Size(), &saved_, 0); }
  bool Applied() const { return ok_; }

 private:
  // This is the structure size up to iPaddedBorderWidth, so that field is left out. The same size
  // is used as cbSize and as the size argument of both the get and set calls.
  static UINT Size() { return offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth); }
  NONCLIENTMETRICSW saved_{};
  bool ok_ = false;
};

}  // namespace

TEST_F(ToolkitTest, StartupBuildsTheSharedResources) {
  EXPECT_NE(Toolkit().gdiplusToken, 0u);
  EXPECT_GT(OsMajorVersion(), 0);
  ASSERT_NE(DefaultFont(), nullptr);
  EXPECT_EQ(FontFamilyName(DefaultFont()).empty(), false);
  float size = 0;
  GdipGetFontSize(DefaultFont(), &size);
  // Startup creates the default font at 12 units.
  EXPECT_FLOAT_EQ(size, 12.0f);
  EXPECT_EQ(DefaultCursor(), LoadCursorW(nullptr, IDC_ARROW));

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  // The class must be registered in the executable's own module instance.
  ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), kToolkitWindowClass, &wc));
  EXPECT_EQ(wc.style, static_cast<UINT>(CS_DBLCLKS));
  EXPECT_EQ(wc.hCursor, DefaultCursor());
  EXPECT_NE(wc.hIcon, nullptr) << "icon 129";
  EXPECT_EQ(wc.hIcon, ClassIcon());

  // wc was filled before this second call, so the comparison shows that the icon ClassIcon()
  // returns is the same one after startup runs again.
  ToolkitStartup();  // a second call changes nothing
  EXPECT_EQ(wc.hIcon, ClassIcon());
}

// "宋体" passes through Gbk, so the name reaches CreateFontByName in code page 936.
TEST_F(ToolkitTest, DefaultFontIsSongTiWhenInstalled) {
  // The test prefix maps "宋体" to the installed CJK font.
  UniqueGpFont font = CreateFontByName(Gbk("宋体"), 12.0f, 0);
  ASSERT_TRUE(font);
  EXPECT_EQ(FontFamilyName(DefaultFont()), FontFamilyName(font.Get()));
}

TEST_F(ToolkitTest, DefaultFontFallsBackToTheNextCandidate) {
  // Names are tried in order and the first family that can be created wins. When none can be
  // created, the returned handle is empty.
  UniqueGpFont font = CreateFirstAvailableFont({"No Such Family 0x5A", "Tahoma"});
  ASSERT_TRUE(font);
  EXPECT_EQ(FontFamilyName(font.Get()), "Tahoma");
  EXPECT_FALSE(CreateFirstAvailableFont({"No Such Family 0x5A"}));
}

TEST_F(ToolkitTest, UiFontNameReplacesTahomaWithSongTi) {
  // With the caption face set to Tahoma, both the Caption kind and the call without an argument
  // give "宋体".
  CaptionFontOverride tahoma(L"Tahoma");
  ASSERT_TRUE(tahoma.Applied());
  EXPECT_EQ(UiFontName(UiFontKind::Caption), Gbk("宋体"));
  EXPECT_EQ(UiFontName(), Gbk("宋体"));
}

TEST_F(ToolkitTest, UiFontNameKeepsAUsableFace) {
  CaptionFontOverride face(L"Tahoma Bold Nonexistent");
  ASSERT_TRUE(face.Applied());
  // A face GDI+ cannot use falls back to "宋体".
  EXPECT_EQ(UiFontName(UiFontKind::Caption), Gbk("宋体"));
  // The menu font is not overridden, so whatever face it names must be non-empty and must create a
  // font.
  const std::string menu = UiFontName(UiFontKind::Menu);
  EXPECT_FALSE(menu.empty());
  EXPECT_TRUE(CreateFontByName(menu, 12.0f, 0));
}

TEST_F(ToolkitTest, CreateFontByNameFallsBackToTheDefaultFamily) {
  struct Case {
    std::string name;
    float size;
    int style;
  };
  // Each case uses a name that cannot be created: an unknown Latin name, an empty name and an
  // unknown GBK name. Each must fall back to the default family while keeping its requested size
  // and style (GDI+ style 1 is bold, 2 is italic).
  const Case cases[] = {{"No Such Family 0x5A", 14.0f, 0}, {"", 9.0f, 1}, {Gbk("不存在的字体"), 20.0f, 2}};
  for (const Case& c : cases) {
    UniqueGpFont font = CreateFontByName(c.name, c.size, c.style);
    ASSERT_TRUE(font) << c.name;
    EXPECT_EQ(FontFamilyName(font.Get()), FontFamilyName(DefaultFont())) << c.name;
    float size = 0;
    int style = -1;
    GdipGetFontSize(font.Get(), &size);
    GdipGetFontStyle(font.Get(), &style);
    EXPECT_FLOAT_EQ(size, c.size);
    EXPECT_EQ(style, c.style);
  }
  // A family that is installed is kept rather than replaced by the default.
  UniqueGpFont tahoma = CreateFontByName("Tahoma", 11.0f, 0);
  ASSERT_TRUE(tahoma);
  EXPECT_EQ(FontFamilyName(tahoma.Get()), "Tahoma");
}
