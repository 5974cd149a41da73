// The window's searches as a hurried user meets them: a new search while
// one runs, Enter held down, Esc, and an engine whose total sentence runs
// on for a megabyte. Real WinInet against a loopback engine, the real
// window driven with real messages.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/main_window_layout.h"
#include "app/search/search_worker.h"
#include "tests/app/main_window_driver.h"
#include "tests/app/main_window_fixture.h"
#include "tests/app/showcase_engine.h"
#include "tests/search/fake_engine.h"
#include "tests/support/pump.h"
#include "tests/support/text.h"

namespace driver = main_window_driver;
using testing_support::GbkToUtf8;
using testing_support::PumpFor;
using testing_support::PumpPending;

namespace {

// The keyword of a recorded request (plain ASCII keywords).
std::string KeywordOf(const std::string& request) {
  const std::string line = fake_engine::RequestLine(request);
  const std::size_t start = line.find("%29%20") + 6;
  return line.substr(start, line.find_first_of("& ", start) - start);
}

// An engine that answers after `delayMs` with ten results a page (entries
// for the first service, the window's default) whose links name the keyword
// they were found for.
LoopbackHttpServer::Responder KeywordEngine(DWORD delayMs) {
  return [delayMs](const std::string& request, int) {
    Sleep(delayMs);
    const std::string keyword = KeywordOf(request);
    const long long first = fake_engine::OffsetOf(request).value_or(0);
    std::string lines = fake_engine::TotalLine("1,230");
    for (long long n = first + 1; n <= first + 10; ++n) {
      lines += fake_engine::DetailEntry("http://share.example/" + keyword + "/" + std::to_string(n),
                                        keyword + std::to_string(n) + ".zip", "1K");
    }
    return LoopbackHttpServer::MakeReply("HTTP/1.1 200 OK", "", fake_engine::Page(lines));
  };
}

std::string Utf8Status() { return GbkToUtf8(driver::Window().statusLabel->Text()); }

}  // namespace

class MainWindowSearchTest : public MainWindowTest {
 protected:
  // Replaces the keyword box's text by typing, the caret at its end.
  void RetypeKeyword(const std::string& keyword) {
    ClickAt(window_layout::kKeywordEdit);
    driver::Key(VK_END);
    for (std::size_t i = App().keywordEdit->Text().size(); i > 0; --i) driver::Key(VK_BACK);
    driver::Type(keyword);
    ASSERT_EQ(App().keywordEdit->Text(), keyword);
  }
};

TEST_F(MainWindowSearchTest, ANewSearchSupersedesTheRunningOne) {
  Open(KeywordEngine(60));
  TypeInto(window_layout::kKeywordEdit, "old");
  ClickAt(window_layout::kSearchButton);
  ASSERT_TRUE(driver::Await([] { return App().resultList->GetItemCount() >= 20; }, 10000));
  RetypeKeyword("new");
  driver::Key(VK_RETURN);
  ASSERT_TRUE(driver::Await([] { return App().RunningSearches() == 0; }, 20000));
  PumpFor(300);

  // The old search's request under way was the last it made.
  const std::vector<std::string> requests = server->Requests();
  std::size_t firstNew = 0;
  while (firstNew < requests.size() && KeywordOf(requests[firstNew]) != "new") ++firstNew;
  ASSERT_LT(firstNew, requests.size());
  for (std::size_t i = firstNew; i < requests.size(); ++i) EXPECT_EQ(KeywordOf(requests[i]), "new") << "request " << i;
  EXPECT_EQ(requests.size() - firstNew, 11u);

  // Only the new search's rows, numbered from 1.
  const int rows = App().resultList->GetItemCount();
  ASSERT_EQ(rows, 100);
  for (int row = 1; row <= rows; ++row) {
    ASSERT_EQ(GbkToUtf8(App().resultList->GetItemText(row, 1)), std::to_string(row)) << "row " << row;
    ASSERT_EQ(GbkToUtf8(App().resultList->GetItemText(row, window_layout::kLinkColumn)),
              "http://share.example/new/" + std::to_string(row))
        << "row " << row;
  }
  EXPECT_FALSE(App().progressLine.visible);
}

TEST_F(MainWindowSearchTest, EnterHeldDownSearchesOnce) {
  Open(KeywordEngine(0));
  TypeInto(window_layout::kKeywordEdit, "k");
  // One press, then the keyboard's auto-repeat: bit 30 says the key was down.
  PostMessageW(host, WM_KEYDOWN, VK_RETURN, 1);
  for (int i = 0; i < 5; ++i) PostMessageW(host, WM_KEYDOWN, VK_RETURN, (LPARAM{1} << 30) | 1);
  PostMessageW(host, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001));
  PumpPending();
  // Space held on "搜索" as well.
  App().mainWindow->RequestFocus(App().searchButton.get());
  for (int i = 0; i < 5; ++i) PostMessageW(host, WM_KEYDOWN, VK_SPACE, (LPARAM{1} << 30) | 1);
  PumpPending();
  ASSERT_TRUE(driver::Await([] { return App().RunningSearches() == 0; }, 20000));
  PumpFor(200);
  EXPECT_EQ(server->Requests().size(), 11u) << "one search: the total and ten pages";
  EXPECT_EQ(App().resultList->GetItemCount(), 100);
}

TEST_F(MainWindowSearchTest, EscStopsTheRunningSearch) {
  // "hold" is never answered; any other keyword at once.
  const LoopbackHttpServer::Responder engine = KeywordEngine(0);
  Open([engine](const std::string& request, int index) {
    if (KeywordOf(request) == "hold") return LoopbackHttpServer::Reply{"", 0, LoopbackHttpServer::Ending::Hold};
    return engine(request, index);
  });
  TypeInto(window_layout::kKeywordEdit, "k");
  ASSERT_TRUE(SearchAndWait());
  ASSERT_EQ(Utf8Status(), "资源数:1,230");
  driver::Key(VK_ESCAPE);
  EXPECT_EQ(Utf8Status(), "资源数:1,230") << "no search runs: Esc changes nothing";
  EXPECT_EQ(App().resultList->GetItemCount(), 100);

  RetypeKeyword("hold");
  const std::size_t before = server->Requests().size();
  ClickAt(window_layout::kSearchButton);
  ASSERT_TRUE(driver::Await([&] { return server->Requests().size() > before; }, 5000));
  ASSERT_TRUE(App().progressLine.visible);
  driver::Key(VK_ESCAPE);
  EXPECT_EQ(Utf8Status(), "已停止");
  EXPECT_FALSE(App().progressLine.visible) << "the progress line went";
  EXPECT_TRUE(driver::Await([] { return App().RunningSearches() == 0; }, 2000)) << "its request was aborted";
  PumpFor(300);
  EXPECT_EQ(server->Requests().size(), before + 1) << "no request after the stop";
  EXPECT_EQ(Utf8Status(), "已停止");
}

TEST_F(MainWindowSearchTest, AMegabyteTotalLeavesTheStatusLineBounded) {
  // The total sentence's number runs on for a megabyte.
  const LoopbackHttpServer::Responder engine = showcase_engine::Engine(10, 30);
  Open([engine](const std::string& request, int index) {
    if (fake_engine::OffsetOf(request)) return engine(request, index);
    return LoopbackHttpServer::MakeReply("HTTP/1.1 200 OK", "",
                                         fake_engine::Page(fake_engine::TotalLine(std::string(1 << 20, '9'))));
  });
  TypeInto(window_layout::kKeywordEdit, "k");
  ASSERT_TRUE(SearchAndWait());
  const std::string status = App().statusLabel->Text();
  const std::string tooltip = App().statusLabel->TooltipText();
  EXPECT_LE(status.size(), kMaxStatusBytes);
  EXPECT_EQ(GbkToUtf8(status).rfind("资源数:999", 0), 0u) << GbkToUtf8(status);
  EXPECT_LE(tooltip.size(), kMaxStatusDetailBytes);
  EXPECT_GT(tooltip.size(), status.size()) << "the tooltip carries more of it";
  EXPECT_EQ(App().resultList->GetItemCount(), 30) << "the search went on";
}
