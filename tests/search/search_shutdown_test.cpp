// Closing the program while a search waits on an engine that never answers:
// the search ends, the exit routine runs while the toolkit's resources still
// exist, and the process is gone soon after the close. The program runs in
// a child process (this executable, restarted with a filter).
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/application.h"
#include "app/main_window.h"
#include "base/text_codec.h"
#include "tests/support/process_windows.h"
#include "tests/web/loopback_http_server.h"
#include "ui/core/toolkit.h"

using namespace std::chrono_literals;

namespace {

constexpr wchar_t kPortVariable[] = L"NETDISK_SEARCH_CHILD_PORT";
constexpr wchar_t kReportVariable[] = L"NETDISK_SEARCH_CHILD_REPORT";

// Variables and paths stay UTF-16: a temporary folder may hold characters
// the system's code page lacks.
std::wstring Variable(const wchar_t* name) {
  wchar_t value[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

}  // namespace

// The child: the program with one search whose request hangs. When the exit
// routine has destroyed its first object, the child reports what it finds
// to the report file.
TEST(SearchShutdownChild, ProgramWithAHangingSearch) {
  const std::string port = ToNarrow(Variable(kPortVariable));
  if (port.empty()) GTEST_SKIP() << "runs as the child of SearchShutdown";
  const std::filesystem::path report = Variable(kReportVariable);

  ApplicationOptions options;
  options.engine.host = "127.0.0.1:" + port;
  options.observer = [report](std::string_view step, MainWindow& window) {
    if (step == "window-created") window.StartSearch(SearchSnapshot{"k", "100", TitleProfile("share.example")});
    if (step == "mainWindow") {
      std::ofstream out(report);
      out << (DefaultFont() ? "toolkit-alive" : "toolkit-gone") << " running=" << window.RunningSearches();
    }
  };
  RunApplication(std::move(options));
}

TEST(SearchShutdown, ClosingEndsTheProcessWhileARequestHangs) {
  if (!Variable(kPortVariable).empty()) GTEST_SKIP() << "the child runs only the child test";
  LoopbackHttpServer server([](const std::string&, int) {
    return LoopbackHttpServer::Reply{"", 0, LoopbackHttpServer::Ending::Hold};
  });
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring reportPath =
      std::wstring(temp) + L"search_shutdown_" + std::to_wstring(GetCurrentProcessId()) + L".txt";
  DeleteFileW(reportPath.c_str());

  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --gtest_filter=SearchShutdownChild.*";
  SetEnvironmentVariableW(kPortVariable, std::to_wstring(server.Port()).c_str());
  SetEnvironmentVariableW(kReportVariable, reportPath.c_str());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  const BOOL started = CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                      &startup, &child);
  SetEnvironmentVariableW(kPortVariable, nullptr);
  SetEnvironmentVariableW(kReportVariable, nullptr);
  ASSERT_TRUE(started);
  CloseHandle(child.hThread);

  // The search's first request arrives and hangs.
  for (int i = 0; i < 600 && server.Requests().empty(); ++i) std::this_thread::sleep_for(50ms);
  ASSERT_EQ(server.Requests().size(), 1u) << "the child's search reached the engine";
  const HWND program = testing_support::FindProcessWindow(child.dwProcessId, kToolkitWindowClass);
  ASSERT_NE(program, nullptr);

  const auto closed = std::chrono::steady_clock::now();
  PostMessageW(program, WM_CLOSE, 0, 0);
  const DWORD waited = WaitForSingleObject(child.hProcess, 10000);
  const auto gone = std::chrono::steady_clock::now();
  if (waited != WAIT_OBJECT_0) TerminateProcess(child.hProcess, 1);
  DWORD exitCode = 1;
  GetExitCodeProcess(child.hProcess, &exitCode);
  CloseHandle(child.hProcess);

  EXPECT_EQ(waited, WAIT_OBJECT_0);
  EXPECT_LT(gone - closed, 2000ms) << "the process is gone within 2 s of the close";
  EXPECT_EQ(exitCode, 0u);
  std::stringstream report;
  report << std::ifstream(std::filesystem::path(reportPath)).rdbuf();
  EXPECT_EQ(report.str(), "toolkit-alive running=0")
      << "the exit routine ran after the search ended and before the toolkit's resources went";
  DeleteFileW(reportPath.c_str());
}
