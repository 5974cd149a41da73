// The test environment itself: locale, code page and fonts the other suites rely on.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/resource_counts.h"
#include "tests/support/text.h"

using testing_support::Gbk;
using testing_support::ReadGuiObjectCounts;

TEST(Harness, AnsiCodePageIs936) { EXPECT_EQ(GetACP(), 936u); }

TEST(Harness, GbkConversionOfChineseLiteral) {
  EXPECT_EQ(Gbk("搜索"), std::string("\xCB\xD1\xCB\xF7"));
}

TEST(Harness, ObjectCountsSeeLeakedBrushesAndWindows) {
  // The first window of a process creates objects that live on (class DCs, caches).
  DestroyWindow(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
  const auto before = ReadGuiObjectCounts();
  std::vector<HBRUSH> leaked;
  for (int i = 0; i < 500; ++i) leaked.push_back(CreateSolidBrush(RGB(i, 0, 0)));
  std::vector<HWND> windows;
  for (int i = 0; i < 20; ++i) windows.push_back(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
  const auto during = ReadGuiObjectCounts();
  for (HBRUSH b : leaked) DeleteObject(b);
  for (HWND w : windows) DestroyWindow(w);
  const auto after = ReadGuiObjectCounts();
  EXPECT_GE(during.gdi - before.gdi, 500);
  EXPECT_GE(during.user - before.user, 20);
  EXPECT_EQ(after.gdi, before.gdi);
  EXPECT_EQ(after.user, before.user);
}
