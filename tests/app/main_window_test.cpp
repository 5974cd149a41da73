// The program's main window end to end: the real host window and toolkit,
// real mouse and key messages, the real search over WinInet against a
// loopback server that plays the engine, and the opener seam recording the
// links the window would hand to the shell.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/main_window.h"
#include "app/main_window_layout.h"
#include "app/search/result_link.h"
#include "tests/app/main_window_driver.h"
#include "tests/app/main_window_fixture.h"
#include "tests/app/showcase_engine.h"
#include "tests/search/fake_engine.h"
#include "tests/support/pump.h"
#include "tests/support/text.h"
#include "tests/web/loopback_http_server.h"
#include "ui/controls/buttons/caption_button.h"
#include "ui/controls/edit/edit_clipboard.h"

namespace driver = main_window_driver;
using testing_support::Gbk;
using testing_support::GbkToUtf8;
using testing_support::PumpFor;

namespace {

// Reads a result cell, stored in GBK, as UTF-8. Rows and columns are 1-based, as the tests use
// them.
std::string Utf8Cell(int row, int column) { return GbkToUtf8(driver::Window().resultList->GetItemText(row, column)); }

}  // namespace

TEST_F(MainWindowTest, StartsWithEveryControlInItsPlace) {
  Open(showcase_engine::Engine());
  using namespace window_layout;
  // Pairs each control with its layout constant, in creation order.
  const struct {
    Ex_Control* control;
    RectF place;
  } table[] = {{App().resultList.get(), kResultList},       {App().keywordCaption.get(), kKeywordCaption},
               {App().countCaption.get(), kCountCaption},   {App().serviceRadio1.get(), kServiceRadio1},
               {App().serviceRadio2.get(), kServiceRadio2}, {App().serviceRadio3.get(), kServiceRadio3},
               {App().customRadio.get(), kCustomRadio},     {App().domainEdit.get(), kDomainEdit},
               {App().keywordEdit.get(), kKeywordEdit},     {App().countEdit.get(), kCountEdit},
               {App().searchButton.get(), kSearchButton},   {App().promoLabel.get(), kPromoLabel},
               {App().statusLabel.get(), kStatusLabel}};
  // The places as the window's layout table gives them (the layout derives
  // some from others).
  const RectF places[] = {{10, 76, 416, 216}, {12, 32, 80, 20},  {264, 32, 56, 20}, {8, 54, 76, 20},
                          {84, 54, 76, 20},   {160, 54, 76, 20}, {236, 54, 64, 20}, {300, 54, 124, 20},
                          {88, 32, 176, 20},  {320, 32, 40, 20}, {368, 32, 56, 20}, {10, 300, 310, 20},
                          {330, 300, 90, 20}};
  // Pins the layout constants to literal values, so a layout change fails here by control number.
  for (std::size_t i = 0; i < std::size(table); ++i) EXPECT_EQ(table[i].place, places[i]) << "control " << i + 1;
  EXPECT_EQ(kProgressLine, (RectF{11, 289, 414, 2})) << "2 pixels inside the list's bottom edge";
  // Created in table order: each lies above the one before it.
  Ex_Control* previous = nullptr;
  // Each control must sit at its layout place, be visible, and follow the one before it in the
  // sibling chain.
  for (const auto& row : table) {
    ASSERT_EQ(row.control->GetHandle(), row.control);
    EXPECT_EQ(row.control->rect, row.place);
    EXPECT_TRUE(row.control->visible);
    if (previous) {
      EXPECT_EQ(row.control->prevSibling, previous);
    }
    previous = row.control;
  }
  EXPECT_EQ(App().keywordCaption->Text(), Gbk("欲查找的资料"));
  EXPECT_EQ(App().countCaption->Text(), Gbk("返回数量"));
  EXPECT_EQ(App().serviceRadio1->Text(), Gbk("百度网盘"));
  EXPECT_EQ(App().serviceRadio2->Text(), Gbk("华为网盘"));
  EXPECT_EQ(App().serviceRadio3->Text(), Gbk("115网盘"));
  EXPECT_EQ(App().customRadio->Text(), Gbk("自定义"));
  EXPECT_EQ(App().searchButton->Text(), Gbk("搜索"));
  EXPECT_EQ(App().statusLabel->Text(), Gbk("资源数:0"));
  EXPECT_FALSE(App().promoLabel->Text().empty());
  EXPECT_TRUE(App().serviceRadio1->Checked());
  EXPECT_FALSE(App().serviceRadio2->Checked() || App().serviceRadio3->Checked() || App().customRadio->Checked());
  EXPECT_EQ(App().countEdit->Text(), "100");
  EXPECT_EQ(App().keywordEdit->Text(), "");
  EXPECT_EQ(App().domainEdit->Text(), "");

  // Five columns; the URL column has width 0.
  ASSERT_EQ(App().resultList->GetColumnCount(), 5);
  const char* headers[] = {"序号", "文件标题", "文件大小", "URL", "地址"};
  const int widths[] = {50, 200, 70, 0, 70};
  for (int c = 1; c <= 5; ++c) {
    EXPECT_EQ(GbkToUtf8(App().resultList->GetColumnText(c)), headers[c - 1]);
    EXPECT_EQ(App().resultList->GetColumnWidth(c), widths[c - 1]);
  }
  EXPECT_EQ(App().resultList->GetItemCount(), 0);

  EXPECT_EQ(App().mainWindow->captionFlags & 1328, 1328);
  EXPECT_EQ(App().mainWindow->closeAnimation, 3);
  EXPECT_NE(CaptionButton(caption_kind::kMenu), nullptr);
  EXPECT_NE(CaptionButton(caption_kind::kSettings), nullptr);
  EXPECT_NE(CaptionButton(caption_kind::kMinimize), nullptr);
  EXPECT_NE(CaptionButton(caption_kind::kClose), nullptr);
  EXPECT_FALSE(App().progressLine.visible) << "no progress line while nothing is searched";
  EXPECT_TRUE(IsWindowVisible(host));
  // Focus starts in the keyword box, so typing right after Open lands there.
  EXPECT_TRUE(App().keywordEdit->HasFocus()) << "the keyword can be typed at once";
  driver::Type("go");
  EXPECT_EQ(App().keywordEdit->Text(), "go");

  // A double click on the empty list, and Enter there, open nothing.
  const POINT middle = driver::Centre(window_layout::kResultList);
  // With no rows, neither a double click nor Enter may reach the opener.
  driver::DoubleClick(middle.x, middle.y);
  driver::Key(VK_RETURN);
  EXPECT_TRUE(opened.empty());
}

TEST_F(MainWindowTest, TypedSearchFillsTheListAndADoubleClickOpensTheRowsLink) {
  Open(showcase_engine::Engine(10, 1000));
  TypeInto(window_layout::kKeywordEdit, "资料");
  ASSERT_EQ(App().keywordEdit->Text(), Gbk("资料")) << "the keyword arrived through real key messages";

  // Sampled on each pump inside the predicate, because the line may show and hide between two
  // checks.
  bool progressShown = false;
  ClickAt(window_layout::kSearchButton);
  // Waits for the search to start first; otherwise the second Await could succeed before anything
  // ran.
  driver::Await([] { return App().RunningSearches() > 0; }, 2000);
  ASSERT_TRUE(driver::Await(
      [&] {
        progressShown = progressShown || App().progressLine.visible;
        return App().RunningSearches() == 0;
      },
      20000));

  // 11 requests: the total, then offsets 0..90 in order.
  const std::vector<std::string> requests = server->Requests();
  // A count of 100 means one total request plus ten pages of ten.
  ASSERT_EQ(requests.size(), 11u);
  EXPECT_FALSE(fake_engine::OffsetOf(requests[0]).has_value());
  // Request i asks for offset (i-1)*10: request 1 for 0 and request 10 for 90.
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(fake_engine::OffsetOf(requests[i]), (i - 1) * 10);
  // The first radio is checked at start, so the request names its site.
  EXPECT_NE(fake_engine::RequestLine(requests[0]).find("pan.baidu.com"), std::string::npos);

  ASSERT_EQ(App().resultList->GetItemCount(), 100);
  // Checks the first, a middle and the last row.
  for (int row : {1, 57, 100}) {
    EXPECT_EQ(Utf8Cell(row, 1), std::to_string(row));
    EXPECT_EQ(Utf8Cell(row, 4), showcase_engine::LinkOf(row));
    EXPECT_EQ(Utf8Cell(row, 5), "双击打开");
    EXPECT_FALSE(Utf8Cell(row, 3).empty());
  }
  EXPECT_NE(Utf8Cell(1, 2).find(".zip"), std::string::npos) << "the six-group pattern's file name";
  EXPECT_EQ(App().statusLabel->Text(), Gbk("资源数:1,230"));
  EXPECT_EQ(App().statusLabel->TooltipText(), App().statusLabel->Text()) << "the whole line, should the label cut it";
  EXPECT_TRUE(progressShown) << "the progress line showed while the search ran";
  EXPECT_FALSE(App().progressLine.visible) << "and went away when it ended";

  const POINT third = driver::RowPoint(3);
  // The double click goes to the opener seam, which records the link.
  driver::DoubleClick(third.x, third.y);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], showcase_engine::LinkOf(3));
}

TEST_F(MainWindowTest, ProgressLineShowsThePagesDoneInTheThemeColour) {
  const LoopbackHttpServer::Responder engine = showcase_engine::Engine(10, 1000);
  Open([engine](const std::string& request, int index) {
    // A slow engine, so three pages can be done while the rest are still to come.
    Sleep(150);
    return engine(request, index);
  });
  TypeInto(window_layout::kKeywordEdit, "k");
  ClickAt(window_layout::kSearchButton);
  ASSERT_TRUE(driver::Await([] { return App().progressLine.Done() >= 3; }, 10000));
  // Lets the window paint the latest progress before its pixels are read.
  PumpFor(50);
  const COLORREF line = App().progressLine.LineColour();
  const RectF& r = window_layout::kProgressLine;
  // Reads the window's compose surface, not the screen, so other windows on top do not matter.
  HDC surface = App().mainWindow->composeSurface.dc.Get();
  // A tolerance of 12 per channel allows for blending at the line's edges.
  const auto alike = [](COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= 12 && std::abs(GetGValue(a) - GetGValue(b)) <= 12 &&
           std::abs(GetBValue(a) - GetBValue(b)) <= 12;
  };
  const auto y = static_cast<int>(r.y);
  // The x+2 points lie in the done part, the right end minus 3 lies in the part still to come, and
  // y-2 lies above the 2-pixel line.
  EXPECT_TRUE(alike(GetPixel(surface, static_cast<int>(r.x) + 2, y), line)) << "the done part";
  EXPECT_TRUE(alike(GetPixel(surface, static_cast<int>(r.x) + 2, y + 1), line)) << "two pixels high";
  EXPECT_FALSE(alike(GetPixel(surface, static_cast<int>(r.x + r.width) - 3, y), line)) << "pages still to come";
  EXPECT_FALSE(alike(GetPixel(surface, static_cast<int>(r.x) + 2, y - 2), line)) << "a thin line, no more";
  ASSERT_TRUE(driver::Await([] { return App().RunningSearches() == 0; }, 20000));
  EXPECT_FALSE(App().progressLine.visible);
  EXPECT_FALSE(alike(GetPixel(surface, static_cast<int>(r.x) + 2, y), line)) << "gone when the search ended";
}

TEST_F(MainWindowTest, EnterInTheKeywordBoxSearchesLikeTheButton) {
  Open(showcase_engine::Engine(10, 30));
  // Armed before Enter, because the box runs a modal loop and only Later's timer can act inside
  // it.
  AnswerNextBox(VK_ESCAPE);
  ClickAt(window_layout::kKeywordEdit);
  driver::Key(VK_RETURN);
  // Waits until the box has been seen and has closed again.
  driver::Await([&] { return boxSeen && driver::OtherToolkitWindows().empty(); }, 5000);
  EXPECT_TRUE(BoxSaid("请先输入欲查询资料的名称！")) << "an empty keyword asks for one";

  // After the box closes, focus is back in the keyword box.
  driver::Type("k");
  driver::Key(VK_RETURN);
  driver::Await([] { return App().RunningSearches() > 0; }, 2000);
  ASSERT_TRUE(driver::Await([] { return App().RunningSearches() == 0; }, 20000));
  EXPECT_EQ(App().resultList->GetItemCount(), 30);
  EXPECT_EQ(App().keywordEdit->Text(), "k") << "Enter typed nothing into the box";
}

TEST_F(MainWindowTest, ASearchWithNoRadioCheckedUsesTheWindowsOwnProfile) {
  using namespace window_layout;
  Open(showcase_engine::Engine(10, 30));
  TypeInto(kKeywordEdit, "k");
  ClickAt(kServiceRadio3);
  ASSERT_TRUE(SearchAndWait());
  // The window's profile follows the radio of its last search.
  EXPECT_EQ(App().CurrentProfile(), ProfileFor(SearchService::Third));

  // No radio checked: the search goes on with this window's profile.
  App().serviceRadio3->Checked(false);
  ASSERT_FALSE(App().ReadSearchInputs().service.has_value());
  const std::size_t before = server->Requests().size();
  ASSERT_TRUE(SearchAndWait());
  ASSERT_GT(server->Requests().size(), before);
  // The query must carry the 115.com site, percent-encoded, from the window's profile.
  EXPECT_NE(fake_engine::RequestLine(server->Requests()[before]).find("site%3A%28115.com%29%20k"), std::string::npos);
  EXPECT_EQ(App().resultList->GetItemCount(), 30);
  EXPECT_EQ(Utf8Cell(1, 3), "未知") << "read with the four-group pattern";

  // Another window has a profile of its own: the empty one before its first
  // search, whatever the window before it searched.
  Open(showcase_engine::Engine(10, 30));
  EXPECT_EQ(App().CurrentProfile(), SiteProfile{});
  TypeInto(kKeywordEdit, "k");
  App().serviceRadio1->Checked(false);
  ASSERT_TRUE(SearchAndWait());
  ASSERT_FALSE(server->Requests().empty());
  // The empty profile gives an empty site in the query.
  EXPECT_NE(fake_engine::RequestLine(server->Requests()[0]).find("site%3A%28%29%20k"), std::string::npos)
      << fake_engine::RequestLine(server->Requests()[0]);
  EXPECT_EQ(App().resultList->GetItemCount(), 0) << "the empty profile reads no rows";
}

TEST_F(MainWindowTest, RowsFromSeveralThreadsAreNumberedByTheirPlace) {
  // Searches write from their own threads, and one's clear may fall between
  // another's pages: a row's number must still be the place it lands in.
  Open(showcase_engine::Engine());
  SearchResults& target = App().SearchTarget();
  const std::vector<SearchRow> page(10, SearchRow{"", "t", "1K", "http://x.example/", "a"});
  std::atomic<int> finished{0};
  std::vector<std::thread> writers;
  // Writer w clears when i % 7 == w. For example, writer 0 clears at i = 0, 7, 14, 21 and 28, so
  // clears fall between other writers' pages.
  for (int w = 0; w < 3; ++w) {
    writers.emplace_back([&, w] {
      for (int i = 0; i < 30; ++i) {
        if (i % 7 == w) target.ClearRows();
        target.AppendRows(page);
      }
      ++finished;
    });
  }
  // Await keeps pumping, so the rows the writers post land in the list while they run.
  const bool ended = driver::Await([&] { return finished == 3; }, 20000);
  // Joined even after a timeout, so no thread outlives the locals it uses.
  for (std::thread& writer : writers) writer.join();
  ASSERT_TRUE(ended);
  const int rows = App().resultList->GetItemCount();
  ASSERT_GT(rows, 0);
  for (int row = 1; row <= rows; ++row) ASSERT_EQ(Utf8Cell(row, 1), std::to_string(row)) << "row " << row;
}

TEST_F(MainWindowTest, EnterOpensAndCtrlCCopiesTheCurrentRowsLink) {
  Open(showcase_engine::Engine());
  TypeInto(window_layout::kKeywordEdit, "k");
  ASSERT_TRUE(SearchAndWait());
  ASSERT_EQ(App().resultList->GetItemCount(), 100);

  const POINT second = driver::RowPoint(2);
  driver::Click(second.x, second.y);
  // SelectedItem counts rows from 1.
  ASSERT_EQ(App().resultList->SelectedItem(), 2);
  driver::Key(VK_DOWN);
  ASSERT_EQ(App().resultList->SelectedItem(), 3);
  driver::Key(VK_RETURN);
  ASSERT_EQ(opened, std::vector<std::string>{showcase_engine::LinkOf(3)});

  // Seeded so that the copy can be seen to replace it.
  edit_clipboard::WriteText(host, "before");
  driver::CtrlKey('C');
  EXPECT_EQ(edit_clipboard::ReadText(host).value_or(""), showcase_engine::LinkOf(3));
  driver::Key('C');  // without Ctrl nothing is copied
  EXPECT_EQ(edit_clipboard::ReadText(host).value_or(""), showcase_engine::LinkOf(3));
}

TEST_F(MainWindowTest, RightClickMenuOpensOrCopiesTheRowsLink) {
  Open(showcase_engine::Engine());
  TypeInto(window_layout::kKeywordEdit, "k");
  ASSERT_TRUE(SearchAndWait());

  // First item: "打开链接".
  std::vector<std::string> menuTexts;
  // The menu runs a modal loop. The first Down selects its first item.
  driver::Later(300, [&] {
    const std::vector<HWND> menus = driver::OtherToolkitWindows();
    if (menus.empty()) return;
    driver::Key(VK_DOWN, menus.front());
    driver::Key(VK_RETURN, menus.front());
  });
  const POINT fourth = driver::RowPoint(4);
  driver::RightClick(fourth.x, fourth.y);
  driver::Await([&] { return !opened.empty(); }, 3000);
  EXPECT_EQ(opened, std::vector<std::string>{showcase_engine::LinkOf(4)});

  // Second item: "复制链接".
  edit_clipboard::WriteText(host, "before");
  driver::Later(300, [&] {
    const std::vector<HWND> menus = driver::OtherToolkitWindows();
    if (menus.empty()) return;
    driver::Key(VK_DOWN, menus.front());
    // Two Downs select the second item.
    driver::Key(VK_DOWN, menus.front());
    driver::Key(VK_RETURN, menus.front());
  });
  const POINT sixth = driver::RowPoint(6);
  driver::RightClick(sixth.x, sixth.y);
  driver::Await([&] { return edit_clipboard::ReadText(host).value_or("") != "before"; }, 3000);
  EXPECT_EQ(edit_clipboard::ReadText(host).value_or(""), showcase_engine::LinkOf(6));
  // The copy item added nothing to the opened links.
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(MainWindowTest, EmptyKeywordShowsItsBoxAndSearchesNothing) {
  Open(showcase_engine::Engine());
  AnswerNextBox(VK_ESCAPE);
  ClickAt(window_layout::kSearchButton);
  driver::Await([&] { return boxSeen && driver::OtherToolkitWindows().empty(); }, 5000);
  EXPECT_TRUE(boxSeen);
  EXPECT_TRUE(BoxSaid("请先输入欲查询资料的名称！"));
  EXPECT_TRUE(driver::OtherToolkitWindows().empty()) << "Esc closed the box";
  PumpFor(200);
  // An empty keyword makes no request at all.
  EXPECT_TRUE(server->Requests().empty());
  EXPECT_EQ(App().statusLabel->Text(), Gbk("资源数:0"));
}

TEST_F(MainWindowTest, CustomDomainIsAskedForThenSearchedAsTyped) {
  Open(showcase_engine::Engine(10, 30));
  TypeInto(window_layout::kKeywordEdit, "k");
  ClickAt(window_layout::kCustomRadio);
  ASSERT_TRUE(App().customRadio->Checked());
  ASSERT_FALSE(App().serviceRadio1->Checked());

  // Enter closes the domain box without any domain being typed.
  AnswerNextBox(VK_RETURN);
  ClickAt(window_layout::kSearchButton);
  driver::Await([&] { return boxSeen && driver::OtherToolkitWindows().empty(); }, 5000);
  ASSERT_TRUE(boxSeen);
  bool namesExamples = false;
  for (const std::string& text : boxTexts) {
    const std::string utf8 = GbkToUtf8(text);
    // `rfind(..., 0) == 0` is a starts-with test.
    namesExamples = namesExamples || (utf8.rfind("请输入欲查询网盘的域名，如‘", 0) == 0 && utf8.find("’等等！") != std::string::npos);
  }
  EXPECT_TRUE(namesExamples);
  EXPECT_TRUE(server->Requests().empty());

  TypeInto(window_layout::kDomainEdit, "my.share.example");
  ASSERT_TRUE(SearchAndWait());
  ASSERT_FALSE(server->Requests().empty());
  EXPECT_NE(fake_engine::RequestLine(server->Requests()[0]).find("site%3A%28my.share.example%29%20k"),
            std::string::npos)
      << fake_engine::RequestLine(server->Requests()[0]);
  ASSERT_EQ(App().resultList->GetItemCount(), 30);
  EXPECT_EQ(Utf8Cell(1, 3), "未知") << "the four-group pattern";
}

TEST_F(MainWindowTest, TypedSpecialCharactersStayInsideTheQuery) {
  Open(showcase_engine::Engine(10, 20));
  // Characters that would change the query if they were not encoded.
  TypeInto(window_layout::kKeywordEdit, "a&pn=90 #b+%");
  // The count box: select its "100", then type a full-width count through the input method.
  const POINT count = driver::Centre(window_layout::kCountEdit);
  // The double click selects the "100". End and three backspaces then remove it, and the
  // full-width digits take Type's input-method path.
  driver::DoubleClick(count.x, count.y);
  driver::Key(VK_END);
  for (int i = 0; i < 3; ++i) driver::Key(VK_BACK);
  driver::Type("３０");
  ASSERT_EQ(GbkToUtf8(App().countEdit->Text()), "３０");
  ASSERT_TRUE(SearchAndWait());

  const std::vector<std::string> requests = server->Requests();
  // A count of 30 means three pages of ten.
  ASSERT_EQ(requests.size(), 4u) << "the total, then 3 pages: 30 counts as 30";
  const std::string first = fake_engine::RequestLine(requests[0]);
  // Each special character is percent-encoded, while '=' stays as it is.
  EXPECT_NE(first.find("%29%20a%26pn=90%20%23b%2B%25 HTTP/1.1"), std::string::npos) << first;
  EXPECT_FALSE(fake_engine::OffsetOf(requests[0]).has_value()) << "the keyword added no page parameter";
  for (std::size_t i = 1; i < requests.size(); ++i) {
    EXPECT_EQ(fake_engine::OffsetOf(requests[i]), static_cast<long long>(i - 1) * 10);
  }
  EXPECT_EQ(App().resultList->GetItemCount(), 20);
}

TEST_F(MainWindowTest, MenuAndSettingsCaptionButtonsShowTheirBoxes) {
  Open(showcase_engine::Engine());
  for (const auto& [kind, text] : {std::pair{caption_kind::kMenu, "菜单"}, std::pair{caption_kind::kSettings, "设置"}}) {
    Ex_CaptionButton* button = CaptionButton(kind);
    ASSERT_NE(button, nullptr);
    // Armed again for each button, because each click opens its own box.
    AnswerNextBox(VK_RETURN);
    ClickAt(button->rect);
    driver::Await([&] { return boxSeen && driver::OtherToolkitWindows().empty(); }, 5000);
    EXPECT_TRUE(boxSeen) << text;
    EXPECT_TRUE(BoxSaid(text)) << text;
    EXPECT_TRUE(driver::OtherToolkitWindows().empty()) << "Enter closed the box";
  }
  // The search button is no caption button: the hook shows nothing for it.
  EXPECT_EQ(CaptionButtonId(App().searchButton.get()), -1);
  EXPECT_TRUE(IsWindowVisible(host));
}

TEST_F(MainWindowTest, EngineFaultsShowInTheStatusLine) {
  struct Case {
    const char* name;
    LoopbackHttpServer::Responder responder;
    const char* status;
  };
  const Case cases[] = {
      {"HTTP 500",
       [](const std::string&, int) { return LoopbackHttpServer::MakeReply("HTTP/1.1 500 Oops", "", "down"); },
       "连接失败"},
      {"verification page",
       [](const std::string&, int) {
         return LoopbackHttpServer::MakeReply("HTTP/1.1 200 OK", "", "<html>please verify</html>");
       },
       "无法识别"},
      {"reset", [](const std::string&, int) {
         // Promises 100 bytes, sends 3, then resets the connection.
         return LoopbackHttpServer::Reply{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc", 0,
                                          LoopbackHttpServer::Ending::Reset};
       },
       "连接失败"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case opens a fresh window and server, and closes the window at its end.
    Open(c.responder);
    TypeInto(window_layout::kKeywordEdit, "k");
    ASSERT_TRUE(SearchAndWait());
    EXPECT_EQ(GbkToUtf8(App().statusLabel->Text()), c.status);
    const std::string detail = GbkToUtf8(App().statusLabel->TooltipText());
    EXPECT_FALSE(detail.empty() || detail == c.status) << "the tooltip says why: " << detail;
    if (std::string(c.name) == "HTTP 500") {
      EXPECT_NE(detail.find("500"), std::string::npos) << detail;
    }
    EXPECT_EQ(App().resultList->GetItemCount(), 0);
    EXPECT_FALSE(App().progressLine.visible);
    driver::Close();
  }
}

TEST_F(MainWindowTest, ClosingDuringASearchEndsIt) {
  // Held requests are never answered, so the search runs until something aborts it.
  Open([](const std::string&, int) { return LoopbackHttpServer::Reply{"", 0, LoopbackHttpServer::Ending::Hold}; });
  TypeInto(window_layout::kKeywordEdit, "k");
  ClickAt(window_layout::kSearchButton);
  // The request has reached the server, so the search is in flight.
  ASSERT_TRUE(driver::Await([&] { return !server->Requests().empty(); }, 5000));
  ASSERT_EQ(App().RunningSearches(), 1);
  const ULONGLONG start = GetTickCount64();
  // Posted directly rather than through driver::Close, so the close can be timed and the handle
  // checked afterwards.
  PostMessageW(host, WM_CLOSE, 0, 0);
  driver::Await([] { return App().HostWindow() == nullptr; }, 5000);
  EXPECT_FALSE(IsWindow(host));
  EXPECT_EQ(App().RunningSearches(), 0);
  // Under 2 s means the close did not wait for the held request.
  EXPECT_LT(GetTickCount64() - start, 2000u);
}
