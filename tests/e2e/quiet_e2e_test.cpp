// Snoozing an account from its menu, and what a save keeps of the quiet keys.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "base/wall_time_win.h"
#include "harness/harness_win.h"

namespace brivan {
namespace {

using ::testing::HasSubstr;
using namespace std::chrono_literals;

TEST(QuietE2e, TheSnoozeMenuWritesAMomentAnHourAheadAndTheSaveKeepsTheOtherQuietKeys) {
  test::TempDir local;
  Config config = test::standin_config({"a0", "a1"});
  for (Account& a : config.accounts) a.autostart = false;
  config.selected = "a0";
  config.accounts[1].snooze_until = 4102444800000;  // 2100, kept as read
  config.quiet_hours = QuietHours{true, "23:30", "6:00"};
  test::write_config(local.path(), config);
  const std::string quiet_block =
      "  \"quiet_hours\": {\n    \"enabled\": true,\n    \"from\": \"23:30\",\n    \"to\": \"6:00\"\n  }\n}";

  test::Brivan brivan(local.path());
  HWND main = brivan.wait_for_shown_main_window();
  ASSERT_NE(main, nullptr);
  const auto file = local.path() / L"Brivan" / L"config.json";
  const auto saved = [&] { return parse_config(test::read_text(file)).config.value_or(Config{}); };

  const std::int64_t before = wall_now().utc_ms;
  // The first account's menu; End goes to its foot whatever the pointer selected,
  // then up past "Mở thư mục…" and "Tự mở…" to "Tạm tắt báo", and into its
  // submenu, whose first entry is "1 giờ".
  ASSERT_TRUE(test::wait_until([&] {
    PostMessageW(main, WM_RBUTTONUP, 0, MAKELPARAM(120, 90 + 26));
    HWND menu = nullptr;
    if (!test::wait_until([&] { return (menu = test::find_process_window(brivan.process().pid(), L"#32768")); }, 2s))
      return false;
    if (!test::wait_for_menu_tracking(menu)) return false;  // the keys go to a tracking menu
    PostMessageW(menu, WM_KEYDOWN, VK_END, 0);
    for (int i = 0; i < 3; ++i) PostMessageW(menu, WM_KEYDOWN, VK_UP, 0);
    PostMessageW(menu, WM_KEYDOWN, VK_RIGHT, 0);
    std::this_thread::sleep_for(300ms);
    PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    return test::wait_until([&] { return saved().accounts[0].snooze_until.has_value(); }, 3s);
  }));
  const std::int64_t after = wall_now().utc_ms;

  const Config c = saved();
  const auto until = static_cast<std::int64_t>(*c.accounts[0].snooze_until);
  EXPECT_GE(until, before + 3'600'000);
  EXPECT_LE(until, after + 3'600'000);
  EXPECT_EQ(c.accounts[1].snooze_until, 4102444800000u);
  const std::string text = test::read_text(file);
  EXPECT_THAT(text, HasSubstr("\"snooze_until\": 4102444800000\n"));
  EXPECT_TRUE(text.ends_with(quiet_block)) << text;
  EXPECT_TRUE(brivan.wait_for_log("Tạm tắt báo Tài khoản a0: Tắt báo đến "));
}

}  // namespace
}  // namespace brivan
