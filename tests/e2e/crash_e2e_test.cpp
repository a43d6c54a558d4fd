// Brivan.exe meeting a fault of its own: what it leaves, and how it comes back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "base/wide_win.h"
#include "harness/harness_win.h"

#include <tlhelp32.h>

namespace brivan {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A thread started in the process at an address where nothing runs: an access
// violation on a thread of Brivan's.
void inject_fault(HANDLE process) {
  unique_handle thread(
      CreateRemoteThread(process, nullptr, 0, reinterpret_cast<LPTHREAD_START_ROUTINE>(0x10), nullptr, 0, nullptr));
  ASSERT_TRUE(thread);
}

// The process of a Brivan main window other than `not_pid`'s; 0 when there is none.
DWORD other_brivan(DWORD not_pid) {
  for (const test::TopWindow& w : test::top_level_windows()) {
    if (w.window_class == L"BrivanMain" && w.pid != not_pid) return w.pid;
  }
  return 0;
}

// Whether any Brivan.exe runs, with a window or without (as the helper that
// writes a crashed one's dump).
bool any_brivan_process() {
  const unique_handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    if (_wcsicmp(entry.szExeFile, L"Brivan.exe") == 0) return true;
  }
  return false;
}

std::vector<fs::path> dumps(const fs::path& dir) {
  std::vector<fs::path> found;
  std::error_code e;
  for (const auto& entry : fs::directory_iterator(dir, e)) {
    if (entry.path().extension() == L".dmp") found.push_back(entry.path());
  }
  return found;
}

// A fault leaves a dump and a log line, and a new Brivan in the tray opens the
// account that was running (it does not open by itself); a second fault within
// 10 minutes ends Brivan for good.
TEST(Crash, AFaultLeavesADumpAndBrivanComesBackOnceWithTheRunningAccount) {
  test::TempDir local;
  Config config = test::standin_config({"a"});
  config.accounts[0].autostart = false;
  config.selected = "a";
  test::write_config(local.path(), config);
  test::Brivan brivan(local.path());
  HWND main = brivan.wait_for_shown_main_window();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(test::wait_until([&] {
    SetForegroundWindow(main);
    return GetForegroundWindow() == main;
  }));
  test::press_keys({VK_RETURN});  // "Mở Zalo" for the selected account
  ASSERT_TRUE(brivan.wait_for_log("Gắn cửa sổ pid=")) << brivan.log();
  // The tick notes the running accounts after it has adopted the window.
  std::this_thread::sleep_for(600ms);

  const DWORD first = brivan.process().pid();
  inject_fault(brivan.process().handle());
  // Writing the dump may take a while on a busy machine; nothing here is timed.
  ASSERT_TRUE(brivan.process().wait_exit(30s)) << brivan.log();
  const fs::path crashes = local.path() / L"Brivan" / L"crashes";
  const auto written = dumps(crashes);
  ASSERT_EQ(written.size(), 1u);
  EXPECT_GT(fs::file_size(written[0]), 1024u);
  EXPECT_THAT(brivan.log(), ::testing::HasSubstr("Brivan gặp lỗi 0xC0000005 tại "));

  DWORD second = 0;
  ASSERT_TRUE(test::wait_until([&] { return (second = other_brivan(first)) != 0; })) << brivan.log();
  unique_handle again(OpenProcess(PROCESS_ALL_ACCESS, FALSE, second));
  ASSERT_TRUE(again);
  EXPECT_TRUE(test::wait_until([&] { return test::launched_pids(brivan.log()).size() == 2; })) << brivan.log();

  inject_fault(again.get());
  EXPECT_EQ(WaitForSingleObject(again.get(), 30'000), static_cast<DWORD>(WAIT_OBJECT_0)) << brivan.log();
  EXPECT_TRUE(brivan.wait_for_log("Không tự khởi động lại")) << brivan.log();
  // No Brivan any more: a restart would be started before the crashed one's
  // helper ends, so there would always be one running.
  EXPECT_TRUE(test::wait_until([&] { return !any_brivan_process(); })) << brivan.log();
  EXPECT_EQ(dumps(crashes).size(), 2u);
}

// A crash whose restart cannot be noted (here a folder stands where the note
// goes) restarts nothing: unnoted, a crash at every start would restart for
// ever. The dump is written all the same, by the second Brivan the crashed one
// starts for it.
TEST(Crash, ARestartThatCannotBeNotedDoesNotHappen) {
  test::TempDir local;
  test::write_config(local.path(), test::standin_config({}));
  const fs::path crashes = local.path() / L"Brivan" / L"crashes";
  fs::create_directories(crashes / L"last-restart.txt");
  test::Brivan brivan(local.path());
  ASSERT_NE(brivan.wait_for_shown_main_window(), nullptr);
  const DWORD first = brivan.process().pid();
  inject_fault(brivan.process().handle());
  ASSERT_TRUE(brivan.process().wait_exit(30s)) << brivan.log();
  EXPECT_TRUE(brivan.wait_for_log("Không tự khởi động lại: không ghi được")) << brivan.log();
  EXPECT_THAT(brivan.log(), ::testing::HasSubstr("Brivan gặp lỗi 0xC0000005 tại 0x10; bản ghi lỗi: "));
  EXPECT_EQ(dumps(crashes).size(), 1u);
  EXPECT_FALSE(test::wait_until([&] { return other_brivan(first) != 0; }, 3s));
}

// A program a chat opened (Word with unsaved edits) outlives Brivan ended from
// Task Manager, which closes Brivan's jobs with it.
TEST(Crash, AProgramAChatOpenedOutlivesABrivanEndedFromTaskManager) {
  test::TempDir local;
  Config config = test::standin_config({"a"});
  config.selected = "a";
  test::write_config(local.path(), config);
  const fs::path program = test::bin_dir() / L"minimal_window.exe";
  test::write_standin_script(local.path(), "a", "window Zalo\nspawn " + from_wide(program.wstring()) + "\n");
  test::Brivan brivan(local.path());
  ASSERT_NE(brivan.wait_for_shown_main_window(), nullptr);
  // The tick has looked at the job's processes with the program among them.
  ASSERT_TRUE(brivan.wait_for_log("minimal_window.exe; chương trình này chạy tiếp")) << brivan.log();
  DWORD opened = 0;
  for (const test::TopWindow& w : test::top_level_windows()) {
    wchar_t image[MAX_PATH];
    DWORD size = MAX_PATH;
    unique_handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, w.pid));
    if (process && QueryFullProcessImageNameW(process.get(), 0, image, &size) &&
        fs::path(image).filename() == L"minimal_window.exe") {
      opened = w.pid;
    }
  }
  ASSERT_NE(opened, 0u);
  unique_handle program_process(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, opened));
  ASSERT_TRUE(program_process);

  brivan.process().terminate();
  ASSERT_TRUE(brivan.process().wait_exit(10s));
  EXPECT_EQ(WaitForSingleObject(program_process.get(), 2000), static_cast<DWORD>(WAIT_TIMEOUT));
  TerminateProcess(program_process.get(), 0);
}

}  // namespace
}  // namespace brivan
