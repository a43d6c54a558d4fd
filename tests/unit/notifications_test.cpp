/*
 * Runs the notification rules against an AppCore held in memory and a desk that records what would
 * have reached the screen. Two clocks are involved: monotonic times passed to each call decide how
 * long a balloon is held and when a flash fallback is due, while the desk's wall time decides
 * snoozes and quiet hours. Neither moves by itself. A test feeds in messages, sets the clocks, and
 * then calls the flush, fallback or quiet-hours step, because held items come out only through
 * those calls.
 */
#include "state/notifications.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "base/utf.h"

namespace brivan {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Balloon = std::pair<std::string, std::string>;

// Stands in for the screen, the taskbar and the wall clock. Tests set in_view and wall as inputs
// and read the other fields as results. Balloons, logs and taskbar counts are kept call by call,
// whereas the tooltip holds just the latest text.
class FakeNotificationDesk : public NotificationDesk {
 public:
  bool in_view = false;
  std::vector<Balloon> balloons;
  std::vector<std::string> logs;
  std::string tooltip;
  int flashes = 0, repaints = 0;

  bool app_in_view() override { return in_view; }
  void show_balloon(const std::string& t, const std::string& x) override { balloons.emplace_back(t, x); }
  void flash_main_window() override { ++flashes; }
  void set_tray_tooltip(const std::string& t) override { tooltip = t; }
  void repaint() override { ++repaints; }
  void log(const std::string& l) override { logs.push_back(l); }
  WallTime wall_now() override { return wall; }
  // Appends instead of overwriting, so a test can see that an unchanged total is not sent again.
  void set_taskbar_count(std::uint32_t total) override { taskbar_counts.push_back(total); }

  // Starts at two in the afternoon, outside the night hours used below, and stays there until a
  // test changes it.
  WallTime wall{local_ms(2026, 12, 16, 14, 0), kHanoi};
  std::vector<std::uint32_t> taskbar_counts;

  // Minutes ahead of UTC, 420 in all. A fixed offset makes the results independent of the time
  // zone of the machine running the tests.
  static constexpr std::int32_t kHanoi = 7 * 60;
  // Turns a local date and time into UTC milliseconds, the unit that snooze_until and the wall
  // clock share. For example, 14:00 here is 07:00 UTC the same day.
  static std::int64_t local_ms(int y, unsigned mo, unsigned d, int h, int mi) {
    return utc_ms_of({y, mo, d, h, mi}, kHanoi);
  }
};

// Each test gets a fresh core and desk. "an" is selected and has index 0; "binh" has index 1,
// which is what accounts[1] means below. The window starts out of view, so even the selected
// account is notified unless a test sets in_view.
class Notify : public ::testing::Test {
 protected:
  Notify() {
    core.config.accounts = {{"an", "An"}, {"binh", "Bình"}};
    core.config.selected = "an";
  }
  // Enters through on_new_message, so the mark, the log line, the balloon and the flash are
  // decided together.
  void message(const std::string& id, const std::string& title, const std::string& text, MonotonicTime at) {
    on_new_message(core, desk, id, title, text, at);
  }
  // Well above zero, so a test can also name a moment before it.
  const MonotonicTime t0 = MonotonicTime(10h);
  AppCore core;
  FakeNotificationDesk desk;
};

// The gap is counted from the balloon shown at t0. The message at 3 s is held, a flush at 7.9 s
// leaves it waiting, and one at exactly 8 s shows it, so the limit is inclusive. The log line
// records that there was content without quoting it.
TEST_F(Notify, FirstMessageShowsABalloonAtOnceAndTheNextIsHeldUntilEightSeconds) {
  message("binh", "Chị Lan", "Còn hàng không em?", t0);
  EXPECT_THAT(desk.balloons, ElementsAre(Balloon{"Bình · Chị Lan", "Còn hàng không em?"}));
  EXPECT_THAT(desk.logs, ElementsAre("Tin mới ở Bình (có nội dung)"));
  EXPECT_EQ(desk.flashes, 1);
  EXPECT_EQ(core.last_balloon_account, "binh");
  message("binh", "Anh Tú", "Ship giúp anh", t0 + 3s);
  EXPECT_EQ(desk.balloons.size(), 1u);
  flush_held_notifications(core, desk, t0 + 7900ms);
  EXPECT_EQ(desk.balloons.size(), 1u);
  flush_held_notifications(core, desk, t0 + 8s);
  EXPECT_EQ(desk.balloons.back(), (Balloon{"Bình · Anh Tú", "Ship giúp anh"}));
  EXPECT_TRUE(core.held_notifications.empty());
}

// A single held message is shown with its own text, but several become one balloon with a count.
// The message at t0 was already shown, so the three at 1, 2 and 3 s give 3, not 4.
TEST_F(Notify, ThreeHeldMessagesAreSummedUp) {
  message("binh", "a", "1", t0);
  for (int i = 0; i < 3; ++i) message("binh", "b", "x", t0 + 1s + i * 1s);
  flush_held_notifications(core, desk, t0 + 9s);
  EXPECT_EQ(desk.balloons.back(), (Balloon{"Bình", "3 tin nhắn mới"}));
}

TEST_F(Notify, SelectingOrViewingDropsTheHeldBalloon) {
  message("binh", "a", "1", t0);
  message("binh", "b", "2", t0 + 1s);
  // Takes an index in the account list, not an id. Selecting must drop the held message along with
  // the mark, or the flush at 9 s would announce something the user has already opened.
  ASSERT_EQ(note_selection(core, 1), true);  // "Bình"
  EXPECT_FALSE(core.unread_accounts.count("binh"));
  EXPECT_TRUE(core.held_notifications.empty());
  flush_held_notifications(core, desk, t0 + 9s);
  EXPECT_EQ(desk.balloons.size(), 1u);
  EXPECT_TRUE(core.held_notifications.empty());

  ASSERT_EQ(note_selection(core, 0), true);  // "An", while the window is out of view
  message("an", "a", "1", t0 + 20s);
  message("an", "b", "2", t0 + 21s);
  // Being selected is not enough to count as read: both messages were marked while the window was
  // out of view. Once it is in view, clear_viewed_unread drops the mark and the held balloon
  // together.
  desk.in_view = true;
  clear_viewed_unread(core, desk);
  EXPECT_FALSE(core.unread_accounts.count("an"));
  EXPECT_TRUE(core.held_notifications.empty());
}

// Both conditions are needed for silence, the account selected and the window in view. With just
// the second met, the other account still gets its balloon, and only the flash is left out.
TEST_F(Notify, SelectedAccountInViewGetsNothing) {
  desk.in_view = true;
  message("an", "x", "y", t0);
  EXPECT_TRUE(core.unread_accounts.empty());
  EXPECT_THAT(desk.logs, IsEmpty());
  EXPECT_THAT(desk.balloons, IsEmpty());
  // Another account still does, but the window in front is not flashed.
  message("binh", "x", "y", t0);
  EXPECT_EQ(desk.balloons.size(), 1u);
  EXPECT_EQ(desk.flashes, 0);
}

TEST_F(Notify, BalloonTexts) {
  // Hiding the content removes the conversation name as well as the text. A message without text
  // falls back to the same generic wording, while one without a conversation keeps its text under
  // the account name alone.
  struct Case {
    const char* what;
    bool hide_content;
    std::string title, text;
    Balloon balloon;
  };
  // The cut counts characters, not UTF-8 bytes, of which the accented letters take several. The
  // space at the cut is dropped too, so 39 characters remain before the ellipsis.
  const std::string name45 = "Nhóm khách hàng thân thiết của cửa hàng Mai Hoa";  // the 40th character is a space
  const std::string text200(200, 'a'), text201(201, 'a');
  const Case cases[] = {
      {"plain", false, "Lan", "Chào", {"An · Lan", "Chào"}},
      {"hide content", true, "Lan", "Chào", {"An", "Có tin nhắn mới"}},
      {"no text", false, "Lan", "", {"An", "Có tin nhắn mới"}},
      {"no conversation", false, "", "Chào", {"An", "Chào"}},
      {"long conversation", false, name45, "x", {"An · Nhóm khách hàng thân thiết của cửa hàng…", "x"}},
      {"200 characters kept", false, "", text200, {"An", text200}},
      {"201 characters cut", false, "", text201, {"An", std::string(200, 'a') + "…"}},
  };
  for (const Case& c : cases) {
    core.config.hide_content = c.hide_content;
    desk.balloons.clear();
    // Called directly, below the rule that holds balloons back: every row uses the same account
    // and the same moment, yet each must show its balloon.
    show_new_message_notification(core, desk, "an", 1, c.title, c.text, t0);
    EXPECT_THAT(desk.balloons, ElementsAre(c.balloon)) << c.what;
  }
}

TEST_F(Notify, MutedAndNotifyOffKeepMarksAndLogsButNoBalloons) {
  core.config.accounts[1].muted = true;
  message("binh", "x", "y", t0);
  EXPECT_TRUE(core.unread_accounts.count("binh"));
  EXPECT_EQ(desk.logs.size(), 1u);
  core.config.notify = false;
  message("an", "x", "y", t0);
  EXPECT_THAT(desk.balloons, IsEmpty());
  // A message for an account that no longer exists changes nothing.
  message("gone", "x", "y", t0);
  // An unknown id is dropped before anything is recorded, so the log still has just the two lines
  // from the muted account and from the one with notifications off.
  EXPECT_FALSE(core.unread_accounts.count("gone"));
  EXPECT_EQ(desk.logs.size(), 2u);
}

TEST_F(Notify, ASnoozedAccountGetsMarksButNoBalloonUntilItsMomentPasses) {
  // One hour after the desk's starting time, so the account is snoozed for the first half of the
  // test.
  const std::int64_t until = FakeNotificationDesk::local_ms(2026, 12, 16, 15, 0);
  core.config.accounts[1].snooze_until = until;
  message("binh", "Lan", "Chào", t0);
  core.flash_pending_since["binh"] = t0;  // Zalo asked the taskbar to flash as well
  fire_flash_fallbacks(core, desk, t0 + 4s);
  EXPECT_TRUE(core.unread_accounts.count("binh"));
  // One line comes from the message and one from the flash fallback, which is past its three
  // seconds at 4 s. The fallback must respect the snooze as well, or it would bring back the
  // balloon just suppressed.
  EXPECT_EQ(desk.logs.size(), 2u);
  EXPECT_THAT(desk.balloons, IsEmpty());
  EXPECT_EQ(desk.flashes, 0);

  desk.wall.utc_ms = until;  // the moment itself is no longer snoozed
  message("binh", "Lan", "Còn đó không?", t0 + 20s);
  EXPECT_THAT(desk.balloons, ElementsAre(Balloon{"Bình · Lan", "Còn đó không?"}));
  EXPECT_EQ(desk.flashes, 1);
}

// Silence is judged again when the held message comes due, not just when it arrives. The one
// balloon left is the one shown at t0, before the snooze.
TEST_F(Notify, HeldMessagesOfAnAccountSnoozedMeanwhileStayQuiet) {
  message("binh", "a", "1", t0);
  message("binh", "b", "2", t0 + 1s);
  core.config.accounts[1].snooze_until = FakeNotificationDesk::local_ms(2026, 12, 16, 15, 0);
  flush_held_notifications(core, desk, t0 + 9s);
  EXPECT_EQ(desk.balloons.size(), 1u);
}

// Quiet hours 22:00–07:00; the clock runs from an evening into the next morning.
TEST_F(Notify, QuietHoursKeepBalloonsAndFlashesForOneSummaryWhenTheyEnd) {
  core.config.accounts.push_back({"chi", "Chi"});
  core.config.quiet_hours = QuietHours{true, "22:00", "07:00"};
  // One minute before the quiet hours begin, this call must show nothing; the next one falls
  // inside them.
  desk.wall.utc_ms = FakeNotificationDesk::local_ms(2026, 12, 16, 21, 59);
  end_quiet_hours(core, desk);
  desk.wall.utc_ms = FakeNotificationDesk::local_ms(2026, 12, 16, 23, 0);
  end_quiet_hours(core, desk);
  // Five messages arrive in the quiet hours: three for "binh", one for "chi" and one for "an".
  // Some come close together and others far apart, and neither the eight-second rule nor the flush
  // may let a balloon through.
  message("binh", "Lan", "1", t0);
  message("chi", "Tú", "2", t0 + 1s);
  message("binh", "Lan", "3", t0 + 2s);
  message("binh", "Lan", "4", t0 + 20s);
  flush_held_notifications(core, desk, t0 + 30s);
  message("an", "Hà", "5", t0 + 40s);
  EXPECT_THAT(desk.balloons, IsEmpty());
  EXPECT_EQ(desk.flashes, 0);
  EXPECT_EQ(core.unread_accounts.size(), 3u);  // the marks and the tooltip count on
  EXPECT_EQ(desk.tooltip, "Brivan – tin mới: An, Bình, Chi");
  // The summary leaves out an account whose mark is gone, so the five messages become 5 - 1 = 4,
  // in two accounts.
  core.unread_accounts.erase("an");  // the user looked at it in the night

  // The end is exclusive: 06:59 the next day is still quiet and 07:00 is not. The period runs past
  // midnight, so its end lies on the following date.
  desk.wall.utc_ms = FakeNotificationDesk::local_ms(2026, 12, 17, 6, 59);
  end_quiet_hours(core, desk);
  EXPECT_THAT(desk.balloons, IsEmpty());
  desk.wall.utc_ms = FakeNotificationDesk::local_ms(2026, 12, 17, 7, 0);
  end_quiet_hours(core, desk);
  EXPECT_THAT(desk.balloons, ElementsAre(Balloon{"Trong giờ yên lặng: 4 tin mới ở 2 tài khoản", "Bình, Chi"}));
  EXPECT_EQ(core.last_balloon_account, "binh");  // a click opens the first of them
  // The summary clears what was counted, so a further call after the end must not repeat it.
  end_quiet_hours(core, desk);
  EXPECT_EQ(desk.balloons.size(), 1u);

  message("chi", "Tú", "6", t0 + 1h);
  EXPECT_EQ(desk.balloons.back(), (Balloon{"Chi · Tú", "6"}));
}

// Messages counted in the night for accounts muted or snoozed before morning:
// the summary leaves those accounts out.
TEST_F(Notify, TheQuietSummaryLeavesOutAccountsSilencedAfterTheirMessagesWereCounted) {
  core.config.accounts.push_back({"chi", "Chi"});
  core.config.quiet_hours = QuietHours{true, "22:00", "07:00"};
  desk.wall.utc_ms = FakeNotificationDesk::local_ms(2026, 12, 16, 23, 0);
  end_quiet_hours(core, desk);
  message("an", "Hà", "1", t0);
  message("binh", "Lan", "2", t0 + 1s);
  message("chi", "Tú", "3", t0 + 2s);
  // Both accounts are silenced after their messages were counted, and the snooze until 09:00
  // outlasts the end at 07:00. Of three messages only the one for "an" is left to report.
  core.config.accounts[1].muted = true;                                                       // binh
  core.config.accounts[2].snooze_until = FakeNotificationDesk::local_ms(2026, 12, 17, 9, 0);  // chi
  desk.wall.utc_ms = FakeNotificationDesk::local_ms(2026, 12, 17, 7, 0);
  end_quiet_hours(core, desk);
  EXPECT_THAT(desk.balloons, ElementsAre(Balloon{"Trong giờ yên lặng: 1 tin mới ở 1 tài khoản", "An"}));
}

TEST_F(Notify, QuietHoursThatEndOnNothingShowNoSummary) {
  // A period within one day, where the start comes before the end, unlike the overnight ones
  // above.
  core.config.quiet_hours = QuietHours{true, "13:00", "14:00"};
  core.config.accounts[1].muted = true;
  desk.wall.utc_ms = FakeNotificationDesk::local_ms(2026, 12, 16, 13, 30);
  end_quiet_hours(core, desk);
  message("binh", "x", "muted anyway", t0);
  // The wall clock still says 13:30, so it is the switch, not the time, that ends the period. The
  // muted account's message was not counted, which leaves nothing to sum up.
  core.config.quiet_hours->enabled = false;  // turning them off ends them too
  end_quiet_hours(core, desk);
  EXPECT_THAT(desk.balloons, IsEmpty());
  EXPECT_FALSE(core.quiet_hours_held);
}

TEST_F(Notify, TheTaskbarCountsUnreadNumbersAndMarksOnceEach) {
  core.config.accounts.push_back({"chi", "Chi"});
  // The null handle and its empty deleter let a session exist without a real job object.
  core.sessions.emplace("an", Session{t0, JobHandle(nullptr, [](void*) {})});
  core.sessions.at("an").unread_count = 5;
  update_taskbar_count(core, desk);
  // "an" already contributes its 5, so its mark adds nothing. "binh" has no number and counts as
  // 1, and "gone" is not in the list and counts as 0, giving 6. The repeated call below must send
  // nothing, which is why four updates leave three recorded counts.
  core.unread_accounts = {"an", "binh", "gone"};  // an's mark is inside its number
  update_taskbar_count(core, desk);
  update_taskbar_count(core, desk);
  core.sessions.at("an").unread_count = 0;
  core.unread_accounts.clear();
  update_taskbar_count(core, desk);
  EXPECT_THAT(desk.taskbar_counts, ElementsAre(5u, 6u, 0u));
  // Numbers from Zalo's titles add up without wrapping round to a small one.
  core.sessions.at("an").unread_count = UINT32_MAX - 1;
  // Two marks on top of UINT32_MAX - 1 would wrap round to 0 and clear the badge, so the sum stops
  // at the maximum instead.
  core.unread_accounts = {"binh", "chi"};
  update_taskbar_count(core, desk);
  EXPECT_EQ(desk.taskbar_counts.back(), UINT32_MAX);
  const std::pair<std::uint32_t, const char*> texts[] = {{0, ""}, {7, "7"}, {99, "99"}, {100, "99+"}};
  for (const auto& [count, text] : texts) EXPECT_EQ(badge_text(count), text);
}

TEST_F(Notify, FlashFallbackAfterThreeSecondsUnlessTheWatcherSpokeFirst) {
  // Set by hand, as if the taskbar flash had been noted at t0. At exactly 3 s the fallback still
  // waits; at 3.1 s it speaks, with generic wording because a flash does not say which
  // conversation it was.
  core.flash_pending_since["binh"] = t0;
  fire_flash_fallbacks(core, desk, t0 + 3s);
  EXPECT_THAT(desk.balloons, IsEmpty());
  fire_flash_fallbacks(core, desk, t0 + 3100ms);
  EXPECT_THAT(desk.balloons, ElementsAre(Balloon{"Bình", "Có tin nhắn mới"}));
  EXPECT_EQ(desk.logs.back(), "Tin mới ở Bình (không rõ hội thoại)");

  core.flash_pending_since["an"] = t0 + 10s;
  core.config.selected = "binh";
  // The real message arrives one second after the flash and settles the pending entry. Without
  // that, the fallback at 20 s would add a third balloon for the same message.
  message("an", "Lan", "Chào", t0 + 11s);
  fire_flash_fallbacks(core, desk, t0 + 20s);
  EXPECT_EQ(desk.balloons.back(), (Balloon{"An · Lan", "Chào"}));
  EXPECT_EQ(desk.balloons.size(), 2u);
}

// A taskbar flash is noted for the fallback (and the watcher woken) only when
// nothing else tells of the message yet.
TEST_F(Notify, AFlashIsNotedOnlyWhenNothingElseTellsOfTheMessage) {
  // The before step puts the core or the desk into the named state after the loop has reset both,
  // so the rows do not depend on their order.
  struct Case {
    const char* name;
    std::function<void()> before;
    const char* account;
    bool noted;
  };
  const Case cases[] = {
      {"another account than the one looked at", [&] { desk.in_view = true; }, "binh", true},
      {"the selected account, the window out of view", [] {}, "an", true},
      {"the selected account in view", [&] { desk.in_view = true; }, "an", false},
      {"already marked", [&] { core.unread_accounts.insert("binh"); }, "binh", false},
      {"already noted", [&] { core.flash_pending_since["binh"] = t0 - 1s; }, "binh", false},
      {"an account no longer in the list", [] {}, "gone", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core.unread_accounts.clear();
    core.flash_pending_since.clear();
    desk.in_view = false;
    c.before();
    // Copied after the row's own preparation, so a refused flash must leave the map exactly as it
    // was. For an account already noted this keeps the earlier time, and repeated flashes cannot
    // push the fallback back.
    const auto pending_before = core.flash_pending_since;
    EXPECT_EQ(note_flash(core, desk, c.account, t0), c.noted);
    if (c.noted) {
      EXPECT_EQ(core.flash_pending_since.at(c.account), t0);
    } else {
      EXPECT_EQ(core.flash_pending_since, pending_before);
    }
  }
}

TEST_F(Notify, TrayTooltip) {
  EXPECT_EQ(tray_tooltip_text(core), "Brivan");
  core.sessions.emplace("an", Session{t0, JobHandle(nullptr, [](void*) {})});
  core.sessions.emplace("binh", Session{t0, JobHandle(nullptr, [](void*) {})});
  EXPECT_EQ(tray_tooltip_text(core), "Brivan – 2 tài khoản đang chạy");
  // Unread marks take precedence over the number of running accounts, and an id without an account
  // is left out of the names.
  core.unread_accounts = {"binh", "an", "gone"};
  EXPECT_EQ(tray_tooltip_text(core), "Brivan – tin mới: An, Bình");
  core.config.accounts = {{"an", std::string(130, 'n')}};
  // The full text would be 18 + 130 = 148 characters and is cut to 121. It is counted after
  // conversion to UTF-32, since the dash and the accented letters take several bytes each in
  // UTF-8.
  EXPECT_EQ(utf8_to_utf32(tray_tooltip_text(core)).size(), 121u);
}

}  // namespace
}  // namespace brivan
