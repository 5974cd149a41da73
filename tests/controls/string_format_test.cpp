// Ex_StringFormat: every property round-trips, and ownership follows `owns`.
#include <gtest/gtest.h>

#include <functional>

#include "ui/gfx/string_format.h"
#include "ui/core/toolkit.h"
#include "ui/host/toolkit_startup.h"

namespace {

class StringFormatTest : public ::testing::Test {
 protected:
  // Runs once before the suite's first test, so every test below starts with the toolkit already
  // started.
  static void SetUpTestSuite() { ToolkitStartup(); }
};

using Property = int (Ex_StringFormat::*)(std::optional<int>);

// One row per property: the getter-setter reached through a member pointer, the value it reads
// right after Create, and the values to set in turn.
struct PropertyCase {
  const char* name;
  Property property;
  int valueAfterCreate;  // with flags 0x1000
  std::vector<int> values;
};

// The tests create with kStringFormatNoWrap, so the Flags row expects to read back exactly 0x1000,
// the flags handed to Create. Each sequence changes the value at every step, so a setter that
// ignores its argument fails somewhere.
const PropertyCase kProperties[] = {
    {"Align", &Ex_StringFormat::Align, 0, {1, 2, 0}},
    {"Trimming", &Ex_StringFormat::Trimming, 1, {0, 3, 5, 4, 2}},  // GDI+ starts with Character (1)
    {"HotkeyPrefix", &Ex_StringFormat::HotkeyPrefix, 0, {1, 2, 0}},
    {"Flags", &Ex_StringFormat::Flags, 0x1000, {0x6C00, 0x1000, 0x4000 | 0x1000, 0}},
};

TEST_F(StringFormatTest, EveryPropertyReadsBackWhatWasSet) {
  for (const PropertyCase& c : kProperties) {
    SCOPED_TRACE(c.name);
    Ex_StringFormat format;
    ASSERT_TRUE(format.Create(kStringFormatNoWrap));
    // Passing std::nullopt reads without setting; the same member acts as getter and setter.
    EXPECT_EQ((format.*c.property)(std::nullopt), c.valueAfterCreate);
    for (int value : c.values) {
      // A set call is expected to return the value now in effect, which must equal the argument
      // just given.
      EXPECT_EQ((format.*c.property)(value), value) << "set returns the current value";
      EXPECT_EQ((format.*c.property)(std::nullopt), value);
    }
  }
}

TEST_F(StringFormatTest, WithoutAFormatPropertiesAreZeroAndChangeNothing) {
  Ex_StringFormat format;
  EXPECT_EQ(format.GetHandle(), nullptr);
  // With no handle, every property must answer 0, even while being set to 2.
  for (const PropertyCase& c : kProperties) EXPECT_EQ((format.*c.property)(2), 0) << c.name;
  format.Delete();
  // Delete and TakeHandle must be harmless with no format; TakeHandle gives an empty holder,
  // checked through its bool conversion.
  EXPECT_FALSE(format.TakeHandle());
}

TEST_F(StringFormatTest, CreateUsesFlagsAndLanguage) {
  Ex_StringFormat format;
  // The optional second argument is the language; Owns is true unless false is passed as the third
  // argument.
  ASSERT_TRUE(format.Create(0x6C00, MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED)));
  EXPECT_TRUE(format.Owns());
  EXPECT_EQ(format.Flags(), 0x6C00);
  ASSERT_TRUE(format.Create(0));  // the first format is replaced (and deleted)
  EXPECT_NE(format.GetHandle(), nullptr);
  // Reading 0 proves that Flags now reads the second format, not the first.
  EXPECT_EQ(format.Flags(), 0);
}

// Reads a format's alignment straight from GDI+; Ok only while it exists.
bool AlignOf(GpStringFormat* format, int& align) {
  Gdiplus::StringAlignment value{};
  // Any status other than Ok leaves align untouched and makes the function return false.
  if (GdipGetStringFormatAlign(format, &value) != Gdiplus::Ok) return false;
  align = static_cast<int>(value);
  return true;
}

TEST_F(StringFormatTest, AFormatGivenAwaySurvivesTheObjectAndItsNextCreate) {
  UniqueGpStringFormat kept;
  {
    Ex_StringFormat format;
    // Passing false as the third argument means the object does not own the format, so neither
    // replacing it nor destroying the object may delete it.
    ASSERT_TRUE(format.Create(kStringFormatNoWrap, std::nullopt, false));
    EXPECT_FALSE(format.Owns());
    format.Align(2);
    // kept takes ownership, so the format is deleted when the test ends.
    kept.Reset(format.GetHandle());
    // A later owning Create must not delete the format that was given away.
    ASSERT_TRUE(format.Create(0, std::nullopt, true));
    EXPECT_NE(format.GetHandle(), kept.Get());
  }
  int align = -1;
  // The format still answers after the object is gone, and it still carries the alignment 2 set
  // through the object.
  ASSERT_TRUE(AlignOf(kept.Get(), align));
  EXPECT_EQ(align, 2);
}

TEST_F(StringFormatTest, CloneOfAnOwningObjectIsAnIndependentFormat) {
  Ex_StringFormat original;
  ASSERT_TRUE(original.Create(kStringFormatNoWrap));
  original.Align(1);
  {
    // Cloning an owning object must give a new handle that carries the same alignment and flags.
    Ex_StringFormat copy = original.Clone();
    ASSERT_NE(copy.GetHandle(), nullptr);
    EXPECT_NE(copy.GetHandle(), original.GetHandle());
    EXPECT_EQ(copy.Align(), 1);
    EXPECT_EQ(copy.Flags(), kStringFormatNoWrap);
    copy.Align(2);
  }  // the copy deletes its own format only
  // The copy was set to 2, and the original still reads 1.
  EXPECT_EQ(original.Align(), 1);

  Ex_StringFormat lender;
  ASSERT_TRUE(lender.Create(0, std::nullopt, false));
  // keeper owns the lent format because lender does not.
  UniqueGpStringFormat keeper(lender.GetHandle());
  {
    // A clone of a non-owning object shares the same handle and does not own it either, so
    // destroying the clone must leave keeper's format usable.
    Ex_StringFormat borrowed = lender.Clone();
    EXPECT_FALSE(borrowed.Owns());
    EXPECT_EQ(borrowed.GetHandle(), keeper.Get());
  }
  int align = -1;
  EXPECT_TRUE(AlignOf(keeper.Get(), align));
}

TEST_F(StringFormatTest, TakeHandleAndMoveTransferOwnership) {
  Ex_StringFormat format;
  ASSERT_TRUE(format.Create(kStringFormatNoWrap));
  GpStringFormat* handle = format.GetHandle();
  // After the move, moved holds the handle; the moved-from object is not used again.
  Ex_StringFormat moved = std::move(format);
  EXPECT_EQ(moved.GetHandle(), handle);
  // TakeHandle hands over ownership and leaves the object with no handle.
  UniqueGpStringFormat taken = moved.TakeHandle();
  EXPECT_EQ(taken.Get(), handle);
  EXPECT_EQ(moved.GetHandle(), nullptr);
  int align = -1;
  EXPECT_TRUE(AlignOf(taken.Get(), align));
}

TEST_F(StringFormatTest, ControlFormatIsBuiltTheSameWayEveryTime) {
  struct Case {
    int align, trimming, hotkeyPrefix;
    std::optional<int> flags;
    int expectedFlags;
  };
  // Without flags the built format must read 0x1000, the same value as after
  // Create(kStringFormatNoWrap); given flags pass through unchanged.
  const Case cases[] = {
      {0, 0, 0, std::nullopt, 0x1000},
      {1, 3, 0, std::nullopt, 0x1000},
      {2, 5, 1, 0x6C00, 0x6C00},
  };
  for (const Case& c : cases) {
    UniqueGpStringFormat format = BuildControlStringFormat(c.align, c.trimming, c.hotkeyPrefix, c.flags);
    ASSERT_TRUE(format);
    Gdiplus::StringAlignment align{};
    Gdiplus::StringTrimming trimming{};
    INT prefix = -1;
    INT flags = -1;
    // The return statuses are ignored; the -1 starting values of prefix and flags would show up if
    // a read failed.
    GdipGetStringFormatAlign(format.Get(), &align);
    GdipGetStringFormatTrimming(format.Get(), &trimming);
    GdipGetStringFormatHotkeyPrefix(format.Get(), &prefix);
    GdipGetStringFormatFlags(format.Get(), &flags);
    EXPECT_EQ(static_cast<int>(align), c.align);
    EXPECT_EQ(static_cast<int>(trimming), c.trimming);
    EXPECT_EQ(prefix, c.hotkeyPrefix);
    EXPECT_EQ(flags, c.expectedFlags);
  }
}

}  // namespace
