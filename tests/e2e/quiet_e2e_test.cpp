// Snoozing an account from its menu, and what a save keeps of the quiet keys.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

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
  const auto saved = [&] { return test::saved_config(local.path()).value_or(Config{}); };

  const std::int64_t before = wall_now().utc_ms;
  // The first account's menu; End goes to its foot whatever the pointer selected,
  // then up past the three entries of resting, "Dọn bộ nhớ đệm…", "Mở thư mục…"
  // and "Tự mở…" to "Tạm tắt báo", and into its submenu, whose first entry is
  // "1 giờ".
  ASSERT_TRUE(test::wait_until([&] {
    return test::choose_from_menu(brivan.process().pid(),
                                  [&] { PostMessageW(main, WM_RBUTTONUP, 0, MAKELPARAM(120, 90 + 26)); },
                                  {VK_END, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_RIGHT, VK_RETURN}) &&
           test::wait_until([&] { return saved().accounts[0].snooze_until.has_value(); }, 3s);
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

// The snooze submenu's other entries, each chosen from the first account's menu
// and seen in config.json: four hours ahead, tomorrow at 8 in the morning (local
// time), and back on at once, which only a snoozed account offers.
TEST(QuietE2e, EachSnoozeEntryReachesItsOwnMoment) {
  test::TempDir local;
  Config config = test::standin_config({"a0"});
  config.accounts[0].autostart = false;
  test::write_config(local.path(), config);
  test::Brivan brivan(local.path());
  HWND main = brivan.wait_for_shown_main_window();
  ASSERT_NE(main, nullptr);
  const auto snoozed_until = [&] {
    const auto c = test::saved_config(local.path());
    return c ? c->accounts.at(0).snooze_until : std::nullopt;
  };
  const DWORD pid = brivan.process().pid();
  // "Tạm tắt báo" is the eighth entry from the menu's foot; in its submenu the
  // entry `downs` below the first is chosen, separators skipped.
  const auto snooze = [&](int downs, const std::function<bool()>& saved) {
    std::vector<WPARAM> keys{VK_END};
    keys.insert(keys.end(), 7, VK_UP);
    keys.push_back(VK_RIGHT);
    keys.insert(keys.end(), downs, VK_DOWN);
    keys.push_back(VK_RETURN);
    return test::wait_until([&] {
      return test::choose_from_menu(
                 pid, [&] { PostMessageW(main, WM_RBUTTONUP, 0, MAKELPARAM(120, 90 + 26)); }, keys) &&
             test::wait_until(saved, 3s);
    });
  };

  std::int64_t before = wall_now().utc_ms;
  ASSERT_TRUE(snooze(1, [&] { return snoozed_until().has_value(); }));  // "4 giờ"
  std::int64_t after = wall_now().utc_ms;
  std::int64_t until = static_cast<std::int64_t>(*snoozed_until());
  EXPECT_GE(until, before + 4 * 3'600'000);
  EXPECT_LE(until, after + 4 * 3'600'000);

  // The coming morning at 08:00 on this computer's clock, worked out here from
  // Windows' own local time: before 4 in the night that is still today's.
  SYSTEMTIME local_now{};
  GetLocalTime(&local_now);
  FILETIME local_file{};
  SystemTimeToFileTime(&local_now, &local_file);
  ULARGE_INTEGER t{};
  t.LowPart = local_file.dwLowDateTime;
  t.HighPart = local_file.dwHighDateTime;
  if (local_now.wHour >= 4) t.QuadPart += 24ull * 3600 * 10'000'000;  // the same time tomorrow
  local_file = {t.LowPart, t.HighPart};
  SYSTEMTIME tomorrow{}, morning_utc{};
  FileTimeToSystemTime(&local_file, &tomorrow);
  tomorrow.wHour = 8;
  tomorrow.wMinute = tomorrow.wSecond = tomorrow.wMilliseconds = 0;
  ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &tomorrow, &morning_utc));
  FILETIME morning_file{};
  SystemTimeToFileTime(&morning_utc, &morning_file);
  t.LowPart = morning_file.dwLowDateTime;
  t.HighPart = morning_file.dwHighDateTime;
  const std::int64_t morning = static_cast<std::int64_t>(t.QuadPart / 10'000) - 11'644'473'600'000;
  ASSERT_TRUE(snooze(2, [&] { return snoozed_until() && *snoozed_until() != static_cast<std::uint64_t>(until); }));
  EXPECT_EQ(static_cast<std::int64_t>(*snoozed_until()), morning);  // "Đến 8 giờ sáng mai"

  ASSERT_TRUE(snooze(3, [&] { return !snoozed_until(); }));  // "Bật báo lại ngay"
}

}  // namespace
}  // namespace brivan
