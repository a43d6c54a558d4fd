// Zalo updating itself as a per-user Electron installer does, started from one
// account's Zalo: every account's Zalo ends, Zalo.exe changes, one copy starts
// again inside that account's job.
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include "base/wide_win.h"
#include "harness/harness_win.h"

namespace brivan {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The processes running this program file.
int copies_running(const fs::path& program) {
  int n = 0;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    unique_handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
    wchar_t image[MAX_PATH];
    DWORD size = MAX_PATH;
    if (process && QueryFullProcessImageNameW(process.get(), 0, image, &size) &&
        lstrcmpiW(image, program.c_str()) == 0) {
      ++n;
    }
  }
  CloseHandle(snapshot);
  return n;
}

// The accounts are not stopped by it: they wait for the update, the account it
// started from takes back the Zalo the updater started, the other opens again
// once Zalo.exe has settled, and each account ends with one Zalo.
TEST(ZaloUpdate, EveryAccountRunsAgainWithOneZaloEach) {
  test::TempDir local, zalo_folder;
  const fs::path zalo = zalo_folder.path() / L"Zalo.exe";
  ASSERT_TRUE(CopyFileW(test::standin_exe().c_str(), zalo.c_str(), FALSE));
  Config config = test::standin_config({"a", "b"});
  config.zalo_path = from_wide(zalo.wstring());
  for (Account& a : config.accounts) a.autostart = true;
  config.selected = "b";
  test::write_config(local.path(), config);
  test::write_standin_script(local.path(), "a", "window Zalo\n");
  test::Brivan brivan(local.path());
  ASSERT_NE(brivan.wait_for_shown_main_window(), nullptr);
  ASSERT_TRUE(test::wait_until([&] { return test::count(brivan.log(), "Gắn cửa sổ") == 2; })) << brivan.log();

  test::write_standin_script(local.path(), "a", "window Zalo\nupdate\n");
  EXPECT_TRUE(brivan.wait_for_log("Zalo đang cập nhật: ")) << brivan.log();
  EXPECT_TRUE(test::wait_until([&] {
    return brivan.log().find("a: Zalo đã mở lại sau khi cập nhật") != std::string::npos;
  })) << brivan.log();
  EXPECT_TRUE(
      test::wait_until([&] { return brivan.log().find("Zalo đã cập nhật xong, mở lại b") != std::string::npos; }, 30s))
      << brivan.log();
  EXPECT_TRUE(test::wait_until([&] { return test::count(brivan.log(), "Gắn cửa sổ") == 4; })) << brivan.log();
  // Opened by Brivan: a and b at start, b once more; a's came from the updater.
  EXPECT_EQ(test::launched_pids(brivan.log()).size(), 3u) << brivan.log();
  EXPECT_EQ(copies_running(zalo), 2);
  EXPECT_EQ(test::count(brivan.log(), "Lỗi"), 0u) << brivan.log();
  EXPECT_EQ(brivan.close(), 0u);
}

}  // namespace
}  // namespace brivan
