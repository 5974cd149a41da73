// The result list's tools through the real window: Ctrl+L checks every
// link against a loopback share service and the rows and the status show
// the verdicts, the row menu checks one row, copies every link and exports
// the list through the save dialog, Esc and a new search end the checks at
// once, and header clicks sort by size while rows keep arriving in order.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/link_check_view.h"
#include "app/main_window.h"
#include "app/main_window_layout.h"
#include "app/search/result_sort.h"
#include "tests/app/main_window_driver.h"
#include "tests/app/main_window_fixture.h"
#include "tests/app/showcase_engine.h"
#include "tests/app/showcase_shares.h"
#include "tests/support/pump.h"
#include "tests/support/text.h"
#include "ui/controls/edit/edit_clipboard.h"

namespace driver = main_window_driver;
using testing_support::Gbk;
using testing_support::GbkToUtf8;
using testing_support::PumpFor;

namespace {

constexpr char kUnchecked[] = "双击打开";

std::string Cell(int row, int column) { return GbkToUtf8(driver::Window().resultList->GetItemText(row, column)); }

long long NumberOf(int row) { return std::atoll(Cell(row, result_column::kNumber).c_str()); }

std::string StatusText() { return GbkToUtf8(driver::Window().statusLabel->Text()); }
std::string StatusTooltip() { return GbkToUtf8(driver::Window().statusLabel->tooltipText); }

int CheckedRows() {
  int checked = 0;
  for (int row = 1; row <= driver::Window().resultList->GetItemCount(); ++row)
    if (Cell(row, result_column::kState) != kUnchecked) ++checked;
  return checked;
}

// A cell of the result list on the window's composed picture.
RECT CellRect(int row, int column) {
  const Ex_ListView& list = *driver::Window().resultList;
  const RectF item = list.GetItemRect(row);
  float x = list.rect.x + list.viewRect.x;
  for (int c = 1; c < column; ++c) x += static_cast<float>(list.GetColumnWidth(c));
  const float y = list.rect.y + list.viewRect.y + item.y;
  return RECT{static_cast<LONG>(x) + 2, static_cast<LONG>(y) + 2,
              static_cast<LONG>(x) + list.GetColumnWidth(column) - 3, static_cast<LONG>(y + item.height) - 2};
}

// Whether some pixel of the cell is within `tolerance` of `colour` (ARGB, opaque).
bool CellShows(int row, int column, ArgbColor colour, int tolerance = 16) {
  HDC surface = driver::Window().mainWindow->composeSurface.dc.Get();
  const RECT r = CellRect(row, column);
  const int red = (colour >> 16) & 0xFF, green = (colour >> 8) & 0xFF, blue = colour & 0xFF;
  for (LONG y = r.top; y < r.bottom; ++y) {
    for (LONG x = r.left; x < r.right; ++x) {
      const COLORREF p = GetPixel(surface, x, y);
      if (std::abs(GetRValue(p) - red) <= tolerance && std::abs(GetGValue(p) - green) <= tolerance &&
          std::abs(GetBValue(p) - blue) <= tolerance)
        return true;
    }
  }
  return false;
}

// The darkest channel sum of the cell's pixels: text drawn in black is far
// darker than text drawn grey.
int DarkestPixel(int row, int column) {
  HDC surface = driver::Window().mainWindow->composeSurface.dc.Get();
  const RECT r = CellRect(row, column);
  int darkest = 3 * 255;
  for (LONG y = r.top; y < r.bottom; ++y) {
    for (LONG x = r.left; x < r.right; ++x) {
      const COLORREF p = GetPixel(surface, x, y);
      darkest = std::min(darkest, GetRValue(p) + GetGValue(p) + GetBValue(p));
    }
  }
  return darkest;
}

LinkState StateOf(const std::string& utf8) {
  if (utf8 == "有效") return LinkState::Valid;
  if (utf8 == "失效") return LinkState::Dead;
  if (utf8 == "需提取码") return LinkState::NeedsCode;
  return LinkState::Unknown;
}

std::string ReadFileBytes(const std::wstring& path) {
  UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return "<missing>";
  std::string bytes;
  char chunk[4096];
  DWORD read = 0;
  while (ReadFile(file.Get(), chunk, sizeof(chunk), &read, nullptr) && read > 0) bytes.append(chunk, read);
  return bytes;
}

// Presses `command` in each standard dialog (#32770) of `thread` that shows
// up within a few seconds, in turn: how a user answers the save dialog and
// then its "replace the file?" question.
std::thread AnswerDialogs(DWORD thread, std::vector<WPARAM> commands) {
  return std::thread([thread, commands] {
    HWND answered = nullptr;
    for (WPARAM command : commands) {
      for (int tries = 0; tries < 100; ++tries) {
        std::pair<HWND, HWND> search{nullptr, answered};
        EnumThreadWindows(
            thread,
            [](HWND hwnd, LPARAM context) {
              auto* found = reinterpret_cast<std::pair<HWND, HWND>*>(context);
              wchar_t name[16] = {};
              GetClassNameW(hwnd, name, 16);
              if (std::wstring(name) != L"#32770" || !IsWindowVisible(hwnd) || hwnd == found->second) return TRUE;
              found->first = hwnd;
              return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (search.first) {
          answered = search.first;
          PostMessageW(answered, WM_COMMAND, command, 0);
          break;
        }
        Sleep(50);
      }
    }
  });
}

class ResultListWindowTest : public MainWindowTest {
 protected:
  // The window on the showcase engine with `rows` results, each linking to
  // a share of the loopback share service (`hold(n)`: share n never
  // answers; the others answer after `delayMs`).
  void OpenWithShares(long long rows, std::function<bool(long long)> hold = nullptr, int delayMs = 0) {
    shares = showcase_shares::Service(std::move(hold), delayMs);
    server.emplace(showcase_engine::Engine(10, rows, "1,230", 0, showcase_shares::LinksOn(*shares)));
    SetLinkOpenerForTesting([this](const std::string& link) { opened.push_back(link); });
    host = driver::Open("127.0.0.1:" + std::to_string(server->Port()), showcase_shares::Setup());
    ASSERT_NE(host, nullptr);
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    shares.reset();
  }
  // Right-clicks `row` and chooses the menu's `item`-th command (1-based, separators skipped).
  void ChooseFromRowMenu(int row, int item) {
    driver::Later(300, [item] {
      const std::vector<HWND> menus = driver::OtherToolkitWindows();
      if (menus.empty()) return;
      for (int i = 0; i < item; ++i) driver::Key(VK_DOWN, menus.front());
      driver::Key(VK_RETURN, menus.front());
    });
    const POINT at = driver::RowPoint(row);
    driver::RightClick(at.x, at.y);
    PumpFor(100);
  }
  // Answers the message box that says `utf8` once it opens (a menu or a
  // dialog may come first): records its labels, then presses Enter in it.
  void AnswerBoxSaying(const std::string& utf8, int triesLeft = 80) {
    driver::Later(100, [this, utf8, triesLeft] {
      for (HWND box : driver::OtherToolkitWindows()) {
        const std::vector<std::string> texts = driver::LabelTexts(box);
        for (const std::string& text : texts) {
          if (GbkToUtf8(text).find(utf8) == std::string::npos) continue;
          boxTexts = texts;
          boxSeen = true;
          driver::Key(VK_RETURN, box);
          return;
        }
      }
      if (triesLeft > 0) AnswerBoxSaying(utf8, triesLeft - 1);
    });
  }
  static bool AwaitChecksEnd() {
    return driver::Await([] { return !App().LinkChecksRunning(); }, 20000);
  }
  POINT HeaderPoint(int column) const {
    const Ex_ListView& list = *App().resultList;
    float x = 0;
    for (int c = 1; c < column; ++c) x += static_cast<float>(list.GetColumnWidth(c));
    x += static_cast<float>(list.GetColumnWidth(column)) / 2;
    return POINT{static_cast<LONG>(list.rect.x + list.headerRect.x + x),
                 static_cast<LONG>(list.rect.y + list.headerRect.y + list.headerRect.height / 2)};
  }

  std::unique_ptr<LoopbackShareService> shares;
};

}  // namespace

TEST_F(ResultListWindowTest, CtrlLChecksEveryRowAndTheStatusSumsThemUp) {
  OpenWithShares(20, nullptr, 100);  // slow enough to see the count
  TypeInto(window_layout::kKeywordEdit, "k");
  ASSERT_TRUE(SearchAndWait());
  ASSERT_EQ(App().resultList->GetItemCount(), 20);
  const POINT first = driver::RowPoint(1);
  driver::Click(first.x, first.y);

  driver::CtrlKey('L');
  EXPECT_TRUE(App().LinkChecksRunning());
  EXPECT_EQ(StatusText().rfind("检查中 ", 0), 0u) << StatusText();
  EXPECT_NE(StatusText().find("/20"), std::string::npos) << StatusText();
  ASSERT_TRUE(AwaitChecksEnd());
  PumpFor(100);

  Ex_ListView& list = *App().resultList;
  for (int row = 1; row <= 20; ++row) {
    const long long n = NumberOf(row);
    const std::string state = showcase_shares::ExpectedState(n);
    EXPECT_EQ(Cell(row, result_column::kState), state) << "share " << n;
    EXPECT_EQ(list.GetCellTextColour(row, result_column::kState), LinkStateColour(StateOf(state))) << "share " << n;
    const std::optional<ListRow> data = list.model.CopyRow(row);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->textColour == kDeadRowTextColour, state == "失效") << "share " << n;
  }
  // The reasons, in the cells' tooltips.
  const std::string share5 = showcase_shares::LinksOn(*shares)(5);
  EXPECT_EQ(GbkToUtf8(list.GetCellTooltip(4, result_column::kState)),
            "跳转到 http://verify.example/captcha?from=4");
  EXPECT_EQ(GbkToUtf8(list.GetCellTooltip(5, result_column::kState)),
            "跳转到 " + share5.substr(0, share5.find("/s/")) + "/error/404.html");
  EXPECT_EQ(GbkToUtf8(list.GetCellTooltip(10, result_column::kState)),
            "页面文字: 啊哦，你来晚了，分享的文件已经被删除了");
  EXPECT_EQ(GbkToUtf8(list.GetCellTooltip(11, result_column::kState)), "页面文字: 过期时间");

  // As drawn: each state in its colour, a dead row greyed, a live one not.
  for (int row : {1, 2, 4, 5}) {
    EXPECT_TRUE(CellShows(row, result_column::kState, LinkStateColour(StateOf(Cell(row, result_column::kState)))))
        << "row " << row;
  }
  EXPECT_GT(DarkestPixel(5, result_column::kTitle), 3 * 0x70) << "dead row's title greyed";
  EXPECT_LT(DarkestPixel(3, result_column::kTitle), 3 * 0x50) << "live row's title in the list's colour";

  EXPECT_EQ(StatusText(), "有效 8 · 失效 4 · 需提取码 4 · 未知 4");
  const std::string tooltip = StatusTooltip();
  EXPECT_EQ(tooltip.rfind("有效 8 · 失效 4 · 需提取码 4 · 未知 4\r\n未知的链接:", 0), 0u) << tooltip;
  EXPECT_NE(tooltip.find("序号 4: 跳转到 http://verify.example/captcha?from=4"), std::string::npos) << tooltip;
  EXPECT_NE(tooltip.find("序号 17: HTTP 200, 页面没有可判定的文字"), std::string::npos) << tooltip;

  // 地址 sorts by state, each row keeping its number and its state.
  const POINT header = HeaderPoint(result_column::kState);
  driver::Click(header.x, header.y);
  PumpFor(100);
  const std::vector<std::string> order = {"有效", "需提取码", "未知", "失效"};
  std::size_t rank = 0;
  std::set<long long> numbers;
  for (int row = 1; row <= 20; ++row) {
    const std::string state = Cell(row, result_column::kState);
    while (rank < order.size() && order[rank] != state) ++rank;
    ASSERT_LT(rank, order.size()) << "row " << row << " out of order: " << state;
    EXPECT_EQ(state, showcase_shares::ExpectedState(NumberOf(row)));
    numbers.insert(NumberOf(row));
  }
  EXPECT_EQ(numbers.size(), 20u);
}

TEST_F(ResultListWindowTest, RowMenuChecksOneRowCopiesEveryLinkAndExportsTheList) {
  OpenWithShares(20);
  TypeInto(window_layout::kKeywordEdit, "k");
  ASSERT_TRUE(SearchAndWait());

  // "检查链接": the row it was opened on, only.
  ChooseFromRowMenu(3, 3);
  ASSERT_TRUE(AwaitChecksEnd());
  EXPECT_EQ(Cell(3, result_column::kState), "有效");
  EXPECT_EQ(CheckedRows(), 1);
  EXPECT_EQ(StatusText(), "有效 1 · 失效 0 · 需提取码 0 · 未知 0");

  // "检查全部链接": every row, counted afresh.
  ChooseFromRowMenu(1, 4);
  ASSERT_TRUE(AwaitChecksEnd());
  EXPECT_EQ(CheckedRows(), 20);
  EXPECT_EQ(StatusText(), "有效 8 · 失效 4 · 需提取码 4 · 未知 4");

  // "复制全部链接": every link, one a line, in the list's order.
  const showcase_engine::LinkMaker linkOf = showcase_shares::LinksOn(*shares);
  std::string links;
  for (int row = 1; row <= 20; ++row) links += (row > 1 ? "\r\n" : "") + linkOf(NumberOf(row));
  edit_clipboard::WriteText(host, "before");
  ChooseFromRowMenu(2, 5);
  EXPECT_EQ(edit_clipboard::ReadText(host).value_or(""), links);

  // "导出结果…": the save dialog, answered with the name it suggests in the
  // current folder, then the CSV file with each row's state.
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder = std::wstring(temp) + L"window_export_" + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(folder.c_str(), nullptr);
  wchar_t previous[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, previous);
  ASSERT_TRUE(SetCurrentDirectoryW(folder.c_str()));
  const std::wstring file = folder + L"\\k.csv";
  std::thread saver = AnswerDialogs(GetCurrentThreadId(), {IDOK});
  ChooseFromRowMenu(1, 6);
  saver.join();
  const std::string csv = ReadFileBytes(file);
  std::vector<std::string> lines;
  std::istringstream in(csv);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 21u) << csv;
  EXPECT_EQ(lines[0], "\xEF\xBB\xBF序号,文件标题,文件大小,链接,状态");
  for (int row = 1; row <= 20; ++row) {
    const long long n = NumberOf(row);
    const std::string line = lines[static_cast<std::size_t>(row)];
    EXPECT_EQ(line.rfind(std::to_string(n) + ",", 0), 0u) << line;
    const std::string end = "," + linkOf(n) + "," + showcase_shares::ExpectedState(n);
    EXPECT_TRUE(line.size() > end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0) << line;
  }

  // A file another program holds open cannot be replaced: the old one stays
  // and a message box says why.
  {
    UniqueFile held(CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    boxSeen = false;
    AnswerBoxSaying("无法保存文件");
    std::thread replacer = AnswerDialogs(GetCurrentThreadId(), {IDOK, IDYES});
    ChooseFromRowMenu(1, 6);
    replacer.join();
    driver::Await([this] { return boxSeen; }, 3000);
    EXPECT_TRUE(boxSeen) << "no box said the file could not be saved";
  }
  EXPECT_EQ(ReadFileBytes(file), csv);
  SetCurrentDirectoryW(previous);
  DeleteFileW(file.c_str());
  RemoveDirectoryW(folder.c_str());
}

TEST_F(ResultListWindowTest, EscAndANewSearchEndTheChecksAtOnce) {
  // Shares 1 to 8 answer; the rest never do.
  OpenWithShares(20, [](long long n) { return n > 8; });
  TypeInto(window_layout::kKeywordEdit, "k");
  ASSERT_TRUE(SearchAndWait());
  const POINT first = driver::RowPoint(1);
  driver::Click(first.x, first.y);
  driver::CtrlKey('L');
  ASSERT_TRUE(driver::Await([] { return CheckedRows() == 8; }, 10000));
  EXPECT_TRUE(App().LinkChecksRunning());

  driver::Key(VK_ESCAPE);
  EXPECT_FALSE(App().LinkChecksRunning());
  EXPECT_EQ(StatusText(), "已停止 8/20");
  EXPECT_EQ(StatusTooltip().rfind("检查已停止，已检查 8/20\r\n有效 4 · 失效 1 · 需提取码 1 · 未知 2", 0), 0u)
      << StatusTooltip();
  PumpFor(500);
  EXPECT_EQ(CheckedRows(), 8);
  EXPECT_EQ(StatusText(), "已停止 8/20");

  // Checks again, then a new search while shares still hang: the checks end
  // with the click, and the new rows stay unchecked.
  driver::CtrlKey('L');
  ASSERT_TRUE(App().LinkChecksRunning());
  ClickAt(window_layout::kSearchButton);
  EXPECT_FALSE(App().LinkChecksRunning());
  ASSERT_TRUE(driver::Await([] { return App().RunningSearches() == 0; }, 20000));
  PumpFor(500);
  EXPECT_EQ(App().resultList->GetItemCount(), 20);
  EXPECT_EQ(CheckedRows(), 0);
  EXPECT_EQ(StatusText().rfind("资源数:", 0), 0u) << StatusText();

  // Closing the window with checks under way ends them before its controls go.
  driver::Click(first.x, first.y);
  driver::CtrlKey('L');
  ASSERT_TRUE(App().LinkChecksRunning());
  driver::Close();
}

TEST_F(ResultListWindowTest, HeaderClicksSortBySizeWhileRowsArriveAndADoubleClickThereOpensNothing) {
  Open(showcase_engine::Engine(10, 60));
  TypeInto(window_layout::kKeywordEdit, "k");
  ASSERT_TRUE(SearchAndWait());
  const POINT size = HeaderPoint(result_column::kSize);
  const auto expectSorted = [](bool descending, const char* when) {
    const int rows = App().resultList->GetItemCount();
    std::set<long long> numbers;
    for (int row = 1; row <= rows; ++row) {
      numbers.insert(NumberOf(row));
      // Each row keeps its own number: its link is its number's.
      EXPECT_EQ(GbkToUtf8(App().resultList->GetItemText(row, result_column::kLink)),
                showcase_engine::LinkOf(NumberOf(row)))
          << when << ", row " << row;
      if (row == 1) continue;
      const double before = SizeInBytes(App().resultList->GetItemText(row - 1, result_column::kSize)).value_or(-1);
      const double here = SizeInBytes(App().resultList->GetItemText(row, result_column::kSize)).value_or(-1);
      EXPECT_TRUE(descending ? before >= here : before <= here) << when << ", row " << row;
    }
    EXPECT_EQ(static_cast<int>(numbers.size()), rows) << when;
    EXPECT_EQ(numbers.empty() ? 0 : *numbers.rbegin(), rows) << when;
  };

  driver::Click(size.x, size.y);
  PumpFor(100);
  EXPECT_EQ(App().resultList->SortArrowColumn(), result_column::kSize);
  expectSorted(false, "after a click");

  // A new search into the sorted list: its rows arrive in their places.
  ASSERT_TRUE(SearchAndWait());
  ASSERT_EQ(App().resultList->GetItemCount(), 60);
  expectSorted(false, "rows that arrived sorted");

  driver::Click(size.x, size.y);
  PumpFor(100);
  expectSorted(true, "after a second click");

  // Two quick clicks on a header are a double click on the list: no link opens.
  const POINT row = driver::RowPoint(2);
  driver::Click(row.x, row.y);
  driver::DoubleClick(size.x, size.y);
  PumpFor(100);
  EXPECT_TRUE(opened.empty());
  driver::DoubleClick(row.x, row.y);
  EXPECT_EQ(opened, std::vector<std::string>{showcase_engine::LinkOf(NumberOf(2))});
}
