// Accounts opened by Brivan.exe with the stand-in messenger as Zalo.exe.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <thread>

#include "base/file_win.h"
#include "base/unique_handle_win.h"
#include "base/wide_win.h"
#include "harness/harness_win.h"

namespace brivan {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::Brivan;
using test::TempDir;
using ::testing::HasSubstr;

bool operator==(const RECT& a, const RECT& b) { return EqualRect(&a, &b); }

std::string rect_text(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

// Ids that would put a Zalo's data beside "profiles", anywhere on the disk, into
// another account's folder or onto a device: refused before anything is made.
TEST(Sessions, AccountsWithoutAFolderOfTheirOwnNeverStartAndCreateNothing) {
  TempDir local;
  const fs::path absolute = local.path() / L"absolute";
  Config config = test::standin_config({"acc1", "acc1.", "..\\outside", "CON"});
  config.accounts.push_back({from_wide(absolute.wstring()), "Tuyệt đối"});
  config.selected = "acc1";
  test::write_config(local.path(), config);
  Brivan brivan(local.path());
  for (const Account& a : config.accounts) {
    if (a.id == "acc1") continue;
    EXPECT_TRUE(brivan.wait_for_log("Lỗi mở " + a.id + ": Mã tài khoản không dùng được làm tên thư mục: " + a.id))
        << brivan.log();
  }
  EXPECT_EQ(test::launched_pids(brivan.log()).size(), 1u);
  EXPECT_THAT(brivan.log(), HasSubstr("profiles\\acc1\r\n"));
  EXPECT_EQ(brivan.close(), 0u);

  std::vector<fs::path> made;
  for (const auto& entry : fs::recursive_directory_iterator(local.path())) {
    const fs::path rel = entry.path().lexically_relative(local.path());
    if (*rel.begin() == L"Brivan" && std::next(rel.begin()) != rel.end() && *std::next(rel.begin()) == L"profiles" &&
        std::distance(rel.begin(), rel.end()) > 2 && *std::next(rel.begin(), 2) == L"acc1") {
      continue;  // the one account with a folder of its own
    }
    made.push_back(rel);
  }
  EXPECT_THAT(made, ::testing::UnorderedElementsAre(fs::path(L"Brivan"), fs::path(L"Brivan/config.json"),
                                                    fs::path(L"Brivan/log.txt"), fs::path(L"Brivan/profiles")));
}

TEST(Sessions, AutostartOpensEachAccountInItsOwnProfileAndHostsTheSelectedOne) {
  TempDir local;
  Config config = test::standin_config({"a", "b", "c"});
  config.selected = "b";
  test::write_config(local.path(), config);
  Brivan brivan(local.path());
  HWND main = brivan.wait_for_main_window();
  ASSERT_NE(main, nullptr);

  // The selected account first, then the others in list order, about 1.6 s apart.
  // Brivan logs each launch right after creating the process, so the moment a
  // line appears tells when the account was opened.
  std::vector<std::chrono::steady_clock::time_point> opened;
  ASSERT_TRUE(test::wait_until([&] {
    while (opened.size() < test::launched_pids(brivan.log()).size()) opened.push_back(std::chrono::steady_clock::now());
    return opened.size() == 3;
  }));
  const std::string log = brivan.log();
  const auto order = [&](const char* id) { return log.find(std::string("\\profiles\\") + id + "\r\n"); };
  EXPECT_LT(order("b"), order("a"));
  EXPECT_LT(order("a"), order("c"));
  EXPECT_GE(opened[1] - opened[0], std::chrono::milliseconds(1300));
  EXPECT_GE(opened[2] - opened[1], std::chrono::milliseconds(1300));

  const std::vector<DWORD> pids = test::launched_pids(brivan.log());
  ASSERT_EQ(pids.size(), 3u);
  HWND pane = FindWindowExW(main, nullptr, L"BrivanPane", nullptr);
  HWND b = nullptr, a = nullptr;
  ASSERT_TRUE(test::wait_until([&] { return (b = test::zalo_window(pids[0])) && test::embedded_in(b, pane); }));
  EXPECT_FALSE(GetWindowLongPtrW(b, GWL_STYLE) & WS_CAPTION);
  EXPECT_TRUE(test::wait_until([&] { return test::window_rect(b) == test::client_rect_on_screen(pane); }))
      << rect_text(test::window_rect(b)) << " vs " << rect_text(test::client_rect_on_screen(pane));

  // Another account's window waits left of the pane's client area, full-sized.
  ASSERT_TRUE(test::wait_until([&] { return (a = test::zalo_window(pids[1])) && test::embedded_in(a, pane); }));
  const RECT pane_client = test::client_rect_on_screen(pane);
  const int w = std::max<int>(pane_client.right - pane_client.left, 400);
  EXPECT_TRUE(test::wait_until([&] { return test::window_rect(a).left - pane_client.left == -(w + 200); }))
      << rect_text(test::window_rect(a));
  EXPECT_TRUE(IsWindowVisible(a));

  // Each stand-in saw its own profile.
  const std::string record = test::standin_record(local.path(), "b");
  const std::string profile = from_wide((local.path() / L"Brivan" / L"profiles" / L"b").wstring());
  EXPECT_THAT(record, HasSubstr("command_line=\"" + from_wide(test::standin_exe().wstring()) + "\"\n"));
  EXPECT_THAT(record, HasSubstr("cwd=" + from_wide(test::standin_exe().parent_path().wstring()) + "\n"));
  for (const std::string& line :
       {"USERPROFILE=" + profile, "APPDATA=" + profile + "\\AppData\\Roaming",
        "LOCALAPPDATA=" + profile + "\\AppData\\Local", "TEMP=" + profile + "\\AppData\\Local\\Temp",
        "TMP=" + profile + "\\AppData\\Local\\Temp", "HOMEDRIVE=" + profile.substr(0, 2),
        "HOMEPATH=" + profile.substr(2), "QUINTAB_PROFILE=" + profile}) {
    EXPECT_THAT(record, HasSubstr("\n" + line + "\n"));
  }
  EXPECT_TRUE(fs::is_directory(local.path() / L"Brivan" / L"profiles" / L"b" / L"AppData" / L"LocalLow"));
  // The user's own folders would be junctions to the user's; Wine cannot make
  // one, so each is a folder of the account's, and the log says why once.
  for (const wchar_t* name : {L"Desktop", L"Documents", L"Downloads", L"Pictures", L"Videos", L"Music"}) {
    EXPECT_TRUE(fs::is_directory(local.path() / L"Brivan" / L"profiles" / L"b" / name)) << from_wide(name);
  }
  EXPECT_EQ(test::count(brivan.log(), "Không tạo được liên kết từ thư mục"), 1u) << brivan.log();

  // Ending Brivan ends every Zalo it started.
  EXPECT_EQ(brivan.close(), 0u);
  for (DWORD pid : pids) EXPECT_TRUE(test::wait_until([&] { return !test::process_alive(pid); })) << pid;
}

// Out of sight, an account's Zalo runs below normal priority (in Windows'
// efficiency mode too, where Windows allows it): every account but the one in
// front, and all while Brivan is minimised. The account chosen runs at full
// speed again as it comes into view.
TEST(Sessions, AccountsOutOfSightRunInTheBackground) {
  TempDir local;
  Config config = test::standin_config({"a", "b"});
  config.selected = "a";
  test::write_config(local.path(), config);
  for (const char* id : {"a", "b"}) test::write_standin_script(local.path(), id, "window Zalo\n");
  Brivan brivan(local.path());
  HWND main = brivan.wait_for_shown_main_window();
  ASSERT_NE(main, nullptr);
  std::vector<DWORD> pids;
  ASSERT_TRUE(test::wait_until([&] { return (pids = test::launched_pids(brivan.log())).size() == 2; }));
  const auto priority = [](DWORD pid) {
    const unique_handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    return GetPriorityClass(process.get());
  };
  const auto paced = [&](DWORD a, DWORD b) {
    return test::wait_until([&] { return priority(pids[0]) == a && priority(pids[1]) == b; });
  };
  EXPECT_TRUE(paced(NORMAL_PRIORITY_CLASS, BELOW_NORMAL_PRIORITY_CLASS));
  ASSERT_TRUE(test::select_row_until_saved(main, local.path(), 1, "b"));
  EXPECT_TRUE(paced(BELOW_NORMAL_PRIORITY_CLASS, NORMAL_PRIORITY_CLASS));
  ShowWindow(main, SW_MINIMIZE);
  EXPECT_TRUE(paced(BELOW_NORMAL_PRIORITY_CLASS, BELOW_NORMAL_PRIORITY_CLASS));
  // Where Windows refuses a part of it, the log says so once per account.
  EXPECT_LE(test::count(brivan.log(), ": Windows không cho đổi cách chạy Zalo"), 2u) << brivan.log();
  EXPECT_EQ(brivan.close(), 0u);
}

TEST(Sessions, ZaloThatExitsAtOnceIsReported) {
  TempDir local;
  test::write_config(local.path(), test::standin_config({"quick"}));
  test::write_standin_script(local.path(), "quick", "exit\n");
  Brivan brivan(local.path());
  EXPECT_TRUE(brivan.wait_for_log("Phiên quick đã thoát (sau 0s, từng có cửa sổ: false)"));
  EXPECT_EQ(brivan.close(), 0u);
}

TEST(Sessions, WindowShownByAChildProcessIsFound) {
  TempDir local;
  test::write_config(local.path(), test::standin_config({"tree"}));
  test::write_standin_script(local.path(), "tree", "splash\nchild\nsleep 800\nwindow Zalo\nclosesplash\n");
  Brivan brivan(local.path());
  HWND main = brivan.wait_for_main_window();
  ASSERT_TRUE(brivan.wait_for_log("Đã mở Zalo pid="));
  const DWORD launcher = test::launched_pids(brivan.log()).at(0);
  EXPECT_TRUE(test::wait_until([&] { return !test::process_alive(launcher); }));
  HWND pane = FindWindowExW(main, nullptr, L"BrivanPane", nullptr);
  EXPECT_TRUE(test::wait_until([&] {
    HWND host = FindWindowExW(pane, nullptr, L"BrivanHost", nullptr);
    HWND w = host ? FindWindowExW(host, nullptr, L"Chrome_WidgetWin_1", nullptr) : nullptr;
    return w && test::window_rect(w) == test::client_rect_on_screen(pane);
  }));
  EXPECT_THAT(brivan.log(), HasSubstr("class='Chrome_WidgetWin_1' title='Zalo' (nhúng)"));
  // The child's window was shown normally and took the foreground; hosted, it
  // leaves it to Brivan.
  EXPECT_TRUE(test::wait_until([&] { return GetForegroundWindow() == main; }, 2s));
  EXPECT_EQ(brivan.close(), 0u);
}

TEST(Sessions, AttachedWindowIsOwnedByTheMainWindowAndFollowsIt) {
  TempDir local;
  Config config = test::standin_config({"x"});
  config.embed = false;
  test::write_config(local.path(), config);
  Brivan brivan(local.path());
  HWND main = brivan.wait_for_main_window();
  HWND pane = FindWindowExW(main, nullptr, L"BrivanPane", nullptr);
  ASSERT_TRUE(brivan.wait_for_log("Đã mở Zalo pid="));
  const DWORD pid = test::launched_pids(brivan.log()).at(0);
  HWND zalo = nullptr;
  ASSERT_TRUE(test::wait_until([&] { return (zalo = test::zalo_window(pid)) && GetWindow(zalo, GW_OWNER) == main; }));
  EXPECT_TRUE(GetWindowLongPtrW(zalo, GWL_STYLE) & WS_CAPTION);
  EXPECT_TRUE(test::wait_until([&] { return test::window_rect(zalo) == test::window_rect(pane); }));

  SetWindowPos(main, nullptr, 100, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_TRUE(test::wait_until([&] { return test::window_rect(zalo) == test::window_rect(pane); }))
      << rect_text(test::window_rect(zalo)) << " vs " << rect_text(test::window_rect(pane));
  EXPECT_EQ(brivan.close(), 0u);
}

// The top-level windows of these processes.
std::vector<HWND> windows_of(const std::vector<DWORD>& pids) {
  std::vector<HWND> out;
  for (const test::TopWindow& w : test::top_level_windows()) {
    if (std::find(pids.begin(), pids.end(), w.pid) != pids.end()) out.push_back(w.window);
  }
  return out;
}

// The shown, not minimised top-level windows of these processes that reach
// outside the rectangle: what a user would see of them beside Brivan.
int windows_seen_outside(const std::vector<DWORD>& pids, const RECT& inside) {
  int seen = 0;
  for (HWND w : windows_of(pids)) {
    if (!IsWindowVisible(w) || IsIconic(w)) continue;
    RECT r = test::window_rect(w), both{};
    IntersectRect(&both, &r, &inside);
    if (!EqualRect(&both, &r)) ++seen;
  }
  return seen;
}

// The top-level windows of these processes, for a failure's message.
std::string describe_windows(const std::vector<DWORD>& pids) {
  std::string text;
  for (HWND w : windows_of(pids)) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    wchar_t cls[64] = L"";
    GetClassNameW(w, cls, 64);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(w, &placement);
    text += std::to_string(pid) + " " + from_wide(cls) + (IsWindowVisible(w) ? " shown" : " hidden") +
            (IsIconic(w) ? " minimised " : " ") + rect_text(test::window_rect(w)) + " normally " +
            rect_text(placement.rcNormalPosition) + "\n";
  }
  return text;
}

class AccountsOpening : public ::testing::TestWithParam<bool> {};

// Three accounts open by themselves while the user works in Brivan: no Zalo
// window comes over the desktop or takes the foreground before it is hosted, and
// Brivan's shortcuts work as soon as the last one is in place.
TEST_P(AccountsOpening, QuietlyBehindBrivanWhichKeepsTheForegroundAndItsKeys) {
  TempDir local;
  Config config = test::standin_config({"a", "b", "c"});
  config.selected = "a";
  config.embed = GetParam();
  test::write_config(local.path(), config);
  Brivan brivan(local.path());
  HWND main = brivan.wait_for_shown_main_window();
  ASSERT_NE(main, nullptr);
  // Shown, then activated by the same call.
  ASSERT_TRUE(test::wait_until([&] { return GetForegroundWindow() == main; }, 2s));

  int samples = 0, seen_outside = 0;
  std::vector<std::string> foreign_fronts;
  const auto limit = std::chrono::steady_clock::now() + 20s;
  while (test::count(brivan.log(), "Gắn cửa sổ") < 3) {
    ASSERT_LT(std::chrono::steady_clock::now(), limit)
        << describe_windows(test::launched_pids(brivan.log())) << brivan.log();
    ++samples;
    HWND front = GetForegroundWindow();
    DWORD owner = 0;
    GetWindowThreadProcessId(front, &owner);
    // An attached window of the selected account is Brivan's once hosted.
    if (owner != brivan.process().pid() && GetWindow(front, GW_OWNER) != main) {
      wchar_t cls[64] = L"";
      GetClassNameW(front, cls, 64);
      foreign_fronts.push_back(std::to_string(samples) + ": " + from_wide(cls) + " of " + std::to_string(owner));
    }
    if (windows_seen_outside(test::launched_pids(brivan.log()), test::window_rect(main)) > 0) ++seen_outside;
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_GT(samples, 20);  // the accounts open over several seconds
  EXPECT_THAT(foreign_fronts, ::testing::IsEmpty());
  EXPECT_LE(seen_outside, 1);
  // The selected account's Zalo has the keyboard, as after a selection: the
  // focus inside Brivan's window, or the attached window in front.
  HWND a = test::zalo_window(test::launched_pids(brivan.log()).at(0));
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  EXPECT_TRUE(test::wait_until(
      [&] {
        if (!GetParam()) return GetForegroundWindow() == a;
        return GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info) && info.hwndFocus == a;
      },
      2s))
      << "focus " << info.hwndFocus << ", a " << a << ", b "
      << test::zalo_window(test::launched_pids(brivan.log()).at(1)) << ", c "
      << test::zalo_window(test::launched_pids(brivan.log()).at(2)) << ", front " << GetForegroundWindow() << ", main "
      << main << "\n"
      << describe_windows(test::launched_pids(brivan.log())) << brivan.log();

  test::press_keys({VK_CONTROL, '2'});
  EXPECT_TRUE(test::wait_until([&] { return test::saved_selection(local.path()) == "b"; }, 5s)) << brivan.log();
  // b started minimised like the others and is shown at its full size in the pane.
  HWND pane = FindWindowExW(main, nullptr, L"BrivanPane", nullptr), b = nullptr;
  const auto in_pane = [&] { return GetParam() ? test::client_rect_on_screen(pane) : test::window_rect(pane); };
  EXPECT_TRUE(test::wait_until([&] {
    b = test::zalo_window(test::launched_pids(brivan.log()).at(1));
    return b && IsWindowVisible(b) && !IsIconic(b) && test::window_rect(b) == in_pane();
  })) << describe_windows(test::launched_pids(brivan.log()))
      << rect_text(in_pane());
  EXPECT_EQ(brivan.close(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, AccountsOpening, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Embedded" : "Attached"; });

// The processes showing a window of the bare program that stands for one a chat
// opened (minimal_window.exe).
std::vector<DWORD> opened_programs() {
  std::vector<DWORD> pids;
  for (const test::TopWindow& w : test::top_level_windows()) {
    if (w.window_class == L"MinimalWindow") pids.push_back(w.pid);
  }
  return pids;
}

// The meter reads the memory of the account's Zalo: a Zalo holding 300 MB shows
// at least that in the collapsed sidebar's tooltip, which is where the narrow
// sidebar tells the megabytes the expanded row would show.
// The collapsed sidebar's first row's tooltip, shown again until `wanted` takes
// its text: the text is taken when the pointer comes onto the row, so the
// pointer goes away and back each time. The last text shown when it never does.
std::pair<bool, std::string> first_row_tooltip(HWND main, DWORD pid,
                                               const std::function<bool(const std::string&)>& wanted) {
  HWND tooltip = test::wait_for_process_window(pid, L"tooltips_class32");
  std::string text;
  const bool found = tooltip && test::wait_until([&] {
                       PostMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(300, 400));
                       PostMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(36, 90 + 26));
                       if (!test::wait_until([&] { return IsWindowVisible(tooltip) != FALSE; }, 2s)) return false;
                       wchar_t buffer[256] = {};
                       SendMessageW(tooltip, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(buffer));
                       text = from_wide(buffer);
                       return wanted(text);
                     });
  return {found, text};
}

// The number before `unit` in the text ("· 412 MB"), 0 without one.
long megabytes_before(const std::string& text, const std::string& unit) {
  std::smatch number;
  return std::regex_search(text, number, std::regex(R"((\d+) MB)" + unit)) ? std::stol(number[1]) : 0;
}

TEST(Sessions, TheCollapsedRowsTooltipShowsTheMemoryZaloHolds) {
  TempDir local;
  Config config = test::standin_config({"a"});
  config.sidebar_collapsed = true;
  test::write_config(local.path(), config);
  test::write_standin_script(local.path(), "a", "window Zalo\nhold 300\n");
  SetCursorPos(0, 0);  // Wine's own moves at the real pointer stay away from the row
  Brivan brivan(local.path());
  HWND main = brivan.wait_for_shown_main_window();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(brivan.wait_for_log("Nhúng xong"));
  // Until a reading of the meter that counts the held memory has been shown.
  const auto [held, text] = first_row_tooltip(main, brivan.process().pid(),
                                              [](const std::string& t) { return megabytes_before(t, " · ") >= 300; });
  EXPECT_TRUE(held) << text;
  EXPECT_THAT(text, ::testing::StartsWith("Tài khoản a — ")) << text;
  EXPECT_LT(megabytes_before(text, " · "), 1000) << text;  // the stand-in's own, not a whole machine's
  EXPECT_EQ(brivan.close(), 0u);
}

// The account's folder is measured at start, off the window's thread, and its
// size told after the status (the top bar shows the same line).
TEST(Sessions, TheCollapsedRowsTooltipShowsTheSizeOfTheAccountsFolder) {
  TempDir local;
  Config config = test::standin_config({"a"});
  config.sidebar_collapsed = true;
  for (Account& a : config.accounts) a.autostart = false;
  test::write_config(local.path(), config);
  const fs::path profile = test::profile_of(local.path(), "a");
  fs::create_directories(profile / L"AppData");
  ASSERT_TRUE(write_file(profile / L"AppData" / L"big.bin", std::string(30u << 20, 'z'), false));
  SetCursorPos(0, 0);
  Brivan brivan(local.path());
  HWND main = brivan.wait_for_shown_main_window();
  ASSERT_NE(main, nullptr);
  const auto [measured, text] = first_row_tooltip(
      main, brivan.process().pid(), [](const std::string& t) { return t.find("trên đĩa") != std::string::npos; });
  EXPECT_TRUE(measured) << text;
  EXPECT_THAT(text, ::testing::StartsWith("Tài khoản a — Đã tắt · ")) << text;
  EXPECT_GE(megabytes_before(text, " trên đĩa"), 30) << text;
  EXPECT_LT(megabytes_before(text, " trên đĩa"), 40) << text;
  EXPECT_EQ(brivan.close(), 0u);
}

// "Tắt" and quitting let Zalo save: each is told that the session ends, as
// Windows tells a program at sign-out (an embedded window never hears it from
// Windows), and ends by itself; one that does not is ended after 5 seconds.
// The log says which.
TEST(Sessions, EndingsTellZaloToSaveAndEndItAfterFiveSecondsIfItDoesNot) {
  TempDir local;
  Config config = test::standin_config({"a", "b", "c"});
  config.selected = "a";
  test::write_config(local.path(), config);
  test::write_standin_script(local.path(), "b", "ignore-endsession\nwindow Zalo\n");
  Brivan brivan(local.path());
  HWND main = brivan.wait_for_shown_main_window();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(test::wait_until([&] { return test::count(brivan.log(), "Gắn cửa sổ pid=") == 3; })) << brivan.log();
  const auto pids = test::launched_pids(brivan.log());
  const auto endsession = [&](const char* id) {
    return test::read_text(test::profile_of(local.path(), id) / L"standin-endsession.txt");
  };

  // "Tắt" on the selected, embedded account: the top bar's second button from the right.
  RECT client{};
  GetClientRect(main, &client);
  PostMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(client.right - 140, 28));
  PostMessageW(main, WM_LBUTTONUP, 0, MAKELPARAM(client.right - 140, 28));
  ASSERT_TRUE(brivan.wait_for_log("Đã tắt phiên a: Zalo đã tự đóng")) << brivan.log();
  EXPECT_EQ(endsession("a"), "query\nsaved\n");
  EXPECT_FALSE(test::process_alive(pids[0]));

  EXPECT_EQ(brivan.close(), 0u);
  const std::string log = brivan.log();
  EXPECT_THAT(log, HasSubstr("Đã tắt phiên c: Zalo đã tự đóng"));
  EXPECT_EQ(endsession("c"), "query\nsaved\n");
  EXPECT_THAT(log, HasSubstr("Đã tắt phiên b: buộc tắt sau 5 giây"));
  EXPECT_EQ(endsession("b"), "query\n");
  for (DWORD pid : pids) EXPECT_FALSE(test::process_alive(pid)) << pid;
}

// Windows may end Brivan as soon as it has answered WM_ENDSESSION, and its jobs
// with it: by then every Zalo, embedded or attached, has been told and has
// saved and ended.
TEST(Sessions, AtTheEndOfTheWindowsSessionEveryZaloHasSavedBeforeBrivanAnswers) {
  for (const bool embedded : {true, false}) {
    SCOPED_TRACE(embedded ? "embedded" : "attached");
    TempDir local;
    Config config = test::standin_config({"a", "b"});
    config.embed = embedded;
    test::write_config(local.path(), config);
    // Chromium writes its cookies and Zalo closes its database: not at once.
    for (const char* id : {"a", "b"}) test::write_standin_script(local.path(), id, "save-takes 1500\nwindow Zalo\n");
    Brivan brivan(local.path());
    HWND main = brivan.wait_for_shown_main_window();
    ASSERT_NE(main, nullptr);
    // Both hosted: the ending finds the Zalo windows in Brivan's window tree.
    HWND pane = FindWindowExW(main, nullptr, L"BrivanPane", nullptr);
    ASSERT_TRUE(test::wait_until([&] {
      const auto pids = test::launched_pids(brivan.log());
      return pids.size() == 2 && std::all_of(pids.begin(), pids.end(), [&](DWORD pid) {
               HWND zalo = test::zalo_window(pid);
               return zalo && (embedded ? test::embedded_in(zalo, pane) : GetWindow(zalo, GW_OWNER) == main);
             });
    })) << brivan.log();
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutW(main, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 15000, &answer));
    EXPECT_EQ(answer, TRUE);
    ASSERT_TRUE(SendMessageTimeoutW(main, WM_ENDSESSION, TRUE, 0, SMTO_NORMAL, 15000, &answer));
    for (const char* id : {"a", "b"}) {
      EXPECT_EQ(test::read_text(test::profile_of(local.path(), id) / L"standin-endsession.txt"), "query\nsaved\n")
          << id;
    }
    for (DWORD pid : test::launched_pids(brivan.log())) EXPECT_FALSE(test::process_alive(pid)) << pid << brivan.log();
    EXPECT_EQ(brivan.process().wait_exit(), 0u);
  }
}

class ProgramsAChatOpened : public ::testing::TestWithParam<const char*> {};

// A program that Zalo opened (a file from a chat in Word, a link in the
// browser) outlives the account's Zalo: "Tắt", "Khởi động lại" and quitting
// Brivan end Zalo and leave the program running.
TEST_P(ProgramsAChatOpened, OutliveTheAccountsZalo) {
  const std::string how = GetParam();
  TempDir local;
  Config config = test::standin_config({"a"});
  config.selected = "a";
  test::write_config(local.path(), config);
  const fs::path program = test::bin_dir() / L"minimal_window.exe";
  test::write_standin_script(local.path(), "a", "window Zalo\nspawn " + from_wide(program.wstring()) + "\n");
  Brivan brivan(local.path());
  HWND main = brivan.wait_for_shown_main_window();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(test::wait_until([&] { return test::count(brivan.log(), "Gắn cửa sổ pid=") == 1; })) << brivan.log();
  const DWORD zalo = test::launched_pids(brivan.log()).at(0);
  std::vector<DWORD> opened;
  ASSERT_TRUE(test::wait_until([&] { return (opened = opened_programs()).size() == 1; }));
  unique_handle program_process(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, opened[0]));
  ASSERT_TRUE(program_process);

  // The top bar's buttons from the right: "Cài đặt", "Tắt", "Khởi động lại".
  RECT client{};
  GetClientRect(main, &client);
  const auto click = [&](int x) {
    PostMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(x, 28));
    PostMessageW(main, WM_LBUTTONUP, 0, MAKELPARAM(x, 28));
  };
  if (how == std::string("Tắt")) click(client.right - 140);
  if (how == std::string("Khởi động lại")) click(client.right - 240);
  if (how == std::string("thoát")) {
    EXPECT_EQ(brivan.close(), 0u);
  }
  EXPECT_TRUE(test::wait_until([&] { return !test::process_alive(zalo); }, 5s)) << brivan.log();
  EXPECT_EQ(test::count(brivan.log(), "buộc tắt"), 0u) << brivan.log();  // ended by itself, not cut short
  EXPECT_TRUE(test::wait_until(
      [&] {
        return brivan.log().find("a: để lại 1 chương trình do Zalo mở (minimal_window.exe)") != std::string::npos;
      },
      5s))
      << brivan.log();
  if (how == std::string("Khởi động lại")) {
    EXPECT_TRUE(test::wait_until([&] { return test::launched_pids(brivan.log()).size() == 2; })) << brivan.log();
  }
  EXPECT_EQ(WaitForSingleObject(program_process.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));

  if (how != std::string("thoát")) {
    EXPECT_EQ(brivan.close(), 0u);
  }
  // The programs left running (the restarted Zalo opens a second one) end with
  // the harness's job when `brivan` goes.
}

INSTANTIATE_TEST_SUITE_P(Ways, ProgramsAChatOpened, ::testing::Values("Tắt", "Khởi động lại", "thoát"),
                         [](const auto& info) {
                           const std::string how = info.param;
                           return how == "Tắt" ? "Stop" : how == "thoát" ? "Quit" : "Restart";
                         });

}  // namespace
}  // namespace brivan
