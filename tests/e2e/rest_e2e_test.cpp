// Accounts that rest: their Zalo ended the gentle way, and opened again as soon
// as the user chooses the account; out of use for their own minutes, they rest by
// themselves unless something keeps them awake.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/file_win.h"
#include "harness/harness_win.h"
#include "harness/window_automation_win.h"

namespace brivan {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using namespace std::chrono_literals;

// "Cho nghỉ ngay", the thirteenth entry of the menu of the row at `position`.
bool rest_from_menu(test::Brivan& brivan, HWND main, int position) {
  std::vector<WPARAM> keys{VK_HOME};
  keys.insert(keys.end(), 12, VK_DOWN);
  keys.push_back(VK_RETURN);
  return test::choose_from_menu(
      brivan.process().pid(), [&] { PostMessageW(main, WM_RBUTTONUP, 0, test::sidebar_row_point(position)); }, keys);
}

TEST(RestE2e, ARestingAccountsZaloEndsTheGentleWayAndChoosingTheAccountOpensIt) {
  test::TempDir local;
  Config config = test::standin_config({"a0", "a1"});
  config.selected = "a0";
  test::write_config(local.path(), config);
  test::Brivan brivan(local.path());
  HWND main = brivan.wait_for_shown_main_window();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(test::wait_for_hosted(main, 2)) << brivan.log();

  ASSERT_TRUE(rest_from_menu(brivan, main, 1));
  ASSERT_TRUE(brivan.wait_for_log("a1: cho nghỉ")) << brivan.log();
  // Told the session ends, it saved and ended by itself.
  EXPECT_TRUE(test::wait_until([&] {
    return test::read_text(test::profile_of(local.path(), "a1") / L"standin-endsession.txt") == "query\nsaved\n";
  }));
  EXPECT_TRUE(brivan.wait_for_log("Đã tắt phiên a1: Zalo đã tự đóng")) << brivan.log();

  // A click on its row opens it at once.
  test::click_sidebar_row(main, 1);
  EXPECT_TRUE(test::wait_until([&] { return test::count(brivan.log(), "Gắn cửa sổ") == 3; })) << brivan.log();
  EXPECT_EQ(brivan.close(), 0u);
}

// Four accounts allowed to rest after 15 of the tests' short minutes out of
// use: only the plain one does. It opens last, so the others had been due for
// a while by then and were kept awake each time: the selected one, one with a
// call open, one with unread messages.
TEST(RestE2e, OnlyAnAccountNothingKeepsAwakeRestsByItself) {
  test::TempDir local;
  Config config = test::standin_config({"a0", "a1", "a2", "a3"});
  config.selected = "a0";
  for (Account& a : config.accounts) a.rest_after_minutes = 15;
  test::write_config(local.path(), config);
  test::write_standin_script(local.path(), "a1", "window Zalo\nsleep 300\ncall\n");
  test::write_standin_script(local.path(), "a2", "window (3) Zalo\n");
  test::Brivan brivan(local.path(), L"", {{L"BRIVAN_TEST_MINUTE_MS", L"100"}});
  HWND main = brivan.wait_for_shown_main_window();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(brivan.wait_for_log("a3: cho nghỉ sau 15 phút không dùng")) << brivan.log();
  const std::string log = brivan.log();
  for (const char* awake : {"a0", "a1", "a2"}) EXPECT_THAT(log, Not(HasSubstr(std::string(awake) + ": cho nghỉ")));
  EXPECT_TRUE(brivan.wait_for_log("Đã tắt phiên a3: Zalo đã tự đóng")) << brivan.log();
  EXPECT_EQ(brivan.close(), 0u);
}

// A resting account checks in by itself (every one of the tests' three-second
// minutes): with nothing new it rests again; once a message waits in its
// mailbox, Zalo fetches it on the next check-in, the account stays awake and
// the messages are told of.
TEST(RestE2e, ACheckInRestsAgainWithNothingNewAndWakesForAMessage) {
  test::TempDir local;
  Config config = test::standin_config({"a0", "a1"});
  config.selected = "a0";
  config.accounts[1].check_every_minutes = 1;
  test::write_config(local.path(), config);
  test::write_standin_script(local.path(), "a1", "window Zalo\nmailbox 300\n");
  test::Brivan brivan(local.path(), L"", {{L"BRIVAN_TEST_MINUTE_MS", L"3000"}});
  HWND main = brivan.wait_for_shown_main_window();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(test::wait_for_hosted(main, 2)) << brivan.log();
  ASSERT_TRUE(rest_from_menu(brivan, main, 1));
  ASSERT_TRUE(brivan.wait_for_log("a1: cho nghỉ")) << brivan.log();

  ASSERT_TRUE(brivan.wait_for_log("a1: kiểm tra xong, không có tin mới, nghỉ tiếp")) << brivan.log();
  EXPECT_EQ(test::count(brivan.log(), "a1: mở Zalo để kiểm tra tin mới"), 1u);
  ASSERT_TRUE(write_file(test::profile_of(local.path(), "a1") / L"standin-mailbox.txt", "3", false));
  ASSERT_TRUE(brivan.wait_for_log("a1: kiểm tra thấy tin mới, thức dậy")) << brivan.log();
  // Told of as new messages are, with a balloon.
  EXPECT_TRUE(brivan.wait_for_log("Tin mới ở Tài khoản a1 (3 tin chờ khi Zalo mở)")) << brivan.log();
  EXPECT_EQ(test::count(brivan.log(), "a1: mở Zalo để kiểm tra tin mới"), 2u);
  EXPECT_EQ(test::count(brivan.log(), "a1: kiểm tra xong"), 1u);
  EXPECT_EQ(brivan.close(), 0u);
}

// Two accounts that rest by themselves at once are due to check in together
// (every two of the tests' two-second minutes): they check in one after the
// other, the second only once the first has ended.
TEST(RestE2e, TwoAccountsDueTogetherCheckInOneAfterAnother) {
  test::TempDir local;
  Config config = test::standin_config({"a0", "a1", "a2"});
  config.selected = "a0";
  for (Account& a : config.accounts) {
    a.rest_after_minutes = 1;
    a.check_every_minutes = 2;
  }
  test::write_config(local.path(), config);
  test::Brivan brivan(local.path(), L"", {{L"BRIVAN_TEST_MINUTE_MS", L"2000"}});
  ASSERT_NE(brivan.wait_for_shown_main_window(), nullptr);
  ASSERT_TRUE(test::wait_until([&] { return test::count(brivan.log(), "kiểm tra xong") == 2; }, 40s)) << brivan.log();
  const std::string log = brivan.log();
  const auto opened = [&](const char* id) { return log.find(std::string(id) + ": mở Zalo để kiểm tra tin mới"); };
  const auto ended = [&](const char* id) { return log.find(std::string(id) + ": kiểm tra xong"); };
  const bool a1_first = opened("a1") < opened("a2");
  const char* first = a1_first ? "a1" : "a2";
  const char* second = a1_first ? "a2" : "a1";
  ASSERT_NE(opened(second), std::string::npos) << log;
  EXPECT_LT(ended(first), opened(second)) << log;
  EXPECT_THAT(log, Not(HasSubstr("a0: cho nghỉ")));
  EXPECT_EQ(brivan.close(), 0u);
}

// A check-in whose Zalo shows no conversation list when its time is up (its
// sign-in screen, until the stand-in's rows come after 14 s) keeps the account
// open and says "Cần đăng nhập lại" in red, until the watcher reads the list.
TEST(RestE2e, ACheckInThatFindsZaloSignedOutKeepsItOpenInRed) {
  test::WindowAutomation automation;
  test::TempDir local;
  Config config = test::standin_config({"a0", "a1"});
  config.selected = "a0";
  config.accounts[1].check_every_minutes = 1;
  test::write_config(local.path(), config);
  test::write_standin_script(local.path(), "a1",
                             "window Zalo\nsigned-out\nsleep 14000\nrow Chị Lan|Còn hàng không em?\n");
  test::Brivan brivan(local.path(), L"", {{L"BRIVAN_TEST_MINUTE_MS", L"4000"}});
  HWND main = brivan.wait_for_shown_main_window();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(test::wait_for_hosted(main, 2)) << brivan.log();
  ASSERT_TRUE(rest_from_menu(brivan, main, 1));
  ASSERT_TRUE(brivan.wait_for_log("a1: mở Zalo để kiểm tra tin mới")) << brivan.log();

  ASSERT_TRUE(brivan.wait_for_log("a1: kiểm tra thấy Zalo chờ đăng nhập, cần đăng nhập lại")) << brivan.log();
  constexpr COLORREF red = RGB(0xE5, 0x48, 0x4D);
  EXPECT_TRUE(test::wait_until([&] { return test::sidebar_status_dot(main, 1) == red; }))
      << std::hex << test::sidebar_status_dot(main, 1);
  ASSERT_TRUE(test::wait_until([&] { return test::count(brivan.log(), "a1: Zalo đã đăng nhập lại") == 1; }, 30s))
      << brivan.log();
  EXPECT_TRUE(test::wait_until([&] { return test::sidebar_status_dot(main, 1) != red; }));
  EXPECT_EQ(test::count(brivan.log(), "a1: cho nghỉ"), 1u);
  EXPECT_EQ(test::count(brivan.log(), "a1: mở Zalo để kiểm tra tin mới"), 1u);
  EXPECT_EQ(brivan.close(), 0u);
}

// Without a network (the tests' BRIVAN_TEST_NETWORK_DOWN_FILE stands for it)
// a resting account's check-in waits, and comes once the network is back.
TEST(RestE2e, ACheckInWaitsForTheNetwork) {
  test::TempDir local;
  Config config = test::standin_config({"a0", "a1"});
  config.selected = "a0";
  config.accounts[1].check_every_minutes = 1;
  test::write_config(local.path(), config);
  const std::filesystem::path down = local.path() / L"network-down";
  ASSERT_TRUE(write_file(down, "", false));
  test::Brivan brivan(local.path(), L"",
                      {{L"BRIVAN_TEST_MINUTE_MS", L"1000"}, {L"BRIVAN_TEST_NETWORK_DOWN_FILE", down.wstring()}});
  HWND main = brivan.wait_for_shown_main_window();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(test::wait_for_hosted(main, 2)) << brivan.log();
  ASSERT_TRUE(rest_from_menu(brivan, main, 1));
  ASSERT_TRUE(brivan.wait_for_log("Máy chưa có mạng: tài khoản đang nghỉ chờ có mạng mới kiểm tra tin mới"))
      << brivan.log();
  Sleep(2000);  // two of the tests' minutes overdue: a check-in let through would have come by now
  EXPECT_EQ(test::count(brivan.log(), "a1: mở Zalo để kiểm tra tin mới"), 0u) << brivan.log();

  DeleteFileW(down.c_str());
  ASSERT_TRUE(brivan.wait_for_log("Có mạng lại: các tài khoản đang nghỉ lần lượt kiểm tra tin mới")) << brivan.log();
  EXPECT_TRUE(brivan.wait_for_log("a1: mở Zalo để kiểm tra tin mới")) << brivan.log();
  EXPECT_EQ(brivan.close(), 0u);
}

// While Windows says memory is low (the tests' BRIVAN_TEST_LOW_MEMORY stands
// for it), the accounts allowed to rest by themselves rest one at a time, the
// one out of view longest first, long before their own minutes; the selected
// one, running first, stays.
TEST(RestE2e, LowOnMemoryTheAccountsAllowedToRestRestOneAtATime) {
  test::TempDir local;
  Config config = test::standin_config({"a0", "a1", "a2"});
  config.selected = "a0";
  for (Account& a : config.accounts) a.rest_after_minutes = 60;
  test::write_config(local.path(), config);
  test::Brivan brivan(local.path(), L"", {{L"BRIVAN_TEST_LOW_MEMORY", L"1"}});
  ASSERT_NE(brivan.wait_for_shown_main_window(), nullptr);
  ASSERT_TRUE(brivan.wait_for_log("a2: cho nghỉ vì máy sắp hết bộ nhớ")) << brivan.log();
  const std::string log = brivan.log();
  const auto first = log.find("a1: cho nghỉ vì máy sắp hết bộ nhớ");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_LT(log.find("Đã tắt phiên a1"), log.find("a2: cho nghỉ vì máy sắp hết bộ nhớ")) << log;
  EXPECT_THAT(log, Not(HasSubstr("a0: cho nghỉ")));
  EXPECT_EQ(brivan.close(), 0u);
}

}  // namespace
}  // namespace brivan
