// The result list's sorting and export as the program uses them: a header
// click sorting by size both ways through the real list, the CSV file read
// back byte for byte, writes that fail leaving the old file untouched, every
// link on the clipboard, and the save dialog.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/result_export.h"
#include "app/result_list_sort.h"
#include "app/whole_file_write.h"
#include "base/text_codec.h"
#include "tests/list_view/list_view_fixture.h"
#include "tests/support/pump.h"
#include "tests/support/text.h"
#include "ui/controls/edit/edit_clipboard.h"

using list_view_tests::AppendResultRow;
using list_view_tests::ListViewTest;
using testing_support::Gbk;
using testing_support::GbkToUtf8;
using testing_support::PumpPending;
using testing_support::PumpUntil;

namespace {

// A fresh folder under the temporary folder, removed with everything in it.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    // The counter is shared by every instance in the process, and the process id is added to it,
    // so two folders from one run, or from runs side by side, never get the same name.
    static std::atomic<int> counter{0};
    wchar_t base[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, base);
    path_ = std::wstring(base) + L"result_tools_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
            std::to_wstring(++counter);
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  // The whole tree is deleted, so a test can leave files, read-only files or subfolders inside and
  // still clean up.
  ~TemporaryFolder() { Remove(path_); }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }
  const std::wstring& Path() const { return path_; }
  // Names of the entries in the folder.
  std::vector<std::wstring> Entries() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((path_ + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      const std::wstring name = found.cFileName;
      // The . and .. entries are skipped, so a count of names covers only what a test created.
      if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
  }

 private:
  static void Remove(const std::wstring& folder) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring entry = folder + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          Remove(entry);
        } else {
          // Clearing the attributes first lets DeleteFileW remove files that a test marked
          // read-only.
          SetFileAttributesW(entry.c_str(), FILE_ATTRIBUTE_NORMAL);
          DeleteFileW(entry.c_str());
        }
      } while (FindNextFileW(search, &found));
      FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
  }

  std::wstring path_;
};

// When the file cannot be opened this returns "<missing>". No expected content equals that text,
// so a missing file fails the comparison instead of reading as empty.
std::string ReadFileBytes(const std::wstring& path) {
  UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return "<missing>";
  std::string bytes;
  char chunk[4096];
  DWORD read = 0;
  while (ReadFile(file.Get(), chunk, sizeof(chunk), &read, nullptr) && read > 0) bytes.append(chunk, read);
  return bytes;
}

bool WriteFileBytes(const std::wstring& path, std::string_view bytes) {
  // CREATE_ALWAYS truncates an existing file, so this also overwrites a file made earlier in a
  // test.
  UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  DWORD written = 0;
  return file && WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

// Sets the title, size and state cells of the result rows.
void FillRows(Ex_ListView& list, const std::vector<std::vector<std::string>>& cells) {
  for (const std::vector<std::string>& row : cells) {
    // Column 3 gets the size text and column 5 the state. A row given only two cells keeps
    // whatever state AppendResultRow left.
    const int number = AppendResultRow(list, row[0]);
    list.SetItemText(number, 3, row[1]);
    if (row.size() > 2) list.SetItemText(number, 5, row[2]);
  }
}

std::vector<std::string> Column(const Ex_ListView& list, int column) {
  std::vector<std::string> cells;
  // Rows are numbered from 1, so the loop runs up to GetItemCount inclusive.
  for (int row = 1; row <= list.GetItemCount(); ++row) cells.push_back(list.GetItemText(row, column));
  return cells;
}

class ResultToolsTest : public ListViewTest {
 protected:
  // contentX is measured from the header's left edge. The point is moved into window coordinates
  // and placed on the header's vertical middle. The pump then lets the click's sort finish before
  // the test reads the rows.
  void ClickHeader(int contentX) {
    const POINT at{static_cast<LONG>(list.rect.x + list.headerRect.x) + contentX,
                   static_cast<LONG>(list.rect.y + list.headerRect.y + list.headerRect.height / 2)};
    Click(at);
    PumpPending();
  }
};

TEST_F(ResultToolsTest, HeaderClicksSortBySizeBothWaysWithUnknownSizesLast) {
  CreateList(list);
  // The sizes mix units and spellings. Ascending by bytes they come out as 12B, 900 KB, 2M, 2048K,
  // 1.5g, with the 未知 size after all of them.
  FillRows(list, {{"a", "2M"}, {"b", Gbk("未知")}, {"c", "900 KB"}, {"d", "1.5g"}, {"e", "2048K"}, {"f", "12B"}});
  BindResultListSorting(list, {Gbk("有效"), Gbk("需提取码"), Gbk("未知"), Gbk("失效")});

  ClickHeader(300);  // 文件大小
  // "2M" and "2048K" are both 2048 KB, so a stays ahead of e as filled. b, which has no size, is
  // last.
  EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"f", "c", "a", "e", "d", "b"}));
  EXPECT_EQ(list.SortArrowColumn(), 3);
  EXPECT_EQ(list.SortArrowDirection(), kListSortAscending);
  ClickHeader(300);  // reversed; "2M" and "2048K" are equal and keep their order
  // In descending order b still comes last, not first.
  EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"d", "a", "e", "c", "f", "b"}));
  EXPECT_EQ(list.SortArrowDirection(), kListSortDescending);
  // The numbers stay the rows' own.
  EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"4", "1", "5", "3", "6", "2"}));

  // A row that arrives now goes to its place (after its equal, "2M").
  {
    auto scope = list.LockForUpdate();
    // The new row gets number 7 and is placed while the update lock is held. PlaceSorted returns
    // its 1-based position, 4, which is behind the two rows of equal size.
    const int row = list.InsertItem(std::nullopt, "7");
    list.SetItemText(row, 2, "g");
    list.SetItemText(row, 3, "2 MB");
    EXPECT_EQ(list.PlaceSorted(row), 4);
  }
  PumpPending();
  EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"d", "a", "e", "g", "c", "f", "b"}));

  ClickHeader(100);  // 文件标题, a new column: ascending
  // The title column sorts as plain ascending text, and the late row g lands at the end.
  EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g"}));
  EXPECT_EQ(list.SortArrowColumn(), 2);
  EXPECT_EQ(list.SortArrowDirection(), kListSortAscending);
  ClickHeader(10);  // 序号
  // Sorting by the number column restores the order the rows were added in, including the late row
  // 7.
  EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
}

TEST_F(ResultToolsTest, HeaderClickSortsTheAddressColumnByCheckState) {
  CreateList(list);
  FillRows(list, {{"a", "1K", Gbk("失效")},
                  {"b", "1K", Gbk("双击打开")},
                  {"c", "1K", Gbk("有效")},
                  {"d", "1K", Gbk("需提取码")},
                  {"e", "1K", Gbk("有效")}});
  // This order ranks the state cells under the 地址 header: 有效, then 需提取码, 未知 and 失效. 双击打开 is not in
  // the list, so it comes after all of them.
  BindResultListSorting(list, {Gbk("有效"), Gbk("需提取码"), Gbk("未知"), Gbk("失效")});
  ClickHeader(350);  // 地址
  // Ascending gives c and e (both 有效, kept in their filled order), then d, then a, then b.
  EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"c", "e", "d", "a", "b"}));
  ClickHeader(350);
  // Reversing flips the listed states, but the unlisted b stays last and c stays ahead of e.
  EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"a", "d", "c", "e", "b"}));
}

TEST_F(ResultToolsTest, ExportWritesTheListAsCsvReadBackByteForByte) {
  CreateList(list);
  // The second row has only a title and a size, so its state field is empty. Its title holds a
  // comma, quotes and a line break, which tests the quoting.
  FillRows(list, {{Gbk("电子书 三体全集.epub"), "12.4M", Gbk("有效")},
                  {Gbk("合集,第\"二\"部\r\n下册"), Gbk("未知")},
                  {"-plain", "5K", Gbk("失效")}});
  TemporaryFolder folder;
  const std::wstring target = folder.File(L"\u7ED3\u679C.csv");  // 结果.csv
  // An existing file at the target shows that export replaces it whole rather than appending.
  ASSERT_TRUE(WriteFileBytes(target, "an older export"));
  EXPECT_EQ(ExportResults(list, target), std::nullopt);
  // The file starts with the UTF-8 byte order mark and is UTF-8, although the cells hold code page
  // 936 text. Fields with a comma, quote or line break are quoted, with inner quotes doubled. A
  // field starting with '-' gets a leading apostrophe.
  const std::string expected =
      "\xEF\xBB\xBF"
      "序号,文件标题,文件大小,链接,状态\r\n"
      "1,电子书 三体全集.epub,12.4M,http://pan.example.com/s/1,有效\r\n"
      "2,\"合集,第\"\"二\"\"部\r\n下册\",未知,http://pan.example.com/s/2,\r\n"
      "3,'-plain,5K,http://pan.example.com/s/3,失效\r\n";
  EXPECT_EQ(ReadFileBytes(target), expected);
  // The temporary file became the target: nothing else is left.
  EXPECT_EQ(folder.Entries(), std::vector<std::wstring>{L"\u7ED3\u679C.csv"});
}

TEST_F(ResultToolsTest, AWriteThatCannotHappenLeavesTheOldFileAndSaysWhy) {
  TemporaryFolder folder;
  const std::string old = "the old file";
  const std::wstring readOnly = folder.File(L"read_only.csv");
  ASSERT_TRUE(WriteFileBytes(readOnly, old));
  // The read-only attribute makes this target refuse the write. TemporaryFolder clears it again
  // before deleting.
  ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
  const std::wstring directory = folder.File(L"a folder.csv");
  ASSERT_TRUE(CreateDirectoryW(directory.c_str(), nullptr));
  struct Case {
    const char* what;
    std::wstring path;
    std::string reason;  // code page 936, part of the message
  };
  // Each case must fail with a message that holds both its own reason and the shared 无法保存文件 text.
  const Case cases[] = {
      {"a folder that does not exist", folder.File(L"missing\\out.csv"), Gbk("文件夹不存在")},
      {"a read-only file", readOnly, Gbk("只读")},
      {"a folder", directory, Gbk("文件夹")},
      {"a folder's path", folder.Path() + L"\\", Gbk("文件夹")},
      {"no path", L"", Gbk("路径无效")},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> error = WriteWholeFile(c.path, "new bytes");
    ASSERT_TRUE(error.has_value()) << c.what;
    EXPECT_NE(error->find(c.reason), std::string::npos) << c.what << ": " << GbkToUtf8(*error);
    EXPECT_NE(error->find(Gbk("无法保存文件")), std::string::npos) << c.what;
  }
  // After every failure, the read-only file still holds its old bytes and the folder named like a
  // CSV file is still a folder.
  EXPECT_EQ(ReadFileBytes(readOnly), old);
  EXPECT_NE(GetFileAttributesW(directory.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  // Only read_only.csv and "a folder.csv" remain, so the missing folder was not created either.
  EXPECT_EQ(folder.Entries().size(), 2u) << "no temporary file is left behind";

  // A file another program holds open without sharing: the bytes are
  // written, the rename over it fails, and the temporary file goes.
  const std::wstring held = folder.File(L"held.csv");
  ASSERT_TRUE(WriteFileBytes(held, old));
  {
    // Share mode 0 blocks every other open of the file while holder lives. The read-back therefore
    // runs after this scope ends, because ReadFileBytes could not open the file before then.
    UniqueFile holder(CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);
    const std::optional<std::string> error = WriteWholeFile(held, "new bytes");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(Gbk("正被其他程序使用")), std::string::npos) << GbkToUtf8(*error);
  }
  EXPECT_EQ(ReadFileBytes(held), old);
  // held.csv is the third entry.
  EXPECT_EQ(folder.Entries().size(), 3u) << "no temporary file is left behind";
}

TEST_F(ResultToolsTest, CopyAllLinksPutsEveryLinkOnTheClipboardInListOrder) {
  CreateList(list);
  // With no rows the call reports false.
  EXPECT_FALSE(CopyAllLinks(host, list));  // no rows, no links
  FillRows(list, {{"a", "1K"}, {"b", "2K"}, {"c", "3K"}});
  list.SetItemText(2, 4, "");  // a row without a link is skipped
  // The comparator orders rows by their second cell text, descending, so the list reads c, b, a.
  // The copy must follow that order, not the row numbers.
  list.SortItems([](const ListRow& x, const ListRow& y) { return y.cellTexts[1].compare(x.cellTexts[1]); });
  ASSERT_TRUE(CopyAllLinks(host, list));
  // Links are joined by CRLF with none after the last. b's emptied link leaves no blank line.
  EXPECT_EQ(edit_clipboard::ReadText(host).value_or(""), "http://pan.example.com/s/3\r\nhttp://pan.example.com/s/1");
}

// The dialog is answered from another thread, as a user would: it opens in
// the current folder with the keyword's name filled in.
TEST_F(ResultToolsTest, SaveDialogSuggestsTheKeywordsNameAndReturnsTheChosenPath) {
  TemporaryFolder folder;
  wchar_t previous[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, previous);
  // The dialog is expected to open in the current folder, so the test points it at the temporary
  // folder and restores the previous folder afterwards.
  ASSERT_TRUE(SetCurrentDirectoryW(folder.Path().c_str()));
  const DWORD uiThread = GetCurrentThreadId();
  // Each helper thread polls up to 200 times, 50 ms apart, for a visible window of the standard
  // dialog class on the UI thread, then posts the button's command to it. It is started before
  // AskExportPath because the dialog opens inside that call.
  const auto answer = [uiThread](WPARAM command) {
    return std::thread([uiThread, command] {
      for (int tries = 0; tries < 200; ++tries) {
        HWND dialog = nullptr;
        EnumThreadWindows(
            uiThread,
            [](HWND hwnd, LPARAM found) {
              wchar_t name[16] = {};
              GetClassNameW(hwnd, name, 16);
              // The 16-character buffer holds the class name. Windows of any other class, and
              // hidden ones, are passed over.
              if (std::wstring(name) != L"#32770" || !IsWindowVisible(hwnd)) return TRUE;
              *reinterpret_cast<HWND*>(found) = hwnd;
              return FALSE;
            },
            reinterpret_cast<LPARAM>(&dialog));
        if (dialog) {
          PostMessageW(dialog, WM_COMMAND, command, 0);
          return;
        }
        Sleep(50);
      }
    });
  };
  std::thread saver = answer(IDOK);
  const std::optional<std::wstring> chosen = AskExportPath(host, Gbk("三体 全集"));
  // Joining before the next dialog opens keeps one helper from answering the other's dialog.
  saver.join();
  std::thread canceller = answer(IDCANCEL);
  const std::optional<std::wstring> cancelled = AskExportPath(host, "x");
  canceller.join();
  SetCurrentDirectoryW(previous);

  ASSERT_TRUE(chosen.has_value());
  // Both sides go through code page 936 and back to UTF-8 so a mismatch prints readably. The
  // suggested file is the keyword plus .csv in the current folder.
  EXPECT_EQ(GbkToUtf8(EncodeCp936(*chosen)), GbkToUtf8(EncodeCp936(folder.File(L"\u4E09\u4F53 \u5168\u96C6.csv"))));
  // Cancelling yields no path.
  EXPECT_FALSE(cancelled.has_value());
}

}  // namespace
