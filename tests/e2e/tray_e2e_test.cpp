// Closing to the tray, the tray icon's events, quitting and new-message marks,
// driven as the shell and a user would.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <shellapi.h>

#include "base/wide_win.h"
#include "harness/harness_win.h"

namespace brivan {
namespace {

using test::Brivan;
using test::TempDir;
using ::testing::HasSubstr;

constexpr UINT kTrayMessage = WM_APP + 10;

TEST(Tray, CloseHidesInTheTraySavesTheHintOnceAndALeftClickShowsTheWindow) {
  TempDir local;
  Brivan brivan(local.path());
  HWND main = brivan.wait_for_shown_main_window();
  ASSERT_NE(main, nullptr);
  const auto config = [&] { return test::read_text(brivan.data_dir() / L"config.json"); };

  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(test::wait_until([&] { return !IsWindowVisible(main); }));
  // Written within a second of the change.
  EXPECT_TRUE(test::wait_until([&] { return config().find("\"tray_hint_shown\": true") != std::string::npos; }))
      << config();
  EXPECT_TRUE(brivan.process().running());

  PostMessageW(main, kTrayMessage, 0, WM_LBUTTONUP);
  EXPECT_TRUE(test::wait_until([&] { return IsWindowVisible(main) != FALSE; }));
  EXPECT_EQ(brivan.close(), 0u);
}

// A shell that took version 4 of the icon's protocol sends a click's mouse
// messages and then what the click means; only the meaning acts. Posted as the
// shell posts them: a right click's mouse messages then a left click show the
// window with no menu open (a menu opened by the first would still be open,
// since the left click is handled inside its loop), and the right click's
// WM_CONTEXTMENU opens the menu.
TEST(Tray, OneClickAsTheShellSendsItActsOnce) {
  TempDir local;
  Brivan brivan(local.path());
  HWND main = brivan.wait_for_shown_main_window();
  ASSERT_NE(main, nullptr);
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(test::wait_until([&] { return !IsWindowVisible(main); }));
  const auto shell_sends = [&](std::initializer_list<UINT> events) {
    for (UINT e : events) PostMessageW(main, kTrayMessage, MAKEWPARAM(200, 200), MAKELPARAM(e, 1));
  };
  const auto menu = [&] { return test::find_process_window(brivan.process().pid(), L"#32768", true); };

  shell_sends({WM_RBUTTONDOWN, WM_RBUTTONUP});
  shell_sends({WM_LBUTTONDOWN, WM_LBUTTONUP, NIN_SELECT});
  ASSERT_TRUE(test::wait_until([&] { return IsWindowVisible(main) != FALSE; }));
  EXPECT_EQ(menu(), nullptr);

  shell_sends({WM_CONTEXTMENU});
  HWND shown = nullptr;
  ASSERT_TRUE(test::wait_until([&] { return (shown = menu()) != nullptr; }));
  PostMessageW(shown, WM_KEYDOWN, VK_ESCAPE, 0);
  ASSERT_TRUE(test::wait_until([&] { return menu() == nullptr; }));
  EXPECT_EQ(brivan.close(), 0u);
}

TEST(Tray, QuittingWithTwoSessionsAsksFirstAndNoKeepsThemRunning) {
  TempDir local;
  Config config = test::standin_config({"a", "b"});
  config.close_to_tray = false;
  test::write_config(local.path(), config);
  Brivan brivan(local.path());
  HWND main = brivan.wait_for_main_window();
  ASSERT_TRUE(test::wait_until([&] { return test::launched_pids(brivan.log()).size() == 2; }));

  PostMessageW(main, WM_CLOSE, 0, 0);
  HWND box = nullptr;
  ASSERT_TRUE(test::wait_until([&] { return (box = test::find_process_window(brivan.process().pid(), L"#32770")); }));
  // The box fills in its texts after it appears.
  const std::string question = "Thoát Brivan sẽ tắt 2 tài khoản Zalo đang chạy.\n\nBạn có muốn thoát không?";
  std::string text;
  EXPECT_TRUE(test::wait_until([&] { return (text = test::window_texts(box)).find(question) != std::string::npos; }))
      << text;
  PostMessageW(box, WM_COMMAND, IDNO, 0);
  ASSERT_TRUE(test::wait_until([&] { return !IsWindow(box); }));
  // A click on the second account, handled after the answer: once its selection
  // is saved, a quit that went on regardless would have ended Brivan.
  ASSERT_TRUE(test::select_row_until_saved(main, local.path(), 1, config.accounts[1].id));
  EXPECT_TRUE(brivan.process().running());
  for (DWORD pid : test::launched_pids(brivan.log())) EXPECT_TRUE(test::process_alive(pid));

  EXPECT_EQ(brivan.close(), 0u);  // answers yes this time
  for (DWORD pid : test::launched_pids(brivan.log()))
    EXPECT_TRUE(test::wait_until([&] { return !test::process_alive(pid); }));
}

TEST(Tray, ZalosTitleCountBecomesTheBadge) {
  TempDir local;
  test::write_config(local.path(), test::standin_config({"a"}));
  test::write_standin_script(local.path(), "a", "window (5) Zalo\n");
  Brivan brivan(local.path());
  HWND main = brivan.wait_for_main_window();
  ASSERT_TRUE(brivan.wait_for_log("Gắn cửa sổ"));
  // The red pill ends 20 px before the sidebar's edge, centred on the first row
  // (y 90 to 142); its left part is red, left of the white "5".
  const auto pixel = [&] { return test::screen_pixel(main, 228 - 20 + 3, 90 + 26); };
  EXPECT_TRUE(test::wait_until([&] { return pixel() == RGB(0xE5, 0x48, 0x4D); })) << std::hex << pixel();
  EXPECT_EQ(brivan.close(), 0u);
}

// Without UI Automation, a Zalo's taskbar flash is the new message: the account
// gets its mark once, however often it flashes, and the account the user is
// looking at gets none.
TEST(Tray, AZaloTaskbarFlashWithoutAWatcherEventMarksTheAccountOnce) {
  TempDir local;
  Config config = test::standin_config({"a", "b", "c"});
  config.selected = "a";
  test::write_config(local.path(), config);
  Brivan brivan(local.path());
  HWND main = brivan.wait_for_main_window();
  ASSERT_TRUE(test::wait_until([&] { return test::count(brivan.log(), "Gắn cửa sổ") == 3; }));
  const auto pids = test::launched_pids(brivan.log());
  HWND zalo[3] = {};
  ASSERT_TRUE(test::wait_until([&] {
    for (int i = 0; i < 3; ++i) zalo[i] = test::zalo_window(pids.at(i));
    return zalo[0] && zalo[1] && zalo[2];
  }));
  SetForegroundWindow(main);
  ASSERT_TRUE(test::wait_until([&] { return GetForegroundWindow() == main; }));
  const auto flash = [&](int i) { test::post_flash(main, zalo[i]); };

  flash(1);
  ASSERT_TRUE(brivan.wait_for_log("Tin mới ở Tài khoản b (không rõ hội thoại)"));
  // The red dot right of b's row (96 DPI: rows 56 px apart from y 90), none on a's.
  const auto dot = [&](int row) { return test::screen_pixel(main, 248 - 20 - 9, 90 + 56 * row + 26); };
  EXPECT_TRUE(test::wait_until([&] { return dot(1) == RGB(0xE5, 0x48, 0x4D); })) << std::hex << dot(1);

  flash(1);  // b again, after its mark: nothing new
  flash(0);  // the selected account, in front of the user: nothing
  flash(2);  // c: marked, and proof that the flashes before it were handled
  ASSERT_TRUE(brivan.wait_for_log("Tin mới ở Tài khoản c (không rõ hội thoại)"));
  EXPECT_EQ(test::count(brivan.log(), "Tin mới ở Tài khoản b"), 1u);
  EXPECT_EQ(test::count(brivan.log(), "Tin mới ở Tài khoản a"), 0u);
  EXPECT_NE(dot(0), RGB(0xE5, 0x48, 0x4D));
  EXPECT_EQ(brivan.close(), 0u);
}

// The balloon names the account; clicking it opens the window on that account.
TEST(Tray, ClickingTheBalloonOpensTheWindowOnItsAccount) {
  TempDir local;
  Config config = test::standin_config({"a", "b"});
  config.selected = "a";
  test::write_config(local.path(), config);
  Brivan brivan(local.path());
  HWND main = brivan.wait_for_main_window();
  ASSERT_TRUE(test::wait_for_hosted(main, 2)) << brivan.log();
  HWND zalo_b = nullptr;
  ASSERT_TRUE(test::wait_until([&] { return (zalo_b = test::zalo_window(test::launched_pids(brivan.log()).at(1))); }));
  PostMessageW(main, WM_CLOSE, 0, 0);  // hidden in the tray
  ASSERT_TRUE(test::wait_until([&] { return !IsWindowVisible(main); }));
  test::post_flash(main, zalo_b);
  ASSERT_TRUE(brivan.wait_for_log("Tin mới ở Tài khoản b"));

  PostMessageW(main, kTrayMessage, 0, NIN_BALLOONUSERCLICK);
  EXPECT_TRUE(test::wait_until([&] { return IsWindowVisible(main) != FALSE; }));
  EXPECT_TRUE(test::wait_until([&] { return test::saved_selection(local.path()) == "b"; }));
  EXPECT_EQ(brivan.close(), 0u);
}

}  // namespace
}  // namespace brivan
