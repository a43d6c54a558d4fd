#include "session/rest_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace brivan {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const MonotonicTime t0 = MonotonicTime(1000h);

// "a" is selected; "b" runs in the background, opened at t0 and set to rest
// after 30 minutes out of view.
class RestRules : public ::testing::Test {
 protected:
  RestRules() { arrange(); }
  void arrange() {
    core = AppCore{};
    other_windows.clear();
    core.config.accounts = {{"a", "An"}, {"b", "Bình"}};
    core.config.accounts[1].rest_after_minutes = 30;
    core.config.selected = "a";
    for (const char* id : {"a", "b"}) {
      Session s{t0, JobHandle(nullptr, [](void*) {})};
      s.window = 7;
      core.sessions.emplace(id, std::move(s));
    }
  }
  std::optional<RestRefusal> refusal(const std::string& id, MonotonicTime now, bool by_user) {
    return rest_refusal(core, id, now, by_user, [&](const std::string& which) { return other_windows == which; });
  }
  std::vector<std::string> due(MonotonicTime now) {
    return accounts_due_to_rest(core, now, [&](const std::string& which) { return other_windows == which; });
  }
  AppCore core;
  std::string other_windows;  // the account with a call or viewer open
};

// Each reason keeps the account awake, for the tick and for the user's "Cho nghỉ
// ngay" alike, except a look at it lately, which holds only the tick back.
TEST_F(RestRules, WhatKeepsAnAccountAwake) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string id;
    std::optional<RestRefusal> by_itself, by_user;
  };
  const MonotonicTime now = t0 + 2h;
  const Case cases[] = {
      {"out of view, nothing open", [] {}, "b", std::nullopt, std::nullopt},
      {"selected", [] {}, "a", RestRefusal::Selected, RestRefusal::Selected},
      {"no Zalo running", [&] { core.sessions.erase("b"); }, "b", RestRefusal::NotRunning, RestRefusal::NotRunning},
      {"no window yet", [&] { core.sessions.at("b").window = 0; }, "b", RestRefusal::NotRunning,
       RestRefusal::NotRunning},
      {"Zalo's unread number", [&] { core.sessions.at("b").unread_count = 2; }, "b", RestRefusal::Unread,
       RestRefusal::Unread},
      {"a new-message mark", [&] { core.unread_accounts.insert("b"); }, "b", RestRefusal::Unread, RestRefusal::Unread},
      {"a call open", [&] { other_windows = "b"; }, "b", RestRefusal::OtherWindows, RestRefusal::OtherWindows},
      {"never rests", [&] { core.config.accounts[1].never_rest = true; }, "b", RestRefusal::NeverRest,
       RestRefusal::NeverRest},
      {"found signed out by a check-in", [&] { core.sign_in_needed.insert("b"); }, "b", RestRefusal::SignInNeeded,
       std::nullopt},
      {"in view 9 minutes ago", [&] { core.last_in_view["b"] = now - 9min; }, "b", RestRefusal::InUse, std::nullopt},
      {"in view 10 minutes ago", [&] { core.last_in_view["b"] = now - 10min; }, "b", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    arrange();
    c.arrange();
    EXPECT_EQ(refusal(c.id, now, false), c.by_itself);
    EXPECT_EQ(refusal(c.id, now, true), c.by_user);
  }
}

// An account rests by itself once it has been out of view for its own minutes,
// counted from its last moment in view, or from its Zalo's start when the user
// has not looked at it since, unless it is checking in; an account without the
// setting never does.
TEST_F(RestRules, AnAccountRestsByItselfAfterItsOwnMinutesOutOfView) {
  EXPECT_THAT(due(t0 + 29min), IsEmpty());
  EXPECT_THAT(due(t0 + 30min), ElementsAre("b"));

  core.last_in_view["b"] = t0 + 20min;
  EXPECT_THAT(due(t0 + 49min), IsEmpty());
  EXPECT_THAT(due(t0 + 50min), ElementsAre("b"));
  // Checking in, it is the check-in's to end.
  core.check_in = AppCore::CheckIn{"b", t0 + 49min};
  EXPECT_THAT(due(t0 + 50min), IsEmpty());
  core.check_in.reset();

  core.config.accounts[1].rest_after_minutes.reset();
  EXPECT_THAT(due(t0 + 5h), IsEmpty());

  // The selected one, due by the clock, stays.
  core.config.accounts[0].rest_after_minutes = 15;
  EXPECT_THAT(due(t0 + 5h), IsEmpty());
}

// The tests' short minute shortens every period of the rules alike.
TEST_F(RestRules, AShortMinuteShortensTheRestTimeAndTheLookLately) {
  core.minute = 10ms;
  EXPECT_THAT(due(t0 + 299ms), IsEmpty());
  EXPECT_THAT(due(t0 + 300ms), ElementsAre("b"));
  core.last_in_view["b"] = t0 + 250ms;
  EXPECT_EQ(refusal("b", t0 + 349ms, false), RestRefusal::InUse);
  EXPECT_EQ(refusal("b", t0 + 350ms, false), std::nullopt);
}

// Only the selected account is stamped, and resting forgets the account's
// marks and its queued open as a stop does.
TEST_F(RestRules, InViewIsTheSelectedAccountAndRestingIsAStopThatSaysSo) {
  note_in_view(core, t0 + 1min);
  EXPECT_EQ(core.last_in_view.size(), 1u);
  EXPECT_EQ(core.last_in_view.at("a"), t0 + 1min);

  core.autostart_queue = {"b"};
  core.open_errors["b"] = "lỗi";
  const WallTime at{1766000000000, 420};
  note_rest(core, "b", at, 300u << 20);
  EXPECT_EQ(core.resting.at("b"), at);
  EXPECT_EQ(core.rest_held.at("b"), 300u << 20);
  EXPECT_THAT(core.autostart_queue, IsEmpty());
  EXPECT_FALSE(core.open_errors.count("b"));
}

// Low on memory, the account the user lets rest that has been out of view
// longest rests first, one at a time; one without the setting never does.
TEST_F(RestRules, LowOnMemoryTheLeastRecentlySeenAccountAllowedToRestGoesFirst) {
  const auto chosen = [&](MonotonicTime now) {
    return account_to_rest_for_memory(core, now, [&](const std::string& which) { return other_windows == which; });
  };
  core.config.accounts.push_back({"c", "Chi"});
  core.config.accounts[2].rest_after_minutes = 60;
  Session s{t0, JobHandle(nullptr, [](void*) {})};
  s.window = 9;
  core.sessions.emplace("c", std::move(s));
  core.last_in_view["b"] = t0 + 30min;
  core.last_in_view["c"] = t0 + 20min;
  const MonotonicTime now = t0 + 45min;  // before either is due by its own minutes
  EXPECT_EQ(chosen(now), "c");
  core.sessions.at("c").unread_count = 1;
  EXPECT_EQ(chosen(now), "b");
  core.config.accounts[1].rest_after_minutes.reset();  // b may not rest by itself
  EXPECT_EQ(chosen(now), std::nullopt);
  core.config.accounts[1].rest_after_minutes = 30;
  core.ending.emplace("x", EndingSession{Session{t0, JobHandle(nullptr, [](void*) {})}, t0});
  EXPECT_EQ(chosen(now), std::nullopt);  // the last one still ending
}

// Resting accounts check in by the calendar clock, so the hours the PC slept
// count: each after its own minutes, the one that has waited longest first, one
// at a time.
TEST_F(RestRules, TheRestingAccountThatWaitedLongestChecksInOneAtATime) {
  const std::int64_t minute = 60'000, at = 1766000000000;
  core.config.accounts.push_back({"c", "Chi"});
  core.config.accounts[2].check_every_minutes = 5;
  core.sessions.clear();
  core.resting["b"] = {at, 420};  // every 15 minutes, the default
  core.resting["c"] = {at + 3 * minute, 420};
  EXPECT_EQ(account_to_check_in(core, {at + 7 * minute, 420}), std::nullopt);
  EXPECT_EQ(account_to_check_in(core, {at + 8 * minute, 420}), "c");
  EXPECT_EQ(account_to_check_in(core, {at + 15 * minute, 420}), "b");  // both due: b waited 15, c 12
  // Back from a night's sleep, both are overdue: b has waited longer.
  EXPECT_EQ(account_to_check_in(core, {at + 9 * 60 * minute, 420}), "b");
  core.check_in = AppCore::CheckIn{"b", t0};
  EXPECT_EQ(account_to_check_in(core, {at + 9 * 60 * minute, 420}), std::nullopt);
}

// A check-in ends awake when messages came or the user chose the account, and
// rests again when its time is up with nothing new, or when its Zalo did not open.
TEST_F(RestRules, ACheckInEndsAwakeOnNewsAndRestsAgainWithoutThem) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    MonotonicTime now;
    CheckInEnd end;
  };
  const Case cases[] = {
      {"opened, nothing yet", [] {}, t0 + 89s, CheckInEnd::Going},
      {"nothing within 90 s", [] {}, t0 + 90s, CheckInEnd::RestAgain},
      {"no conversation list yet", [&] { core.lists_missing = {"b"}; }, t0 + 89s, CheckInEnd::Going},
      {"no conversation list within 90 s", [&] { core.lists_missing = {"b"}; }, t0 + 90s, CheckInEnd::SignIn},
      {"another's list missing", [&] { core.lists_missing = {"a"}; }, t0 + 90s, CheckInEnd::RestAgain},
      {"Zalo's unread number rose", [&] { core.sessions.at("b").unread_count = 3; }, t0 + 10s, CheckInEnd::Awake},
      {"the user chose it", [&] { core.config.selected = "b"; }, t0 + 10s, CheckInEnd::Awake},
      {"its folders still being made ready",
       [&] {
         core.sessions.erase("b");
         core.preparing.insert("b");
       },
       t0 + 10s, CheckInEnd::Going},
      {"its Zalo failed to open", [&] { core.sessions.erase("b"); }, t0 + 10s, CheckInEnd::RestAgain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    arrange();
    core.check_in = AppCore::CheckIn{"b", t0};
    c.arrange();
    EXPECT_EQ(check_in_end(core, c.now), c.end);
  }
}

}  // namespace
}  // namespace brivan
