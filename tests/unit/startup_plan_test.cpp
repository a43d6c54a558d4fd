/*
 * Checks the startup decisions one by one: where the window opens, how an optional path is
 * printed, which accounts open by themselves and in what order, and which account ends up
 * selected. The cases are tables or small configs built in place, so no test depends on another.
 */
#include "main/startup_plan.h"
#include "store/accounts.h"

#include <gtest/gtest.h>

namespace brivan {
namespace {

TEST(StartupPlan, InitialWindowRectangle) {
  struct Case {
    unsigned dpi;
    int sw, sh;
    WindowRect rect;
  };
  // The rectangle is left, top, width, height. At 144 DPI the wanted 1920 × 1230 is cut to 1880 ×
  // 1000, leaving margins of 20 and 40 on each side.
  const Case cases[] = {
      {96, 1920, 1080, {320, 130, 1280, 820}},  {144, 1920, 1080, {20, 40, 1880, 1000}},
      {72, 1920, 1080, {320, 130, 1280, 820}},   // below 96 counts as 96
      {96, 1024, 1080, {20, 130, 984, 820}},     // narrow screen: 40 px narrower, centred
      {96, 1920, 768, {320, 40, 1280, 688}},     // low screen: 80 px lower
      {120, 1920, 1200, {160, 87, 1600, 1025}},  // 120 × 820 / 96 = 1025
      {96, 1321, 901, {20, 40, 1280, 820}},      // odd leftovers truncate: 41 / 2, 81 / 2
  };
  for (const Case& c : cases) {
    EXPECT_EQ(initial_window_rect(c.dpi, c.sw, c.sh), c.rect) << c.dpi << " " << c.sw << "x" << c.sh;
  }
}

TEST(StartupPlan, DebugFormOfTheLocatedPath) {
  EXPECT_EQ(debug_optional_path(std::nullopt), "None");
  // Raw strings: the path's single backslashes must come out doubled.
  EXPECT_EQ(debug_optional_path(std::string(R"(C:\Zalo\Zalo.exe)")), R"(Some("C:\\Zalo\\Zalo.exe"))");
  EXPECT_EQ(debug_optional_path(std::string(R"(a"b)")), R"(Some("a\"b"))");
}

// The selected id is not checked against the accounts, so a case can select one that does not
// exist.
Config with_accounts(std::initializer_list<Account> accounts, std::optional<std::string> selected) {
  Config c;
  c.accounts = accounts;
  c.selected = std::move(selected);
  return c;
}

TEST(StartupPlan, AutostartQueue) {
  using Q = std::deque<std::string>;
  const Account a{"a", "A"}, b{"b", "B"}, c{"c", "C"};
  Account manual{"m", "M"};
  manual.autostart = false;

  EXPECT_EQ(build_autostart_queue(with_accounts({a, b, c}, std::nullopt)), (Q{"a", "b", "c"}));
  EXPECT_EQ(build_autostart_queue(with_accounts({a, b, c}, "c")), (Q{"c", "a", "b"}));
  // Being selected moves an account to the front only if it autostarts; "m" is left out
  // altogether.
  EXPECT_EQ(build_autostart_queue(with_accounts({a, manual, c}, "m")), (Q{"a", "c"}));
  EXPECT_EQ(build_autostart_queue(with_accounts({a, b}, "gone")), (Q{"a", "b"}));
  // Two accounts with one id are queued once.
  EXPECT_EQ(build_autostart_queue(with_accounts({a, b, Account{"a", "again"}}, "b")), (Q{"b", "a"}));
  EXPECT_EQ(build_autostart_queue(Config{}), Q{});
}

TEST(StartupPlan, SelectionFix) {
  const Account a{"a", "A"}, b{"b", "B"};
  struct Case {
    Config config;
    std::optional<std::string> selected;
  };
  const Case cases[] = {
      {with_accounts({a, b}, "b"), "b"},          {with_accounts({a, b}, "zzz"), "a"},
      {with_accounts({a, b}, std::nullopt), "a"}, {with_accounts({a, b}, "B"), "a"},  // ids are compared byte for byte
      {with_accounts({}, "a"), std::nullopt},
  };
  // Copied, since fix_selection changes the config in place and the table is const.
  for (Case c : cases) {
    fix_selection(c.config);
    EXPECT_EQ(c.config.selected, c.selected);
  }
}

}  // namespace
}  // namespace brivan
