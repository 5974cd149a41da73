// The real program, closed by the user while its search waits on an engine
// that never answers: the search is typed and started through the window,
// and the process is gone within 2 s of the close. The program runs in a
// child process (this executable, restarted with a filter).
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/application.h"
#include "app/main_window_layout.h"
#include "tests/app/main_window_driver.h"
#include "tests/support/process_windows.h"
#include "tests/web/loopback_http_server.h"
#include "ui/core/toolkit.h"

using namespace std::chrono_literals;
namespace driver = main_window_driver;

namespace {

constexpr char kPortVariable[] = "NETDISK_PROGRAM_CLOSE_PORT";

}  // namespace

// The child: the program; once its window shows, a keyword is typed and "搜索" pressed.
TEST(ProgramCloseChild, SearchTypedIntoTheWindow) {
  const char* port = std::getenv(kPortVariable);
  if (!port) GTEST_SKIP() << "runs as the child of ProgramClose";
  ApplicationOptions options;
  options.engine.host = std::string("127.0.0.1:") + port;
  options.observer = [](std::string_view step, MainWindow& window) {
    if (step == "window-created") driver::Drive(&window);
    if (step == "first-activated") {
      driver::Later(100, [] {
        const POINT keyword = driver::Centre(window_layout::kKeywordEdit);
        driver::Click(keyword.x, keyword.y);
        driver::Type("k");
        const POINT button = driver::Centre(window_layout::kSearchButton);
        driver::Click(button.x, button.y);
      });
    }
  };
  EXPECT_EQ(RunApplication(std::move(options)), 0);
  driver::Drive(nullptr);
}

TEST(ProgramClose, ClosingDuringAHangingSearchEndsTheProcessWithinTwoSeconds) {
  if (std::getenv(kPortVariable)) GTEST_SKIP() << "the child runs only the child test";
  LoopbackHttpServer server([](const std::string&, int) {
    return LoopbackHttpServer::Reply{"", 0, LoopbackHttpServer::Ending::Hold};
  });
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --gtest_filter=ProgramCloseChild.*";
  SetEnvironmentVariableW(L"NETDISK_PROGRAM_CLOSE_PORT", std::to_wstring(server.Port()).c_str());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  const BOOL started =
      CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child);
  SetEnvironmentVariableW(L"NETDISK_PROGRAM_CLOSE_PORT", nullptr);
  ASSERT_TRUE(started);
  CloseHandle(child.hThread);

  for (int i = 0; i < 600 && server.Requests().empty(); ++i) std::this_thread::sleep_for(50ms);
  const bool reached = server.Requests().size() == 1;
  const HWND program = testing_support::FindProcessWindow(child.dwProcessId, kToolkitWindowClass,
                                                          testing_support::WindowVisibility::kVisibleOnly);
  if (program) PostMessageW(program, WM_CLOSE, 0, 0);
  const auto closed = std::chrono::steady_clock::now();
  const DWORD waited = WaitForSingleObject(child.hProcess, 10000);
  const auto gone = std::chrono::steady_clock::now();
  if (waited != WAIT_OBJECT_0) TerminateProcess(child.hProcess, 1);
  DWORD exitCode = 1;
  GetExitCodeProcess(child.hProcess, &exitCode);
  CloseHandle(child.hProcess);

  ASSERT_TRUE(reached) << "the search typed into the window reached the engine";
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(waited, WAIT_OBJECT_0);
  EXPECT_LT(gone - closed, 2000ms) << "the process is gone within 2 s of the close";
  EXPECT_EQ(exitCode, 0u);
}
