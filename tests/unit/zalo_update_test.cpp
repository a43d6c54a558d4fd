#include "session/zalo_update.h"

#include "fake_zalo_windows.h"

#include "session/session_rules.h"
#include "state/account_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brivan {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ZaloUpdates : public test::Tick {
 protected:
  // A Zalo started from Zalo.exe as it is now.
  ZaloUpdates() { core.zalo_exe = "C:\\Zalo\\Zalo.exe"; }
  // A Zalo started from Zalo.exe as it is now, that has shown its window.
  Session& running(const std::string& id, std::uint32_t pid) {
    Session& s = add_session(id, pid, t0);
    s.started_from = zalo.stamp;
    s.had_window = true;
    return s;
  }
  std::string status(const std::string& id) {
    refresh_view(core, t0);
    for (const AccountView& v : core.view.accounts) {
      if (v.id == id) return v.label;
    }
    return "?";
  }
  const ZaloStamp next_version{{2, 104}, "24.2.0.0"};
};

// The installer ends every Zalo, then replaces Zalo.exe (unreadable for a
// moment): the accounts wait for it, not stopped and not failed, and open again
// one at a time once Zalo.exe has read the same for 10 seconds. One stopped
// meanwhile stays stopped.
TEST_F(ZaloUpdates, AnUpdateEndsEveryZaloAndTheyOpenAgainOnceZaloExeHasSettled) {
  running("a", 1).had_window = false;
  running("b", 2);
  running("c", 3);
  for (auto& [pid, job] : zalo.jobs) job.clear();
  tick(t0 + 5s);
  // A Zalo that ends this soon without a window looks like one refusing to run.
  EXPECT_TRUE(core.open_errors.count("a"));
  EXPECT_EQ(status("a"), "Lỗi khi mở");
  EXPECT_EQ(status("b"), "Đã tắt");

  zalo.stamp.reset();
  tick(t0 + 6s);
  EXPECT_EQ(notifications.logs.back(), "Zalo đang cập nhật: a, b, c sẽ mở lại khi cập nhật xong");
  EXPECT_THAT(core.open_errors, IsEmpty());
  for (const char* id : {"a", "b", "c"}) EXPECT_EQ(status(id), "Zalo đang cập nhật…") << id;
  refresh_view(core, t0);
  EXPECT_EQ(core.view.pane.title, "Zalo đang cập nhật…");
  EXPECT_THAT(core.view.pane.buttons, IsEmpty());
  note_stop(core, "c");
  EXPECT_EQ(status("c"), "Đã tắt");

  zalo.stamp = next_version;
  for (auto at = t0 + 7s; at < t0 + 17s; at += 400ms) tick(at);
  EXPECT_THAT(wanted, IsEmpty());
  tick(t0 + 17s);
  EXPECT_EQ(notifications.logs.back(), "Zalo đã cập nhật xong, mở lại a, b");
  EXPECT_THAT(wanted, ElementsAre("launch a"));
  tick(t0 + 19s);
  EXPECT_THAT(wanted, ElementsAre("launch a", "launch b"));
  EXPECT_FALSE(core.zalo_update);
}

// The updater runs inside the job of the account it was started from, and so
// does the Zalo it starts again: that account takes it back and is not opened
// a second time. A Zalo that comes back into
// the job of an account that has opened one of its own meanwhile is ended.
TEST_F(ZaloUpdates, TheCopyTheUpdaterStartsIsTakenBackByItsAccountAndNeverRunsTwice) {
  running("a", 1);
  running("b", 2);
  zalo.others[1] = {"ZaloSetup.exe"};
  zalo.jobs[1].clear();
  zalo.jobs[2].clear();
  tick(t0 + 30s);
  EXPECT_FALSE(core.sessions.count("a"));
  zalo.stamp = next_version;
  tick(t0 + 31s);
  ASSERT_TRUE(core.zalo_update);

  zalo.jobs[1] = {11};
  zalo.calls.clear();
  tick(t0 + 32s);
  ASSERT_TRUE(core.sessions.count("a"));
  EXPECT_EQ(core.sessions.at("a").started_from, next_version);
  EXPECT_THAT(notifications.logs, Contains("a: Zalo đã mở lại sau khi cập nhật"));
  EXPECT_EQ(status("a"), "Đang mở…");
  for (auto at = t0 + 32s; at <= t0 + 45s; at += 400ms) tick(at);
  EXPECT_THAT(wanted, ElementsAre("launch b"));

  // b opened by the user, then a second Zalo turns up in its old job.
  add_session("b", 5, t0 + 45s);
  core.exited.push_back({"b", zalo.stamp, t0 + 80s, Session{t0, JobHandle(nullptr, [](void*) {})}});
  core.exited.back().session->pid = 6;
  zalo.jobs[6] = {66};
  zalo.calls.clear();
  tick(t0 + 46s);
  EXPECT_THAT(zalo.actions(), Contains("end zalo 6"));
  EXPECT_THAT(notifications.logs, Contains("b: thêm một Zalo sau khi cập nhật, đã tắt bản thừa"));
}

// A Zalo that ends while Zalo.exe stays as it started from is an exit like any
// other. It is remembered for 30 seconds, its job with it when a program was
// left there, and Zalo.exe is read only while something is remembered.
TEST_F(ZaloUpdates, AnExitWithoutZaloExeChangingIsAnExitAndIsForgottenAfterThirtySeconds) {
  static int closed = 0;
  Session s{t0, JobHandle(reinterpret_cast<void*>(1), [](void*) { ++closed; })};
  s.pid = 1;
  s.had_window = true;
  s.started_from = zalo.stamp;
  core.sessions.emplace("a", std::move(s));
  zalo.jobs[1] = {1};
  tick(t0 + 1s);
  EXPECT_EQ(zalo.stamp_reads, 0);
  zalo.jobs[1].clear();
  zalo.others[1] = {"WINWORD.EXE"};
  tick(t0 + 60s);
  for (auto at = t0 + 60s; at < t0 + 90s; at += 400ms) tick(at);
  EXPECT_FALSE(core.zalo_update);
  EXPECT_EQ(status("a"), "Đã tắt");
  EXPECT_EQ(closed, 0);
  tick(t0 + 90s);
  EXPECT_EQ(closed, 1);
  EXPECT_THAT(core.exited, IsEmpty());
  const int reads = zalo.stamp_reads;
  tick(t0 + 91s);
  EXPECT_EQ(zalo.stamp_reads, reads);
  EXPECT_THAT(wanted, IsEmpty());
}

}  // namespace
}  // namespace brivan
