// The embedded Zalo windows through minimise, restore, resize and a Zalo that
// stops answering, with Brivan.exe and the stand-in messenger.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "harness/harness_win.h"

namespace brivan {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr UINT kTrayMessage = WM_APP + 10;

std::pair<int, int> size_of(const RECT& r) { return {r.right - r.left, r.bottom - r.top}; }
bool operator==(const RECT& a, const RECT& b) { return EqualRect(&a, &b); }

// Two stand-in accounts opened by Brivan, "a" selected and shown in the pane,
// "b" parked: embedded (unless a test says otherwise) beside the pane, or
// attached and hidden.
class Lifecycle : public ::testing::Test {
 protected:
  virtual bool embedded() const { return true; }
  void SetUp() override {
    Config config = test::standin_config({"a", "b"});
    config.selected = "a";
    config.embed = embedded();
    test::write_config(local.path(), config);
    brivan.emplace(local.path());
    main = brivan->wait_for_main_window();
    ASSERT_NE(main, nullptr);
    pane = FindWindowExW(main, nullptr, L"BrivanPane", nullptr);
    ASSERT_TRUE(test::wait_until([&] { return test::launched_pids(brivan->log()).size() == 2; }));
    const auto pids = test::launched_pids(brivan->log());
    pid_a = pids[0];
    std::string last_seen;  // what the wait saw last, for a failure's message
    ASSERT_TRUE(test::wait_until([&] {
      zalo_a = test::zalo_window(pids[0]);
      zalo_b = test::zalo_window(pids[1]);
      if (!zalo_a || !zalo_b) return false;
      const RECT client = test::client_rect_on_screen(pane), a = test::window_rect(zalo_a),
                 b = test::window_rect(zalo_b);
      last_seen = describe("pane", client) + describe("a", a, zalo_a) + describe("b", b, zalo_b);
      if (!embedded()) {
        return GetWindow(zalo_a, GW_OWNER) == main && GetWindow(zalo_b, GW_OWNER) == main && a == client &&
               IsWindowVisible(zalo_a) && !IsWindowVisible(zalo_b);
      }
      if (!test::embedded_in(zalo_a, pane) || !test::embedded_in(zalo_b, pane)) return false;
      // Shown filling the pane, and parked at the pane's size left of it.
      return a == client && b.right - b.left == client.right - client.left &&
             b.bottom - b.top == client.bottom - client.top && b.right < client.left;
    })) << "main "
        << main << "; " << last_seen << "\n"
        << brivan->log();
  }
  static std::string describe(const char* name, const RECT& r, HWND window = nullptr) {
    std::ostringstream out;
    out << name << " (" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
    if (window) {
      out << (IsWindowVisible(window) ? " shown" : " hidden") << " owner " << GetWindow(window, GW_OWNER) << " parent "
          << GetParent(window);
    }
    out << "; ";
    return out.str();
  }
  // A click on the expanded sidebar's row (96 DPI: rows 56 px apart from y 90).
  void click_row(int position) {
    const LPARAM at = MAKELPARAM(120, 90 + 56 * position + 26);
    PostMessageW(main, WM_MOUSEMOVE, 0, at);
    PostMessageW(main, WM_LBUTTONUP, 0, at);
  }

  test::TempDir local;
  std::optional<test::Brivan> brivan;
  HWND main = nullptr, pane = nullptr, zalo_a = nullptr, zalo_b = nullptr;
  DWORD pid_a = 0;
};

TEST_F(Lifecycle, MinimisedTheZaloWindowsKeepTheirSizeAndTheTrayRestoresTheLayout) {
  const RECT pane_before = test::window_rect(pane);
  const auto a_before = size_of(test::window_rect(zalo_a)), b_before = size_of(test::window_rect(zalo_b));
  ShowWindow(main, SW_MINIMIZE);
  ASSERT_TRUE(test::wait_until([&] { return IsIconic(main) != FALSE; }));
  // Over several ticks: the selected window stays readable at its size.
  for (int i = 0; i < 20; ++i) {
    std::this_thread::sleep_for(100ms);
    ASSERT_EQ(size_of(test::window_rect(zalo_a)), a_before) << i;
    ASSERT_EQ(size_of(test::window_rect(zalo_b)), b_before) << i;
    ASSERT_EQ(size_of(test::window_rect(pane)), size_of(pane_before)) << i;
  }

  PostMessageW(main, kTrayMessage, 0, WM_LBUTTONUP);  // a left click on the tray icon
  ASSERT_TRUE(test::wait_until([&] { return !IsIconic(main) && IsWindowVisible(main); }));
  EXPECT_TRUE(test::wait_until([&] {
    return test::window_rect(pane) == pane_before && test::window_rect(zalo_a) == test::client_rect_on_screen(pane);
  }));
  EXPECT_EQ(brivan->close(), 0u);
}

// In both display modes.
class LifecycleHang : public Lifecycle, public ::testing::WithParamInterface<bool> {
 protected:
  bool embedded() const override { return GetParam(); }
  // Six rounds of a move and a resize of the main window, then a click on the
  // other account's row: each click is seen handled within 2 s. "a" is left
  // selected.
  void moves_sizes_and_clicks() {
    const RECT frame = test::window_rect(main);
    // What the user sees of a click: b fills the pane while it is selected and is
    // put away while a is (parked left of the pane, or hidden); a, which does not
    // answer, stays where it is.
    const auto shows = [&](const std::string& selected) {
      const RECT in_pane = test::client_rect_on_screen(pane), b = test::window_rect(zalo_b);
      if (selected == "b") return b == in_pane && IsWindowVisible(zalo_b);
      return embedded() ? b.right < in_pane.left : !IsWindowVisible(zalo_b);
    };
    for (int round = 0; round < 6; ++round) {
      SCOPED_TRACE(round);
      // A move and a resize of the main window, done by Brivan's own thread as the
      // sizing loop would (asynchronously, so this test never waits on Brivan), then
      // a click.
      const int grow = 40 * (round % 3);
      SetWindowPos(main, nullptr, frame.left + grow, frame.top + grow / 2, frame.right - frame.left + grow,
                   frame.bottom - frame.top + grow, SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
      const char* other = round % 2 ? "a" : "b";
      ASSERT_TRUE(test::wait_until(
          [&] {
            click_row(round % 2 ? 0 : 1);
            return test::wait_until([&] { return shows(other); }, 300ms);
          },
          2s))
          << "the click on " << other << " was not handled within 2 s\n"
          << brivan->log();
    }
  }
};

// A Zalo that stops answering is noticed once; moving and resizing the main
// window and the clicks on the accounts are still handled, and "Tắt" ends it
// without waiting for its window.
TEST_P(LifecycleHang, AZaloThatStopsAnsweringIsNoticedOnceHoldsNothingUpAndEndsOnTat) {
  // The stand-in ran its default script (one window) and reads the lines after it.
  test::write_standin_script(local.path(), "a", "window Zalo\nhang\n");
  ASSERT_TRUE(test::wait_until([&] { return brivan->log().find("a: Zalo không phản hồi") != std::string::npos; }, 12s))
      << brivan->log();

  // Set aside: its host in the pane is hidden, so nothing of ours paints it.
  if (embedded()) {
    EXPECT_TRUE(test::wait_until([&] { return !IsWindowVisible(GetParent(zalo_a)); }));
  }
  moves_sizes_and_clicks();
  // The last selection reaches config.json once the clicks stop.
  EXPECT_TRUE(test::wait_until([&] { return test::saved_selection(local.path()) == "a"; }));
  EXPECT_EQ(test::count(brivan->log(), "a: Zalo không phản hồi"), 1u);

  // "Tắt" from the account menu of the hung account (its second entry).
  ASSERT_TRUE(test::choose_from_menu(brivan->process().pid(),
                                     [&] { PostMessageW(main, WM_RBUTTONUP, 0, MAKELPARAM(120, 90 + 26)); },
                                     {VK_HOME, VK_DOWN, VK_RETURN}));
  ASSERT_TRUE(brivan->wait_for_log("Đã tắt phiên a"));
  EXPECT_TRUE(test::wait_until([&] { return !test::process_alive(pid_a); }, 3500ms));
  EXPECT_EQ(test::count(brivan->log(), "a: Zalo phản hồi lại"), 0u);
  EXPECT_EQ(brivan->close(), 0u);
}

// In the seconds after a Zalo stops answering, before it counts as not
// responding, Brivan still takes it for one that answers: moves, resizes and
// clicks are handled all the same, and so (before and after it is known not to
// respond) are closing to the tray and back, a switch of the display mode and
// "Tắt", which ends it.
TEST_P(LifecycleHang, TheSecondsAfterAZaloHangsHoldNothingUp) {
  test::write_standin_script(local.path(), "a", "window Zalo\nhang\n");
  std::this_thread::sleep_for(1s);
  moves_sizes_and_clicks();

  // Closed to the tray and opened from it with the hung Zalo selected; then
  // the display mode switched (config.json edited by hand) and the other
  // account clicked.
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(test::wait_until([&] { return !IsWindowVisible(main); }, 2s)) << brivan->log();
  PostMessageW(main, kTrayMessage, 0, WM_LBUTTONUP);
  ASSERT_TRUE(test::wait_until([&] { return IsWindowVisible(main) != FALSE; }, 2s)) << brivan->log();
  moves_sizes_and_clicks();
  // Once Brivan has saved the last selection, which would write over the edit.
  ASSERT_TRUE(test::wait_until([&] { return test::saved_selection(local.path()) == "a"; }));
  std::this_thread::sleep_for(1500ms);
  Config config = *test::saved_config(local.path());
  config.embed = !embedded();
  test::write_config(local.path(), config);
  ASSERT_TRUE(brivan->wait_for_log("Đổi chế độ hiển thị")) << brivan->log();
  ASSERT_TRUE(test::wait_until(
      [&] {
        click_row(1);
        return test::wait_until([&] { return test::saved_selection(local.path()) == "b"; }, 1500ms);
      },
      4s))
      << brivan->log();

  ASSERT_TRUE(test::choose_from_menu(brivan->process().pid(),
                                     [&] { PostMessageW(main, WM_RBUTTONUP, 0, MAKELPARAM(120, 90 + 26)); },
                                     {VK_HOME, VK_DOWN, VK_RETURN}));
  EXPECT_TRUE(test::wait_until([&] { return !test::process_alive(pid_a); }, 8s)) << brivan->log();
  EXPECT_EQ(brivan->close(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, LifecycleHang, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Embedded" : "Attached"; });

// Quitting ends a Zalo that does not answer like the others, without waiting for
// its window (the quit itself, through the tray menu and the question, takes
// about two seconds here).
TEST_F(Lifecycle, QuittingWithAZaloThatDoesNotAnswerEndsIt) {
  test::write_standin_script(local.path(), "a", "window Zalo\nhang\n");
  ASSERT_TRUE(brivan->wait_for_log("a: Zalo không phản hồi"));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(brivan->close(), 0u) << brivan->log();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 8s);
  EXPECT_TRUE(test::wait_until([&] { return !test::process_alive(pid_a); }, 2s));
}

// Windows ending the session (sign-out, shutdown, an installer's restart): asked
// first, Brivan says yes; told, it leaves as quitting does, without a question,
// within 5 seconds, with no Zalo left and config.json intact.
TEST_F(Lifecycle, WindowsEndingTheSessionEndsBrivanAndItsZalosWithoutAsking) {
  DWORD_PTR answer = 0;
  ASSERT_NE(SendMessageTimeoutW(main, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP, SMTO_NORMAL, 5000, &answer), 0);
  EXPECT_EQ(answer, 1u);
  const auto pids = test::launched_pids(brivan->log());
  PostMessageW(main, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP);
  EXPECT_EQ(brivan->process().wait_exit(5s), 0u);
  for (const DWORD pid : pids) EXPECT_FALSE(test::process_alive(pid)) << pid;
  const auto saved = test::saved_config(local.path());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->accounts.size(), 2u);
  EXPECT_THAT(brivan->log(), ::testing::HasSubstr("Windows kết thúc phiên, Brivan thoát"));
}

// What Zalo does to its own window, put right by the tick on real windows: a
// hidden window is shown again, its title's unread number becomes the badge, and
// a window closed and opened anew is hosted in the old one's place.
TEST_F(Lifecycle, TheTickPutsRightWhatZaloDoesToItsOwnWindow) {
  std::string script = "window Zalo\n";  // what the stand-in ran at its start
  const auto run = [&](const char* lines) {
    script += lines;
    test::write_standin_script(local.path(), "a", script);
  };
  const auto fills_pane = [&](HWND w) { return test::window_rect(w) == test::client_rect_on_screen(pane); };

  run("hide\n");
  ASSERT_TRUE(test::wait_until([&] { return !IsWindowVisible(zalo_a); }));
  EXPECT_TRUE(test::wait_until([&] { return IsWindowVisible(zalo_a) && fills_pane(zalo_a); }));

  // The red pill ends 20 px before the sidebar's edge on the first row.
  run("title (4) Zalo\n");
  const auto badge = [&] { return test::screen_pixel(main, 228 - 20 + 3, 90 + 26); };
  EXPECT_TRUE(test::wait_until([&] { return badge() == RGB(0xE5, 0x48, 0x4D); })) << std::hex << badge();

  // Zalo minimising or maximising its own window: back into the pane each time.
  const char* restored = "a: Zalo tự thu nhỏ hoặc phóng to cửa sổ, đặt lại vào khung";
  run("minimise\n");
  EXPECT_TRUE(test::wait_until([&] { return test::count(brivan->log(), restored) == 1; })) << brivan->log();
  EXPECT_TRUE(test::wait_until([&] { return !IsIconic(zalo_a) && fills_pane(zalo_a); }));
  run("maximise\n");
  EXPECT_TRUE(test::wait_until([&] { return test::count(brivan->log(), restored) == 2; })) << brivan->log();
  EXPECT_TRUE(test::wait_until([&] { return !IsZoomed(zalo_a) && fills_pane(zalo_a); }));

  run("destroy\nwindow Zalo mới\n");
  EXPECT_TRUE(brivan->wait_for_log("Cửa sổ của a đã đóng, tìm cửa sổ mới"));
  EXPECT_TRUE(brivan->wait_for_log("title='Zalo mới' (nhúng)"));
  HWND renewed = nullptr;
  EXPECT_TRUE(test::wait_until([&] {
    renewed = test::zalo_window(pid_a);
    return renewed && renewed != zalo_a && test::embedded_in(renewed, pane) && fills_pane(renewed);
  }));
  EXPECT_EQ(brivan->close(), 0u);
}

// In the attached mode an unselected Zalo that has opened and then shows its
// own window (a call, a message it opens itself) is taken as the user's wish:
// its tab is selected. (One that shows itself while it opens is put back.)
TEST(LifecycleAttached, AZaloThatShowsItsOwnWindowGetsItsTabSelected) {
  test::TempDir local;
  Config config = test::standin_config({"a", "b"});
  config.selected = "a";
  config.embed = false;
  test::write_config(local.path(), config);
  test::Brivan brivan(local.path());
  ASSERT_NE(brivan.wait_for_main_window(), nullptr);
  ASSERT_TRUE(test::wait_until([&] { return test::launched_pids(brivan.log()).size() == 2; }));
  const DWORD pid_b = test::launched_pids(brivan.log())[1];
  // The unselected one is taken and put away. (A window also starts hidden, before
  // its first showing: only the adoption tells the two apart.)
  ASSERT_TRUE(brivan.wait_for_log("Gắn cửa sổ pid=" + std::to_string(pid_b))) << brivan.log();
  HWND zalo_b = nullptr;
  ASSERT_TRUE(test::wait_until([&] {
    zalo_b = test::zalo_window(pid_b);
    return zalo_b && !IsWindowVisible(zalo_b);
  }));
  test::write_standin_script(local.path(), "b", "window Zalo\nsleep 15000\nshow\n");
  EXPECT_TRUE(test::wait_until(
      [&] { return brivan.log().find("b: Zalo tự hiện cửa sổ, chuyển tab") != std::string::npos; }, 30s))
      << brivan.log();
  EXPECT_TRUE(test::wait_until([&] { return test::saved_selection(local.path()) == "b"; }));
}

}  // namespace
}  // namespace brivan
