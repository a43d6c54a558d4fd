// Brivan.exe started as a user would start it, observed from outside.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <fstream>
#include <vector>

#include "base/file_win.h"
#include "base/unique_handle_win.h"
#include "base/wide_win.h"
#include "harness/harness_win.h"
#include "zalo/environment_block.h"

namespace brivan {
namespace {

namespace fs = std::filesystem;
using test::Brivan;
using test::TempDir;
using ::testing::HasSubstr;
using ::testing::Not;
using namespace std::chrono_literals;

constexpr char kStartLine[] = "=== Brivan 0.3.3 khởi động ===";

std::string window_title(HWND window) {
  wchar_t title[256];
  const int n = GetWindowTextW(window, title, 256);
  return from_wide(title, static_cast<std::size_t>(n));
}

TEST(Startup, FirstStartWithoutConfigShowsTheMainWindowAndLogs) {
  TempDir local;
  Brivan brivan(local.path());
  HWND main = brivan.wait_for_shown_main_window();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(window_title(main), "Brivan – nhiều tài khoản Zalo");
  // Windows adds WS_CLIPSIBLINGS to every top-level window.
  EXPECT_EQ(GetWindowLongW(main, GWL_STYLE) & ~(WS_VISIBLE | WS_CLIPSIBLINGS),
            static_cast<LONG>(WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN));
  RECT r;
  GetWindowRect(main, &r);
  // The test display is 1920 × 1080 at 96 DPI.
  EXPECT_EQ(r.left, 320);
  EXPECT_EQ(r.top, 130);
  EXPECT_EQ(r.right - r.left, 1280);
  EXPECT_EQ(r.bottom - r.top, 820);

  HWND pane = FindWindowExW(main, nullptr, L"BrivanPane", nullptr);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(pane, GWL_STYLE)),
            static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
  // The pane fills the client area right of the sidebar and below the top bar.
  RECT client, pane_rect;
  GetClientRect(main, &client);
  GetWindowRect(pane, &pane_rect);
  MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&pane_rect), 2);
  EXPECT_EQ(pane_rect.left, 248);
  EXPECT_EQ(pane_rect.top, 56);
  EXPECT_EQ(pane_rect.right, client.right);
  EXPECT_EQ(pane_rect.bottom, client.bottom);
  // The window cannot be made smaller than 860 × 600 at 96 DPI.
  MINMAXINFO limits{};
  SendMessageW(main, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  EXPECT_EQ(limits.ptMinTrackSize.x, 860);
  EXPECT_EQ(limits.ptMinTrackSize.y, 600);

  ASSERT_TRUE(brivan.wait_for_log("Zalo.exe: None"));
  EXPECT_THAT(brivan.log(), HasSubstr(std::string("  ") + kStartLine + "\r\n"));
  // Defaults are not written until something changes.
  EXPECT_FALSE(fs::exists(brivan.data_dir() / L"config.json"));
  // No Zalo runs, so nothing is watched and the watcher has not started.
  EXPECT_EQ(test::count(brivan.log(), "UI Automation"), 0u);

  EXPECT_EQ(brivan.close(), 0u);
  EXPECT_THAT(brivan.log(), ::testing::EndsWith("  Brivan đã thoát\r\n"));
}

// The second copy hands over to the first, which then knows it left the tray:
// looking at the selected account, its taskbar flash is no new message, while
// another account's is.
// The watcher starts with the first Zalo that opens, once. Wine has no UI
// Automation: it says why, once, and the rest goes on.
TEST(Startup, TheWatcherStartsWithTheFirstZaloAndSaysOnceWhyItCannotRead) {
  TempDir local;
  test::write_config(local.path(), test::standin_config({"a", "b"}));
  Brivan brivan(local.path());
  ASSERT_NE(brivan.wait_for_shown_main_window(), nullptr);
  ASSERT_TRUE(test::wait_until([&] { return test::count(brivan.log(), "Gắn cửa sổ pid=") == 2; })) << brivan.log();
  EXPECT_TRUE(brivan.wait_for_log("Không khởi tạo được UI Automation: "));
  // The class is not registered (REGDB_E_CLASSNOTREG); Wine has no text for it, so the code stands alone.
  EXPECT_THAT(brivan.log(), HasSubstr("Không khởi tạo được UI Automation: 0x80040154\r\n"));
  EXPECT_EQ(test::count(brivan.log(), "UI Automation"), 1u);
  // It comes after the first Zalo was started, not with Brivan.
  EXPECT_LT(brivan.log().find("Đã mở Zalo pid="), brivan.log().find("UI Automation"));
  EXPECT_EQ(brivan.close(), 0u);
}

TEST(Startup, TraySwitchStartsHiddenAndASecondStartShowsTheWindowAsTheTrayWould) {
  TempDir local;
  Config config = test::standin_config({"a", "b"});
  config.selected = "a";
  test::write_config(local.path(), config);
  Brivan first(local.path(), L"--tray");
  HWND main = first.wait_for_main_window();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(test::wait_for_hosted(main, 2)) << first.log();
  EXPECT_FALSE(IsWindowVisible(main));

  test::Process second(test::brivan_exe(), L"", {{L"LOCALAPPDATA", local.path().wstring()}});
  EXPECT_EQ(second.wait_exit(), 0u);
  ASSERT_TRUE(test::wait_until([&] { return IsWindowVisible(main) && GetForegroundWindow() == main; }));
  EXPECT_EQ(test::count(first.log(), kStartLine), 1u);

  const auto pids = test::launched_pids(first.log());
  HWND zalo_a = nullptr, zalo_b = nullptr;
  ASSERT_TRUE(
      test::wait_until([&] { return (zalo_a = test::zalo_window(pids[0])) && (zalo_b = test::zalo_window(pids[1])); }));
  test::post_flash(main, zalo_a);
  test::post_flash(main, zalo_b);
  ASSERT_TRUE(first.wait_for_log("Tin mới ở Tài khoản b"));
  EXPECT_EQ(test::count(first.log(), "Tin mới ở Tài khoản a"), 0u) << first.log();
  EXPECT_EQ(first.close(), 0u);
}

// A window of the test is in front first, so that the hand-over has to bring
// Brivan forward.
TEST(Startup, SecondStartRestoresAMinimisedWindowAndBringsItForward) {
  TempDir local;
  Brivan first(local.path());
  HWND main = first.wait_for_shown_main_window();
  ASSERT_NE(main, nullptr);
  ShowWindow(main, SW_MINIMIZE);
  ASSERT_TRUE(test::wait_until([&] { return IsIconic(main) != FALSE; }));
  HWND own = CreateWindowExW(0, L"STATIC", L"test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200, nullptr,
                             nullptr, nullptr, nullptr);
  SetForegroundWindow(own);
  ASSERT_TRUE(test::wait_until([&] { return GetForegroundWindow() == own; }));

  // The second copy has its own data folder, so anything it wrote would show there.
  TempDir other;
  test::Process second(test::brivan_exe(), L"", {{L"LOCALAPPDATA", other.path().wstring()}});
  EXPECT_EQ(second.wait_exit(), 0u);
  EXPECT_TRUE(test::wait_until([&] { return !IsIconic(main) && IsWindowVisible(main); }));
  EXPECT_TRUE(test::wait_until([&] { return GetForegroundWindow() == main; }));
  EXPECT_FALSE(fs::exists(other.path() / L"Brivan" / L"log.txt"));
  DestroyWindow(own);
  EXPECT_EQ(first.close(), 0u);
}

// A second copy started plainly brings the first one forward, from the tray
// too; one started with --tray (at sign-in, or by Windows after an update)
// leaves it as it is.
TEST(Startup, ASecondCopyShowsTheFirstUnlessItIsStartedForTheTray) {
  struct Case {
    bool first_in_tray;
    const wchar_t* second;
    bool comes_forward;
  };
  const Case cases[] = {
      {false, L"", true},
      {true, L"", true},
      {false, L"--tray", false},
      {true, L"--tray", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first_in_tray ? "first in the tray, " : "first shown, ") + "second " +
                 (*c.second ? "--tray" : "plain"));
    TempDir local;
    Brivan first(local.path(), c.first_in_tray ? L"--tray" : L"");
    HWND main = c.first_in_tray ? first.wait_for_main_window() : first.wait_for_shown_main_window();
    ASSERT_NE(main, nullptr);
    HWND own = CreateWindowExW(0, L"STATIC", L"test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200, nullptr,
                               nullptr, nullptr, nullptr);
    SetForegroundWindow(own);
    ASSERT_TRUE(test::wait_until([&] { return GetForegroundWindow() == own; }));

    test::Process second(test::brivan_exe(), c.second, {{L"LOCALAPPDATA", local.path().wstring()}});
    EXPECT_EQ(second.wait_exit(), 0u);
    const auto forward = [&] { return IsWindowVisible(main) && GetForegroundWindow() == main; };
    if (c.comes_forward) {
      EXPECT_TRUE(test::wait_until(forward));
    } else {
      // What the second copy posted is in the queue before it ends: two seconds
      // are many times what handling it takes.
      EXPECT_FALSE(test::wait_until(forward, 2s));
      EXPECT_EQ(IsWindowVisible(main) != FALSE, !c.first_in_tray);
    }
    DestroyWindow(own);
    EXPECT_EQ(first.close(), 0u);
  }
}

// A first copy frozen for good (its window's thread stopped here) would keep
// every new start waiting on it: after 10 s the second copy asks, and answered
// Yes it ends the first and takes its place.
TEST(Startup, ASecondCopyOffersToEndAFirstThatNoLongerAnswers) {
  TempDir local;
  Brivan first(local.path());
  HWND main = first.wait_for_shown_main_window();
  ASSERT_NE(main, nullptr);
  const unique_handle ui(OpenThread(THREAD_SUSPEND_RESUME, FALSE, GetWindowThreadProcessId(main, nullptr)));
  ASSERT_TRUE(ui && SuspendThread(ui.get()) != static_cast<DWORD>(-1));

  test::Process second(test::brivan_exe(), L"", {{L"LOCALAPPDATA", local.path().wstring()}});
  HWND asked = nullptr;
  ASSERT_TRUE(test::wait_until(
      [&] {
        asked = test::find_process_window(second.pid(), L"#32770", true);
        return asked && test::window_texts(asked).find("không phản hồi") != std::string::npos;
      },
      30s));
  PostMessageW(asked, WM_COMMAND, IDYES, 0);
  EXPECT_TRUE(first.process().wait_exit(10s));
  HWND taken = nullptr;
  EXPECT_TRUE(test::wait_until([&] {
    taken = test::find_process_window(second.pid(), L"BrivanMain", true);
    return taken != nullptr;
  }));
  EXPECT_EQ(test::quit(second), 0u);
}

// A file that cannot be used is logged and kept aside, twice: as
// config.broken.json and as a dated copy that a later failure does not replace.
// config.json itself stays as it is until the first save, which writes the
// defaults and leaves the copies alone.
TEST(Startup, BrokenConfigIsLoggedCopiedAndLeftUntouched) {
  TempDir local;
  const fs::path dir = local.path() / L"Brivan";
  fs::create_directories(dir);
  const std::string broken = "\xEF\xBB\xBF{\"accounts\": []}";
  std::ofstream(dir / L"config.json", std::ios::binary) << broken;
  Brivan brivan(local.path());
  ASSERT_TRUE(brivan.wait_for_log("Zalo.exe:"));
  EXPECT_THAT(brivan.log(), HasSubstr("config.json lỗi, dùng mặc định: dòng 1, cột 1: tệp bắt đầu bằng dấu BOM"));
  EXPECT_EQ(test::read_text(dir / L"config.broken.json"), broken);
  std::vector<fs::path> dated;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().wstring().starts_with(L"config.broken-")) dated.push_back(entry.path());
  }
  ASSERT_EQ(dated.size(), 1u);
  EXPECT_EQ(test::read_text(dated[0]), broken);
  EXPECT_EQ(test::read_text(dir / L"config.json"), broken);
  // Until the next save, which writes the defaults (closing to the tray saves).
  EXPECT_EQ(brivan.close(), 0u);
  EXPECT_THAT(test::read_text(dir / L"config.json"), HasSubstr("\"accounts\": [],"));
  EXPECT_EQ(test::read_text(dir / L"config.broken.json"), broken);
  EXPECT_EQ(test::read_text(dated[0]), broken);
}

// Nesting that would exhaust the stack while the reader's tree is destroyed.
TEST(Startup, DeeplyNestedConfigIsBrokenAndTheWindowOpensWithDefaults) {
  TempDir local;
  const fs::path dir = local.path() / L"Brivan";
  fs::create_directories(dir);
  const std::string deep = "{\"accounts\": [], \"x\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  std::ofstream(dir / L"config.json", std::ios::binary) << deep;
  Brivan brivan(local.path());
  HWND main = brivan.wait_for_shown_main_window();
  ASSERT_NE(main, nullptr);
  EXPECT_THAT(brivan.log(), HasSubstr("config.json lỗi, dùng mặc định: dòng 1, cột 150: JSON lồng quá 128 tầng"));
  EXPECT_EQ(test::read_text(dir / L"config.broken.json"), deep);
  EXPECT_EQ(brivan.close(), 0u);
}

TEST(Startup, TakesOverTheOldDataFolder) {
  TempDir local;
  fs::create_directories(local.path() / L"Quintab");
  std::ofstream(local.path() / L"Quintab" / L"config.json", std::ios::binary) << "{\"notify\": false}";
  Brivan brivan(local.path());
  ASSERT_TRUE(brivan.wait_for_log(kStartLine));
  EXPECT_FALSE(fs::exists(local.path() / L"Quintab"));
  EXPECT_EQ(test::read_text(local.path() / L"Brivan" / L"config.json"), "{\"notify\": false}");
  EXPECT_THAT(brivan.log(), Not(HasSubstr("config.json lỗi")));
  EXPECT_EQ(brivan.close(), 0u);
}

// The profile still names its local application data folder when the
// environment does not; the temporary folder, which Windows' storage clean-up
// may empty, is not used.
TEST(Startup, WithoutLocalAppDataTheDataFolderIsTheProfilesLocalFolder) {
  PWSTR known = nullptr;
  ASSERT_TRUE(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known)));
  const fs::path log = fs::path(known) / L"Brivan" / L"log.txt";
  CoTaskMemFree(known);
  const auto starts = [&] { return test::count(test::read_text(log), kStartLine); };
  const std::size_t before = starts();
  TempDir temp;
  test::Process brivan(
      test::brivan_exe(), L"",
      {{L"LOCALAPPDATA", std::nullopt}, {L"TMP", temp.path().wstring()}, {L"TEMP", temp.path().wstring()}});
  ASSERT_TRUE(test::wait_until([&] { return starts() == before + 1; })) << test::read_text(log);
  EXPECT_FALSE(fs::exists(temp.path() / L"Brivan"));
  EXPECT_EQ(test::quit(brivan), 0u);
}

// A Brivan started from inside an account's Zalo (an installer received in a
// chat) inherits that account's profile variables. It takes the user's own data
// folder back instead of making a new, empty Brivan inside the account's folder,
// and its accounts open as always.
TEST(Startup, ABrivanStartedFromInsideAZaloTakesBackTheUsersOwnDataFolder) {
  PWSTR known = nullptr;
  ASSERT_TRUE(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known)));
  const fs::path own = known;
  CoTaskMemFree(known);
  // The user's own data folder is this Wine prefix's: what the test changes there it puts back after.
  const fs::path own_config = own / L"Brivan" / L"config.json", own_profile = test::profile_of(own, "trong");
  struct PutBack {
    fs::path config, profile;
    std::optional<std::string> before = read_file(config);
    ~PutBack() {
      std::error_code ignored;
      fs::remove_all(profile, ignored);
      if (before) {
        write_file(config, *before, false);
      } else {
        fs::remove(config, ignored);
      }
    }
  } put_back{own_config, own_profile};
  test::write_config(own, test::standin_config({"trong"}));
  test::write_standin_script(own, "trong", "window Zalo\n");

  TempDir other;
  const fs::path inside = test::profile_of(other.path(), "shop");
  test::EnvChanges inherited;
  for (const auto& [name, value] : profile_variables(from_wide(inside.wstring())))
    inherited.push_back({to_wide(name), to_wide(value)});
  // The user's log holds earlier runs: only what comes after counts.
  const fs::path log = own / L"Brivan" / L"log.txt";
  const std::size_t earlier = test::read_text(log).size();
  const auto logged = [&] { return test::read_text(log).substr(earlier); };
  {
    Brivan brivan(own, L"", inherited);
    ASSERT_TRUE(test::wait_until([&] { return logged().find("Gắn cửa sổ") != std::string::npos; })) << logged();
    EXPECT_THAT(logged(), HasSubstr("Brivan được mở từ trong Zalo của tài khoản ở " + from_wide(inside.wstring())));
    EXPECT_THAT(test::read_text(own_profile / L"standin-record.txt"),
                HasSubstr("\nUSERPROFILE=" + from_wide(own_profile.wstring()) + "\n"));
    EXPECT_EQ(brivan.close(), 0u);
  }
  EXPECT_FALSE(fs::exists(inside / L"AppData" / L"Local" / L"Brivan"));
}

TEST(Startup, LogsTheLocatedZaloInDebugForm) {
  TempDir local;
  const fs::path zalo = local.path() / L"Programs" / L"Zalo" / L"Zalo.exe";
  fs::create_directories(zalo.parent_path());
  fs::copy_file(test::standin_exe(), zalo);
  Brivan brivan(local.path());
  ASSERT_TRUE(brivan.wait_for_log("Zalo.exe: ")) << brivan.log();
  // The path in quotes, every backslash doubled.
  const std::string log = brivan.log();
  const std::string line =
      log.substr(log.find("Zalo.exe: "), log.find("\r\n", log.find("Zalo.exe: ")) - log.find("Zalo.exe: "));
  EXPECT_THAT(line, ::testing::StartsWith("Zalo.exe: Some(\"C:\\\\"));
  EXPECT_THAT(line, ::testing::EndsWith("\\\\Programs\\\\Zalo\\\\Zalo.exe\")")) << line;
  EXPECT_EQ(line.find("\\\\\\"), std::string::npos);  // no tripled backslash
  EXPECT_EQ(brivan.close(), 0u);
}

}  // namespace
}  // namespace brivan
