#include "session/supervision.h"

#include "fake_zalo_windows.h"
#include "session/rest_rules.h"
#include "state/account_view.h"
#include "state/placement.h"
#include "zalo/title_count.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace brivan {
namespace {

using test::FakeWindow;
using test::FakeZaloWindows;
using test::test_count;
using test::Tick;

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(Tick, EndedSessionsAndTheEarlyExitMessage) {
  struct Case {
    std::chrono::seconds after;
    bool had_window;
    bool message;
  };
  const Case cases[] = {
      {5s, false, true}, {19s, false, true}, {20s, false, false}, {25s, false, false}, {5s, true, false}};
  for (const Case& c : cases) {
    core.sessions.clear();
    core.open_errors.clear();
    Session& s = add_session("b", 7, t0);
    s.had_window = c.had_window;
    zalo.jobs[7].clear();
    tick(t0 + c.after);
    EXPECT_FALSE(core.sessions.count("b"));
    EXPECT_EQ(core.open_errors.count("b") == 1, c.message) << c.after.count() << "s";
    if (c.message) {
      EXPECT_EQ(core.open_errors["b"], kEarlyExitMessage);
    }
  }
  EXPECT_EQ(notifications.logs.front(), "Phiên b đã thoát (sau 5s, từng có cửa sổ: false)");
  EXPECT_EQ(notifications.logs.back(), "Phiên b đã thoát (sau 5s, từng có cửa sổ: true)");
}

TEST_F(Tick, EndingClosesTheJob) {
  static int closed = 0;
  Session s{t0, JobHandle(reinterpret_cast<void*>(1), [](void*) { ++closed; })};
  s.pid = 7;
  zalo.jobs[7] = {7};
  core.sessions.emplace("b", std::move(s));
  tick(t0 + 1s);
  EXPECT_EQ(closed, 0);
  zalo.jobs[7].clear();
  tick(t0 + 2s);
  EXPECT_EQ(closed, 1);
}

// Zalo's processes gone, a program a chat opened is still in the job: it stays
// when the job is closed, and the log names it.
TEST_F(Tick, AZaloThatExitsLeavesTheProgramsItOpened) {
  add_session("b", 7, t0);
  zalo.jobs[7].clear();
  zalo.others[7] = {"AcroRd32.exe"};
  tick(t0 + 30s);
  EXPECT_FALSE(core.sessions.count("b"));
  EXPECT_THAT(zalo.actions(), ElementsAre("keep others 7"));
  EXPECT_EQ(notifications.logs.back(), "b: để lại 1 chương trình do Zalo mở (AcroRd32.exe)");
}

TEST_F(Tick, AdoptsTheFirstWindowAndParksOrShowsIt) {
  add_session("a", 1, t0);
  add_session("b", 2, t0);
  tick(t0);
  EXPECT_THAT(zalo.actions(), IsEmpty());
  zalo.windows[100] = {1};
  zalo.windows[200] = {2};
  tick(t0 + 1s);  // each new window is asked first, without waiting for the answer
  EXPECT_THAT(zalo.actions(), IsEmpty());
  tick(t0 + 1400ms);  // and adopted once it has answered
  EXPECT_THAT(zalo.actions(), ElementsAre("adopt 100 selected", "adopt 200"));
  EXPECT_EQ(core.sessions.at("a").status, SessionStatus::Running);
  EXPECT_TRUE(core.sessions.at("b").had_window);
}

// Out of sight, an account's Zalo runs in the background: every account but
// the selected one, and all while Brivan is minimised; the processes Zalo
// starts later are set alike once the tick meters. Windows refusing it is
// logged once per account.
TEST_F(Tick, AccountsOutOfSightRunInTheBackground) {
  add_session("a", 1, t0);
  add_session("b", 2, t0);
  zalo.jobs[1] = {1, 11};
  zalo.jobs[2] = {2};
  tick(t0);
  EXPECT_EQ(zalo.paced, (std::map<std::uint32_t, bool>{{1, false}, {11, false}, {2, true}}));
  core.config.selected = "b";
  tick(t0 + 400ms);
  EXPECT_EQ(zalo.paced, (std::map<std::uint32_t, bool>{{1, true}, {11, true}, {2, false}}));
  zalo.main_minimised = true;
  tick(t0 + 800ms);
  EXPECT_EQ(zalo.paced, (std::map<std::uint32_t, bool>{{1, true}, {11, true}, {2, true}}));
  zalo.jobs[2] = {2, 22};  // a renderer Zalo started
  zalo.pacing_refused = true;
  tick(t0 + 2s);  // metering
  EXPECT_TRUE(zalo.paced.at(22));
  zalo.jobs[2] = {2, 22, 23};
  tick(t0 + 4s);
  EXPECT_EQ(std::count_if(notifications.logs.begin(), notifications.logs.end(),
                          [](const std::string& line) { return line.rfind("b: Windows không cho", 0) == 0; }),
            1);
}

// Every look at a window or a job is a round trip to the server under Wine: a
// tick reads each window once, and once more only after placing it, and reads a
// job's process list only when it meters or the window is gone.
TEST_F(Tick, EachWindowIsLookedAtOnceATickAndAgainAfterItIsPlaced) {
  add_session("a", 1, t0);
  add_session("b", 2, t0);
  zalo.windows[100] = {1};
  zalo.windows[200] = {2};
  tick_to_adopt(t0);
  zalo.looks.clear();
  zalo.job_reads = 0;
  tick(t0 + 800ms);  // metered at t0, not due again
  EXPECT_EQ(zalo.looks, (std::map<WindowId, int>{{100, 1}, {200, 1}}));
  EXPECT_EQ(zalo.job_reads, 0);
  tick(t0 + 2s);  // metering
  EXPECT_EQ(zalo.job_reads, 2);

  // Passed by while it did not answer, a window is placed when it does, and its
  // corrections read it as placed.
  core.sessions.at("b").placement_skipped = true;
  zalo.looks.clear();
  tick(t0 + 2400ms);
  EXPECT_EQ(zalo.looks, (std::map<WindowId, int>{{100, 1}, {200, 2}}));
}

// Each call to Windows is a round trip under Wine; one whose answer is
// known already is not asked.
TEST_F(Tick, OnlyAWindowThatOwesAnAnswerIsCheckedForBeingHung) {
  add_session("a", 1, t0);
  add_session("b", 2, t0);
  zalo.windows[100] = {1};
  zalo.windows[200] = {2};
  tick_to_adopt(t0);
  zalo.hung_asks.clear();
  tick(t0 + 800ms);
  EXPECT_THAT(zalo.hung_asks, IsEmpty());  // both answered after the last tick
  zalo.windows[200].busy_until = t0 + 4s;
  tick(t0 + 1200ms);  // b's probe stays unanswered
  tick(t0 + 1600ms);
  EXPECT_EQ(zalo.hung_asks, (std::map<WindowId, int>{{200, 1}}));
}

TEST_F(Tick, TheFoldersAreMeasuredAtStartEveryHalfHourAndWhenAZaloEnds) {
  core.config.accounts.push_back({"../x", "Sai"});  // names no folder of its own: never measured
  tick(t0);
  EXPECT_THAT(measured, ElementsAre("measure a b c"));
  tick(t0 + 29min);
  EXPECT_EQ(measured.size(), 1u);
  tick(t0 + 30min);
  EXPECT_THAT(measured, ElementsAre("measure a b c", "measure a b c"));

  // A Zalo that ends by itself leaves its folder as it is now.
  add_session("b", 2, t0 + 30min);
  measured.clear();
  tick(t0 + 31min);
  EXPECT_THAT(measured, IsEmpty());
  zalo.jobs[2].clear();
  tick(t0 + 32min);
  EXPECT_THAT(measured, ElementsAre("measure b"));
}

TEST_F(Tick, WithoutAnAccountsFolderNothingIsMeasuredUntilOneIsAdded) {
  core.config.accounts = {{"../x", "Sai"}};  // names no folder of its own
  tick(t0);
  tick(t0 + 31min);
  EXPECT_THAT(measured, IsEmpty());
  core.config.accounts.push_back({"d", "Mới"});
  tick(t0 + 32min);
  EXPECT_THAT(measured, ElementsAre("measure d"));
}

TEST_F(Tick, DestroyedWindowIsForgottenAndReplacedWhileProcessesRemain) {
  Session& s = add_session("a", 1, t0);
  zalo.windows[100] = {1};
  tick_to_adopt(t0);
  zalo.windows.erase(100);
  zalo.calls.clear();
  tick(t0 + 1s);
  EXPECT_EQ(s.window, 0u);
  EXPECT_EQ(s.host_mode, HostMode::Unhosted);
  EXPECT_EQ(s.status, SessionStatus::Running);
  EXPECT_THAT(zalo.calls, ::testing::Contains("find"));
  EXPECT_EQ(notifications.logs.back(), "Cửa sổ của a đã đóng, tìm cửa sổ mới");
  zalo.windows[101] = {1};
  tick(t0 + 2s);  // asked
  tick(t0 + 2400ms);
  EXPECT_EQ(s.window, 101u);
}

TEST_F(Tick, HiddenSelectedWindowIsReplacedByAnotherOne) {
  Session& s = add_session("a", 1, t0);
  zalo.windows[100] = {1};
  tick_to_adopt(t0);
  zalo.windows[100].visible = false;
  zalo.windows[101] = {1, true, false, false, "Zalo - mới"};
  zalo.calls.clear();
  tick(t0 + 1s);  // the other window is asked first
  EXPECT_THAT(zalo.actions(), IsEmpty());
  tick(t0 + 1400ms);
  EXPECT_THAT(zalo.actions(), ElementsAre("release 100", "adopt 101 selected"));
  EXPECT_EQ(s.window, 101u);
  EXPECT_EQ(notifications.logs.back(), "a: cửa sổ chính bị ẩn, chuyển sang cửa sổ mới 'Zalo - mới'");
}

TEST_F(Tick, HiddenSelectedWindowWithoutReplacementIsShownOnTheFifthTick) {
  Session& s = add_session("a", 1, t0);
  zalo.windows[100] = {1};
  tick_to_adopt(t0);
  zalo.windows[100].visible = false;
  zalo.calls.clear();
  for (int i = 1; i <= 4; ++i) tick(t0 + i * 400ms);
  EXPECT_THAT(zalo.actions(), IsEmpty());
  EXPECT_EQ(s.hidden_ticks, 4u);
  tick(t0 + 2000ms);
  EXPECT_THAT(zalo.actions(), ElementsAre("show 100"));
  EXPECT_EQ(s.hidden_ticks, 0u);
  // While the main window is hidden in the tray nothing is counted.
  zalo.windows[100].visible = false;
  zalo.main_visible = false;
  tick(t0 + 2400ms);
  EXPECT_EQ(s.hidden_ticks, 0u);
}

TEST_F(Tick, MinimisedSelectedWindowIsRestoredAndShown) {
  add_session("a", 1, t0);
  zalo.windows[100] = {1};
  tick_to_adopt(t0);
  zalo.windows[100].minimised = true;
  zalo.calls.clear();
  tick(t0 + 1s);
  EXPECT_THAT(zalo.actions(), ElementsAre("restore 100", "show 100"));
}

TEST_F(Tick, AttachedSelectedWindowFollowsThePaneExceptWhileDragging) {
  core.config.embed = false;
  add_session("a", 1, t0);
  zalo.windows[100] = {1};
  tick_to_adopt(t0);
  zalo.windows[100].off_pane = true;
  zalo.button_down = true;
  zalo.calls.clear();
  tick(t0 + 1s);
  EXPECT_THAT(zalo.actions(), IsEmpty());
  zalo.main_minimised = true;
  zalo.button_down = false;
  tick(t0 + 2s);
  EXPECT_THAT(zalo.actions(), IsEmpty());
  zalo.main_minimised = false;
  tick(t0 + 3s);
  EXPECT_THAT(zalo.actions(), ElementsAre("show 100"));
}

TEST_F(Tick, EmbeddedHiddenOtherWindowIsParkedAgain) {
  add_session("b", 2, t0);
  zalo.windows[200] = {2};
  tick_to_adopt(t0);
  zalo.windows[200].visible = false;
  zalo.calls.clear();
  tick(t0 + 1s);
  EXPECT_THAT(zalo.actions(), ElementsAre("park 200"));
}

// Attached Zalos that show themselves while they open (Electron's show() after
// start) are put back out of view, and the keyboard goes back to the account
// on screen. Once they have opened and been seen hidden, one that shows itself
// is switched to, once a tick (the last of several).
TEST_F(Tick, AttachedWindowsThatShowThemselvesAreHiddenWhileOpeningAndSwitchedToAfter) {
  core.config.embed = false;
  add_session("b", 2, t0);
  add_session("c", 3, t0);
  zalo.windows[200] = {2};
  zalo.windows[300] = {3};
  tick_to_adopt(t0);
  zalo.calls.clear();
  zalo.windows[200].visible = zalo.windows[300].visible = true;
  tick(t0 + 14s);
  EXPECT_THAT(zalo.actions(), ElementsAre("park 200", "park 300"));
  EXPECT_THAT(wanted, IsEmpty());
  EXPECT_EQ(refocused, 1);
  EXPECT_THAT(notifications.logs, ::testing::Contains("b: Zalo tự hiện cửa sổ lúc đang mở, ẩn lại"));

  tick(t0 + 14500ms);  // seen hidden
  zalo.calls.clear();
  zalo.windows[200].visible = zalo.windows[300].visible = true;
  tick(t0 + 15s);
  EXPECT_THAT(zalo.actions(), IsEmpty());
  EXPECT_THAT(wanted, ElementsAre("select c"));
  EXPECT_THAT(notifications.logs, ::testing::Contains("b: Zalo tự hiện cửa sổ, chuyển tab"));
}

// A resting account's Zalo opened to check for messages stays out of view
// however long after its start it shows itself.
TEST_F(Tick, ACheckingInWindowThatShowsItselfLateIsHiddenAgain) {
  core.config.embed = false;
  add_session("b", 2, t0);
  zalo.windows[200] = {2};
  tick_to_adopt(t0);
  core.check_in = AppCore::CheckIn{"b", t0};
  zalo.windows[200].visible = true;
  tick(t0 + 14s);
  tick(t0 + 14500ms);  // seen hidden
  zalo.calls.clear();
  zalo.windows[200].visible = true;
  tick(t0 + 20s);
  EXPECT_THAT(zalo.actions(), ElementsAre("park 200"));
  EXPECT_THAT(wanted, IsEmpty());
}

// A check-in that finds Zalo's number risen keeps the account open and tells of
// the messages as new ones are told, once: not again when the watcher has told
// of them already.
TEST_F(Tick, ACheckInThatFindsMessagesTellsOfThemOnce) {
  for (const bool watcher_told : {false, true}) {
    SCOPED_TRACE(watcher_told ? "the watcher told first" : "found by the check-in");
    core.sessions.clear();
    core.unread_accounts.clear();
    notifications.balloons.clear();
    add_session("b", 2, t0);
    zalo.windows[200] = {2};
    tick_to_adopt(t0);
    core.check_in = AppCore::CheckIn{"b", t0};
    if (watcher_told) core.unread_accounts.insert("b");
    zalo.windows[200].title = "(3) Zalo";
    tick(t0 + 5s);
    tick(t0 + 6s);
    EXPECT_FALSE(core.check_in);
    EXPECT_TRUE(core.sessions.count("b"));
    EXPECT_TRUE(core.unread_accounts.count("b"));
    EXPECT_EQ(notifications.balloons,
              watcher_told ? std::vector<std::string>{} : std::vector<std::string>{"B: 3 tin nhắn mới"});
  }
}

// A check-in whose time is up with Zalo showing no conversation list (its
// sign-in screen) leaves the account open and says so in red, until the
// watcher finds the list: then it is an account like any other.
TEST_F(Tick, ACheckInThatFindsZaloSignedOutKeepsItOpenInRedUntilItsListShows) {
  add_session("b", 2, t0);
  zalo.windows[200] = {2};
  tick_to_adopt(t0);
  core.check_in = AppCore::CheckIn{"b", t0};
  note_lists_missing(core, {"b"});
  tick(t0 + 90s);
  EXPECT_FALSE(core.check_in);
  EXPECT_THAT(wanted, IsEmpty());
  const AccountView signed_out = derive_view(core, t0 + 90s).accounts[1];
  EXPECT_EQ(signed_out.label, "Cần đăng nhập lại");
  EXPECT_EQ(signed_out.text, theme::kRed);
  EXPECT_THAT(notifications.logs, ::testing::Contains("b: kiểm tra thấy Zalo chờ đăng nhập, cần đăng nhập lại"));

  EXPECT_THAT(note_lists_missing(core, {"a", "b"}), IsEmpty());
  EXPECT_THAT(note_lists_missing(core, {"a"}), ElementsAre("b"));
  EXPECT_EQ(derive_view(core, t0 + 91s).accounts[1].label, "Đang chạy");
}

// Check-ins that fall due while the PC has no network wait for it (Zalo would
// find nothing new and the account would rest on it); once it is back, the
// overdue ones come one after another.
TEST_F(Tick, CheckInsWaitForTheNetworkThenTheOverdueOnesComeOneAfterAnother) {
  const std::int64_t minute = 60'000;
  core.resting["b"] = {-20 * minute, 0};
  core.resting["c"] = {-30 * minute, 0};
  zalo.network = false;
  tick(t0);
  tick(t0 + 1s);
  EXPECT_FALSE(core.check_in);
  EXPECT_EQ(std::count(notifications.logs.begin(), notifications.logs.end(),
                       "Máy chưa có mạng: tài khoản đang nghỉ chờ có mạng mới kiểm tra tin mới"),
            1);
  zalo.network = true;
  tick(t0 + 2s);
  ASSERT_TRUE(core.check_in);
  EXPECT_EQ(core.check_in->id, "c");  // it has waited longest
  EXPECT_THAT(notifications.logs,
              ::testing::Contains("Có mạng lại: các tài khoản đang nghỉ lần lượt kiểm tra tin mới"));
}

// A busy Zalo carries Brivan's hide out late: the window of the account just
// left, still shown after it has opened, is hidden again and not switched back
// to; only once a tick has seen it hidden is showing itself its own doing.
TEST_F(Tick, AnAttachedWindowStillShownFromBeforeItsHideIsHiddenAgain) {
  core.config.embed = false;
  core.config.selected = "b";
  add_session("b", 2, t0);
  zalo.windows[200] = {2};
  tick_to_adopt(t0);
  core.config.selected = "a";  // the user leaves b; its hide has not been carried out
  zalo.calls.clear();
  tick(t0 + 20s);
  EXPECT_THAT(zalo.actions(), ElementsAre("park 200"));
  EXPECT_THAT(wanted, IsEmpty());
  EXPECT_EQ(refocused, 0);

  tick(t0 + 21s);  // hidden now
  zalo.windows[200].visible = true;
  tick(t0 + 22s);
  EXPECT_THAT(wanted, ElementsAre("select b"));

  // Chosen and left again between two ticks: shown by Brivan since it was seen hidden.
  core.config.selected = "b";
  plan_placements(core, 0);
  core.config.selected = "a";
  wanted.clear();
  zalo.calls.clear();
  tick(t0 + 23s);
  EXPECT_THAT(zalo.actions(), ElementsAre("park 200"));
  EXPECT_THAT(wanted, IsEmpty());
}

// A hung Zalo holds every call that waits on its window, and Brivan with it.
// Nothing tells a window that has just stopped from a working one until a
// probe goes unanswered: from then on it is left alone.
TEST_F(Tick, AWindowThatDoesNotRespondIsLeftAloneAndLoggedOnceEachWay) {
  Session& s = add_session("a", 1, t0);
  zalo.windows[100] = {1};
  tick_to_adopt(t0);
  FakeWindow& w = zalo.windows[100];
  w.responding = false;
  tick(t0 + 400ms);    // its probe stays unanswered
  w.minimised = true;  // what would otherwise be restored and shown
  zalo.calls.clear();
  for (int i = 1; i <= 5; ++i) tick(t0 + i * 400ms);
  EXPECT_THAT(zalo.actions(), IsEmpty());
  EXPECT_TRUE(s.not_responding);
  EXPECT_THAT(notifications.logs, ElementsAre("a: Zalo không phản hồi"));
  EXPECT_EQ(core.view.accounts.at(0).kind, StatusKind::NotResponding);

  // Answering again, it is put where the layout wants it, then corrected as usual.
  w.responding = true;
  tick(t0 + 3s);
  EXPECT_THAT(zalo.actions(), ElementsAre("show 100", "restore 100", "show 100"));
  EXPECT_FALSE(s.not_responding);
  EXPECT_THAT(notifications.logs, ElementsAre("a: Zalo không phản hồi", "a: Zalo phản hồi lại",
                                              "a: Zalo tự thu nhỏ hoặc phóng to cửa sổ, đặt lại vào khung"));
}

TEST_F(Tick, AnUnselectedWindowIsParkedWhenItAnswersAgainAndAHungNewWindowWaitsToBeAdopted) {
  Session& b = add_session("b", 2, t0);
  zalo.windows[200] = {2};
  zalo.windows[200].responding = false;
  tick(t0);
  EXPECT_THAT(zalo.actions(), IsEmpty());
  EXPECT_EQ(b.window, 0u);
  zalo.windows[200].responding = true;
  tick(t0 + 1s);
  EXPECT_THAT(zalo.actions(), ElementsAre("adopt 200"));

  zalo.windows[200].responding = false;
  tick(t0 + 2s);  // asked, and not answered
  tick(t0 + 2400ms);
  ASSERT_TRUE(b.not_responding);
  zalo.windows[200].responding = true;
  zalo.calls.clear();
  tick(t0 + 3s);
  EXPECT_THAT(zalo.actions(), ElementsAre("park 200"));
}

// Every tick probes each window's thread once the last probe is answered,
// and waits for nothing. Busy for a while is not hung: only a probe left
// unanswered for 5 s (or Windows counting the window hung) is. Until it answers,
// nothing calls into its thread: a minimised window is put back only then.
TEST_F(Tick, ABusyWindowIsNotAHungOneAndIsLeftAloneUntilItAnswers) {
  struct Case {
    const char* what;
    std::chrono::milliseconds busy;
    bool flagged;
  };
  const Case cases[] = {
      {"answers at once", 0ms, false},
      {"answers 300 ms late", 300ms, false},
      {"busy for 4.5 s", 4500ms, false},
      {"unanswered for 5 s", 5600ms, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    core.sessions.clear();
    zalo.windows.clear();
    zalo.asked.clear();
    add_session("a", 1, t0);
    zalo.windows[100] = {1};
    tick_to_adopt(t0);
    // Busy from the probe of the tick at 0.8 s on; meanwhile it minimises
    // itself, which only a call into its thread puts right.
    const MonotonicTime answers_at = t0 + 800ms + c.busy;
    zalo.windows[100].busy_until = answers_at;
    tick(t0 + 800ms);
    zalo.windows[100].minimised = true;
    zalo.calls.clear();
    notifications.logs.clear();
    bool called_while_busy = false;
    for (auto at = t0 + 1200ms; at <= t0 + 8s; at += 400ms) {
      const std::size_t before = zalo.actions().size();
      tick(at);
      // A tick before the answer came (answers come before the tick) makes no call.
      if (at < answers_at && zalo.actions().size() != before) called_while_busy = true;
    }
    EXPECT_FALSE(called_while_busy);
    EXPECT_EQ(std::count(zalo.calls.begin(), zalo.calls.end(), "restore 100"), 1);
    EXPECT_EQ(test_count(notifications.logs, "a: Zalo không phản hồi"), c.flagged ? 1 : 0);
    EXPECT_EQ(test_count(notifications.logs, "a: Zalo phản hồi lại"), c.flagged ? 1 : 0);
    EXPECT_FALSE(core.sessions.at("a").not_responding);
  }
}

// A window adopted anew starts answering: the flag of the one before it goes with it.
TEST_F(Tick, ANewWindowOwesNothingOfTheOldOnesSilence) {
  Session& a = add_session("a", 1, t0);
  zalo.windows[100] = {1};
  tick_to_adopt(t0);
  zalo.windows[100].responding = false;
  tick(t0 + 800ms);  // asked, and not answered
  tick(t0 + 1000ms);
  ASSERT_TRUE(a.not_responding);
  zalo.windows.erase(100);
  zalo.windows[101] = {1};
  tick(t0 + 1200ms);  // the old window is gone, the new one asked
  EXPECT_FALSE(a.not_responding);
  tick(t0 + 1600ms);
  EXPECT_EQ(a.window, 101u);
  EXPECT_TRUE(answering(a));  // asked and answered: nothing outstanding from before
  EXPECT_FALSE(a.not_responding);
  EXPECT_EQ(test_count(notifications.logs, "a: Zalo phản hồi lại"), 0);
}

// The display mode changed while a window did not answer: it is hosted in the
// mode the setting says once it answers, in either direction, and placed there.
TEST_F(Tick, AWindowPassedByAModeSwitchIsRehostedWhenItAnswers) {
  for (const bool embed : {false, true}) {
    SCOPED_TRACE(embed ? "to embedded" : "to attached");
    core.sessions.clear();
    zalo.windows.clear();
    zalo.asked.clear();
    core.config.embed = !embed;
    Session& a = add_session("a", 1, t0);
    zalo.windows[100] = {1};
    tick_to_adopt(t0);
    zalo.windows[100].busy_until = t0 + 2s;
    tick(t0 + 800ms);           // asked, and busy
    core.config.embed = embed;  // the switch passed it by
    a.rehost_pending = true;
    zalo.calls.clear();
    tick(t0 + 1200ms);
    EXPECT_THAT(zalo.actions(), IsEmpty());
    tick(t0 + 2400ms);
    EXPECT_THAT(zalo.actions(), ElementsAre("rehost 100", "show 100"));
    EXPECT_FALSE(a.rehost_pending);
  }
}

TEST_F(Tick, AutomaticOpeningOneAccountPerTickAtLeastFifteenHundredMillisecondsApart) {
  core.autostart_queue = {"a", "gone", "b", "c"};
  std::vector<std::pair<long long, std::string>> launches;
  for (int i = 0; i < 20; ++i) {
    wanted.clear();
    tick(t0 + i * 400ms);
    for (const auto& c : wanted) launches.emplace_back(i * 400, c);
  }
  // "gone" names no account: it uses up its turn.
  EXPECT_EQ(launches,
            (std::vector<std::pair<long long, std::string>>{{0, "launch a"}, {3200, "launch b"}, {4800, "launch c"}}));
  EXPECT_TRUE(core.autostart_queue.empty());
}

TEST_F(Tick, RepaintsOnlyWhenTheViewChanges) {
  tick(t0);
  EXPECT_EQ(repaints, 1);
  tick(t0 + 1s);
  EXPECT_EQ(repaints, 1);
  Session& s = add_session("a", 1, t0);
  tick(t0 + 2s);
  EXPECT_EQ(repaints, 2);
  tick(t0 + 19900ms);  // 19 whole seconds without a window: still opening
  EXPECT_EQ(repaints, 2);
  tick(t0 + 20s);  // 20: the pane offers to look for the window, as it says at once
  EXPECT_EQ(repaints, 3);
  tick(t0 + 21s);
  EXPECT_EQ(repaints, 3);
  s.unread_count = 3;
  tick(t0 + 22s);
  EXPECT_EQ(repaints, 4);
}

TEST_F(Tick, ReadsZalosUnreadNumberFromTheTitle) {
  Session& s = add_session("a", 1, t0);
  zalo.windows[100] = {1, true, false, false, "(5) Zalo"};
  tick_to_adopt(t0);
  EXPECT_EQ(s.unread_count, 5u);
  zalo.windows[100].title = "Zalo";
  tick(t0 + 1s);
  EXPECT_EQ(s.unread_count, 0u);
}

// A count that rises has the watcher read the account at once; one that stays or
// falls does not.
TEST_F(Tick, ARisingTitleCountWakesTheWatcherForItsAccount) {
  add_session("a", 1, t0);
  zalo.windows[100] = {1, true, false, false, "Zalo"};
  tick_to_adopt(t0);
  const std::pair<const char*, std::size_t> titles[] = {
      {"(2) Zalo", 1}, {"(2) Zalo", 1}, {"(1) Zalo", 1}, {"(3) Zalo", 2}, {"Zalo", 2}, {"(1) Zalo", 3},
  };
  auto at = t0;
  for (const auto& [title, wakes] : titles) {
    zalo.windows[100].title = title;
    tick(at += 1s);
    EXPECT_EQ(woken.size(), wakes) << title;
  }
  EXPECT_THAT(woken, ::testing::Each("a"));
}

TEST_F(Tick, PublishesTheWindowsToWatch) {
  add_session("a", 1, t0);
  add_session("b", 2, t0);
  add_session("c", 3, t0);
  zalo.windows[100] = {1};
  zalo.windows[200] = {2};
  tick_to_adopt(t0);
  EXPECT_EQ(published, (std::vector<WatchEntry>{{"a", 100, false}, {"b", 200, false}}));
  EXPECT_EQ(build_watch_list(core, true), (std::vector<WatchEntry>{{"a", 100, true}, {"b", 200, false}}));
}

TEST_F(Tick, MetersEachJobEveryTwoSecondsAndPointsOutAHeavyAccountOnce) {
  add_session("a", 1, t0);
  add_session("b", 2, t0);
  zalo.windows[100] = {1};
  zalo.samples[1] = {400ull << 20, 0};
  zalo.samples[2] = {kHeavyMemoryBytes + 1, 0};
  const auto samples = [&] { return std::count(zalo.calls.begin(), zalo.calls.end(), "sample 2"); };
  for (auto at = t0; at < t0 + 4s; at += 400ms) tick(at);
  EXPECT_EQ(samples(), 2);  // at 0 s and 2 s, not every tick
  EXPECT_FALSE(core.sessions.at("b").meter.heavy);

  // The selected account's meter and the total are on the screen: a new reading
  // of either repaints.
  auto before = repaints;
  zalo.samples[1].memory_bytes = 500ull << 20;
  tick(t0 + 4s);
  EXPECT_EQ(repaints, before + 1);
  EXPECT_EQ(meter_text(core.sessions.at("a").meter), "500 MB · 0 % CPU");

  for (auto at = t0 + 6s; at <= t0 + 10min + 2s; at += 2s) tick(at);
  EXPECT_TRUE(core.sessions.at("b").meter.heavy);
  for (auto at = t0 + 10min + 4s; at <= t0 + 12min; at += 2s) tick(at);
  EXPECT_EQ(std::count(notifications.logs.begin(), notifications.logs.end(), "b: Zalo dùng nhiều bộ nhớ (1,5 GB)"), 1);
  // A job that cannot be read keeps the last reading.
  zalo.samples.erase(2);
  tick(t0 + 12min + 2s);
  EXPECT_TRUE(core.sessions.at("b").meter.heavy);
}

TEST(TitleCount, Examples) {
  const std::pair<const char*, std::uint32_t> cases[] = {
      {"(5) Zalo", 5},     {"(99+) Zalo", 99}, {"Zalo", 0},       {"(abc) Zalo", 0}, {"  (7) Zalo", 7},
      {"(+3) Zalo", 3},    {"(+) Zalo", 0},    {"(-) Zalo", 0},   {"() Zalo", 0},    {"(4294967295)", 4294967295u},
      {"(4294967296)", 0}, {"(12 Zalo", 0},    {"(1 2) Zalo", 0}, {"(-1) Zalo", 0},
  };
  for (const auto& [title, count] : cases) EXPECT_EQ(title_unread_count(title), count) << title;
}

}  // namespace
}  // namespace brivan
