// The code page 936 codec: counted conversions keep every unit, NULs too;
// the C-string forms stop at the first NUL.
#include <gtest/gtest.h>

#include "base/text_codec.h"

TEST(TextCodec, CountedFormsKeepNulsAndCStringFormsStopThere) {
  const std::string narrow("a\0\xD6\xD0", 4);  // "a", NUL, "中"
  const std::wstring wide(L"a\0\u4E2D", 3);
  EXPECT_EQ(DecodeCp936(narrow), wide);
  EXPECT_EQ(EncodeCp936(wide), narrow);
  EXPECT_EQ(Cp936ByteCount(wide), 4u);
  EXPECT_EQ(Cp936ByteCount(std::wstring_view(wide).substr(0, 2)), 2u);
  EXPECT_EQ(ToWide(narrow), L"a");
  EXPECT_EQ(ToNarrow(wide), "a");
}

TEST(TextCodec, BadInputGivesSafeText) {
  struct Case {
    std::wstring wide;
    std::string narrow;
  };
  const Case toNarrow[] = {
      {L"", ""},
      {L"x\xD800y", "x?y"},  // a lone surrogate
      {L"\u4E2D\u6587", "\xD6\xD0\xCE\xC4"},
  };
  for (const Case& c : toNarrow) EXPECT_EQ(EncodeCp936(c.wide), c.narrow);
  EXPECT_EQ(DecodeCp936(""), L"");
  // A lead byte at the end has no trail: it still decodes to something, and
  // the ASCII before it survives.
  const std::wstring cut = DecodeCp936("ab\x81");
  ASSERT_GE(cut.size(), 3u);
  EXPECT_EQ(cut.substr(0, 2), L"ab");
}
