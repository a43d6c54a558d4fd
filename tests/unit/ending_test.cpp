#include "session/ending.h"

#include "fake_zalo_windows.h"

#include "state/account_view.h"
#include "state/disk_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brivan {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Ending : public test::Tick {
 protected:
  // A running session of the account whose job was just told to end.
  void end(const std::string& id, std::uint32_t pid, MonotonicTime at) {
    add_session(id, pid, t0 - 1min);
    begin_ending(core, id, at);
  }
};

// What follows an ending, once Zalo has ended by itself or its time is up (then
// what is left is ended), the job closed then, and the log saying which.
TEST_F(Ending, FinishesOnceZaloHasEndedOrAfterFiveSecondsThenDoesWhatFollows) {
  struct Case {
    const char* name;
    AfterEnd then;
    std::chrono::milliseconds gone_after;  // when Zalo's processes are gone
    std::vector<std::string> others;       // programs a chat opened in the job
    std::chrono::milliseconds finished_at;
    std::vector<std::string> actions;  // done to Zalo's processes
    std::vector<std::string> wanted;   // returned for the program to do
    std::vector<std::string> logs;
  };
  const Case cases[] = {
      {"stop", AfterEnd::Nothing, 500ms, {}, 800ms, {}, {}, {"Đã tắt phiên b: Zalo đã tự đóng"}},
      {"restart", AfterEnd::Open, 500ms, {}, 800ms, {}, {"launch b"}, {"Đã tắt phiên b: Zalo đã tự đóng"}},
      {"delete",
       AfterEnd::RemoveFolder,
       500ms,
       {},
       800ms,
       {},
       {"remove folder b"},
       {"Đã tắt phiên b: Zalo đã tự đóng"}},
      {"clearing the caches",
       AfterEnd::ClearCache,
       500ms,
       {},
       800ms,
       {},
       {"clear cache b"},
       {"Đã tắt phiên b: Zalo đã tự đóng"}},
      // Once more at the limit, for a process Zalo started while it was ending.
      {"restart of a Zalo that lingers",
       AfterEnd::Open,
       1h,
       {},
       5200ms,
       {"end zalo 7"},
       {"launch b"},
       {"Đã tắt phiên b: buộc tắt sau 5 giây (2 tiến trình)"}},
      {"stop with programs a chat opened",
       AfterEnd::Nothing,
       500ms,
       {"WINWORD.EXE", "msedge.exe"},
       800ms,
       {"keep others 7"},
       {},
       {"Đã tắt phiên b: Zalo đã tự đóng", "b: để lại 2 chương trình do Zalo mở (WINWORD.EXE, msedge.exe)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core.ending.clear();
    // A deleted account has left the list.
    core.config.accounts = {{"a", "A"}, {"c", "C"}};
    if (c.then != AfterEnd::RemoveFolder) core.config.accounts.insert(core.config.accounts.begin() + 1, {"b", "B"});
    zalo.calls.clear();
    wanted.clear();
    notifications.logs.clear();
    static int closed;
    closed = 0;
    Session s{t0 - 1min, JobHandle(reinterpret_cast<void*>(1), [](void*) { ++closed; })};
    s.pid = 7;
    zalo.jobs[7] = {7, 8};
    zalo.others[7] = c.others;
    core.sessions.emplace("b", std::move(s));
    begin_ending(core, "b", t0);
    EXPECT_TRUE(core.sessions.empty());
    EXPECT_TRUE(follow_ending(core, "b", c.then));
    for (auto at = t0; at <= t0 + 6s; at += 400ms) {
      if (at - t0 >= c.gone_after) zalo.jobs[7].clear();
      tick(at);
      const bool finished = at - t0 >= c.finished_at;
      ASSERT_EQ(core.ending.count("b"), finished ? 0u : 1u) << (at - t0).count();
      ASSERT_EQ(closed, finished ? 1 : 0);
      if (!finished) {
        ASSERT_THAT(zalo.actions(), IsEmpty());
        ASSERT_THAT(wanted, IsEmpty());
      }
    }
    EXPECT_EQ(zalo.actions(), c.actions);
    EXPECT_EQ(wanted, c.wanted);
    EXPECT_EQ(notifications.logs, c.logs);
  }
}

// A restart waits for the old Zalo: it reads as opening, and a "Tắt" meanwhile
// drops the open; a folder named again by the list, or an account deleted
// meanwhile, is not touched by what follows.
TEST_F(Ending, WhatFollowsGivesWayToTheUserAndTheList) {
  core.zalo_exe = "Zalo.exe";
  end("a", 1, t0);
  ASSERT_TRUE(follow_ending(core, "a", AfterEnd::Open));
  refresh_view(core, t0);
  EXPECT_EQ(core.view.accounts[0].kind, StatusKind::Opening);
  EXPECT_EQ(core.view.pane.title, "Đang mở Zalo cho A…");
  begin_ending(core, "a", t0);  // "Tắt"
  refresh_view(core, t0);
  EXPECT_EQ(core.view.accounts[0].kind, StatusKind::Stopped);

  end("b", 2, t0);
  follow_ending(core, "b", AfterEnd::RemoveFolder);
  core.config.accounts[1].id = "B";  // a hand-edited list names the folder again
  end("c", 3, t0);
  follow_ending(core, "c", AfterEnd::Open);
  core.config.accounts.pop_back();
  for (auto pid : {1u, 2u, 3u}) zalo.jobs[pid].clear();
  tick(t0 + 400ms);
  EXPECT_TRUE(core.ending.empty());
  EXPECT_THAT(zalo.actions(), IsEmpty());
  EXPECT_THAT(wanted, IsEmpty());
  EXPECT_FALSE(follow_ending(core, "a", AfterEnd::Open));
}

// The caches are cleared once the Zalo that used them is gone, whatever the
// user does meanwhile: a "Tắt" only keeps Zalo from opening after it, an open
// waits for it. An account's folder is measured when its Zalo has ended, except
// one that is deleted or cleared (the clearing measures it).
TEST_F(Ending, ClearingTheCachesWaitsForZaloAndOutlastsAStop) {
  core.zalo_exe = "Zalo.exe";
  end("a", 1, t0);
  core.cleaning["a"] = true;
  ASSERT_TRUE(follow_ending(core, "a", AfterEnd::ClearCache));
  refresh_view(core, t0);
  EXPECT_EQ(core.view.accounts[0].kind, StatusKind::Cleaning);
  EXPECT_EQ(core.view.accounts[0].label, "Đang dọn bộ nhớ đệm…");
  EXPECT_EQ(core.view.pane.title, "Đang dọn bộ nhớ đệm cho A…");

  begin_ending(core, "a", t0);  // "Tắt"
  EXPECT_FALSE(core.cleaning.at("a"));
  EXPECT_TRUE(open_after_cleaning(core, "a"));  // "Mở Zalo"
  EXPECT_TRUE(core.cleaning.at("a"));
  EXPECT_FALSE(open_after_cleaning(core, "b"));

  end("b", 2, t0);
  zalo.jobs[1].clear();
  zalo.jobs[2].clear();
  core.disk_measured_at = t0;  // the half-hourly measurement is not due
  tick(t0 + 400ms);
  EXPECT_THAT(zalo.actions(), IsEmpty());
  EXPECT_THAT(wanted, ElementsAre("clear cache a"));
  EXPECT_THAT(measured, ElementsAre("measure b"));
  refresh_view(core, t0 + 400ms);
  EXPECT_EQ(core.view.accounts[0].kind, StatusKind::Cleaning);  // until the clearing reports
}

// Quitting ends every session at once; nothing opens any more, and a deleted
// account's folder still goes.
TEST_F(Ending, QuittingEndsEverySessionAndOpensNothing) {
  core.autostart_queue = {"c"};
  end("a", 1, t0 - 1s);
  follow_ending(core, "a", AfterEnd::Open);
  core.config.accounts.erase(core.config.accounts.begin() + 2);
  end("c", 3, t0 - 1s);
  follow_ending(core, "c", AfterEnd::RemoveFolder);
  add_session("b", 2, t0 - 1min);
  end("d", 4, t0 - 1s);  // its caches were to be cleared: the quit would cut that short
  core.cleaning["d"] = true;
  follow_ending(core, "d", AfterEnd::ClearCache);

  end_every_session(core, t0);
  EXPECT_TRUE(core.sessions.empty());
  EXPECT_TRUE(core.autostart_queue.empty());
  EXPECT_EQ(core.ending.size(), 4u);
  EXPECT_TRUE(core.cleaning.empty());
  for (auto pid : {1u, 2u, 3u, 4u}) zalo.jobs[pid].clear();
  keep(finish_endings(core, zalo, t0 + 100ms));
  EXPECT_TRUE(core.ending.empty());
  EXPECT_THAT(zalo.actions(), IsEmpty());
  EXPECT_THAT(wanted, ElementsAre("remove folder c"));
}

}  // namespace
}  // namespace brivan
