// The main window opened, searched in and closed over and over.
#include <gtest/gtest.h>

#include "tests/app/main_window_fixture.h"
#include "tests/app/showcase_engine.h"
#include "tests/support/resource_counts.h"

namespace driver = main_window_driver;

// Opening and closing the window with a search each time leaves no GDI or
// USER object behind.
TEST_F(MainWindowTest, OpeningAndClosingWithASearchLeaksNothing) {
  const auto cycle = [this] {
    Open(showcase_engine::Engine(10, 20));
    TypeInto(window_layout::kKeywordEdit, "k");
    ASSERT_TRUE(SearchAndWait());
    const POINT row = driver::RowPoint(2);
    driver::MoveTo(row.x, row.y);  // the hover look and the cell tooltip
    driver::Close();
    server.reset();
  };
  cycle();  // first use builds the shared resources
  cycle();
  const testing_support::GuiObjectCounts before = testing_support::ReadGuiObjectCounts();
  for (int i = 0; i < 3; ++i) cycle();
  const testing_support::GuiObjectCounts after = testing_support::ReadGuiObjectCounts();
  EXPECT_LE(after.gdi, before.gdi + 2);
  EXPECT_LE(after.user, before.user + 2);
}
