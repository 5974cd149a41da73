// The real program whose start-up fails: a child process (this executable,
// restarted with a filter) runs the application with one start-up step
// replaced by a failing one. The clean-up runs in its order before the
// message box appears, the box says what failed, and the process ends with
// the failure's code once the box is closed: nothing is left for the exit
// of the process to release (its static objects end after the run).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "tests/support/process_windows.h"
#include "tests/support/text.h"

namespace {

constexpr char kFailingStepVariable[] = "NETDISK_FAILING_STEP";
constexpr char kReportVariable[] = "NETDISK_STARTUP_REPORT";

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

BOOL CALLBACK CollectText(HWND hwnd, LPARAM context) {
  wchar_t text[256] = {};
  GetWindowTextW(hwnd, text, 256);
  reinterpret_cast<std::vector<std::wstring>*>(context)->push_back(text);
  return TRUE;
}

}  // namespace

// The child: the program with the named step failing; every step it goes
// through is appended to the report as it happens.
TEST(ProgramStartChild, StartUpWithAFailingStep) {
  const std::string failing = Variable(kFailingStepVariable);
  if (failing.empty()) GTEST_SKIP() << "runs as the child of ProgramStart";
  const std::string report = Variable(kReportVariable);
  ApplicationOptions options;
  options.observer = [report](std::string_view step, MainWindow&) {
    std::ofstream(report, std::ios::app) << step << "\n";
  };
  if (failing == "toolkit") options.startToolkit = [] { return false; };
  if (failing == "host-window") options.createHostWindow = [] { return UniqueWindow(); };
  // The process ends as the program's would: with the run's code, through
  // the exit of the C++ run-time, its static objects and all.
  std::exit(RunApplication(std::move(options)));
}

TEST(ProgramStart, AFailedStartUpCleansUpSaysWhatFailedAndExitsWithItsCode) {
  if (!Variable(kFailingStepVariable).empty()) GTEST_SKIP() << "the child runs only the child test";
  const std::vector<std::string> cleanup = {
      "mainWindow",  "resultList",  "keywordCaption", "countCaption", "serviceRadio1",          "serviceRadio2",
      "serviceRadio3", "customRadio", "domainEdit",   "keywordEdit",  "countEdit",              "searchButton",
      "promoLabel",  "statusLabel", "profile-texts-released",         "edit-context-menu-destroyed"};
  struct Case {
    const char* failing;
    std::vector<std::string> stepsBefore;  // then the clean-up, then "failure-reported"
    const char* message;                   // UTF-8
    StartupFailure failure;
  };
  const Case cases[] = {
      {"toolkit", {"construct", "register-cleanup", "toolkit-startup-failed"},
       "网盘资源搜索无法启动：无法初始化图形界面（GDI+）。", StartupFailure::Toolkit},
      {"host-window", {"construct", "register-cleanup", "toolkit-startup", "host-window-failed"},
       "网盘资源搜索无法启动：无法创建主窗口。", StartupFailure::Window},
  };
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    const std::string report =
        std::string(temp) + "program_start_" + std::to_string(GetCurrentProcessId()) + "_" + c.failing + ".txt";
    DeleteFileA(report.c_str());
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --gtest_filter=ProgramStartChild.*";
    SetEnvironmentVariableA(kFailingStepVariable, c.failing);
    SetEnvironmentVariableA(kReportVariable, report.c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    const BOOL started =
        CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child);
    SetEnvironmentVariableA(kFailingStepVariable, nullptr);
    SetEnvironmentVariableA(kReportVariable, nullptr);
    ASSERT_TRUE(started);
    CloseHandle(child.hThread);

    // The message box comes, after the clean-up; reading it and pressing its button ends the child.
    HWND box = nullptr;
    for (int i = 0; i < 400 && !box; ++i) {
      if (WaitForSingleObject(child.hProcess, 25) == WAIT_OBJECT_0) break;
      box = testing_support::FindProcessWindow(child.dwProcessId, L"#32770",
                                               testing_support::WindowVisibility::kVisibleOnly);
    }
    const std::vector<std::string> stepsWhileShown = ReadLines(report);
    std::vector<std::wstring> texts;
    if (box) {
      EnumChildWindows(box, CollectText, reinterpret_cast<LPARAM>(&texts));
      PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
    const DWORD waited = WaitForSingleObject(child.hProcess, 10000);
    if (waited != WAIT_OBJECT_0) TerminateProcess(child.hProcess, 1);
    DWORD exitCode = 0;
    GetExitCodeProcess(child.hProcess, &exitCode);
    CloseHandle(child.hProcess);

    ASSERT_NE(box, nullptr) << "a message box said what failed";
    bool said = false;
    for (const std::wstring& text : texts) said = said || text == testing_support::Wide(c.message);
    EXPECT_TRUE(said) << c.message;
    std::vector<std::string> expected = c.stepsBefore;
    expected.insert(expected.end(), cleanup.begin(), cleanup.end());
    EXPECT_EQ(stepsWhileShown, expected) << "the clean-up, in its order, ran before the message";
    expected.push_back("failure-reported");
    EXPECT_EQ(ReadLines(report), expected);
    EXPECT_EQ(waited, WAIT_OBJECT_0);
    EXPECT_EQ(exitCode, static_cast<DWORD>(c.failure)) << "the failure's own code, not a crash at exit";
    DeleteFileA(report.c_str());
  }
}
