/*
 * Checks the time arithmetic behind snoozing and quiet hours, and the texts built from it. Every
 * function is given its moment as an argument, a UTC time in milliseconds with an offset in
 * minutes, so the results do not depend on the machine's clock or time zone. The conversions
 * between local time and UTC are tested first, since the expected values of the later tests are
 * built with them.
 */
#include "state/quiet.h"

#include <gtest/gtest.h>

#include "base/utf.h"

namespace brivan {
namespace {

constexpr std::int32_t kHanoi = 7 * 60;

WallTime hanoi(int y, unsigned mo, unsigned d, int h, int mi) { return {utc_ms_of({y, mo, d, h, mi}, kHanoi), kHanoi}; }

TEST(WallTime, LocalTimesRoundTripAcrossDaysMonthsYearsAndOffsets) {
  // 2026-12-31 23:30 in Hanoi is 16:30 UTC; the same moment in UTC-5 is 11:30.
  const std::int64_t ms = utc_ms_of({2026, 12, 31, 23, 30}, kHanoi);
  EXPECT_EQ(ms, 1798734600000);
  EXPECT_EQ(local_time(ms, -5 * 60), (LocalTime{2026, 12, 31, 11, 30}));
  // One hour after 23:30 on the last day of December, so day, month and year all change together.
  EXPECT_EQ(local_time(ms + 3'600'000, kHanoi), (LocalTime{2027, 1, 1, 0, 30}));
  EXPECT_EQ(local_time(utc_ms_of({2028, 2, 29, 8, 0}, kHanoi) + 86'400'000, kHanoi), (LocalTime{2028, 3, 1, 8, 0}));
  // A day past the end of the month carries over: 32 December is 1 January.
  EXPECT_EQ(utc_ms_of({2026, 12, 32, 8, 0}, kHanoi), utc_ms_of({2027, 1, 1, 8, 0}, kHanoi));
  // Moments before 1970 must round down. Rounding toward zero would turn -1 ms into 00:00 on 1
  // January 1970.
  EXPECT_EQ(local_time(-1, 0), (LocalTime{1969, 12, 31, 23, 59}));
}

TEST(Snooze, EndsAnHourOrFourLaterOrAtTheComingMorning) {
  struct Case {
    const char* label;
    SnoozeLength length;
    WallTime now;
    WallTime end;
  };
  // Morning is 08:00 local time. Asked at 01:30 it is the same day's, but at exactly 08:00 it is
  // already the next day's, so a snooze never ends the moment it starts.
  const Case cases[] = {
      {"one hour", SnoozeLength::OneHour, hanoi(2026, 12, 16, 13, 30), hanoi(2026, 12, 16, 14, 30)},
      {"four hours across midnight", SnoozeLength::FourHours, hanoi(2026, 12, 16, 22, 15), hanoi(2026, 12, 17, 2, 15)},
      {"evening", SnoozeLength::UntilMorning, hanoi(2026, 12, 16, 22, 0), hanoi(2026, 12, 17, 8, 0)},
      {"morning itself", SnoozeLength::UntilMorning, hanoi(2026, 12, 16, 8, 0), hanoi(2026, 12, 17, 8, 0)},
      {"after midnight it is this morning", SnoozeLength::UntilMorning, hanoi(2026, 12, 17, 1, 30),
       hanoi(2026, 12, 17, 8, 0)},
      {"end of the year", SnoozeLength::UntilMorning, hanoi(2026, 12, 31, 23, 0), hanoi(2027, 1, 1, 8, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(snooze_end(c.length, c.now), c.end.utc_ms) << c.label;
}

TEST(Snooze, HoldsUntilItsMomentAndAnythingElseIsNotSnoozed) {
  const WallTime now = hanoi(2026, 12, 16, 14, 0);
  Account a{"a", "A"};
  EXPECT_FALSE(is_snoozed(a, now));
  // One millisecond ahead is still snoozed; the end moment itself, tested next, is not.
  a.snooze_until = now.utc_ms + 1;
  EXPECT_TRUE(is_snoozed(a, now));
  a.snooze_until = now.utc_ms;
  EXPECT_FALSE(is_snoozed(a, now));
  a.snooze_until = 0;
  EXPECT_FALSE(is_snoozed(a, now));
}

TEST(Snooze, TheStatusNamesTheTimeAndTheDateWhenNotToday) {
  struct Case {
    WallTime now;
    WallTime until;
    const char* label;
  };
  // The date depends on the calendar day, not on the length: 23:30 to 00:05 is only 35 minutes but
  // gets a date, while 00:10 to 04:10 does not.
  const Case cases[] = {
      {hanoi(2026, 12, 16, 13, 30), hanoi(2026, 12, 16, 14, 30), "Tắt báo đến 14:30"},
      {hanoi(2026, 12, 16, 22, 0), hanoi(2026, 12, 17, 8, 0), "Tắt báo đến 08:00 17/12"},
      {hanoi(2026, 12, 16, 23, 30), hanoi(2026, 12, 17, 0, 5), "Tắt báo đến 00:05 17/12"},
      {hanoi(2026, 12, 17, 0, 10), hanoi(2026, 12, 17, 4, 10), "Tắt báo đến 04:10"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(snooze_label(static_cast<std::uint64_t>(c.until.utc_ms), c.now), c.label);
  }
  // A moment far beyond any clock still gives a text.
  EXPECT_FALSE(snooze_label(UINT64_MAX, hanoi(2026, 12, 16, 0, 0)).empty());
}

TEST(QuietHours, SpansAcrossMidnightOrWithinADay) {
  struct Case {
    const char* from;
    const char* to;
    int hour, minute;
    bool quiet;
  };
  // The start counts as quiet and the end does not. A start later than its end spans midnight, and
  // equal times give no quiet time at all. A bad time is replaced on its own: "25:00" becomes
  // 22:00, which is why 21:00 is not quiet, while the valid other time is kept.
  const Case cases[] = {
      {"22:00", "07:00", 21, 59, false},
      {"22:00", "07:00", 22, 0, true},
      {"22:00", "07:00", 0, 0, true},
      {"22:00", "07:00", 6, 59, true},
      {"22:00", "07:00", 7, 0, false},
      {"22:00", "07:00", 12, 0, false},
      {"13:00", "14:00", 12, 59, false},
      {"13:00", "14:00", 13, 0, true},
      {"13:00", "14:00", 13, 59, true},
      {"13:00", "14:00", 14, 0, false},
      {"13:00", "14:00", 23, 0, false},
      {"13:00", "13:00", 13, 0, false},
      // Unusable times take the default 22:00–07:00 in their place.
      {"25:00", "07:00", 23, 0, true},
      {"25:00", "07:00", 21, 0, false},
      {"13:00", "x", 23, 0, true},
  };
  for (const Case& c : cases) {
    Config config;
    config.quiet_hours = QuietHours{true, c.from, c.to};
    EXPECT_EQ(in_quiet_hours(config, hanoi(2026, 12, 16, c.hour, c.minute)), c.quiet)
        << c.from << "–" << c.to << " at " << c.hour << ":" << c.minute;
  }
  // Neither absent quiet hours nor a default QuietHours, which is not enabled, may silence
  // anything, even at 23:00.
  Config off;
  EXPECT_FALSE(in_quiet_hours(off, hanoi(2026, 12, 16, 23, 0)));
  off.quiet_hours = QuietHours{};
  EXPECT_FALSE(in_quiet_hours(off, hanoi(2026, 12, 16, 23, 0)));
}

TEST(QuietHours, MenuLabelAndSummaryTexts) {
  Config config;
  // With nothing configured, the label still offers the default hours.
  EXPECT_EQ(quiet_hours_label(config), "Giờ yên lặng (22:00–07:00)");
  config.quiet_hours = QuietHours{true, "21:30", "6:00"};
  // A one-digit hour is accepted and padded to two digits.
  EXPECT_EQ(quiet_hours_label(config), "Giờ yên lặng (21:30–06:00)");
  config.quiet_hours = QuietHours{true, "bad", "6:00"};
  EXPECT_EQ(quiet_hours_label(config), "Giờ yên lặng (22:00–06:00)");

  EXPECT_EQ(quiet_summary_title(12, 3), "Trong giờ yên lặng: 12 tin mới ở 3 tài khoản");
  EXPECT_EQ(quiet_summary_text({"Bán hàng", "Kho"}), "Bán hàng, Kho");
  // Names that do not fit are counted instead, and the text stays within 200 characters.
  std::vector<std::string> many;
  // Eleven names with their separators take 164 characters and the ending 22, 186 in all. A
  // twelfth name would add 16 and pass 200, so 19 of the 30 are only counted.
  for (int i = 0; i < 30; ++i) many.push_back("Cửa hàng số " + std::to_string(i));
  const std::string text = quiet_summary_text(many);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // check.
  EXPECT_EQ(text.rfind("Cửa hàng số 0, Cửa hàng số 1, ", 0), 0u);
  EXPECT_NE(text.find(", và 19 tài khoản khác"), std::string::npos) << text;
  EXPECT_LE(utf8_to_utf32(text).size(), 200u);
}

}  // namespace
}  // namespace brivan
