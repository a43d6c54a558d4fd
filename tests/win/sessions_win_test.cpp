// The session commands and hosting against real job objects and stand-in windows,
// hosted by a main window and pane that this test program creates.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <iterator>
#include <thread>

#include "actions/account_menu_win.h"
#include "base/file_win.h"
#include "base/wide_win.h"
#include "harness/harness_win.h"
#include "main/main_window_win.h"
#include "program/data_dir_win.h"
#include "session/session_commands_win.h"
#include "state/app_state_win.h"
#include "state/zalo_focus_win.h"
#include "storage/storage_worker_win.h"
#include "ui/command_win.h"
#include "zalo/hosting_win.h"
#include "zalo/launch_win.h"
#include "zalo/window_id_win.h"
#include "zalo/window_probes_win.h"
#include "zalo/window_search_win.h"

namespace brivan {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

void pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// The test's name, cut to 40 characters and made unique again by a checksum.
std::string short_test_id() {
  const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  return name.substr(0, 40) + "_" + std::to_string(std::hash<std::string>{}(name) % 100000);
}

class SessionCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // Plain windows in the places of the main window and the pane: Brivan's own
    // window procedures would look for a state in the UI thread's cell.
    static const bool registered = [] {
      for (const wchar_t* name : {L"TestMain", L"TestPane"}) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = name;
        RegisterClassExW(&wc);
      }
      return true;
    }();
    (void)registered;
    state.main_window = CreateWindowExW(0, L"TestMain", L"test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE,
                                        100, 100, 1280, 820, nullptr, nullptr, nullptr, nullptr);
    state.pane_window =
        CreateWindowExW(0, L"TestPane", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 10,
                        10, state.main_window, nullptr, nullptr, nullptr);
    place_pane(state);
    state.zalo_exe = from_wide(test::standin_exe().wstring());
    state.config.accounts = {{id + "1", "Một"}, {id + "2", "Hai"}};
    state.config.selected = id + "1";
  }
  void TearDown() override {
    state.sessions.clear();  // closing the jobs ends the stand-ins
    DestroyWindow(state.main_window);
    app_state_cell().put(nullptr);
  }
  void script(const std::string& account, const std::string& text) {
    fs::create_directories(account_dir(account));
    write_file(account_dir(account) / L"standin.txt", text, false);
  }
  // Opens the account as Brivan does: its folders are made ready off this
  // thread, and its Zalo starts once the loop has the answer.
  void launch(const std::string& account) {
    launch_session(state, account);
    test::wait_until([&] {
      pump();
      return !state.preparing.count(account);
    });
  }
  void open(const std::string& account) {
    open_session(state, account);
    test::wait_until([&] {
      pump();
      return !state.preparing.count(account);
    });
  }
  bool tick_until(const std::function<bool()>& done) {
    return test::wait_until([&] {
      pump();
      run_session_tick(state);
      return done();
    });
  }
  HWND window_of(const std::string& account) {
    auto it = state.sessions.find(account);
    return it == state.sessions.end() ? nullptr : to_hwnd(it->second.window);
  }
  std::string log() { return test::read_text(data_dir() / L"log.txt"); }

  // Account ids unique to the test, so their folders and log lines do not mix;
  // short enough for a folder name with a suffix.
  const std::string id = short_test_id();
  // In the UI thread's cell, where the Zalo windows' answers (delivered by the
  // message loop the fixture pumps) find it.
  AppState& state = put_state();

 private:
  static AppState& put_state() {
    auto made = std::make_unique<AppState>();
    AppState& state = *made;
    app_state_cell().put(std::move(made));
    return state;
  }
};

TEST_F(SessionCommands, EachFailedLaunchIsLoggedOnceAndLeavesNoSession) {
  state.zalo_exe = from_wide((test::bin_dir() / L"gone" / L"Zalo.exe").wstring());
  open(id + "1");
  open(id + "1");
  EXPECT_TRUE(state.sessions.empty());
  EXPECT_THAT(state.open_errors[id + "1"], HasSubstr("Không mở được Zalo.exe (mã lỗi "));
  EXPECT_EQ(test::count(log(), "Lỗi mở " + id + "1: Không mở được Zalo.exe (mã lỗi "), 2u);
}

TEST_F(SessionCommands, ProfileFolderThatCannotBeCreatedIsReported) {
  fs::create_directories(account_dir(id + "1"));
  write_file(account_dir(id + "1") / L"AppData", "a file in the way", false);
  launch(id + "1");
  EXPECT_TRUE(state.sessions.empty());
  EXPECT_THAT(state.open_errors[id + "1"], HasSubstr("Không tạo được thư mục dữ liệu: "));
}

TEST_F(SessionCommands, LaunchingAnAccountThatRunsDoesNothing) {
  launch(id + "1");
  ASSERT_EQ(state.sessions.size(), 1u);
  const auto pid = state.sessions.at(id + "1").pid;
  launch(id + "1");
  EXPECT_EQ(state.sessions.at(id + "1").pid, pid);
  EXPECT_EQ(test::launched_pids(log()).back(), pid);
}

// "Tắt" returns at once; Zalo, told that it is to end, saves and ends, its
// helper with it, and the tick sees the whole process tree go.
TEST_F(SessionCommands, StopReturnsAtOnceAndZalosProcessTreeEndsByItselfWithinThreeSeconds) {
  script(id + "1", "spawnidle\nwindow Zalo\n");
  state.autostart_queue = {id + "2", id + "1", id + "2"};
  state.last_autostart = std::chrono::steady_clock::now() + 1h;  // the ticks here open nothing on their own
  launch(id + "1");
  const auto& session = state.sessions.at(id + "1");
  std::vector<std::uint32_t> pids;
  ASSERT_TRUE(
      tick_until([&] { return (pids = job_process_ids(session.job.get())).size() == 2 && window_of(id + "1"); }));

  const auto before = std::chrono::steady_clock::now();
  stop_session(state, id + "1");
  EXPECT_LE(std::chrono::steady_clock::now() - before, 500ms);
  EXPECT_TRUE(state.sessions.empty());
  EXPECT_EQ(state.autostart_queue, (std::deque<std::string>{id + "2", id + "2"}));
  ASSERT_TRUE(tick_until([&] { return state.ending.empty(); }));
  EXPECT_LE(std::chrono::steady_clock::now() - before, 3500ms);
  for (auto pid : pids) EXPECT_FALSE(test::process_alive(pid)) << pid;
  EXPECT_THAT(log(), HasSubstr("Đã tắt phiên " + id + "1: Zalo đã tự đóng\r\n"));
}

// The new Zalo starts once the old one is gone: two on one folder would meet.
TEST_F(SessionCommands, RestartStartsAFreshZaloOnceTheOldOneIsGone) {
  launch(id + "1");
  const auto first = state.sessions.at(id + "1").pid;
  run_command(state, Command::Restart, id + "1");
  ASSERT_TRUE(tick_until([&] { return state.sessions.count(id + "1") == 1; }));
  EXPECT_NE(state.sessions.at(id + "1").pid, first);
  EXPECT_FALSE(test::process_alive(first));
  const std::string text = log();
  EXPECT_LT(text.find("Đã tắt phiên " + id + "1"), text.rfind("Đã mở Zalo pid="));
}

// While a Zalo has not answered its last probe, every command returns at
// once: nothing calls into its thread meanwhile (a call that did would wait the
// 8 s the stand-in is busy), and nothing takes it for hung. The other account's
// Zalo, which answers, is moved in the pane around it.
TEST_F(SessionCommands, NothingWaitsOnAWindowThatHasNotAnswered) {
  launch(id + "1");
  launch(id + "2");
  ASSERT_TRUE(tick_until([&] { return window_of(id + "1") && window_of(id + "2"); }));
  script(id + "1", "window Zalo\nbusy 8000\n");
  ASSERT_TRUE(tick_until([&] {
    const auto& asked = state.sessions.at(id + "1").probe_sent;
    return asked && std::chrono::steady_clock::now() - *asked > 600ms;
  }));
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"select the other", [&] { select_account(state, 1); }},
      {"select it again", [&] { select_account(state, 0); }},
      {"lay out", [&] { place_pane(state); }},
      {"attached", [&] { set_display_mode(state, false); }},
      {"embedded", [&] { set_display_mode(state, true); }},
      {"reattach", [&] { reattach_session(state, id + "1"); }},
      {"tick", [&] { run_session_tick(state); }},
      {"stop", [&] { stop_session(state, id + "1"); }},
      {"quit", [&] { begin_quit(state); }},
  };
  for (const auto& [name, step] : steps) {
    const auto before = std::chrono::steady_clock::now();
    step();
    pump();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s) << name;
  }
  EXPECT_TRUE(tick_until([&] { return finish_quit(state); }));
  EXPECT_THAT(log(), ::testing::Not(HasSubstr(id + "1: Zalo không phản hồi")));
}

// Sizing the main window repaints what it changed at once, down through every
// window that clips its children, and a Zalo in the pane busy with its frame
// still to draw would be asked to draw it then: here the one left under the
// account chosen while it was busy. Nothing asks it while it is busy.
TEST_F(SessionCommands, SizingTheMainWindowNeverWaitsOnABusyZaloInThePane) {
  launch(id + "1");
  launch(id + "2");
  ASSERT_TRUE(tick_until([&] { return window_of(id + "1") && window_of(id + "2"); }));
  HWND busy = window_of(id + "1");
  script(id + "1", "window Zalo\nbusy 3000\n");
  ASSERT_TRUE(test::wait_until([&] { return pump(), !answers_now(busy); }));
  RedrawWindow(busy, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
  select_account(state, 1);
  for (const int grow : {40, 80}) {
    SetWindowPos(state.main_window, nullptr, 0, 0, 1280 + grow, 820 + grow, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    place_pane(state);
  }
  EXPECT_FALSE(answers_now(busy)) << "sizing waited until the busy Zalo answered";
}

// The tick's probe and a focus request cross: the request is made while the
// selected window's answer is still on its way, and the focus reaches the window
// all the same, once the window answers the focus's own probe.
TEST_F(SessionCommands, AFocusRequestWhileTheTicksProbeIsOutReachesTheWindow) {
  launch(id + "1");
  ASSERT_TRUE(tick_until([&] { return window_of(id + "1") != nullptr; }));
  HWND zalo = window_of(id + "1");
  SetForegroundWindow(state.main_window);
  SetFocus(state.main_window);
  ASSERT_TRUE(test::wait_until([&] { return pump(), GetForegroundWindow() == state.main_window; }, 2s));
  // The main window taking the keyboard asks for it to go on to Zalo: that
  // request lands first, and the focus is then taken back.
  ASSERT_TRUE(test::wait_until([&] { return pump(), GetFocus() == zalo; }, 2s));
  state.sessions.at(id + "1").probe_sent = std::chrono::steady_clock::now();
  SetFocus(state.main_window);
  ASSERT_EQ(GetFocus(), state.main_window);
  focus_selected_zalo();
  EXPECT_TRUE(test::wait_until([&] { return pump(), GetFocus() == zalo; }, 2s));
}

// Back from sleep the tick looks at once: a Zalo that ended meanwhile is
// noticed when Windows says it has resumed, not some ticks later.
TEST_F(SessionCommands, ResumingFromSleepLooksAtTheSessionsAtOnce) {
  launch(id + "1");
  ASSERT_TRUE(tick_until([&] { return window_of(id + "1") != nullptr; }));
  const DWORD pid = state.sessions.at(id + "1").pid;
  TerminateJobObject(state.sessions.at(id + "1").job.get(), 0);
  ASSERT_TRUE(test::wait_until([&] { return !test::process_alive(pid); }));
  EXPECT_EQ(state.sessions.count(id + "1"), 1u);  // no tick has looked yet
  main_window_proc(state.main_window, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
  EXPECT_EQ(state.sessions.count(id + "1"), 0u);
  EXPECT_THAT(log(), HasSubstr("Phiên " + id + "1 đã thoát"));
}

TEST_F(SessionCommands, ReattachFindsAHiddenWindowWithATitle) {
  script(id + "1", "hiddenwindow Zalo đang ẩn\n");
  launch(id + "1");
  // The tick takes only visible windows: once the hidden one answers, two ticks
  // (a window is asked in one and taken in the next) take nothing.
  const DWORD pid = state.sessions.at(id + "1").pid;
  HWND hidden = nullptr;
  ASSERT_TRUE(test::wait_until([&] { return (hidden = test::find_process_window(pid, L"Chrome_WidgetWin_1")); }));
  DWORD_PTR answer = 0;
  ASSERT_TRUE(SendMessageTimeoutW(hidden, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer));
  for (int i = 0; i < 2; ++i) {
    pump();
    run_session_tick(state);
    pump();
  }
  EXPECT_EQ(window_of(id + "1"), nullptr);
  // The window found is asked first, and the tick adopts it once it has answered.
  reattach_session(state, id + "1");
  ASSERT_TRUE(tick_until([&] { return window_of(id + "1") != nullptr; }));
  HWND zalo = window_of(id + "1");
  EXPECT_TRUE(IsWindowVisible(zalo));
  EXPECT_TRUE(test::embedded_in(zalo, state.pane_window));
  EXPECT_THAT(log(), HasSubstr("title='Zalo đang ẩn' (nhúng)"));
}

TEST_F(SessionCommands, SwitchingModesGivesTheWindowItsFrameBackAndTakesItAgain) {
  launch(id + "1");
  ASSERT_TRUE(tick_until([&] { return window_of(id + "1") != nullptr; }));
  HWND zalo = window_of(id + "1");
  EXPECT_TRUE(test::embedded_in(zalo, state.pane_window));
  EXPECT_FALSE(GetWindowLongPtrW(zalo, GWL_STYLE) & WS_CAPTION);

  // Switched at once when the window has answered its last probe, else by the
  // tick once it does.
  set_display_mode(state, false);
  ASSERT_TRUE(tick_until([&] { return GetAncestor(zalo, GA_PARENT) == GetDesktopWindow(); }));
  pump();
  EXPECT_EQ(GetAncestor(zalo, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(GetWindow(zalo, GW_OWNER), state.main_window);
  EXPECT_TRUE(GetWindowLongPtrW(zalo, GWL_STYLE) & WS_CAPTION);
  EXPECT_FALSE(GetWindowLongPtrW(zalo, GWL_EXSTYLE) & WS_EX_APPWINDOW);
  const RECT attached = test::window_rect(zalo), pane = test::window_rect(state.pane_window);
  EXPECT_TRUE(EqualRect(&attached, &pane));
  EXPECT_FALSE(state.config.embed);

  const auto switches = [&] { return test::count(log(), "Đổi chế độ hiển thị"); };
  const std::size_t logged = switches();
  set_display_mode(state, false);  // already in force: nothing, not even a log line
  EXPECT_EQ(switches(), logged);

  set_display_mode(state, true);
  EXPECT_TRUE(tick_until([&] { return test::embedded_in(zalo, state.pane_window); }));
  EXPECT_EQ(GetWindow(zalo, GW_OWNER), nullptr);
  EXPECT_THAT(log(), HasSubstr("Đổi chế độ hiển thị: nhúng"));
}

// With the main window hidden in the tray, its embedded windows are unseen but
// still hosted: placing them must not join their input queues, which would take
// our capture (and with it the tray menu's tracking).
TEST_F(SessionCommands, PlacingWindowsOfTheHiddenMainWindowKeepsOurCapture) {
  launch(id + "1");
  launch(id + "2");
  ASSERT_TRUE(tick_until([&] { return window_of(id + "1") && window_of(id + "2"); }));
  HWND shown = window_of(id + "1"), hung = window_of(id + "2");
  hide_host(hung);  // as for a Zalo that stopped answering: our input is our own again
  ShowWindow(state.main_window, SW_HIDE);
  SetCapture(state.main_window);
  ASSERT_EQ(GetCapture(), state.main_window);

  EXPECT_TRUE(show_hosted_window(shown, true, state.pane_window, state.main_window));
  EXPECT_EQ(GetCapture(), state.main_window);
  ReleaseCapture();

  // Shown again, the window is in the pane: hosted there, and covering it.
  ShowWindow(state.main_window, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(shown));
  EXPECT_TRUE(test::embedded_in(shown, state.pane_window));
  const RECT placed = test::window_rect(shown), pane = test::window_rect(state.pane_window);
  EXPECT_TRUE(EqualRect(&placed, &pane)) << placed.left << "," << placed.top << " " << pane.left << "," << pane.top;
}

TEST_F(SessionCommands, ParkedWindowsAreAtLeast400By300AndLeftOfThePane) {
  launch(id + "2");  // not the selected account
  ASSERT_TRUE(tick_until([&] { return window_of(id + "2") != nullptr; }));
  HWND zalo = window_of(id + "2");
  struct Case {
    int pane_width, pane_height, x, width, height;
  };
  for (const Case& c : {Case{300, 200, -600, 400, 300}, Case{1000, 700, -1200, 1000, 700}}) {
    MoveWindow(state.pane_window, 248, 56, c.pane_width, c.pane_height, TRUE);
    ASSERT_TRUE(park_hosted_window(zalo, true, state.pane_window));
    RECT r{};
    GetWindowRect(zalo, &r);
    MapWindowPoints(nullptr, state.pane_window, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, c.x);
    EXPECT_EQ(r.right - r.left, c.width);
    EXPECT_EQ(r.bottom - r.top, c.height);
    EXPECT_TRUE(IsWindowVisible(zalo));
  }
}

TEST_F(SessionCommands, DeletingAnAccountEndsItsZaloRemovesItsFolderOnceItIsGoneAndSelectsTheFirstLeft) {
  state.config.accounts.push_back({id + "3", "Ba"});
  state.config.selected = id + "2";
  script(id + "2", "window Zalo\n");
  fs::create_directories(account_dir(id + "2") / L"AppData");
  write_file(account_dir(id + "2") / L"AppData" / L"login.dat", "secret", false);
  launch(id + "2");
  ASSERT_TRUE(tick_until([&] { return window_of(id + "2") != nullptr; }));
  const auto pid = state.sessions.at(id + "2").pid;

  start_storage_worker(state.main_window);  // which deletes the folder
  delete_account(state, id + "2");
  EXPECT_TRUE(state.sessions.empty());
  // The folder goes once its Zalo has.
  ASSERT_TRUE(tick_until([&] { return !fs::exists(account_dir(id + "2")); }));
  stop_storage_worker();
  EXPECT_EQ(state.deleting_folders, std::set<std::string>{id + "2"});  // until its result is taken
  EXPECT_FALSE(test::process_alive(pid));
  ASSERT_EQ(state.config.accounts.size(), 2u);
  EXPECT_EQ(state.config.selected, id + "1");
  const auto saved = parse_config(*read_file(data_dir() / L"config.json")).config;
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->accounts, state.config.accounts);
  EXPECT_EQ(saved->selected, id + "1");
  EXPECT_THAT(log(), HasSubstr("Đã xóa tài khoản Hai (" + id + "2)"));
}

// Each of these ids names a folder that is not its own: one beside "profiles",
// or the first account's, which Windows reaches with a trailing dot or space or
// in another letter case.
TEST_F(SessionCommands, AnAccountWithoutItsOwnFolderNeverTouchesTheDisk) {
  const fs::path first = account_dir(id + "1");
  const fs::path neighbour = data_dir() / to_wide(id);
  for (const fs::path& folder : {first, neighbour}) {
    fs::create_directories(folder);
    write_file(folder / L"keep.txt", "keep", false);
  }
  std::string upper = id + "1";
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const std::string& other : {"..\\" + id, id + "1.", id + "1 ", upper}) {
    SCOPED_TRACE(other);
    state.config.accounts.push_back({other, "Khác"});
    launch(other);
    EXPECT_EQ(state.sessions.count(other), 0u);
    EXPECT_EQ(state.open_errors[other], "Mã tài khoản không dùng được làm tên thư mục: " + other);

    delete_account(state, other);
    EXPECT_EQ(account_index(state.config.accounts, other), std::nullopt);
    for (const fs::path& folder : {first, neighbour}) {
      // Only the file put there: no profile folders were made, nothing was removed.
      EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << folder;
      EXPECT_EQ(read_file(folder / L"keep.txt"), "keep");
    }
  }
  EXPECT_EQ(state.config.accounts.size(), 2u);
  EXPECT_EQ(state.config.selected, id + "1");
}

}  // namespace
}  // namespace brivan
