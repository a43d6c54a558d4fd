#include "session/session_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "session/ending.h"
#include "store/accounts.h"

namespace brivan {
namespace {

using namespace std::chrono_literals;

const MonotonicTime t0 = MonotonicTime(1000h);

class SessionRules : public ::testing::Test {
 protected:
  SessionRules() {
    core.config.accounts = {{"a", "An"}, {"b", "Bình"}, {"../x", "Sai"}};
    core.config.selected = "a";
  }
  void run(const std::string& id) {
    Session s{t0, JobHandle(nullptr, [](void*) {})};
    core.sessions.emplace(id, std::move(s));
  }
  AppCore core;
};

// Opening waits for what holds the folder and follows it; it does not wait
// otherwise.
TEST_F(SessionRules, OpeningWaitsForWhatHoldsTheFolderAndFollowsIt) {
  struct Case {
    const char* name;
    std::function<void()> before;
    bool waits;
    std::function<bool()> follows;
  };
  const Case cases[] = {
      {"nothing under way", [] {}, false, [] { return true; }},
      {"running already", [&] { run("a"); }, true, [] { return true; }},
      {"the old Zalo of a restart ending",
       [&] {
         run("a");
         begin_ending(core, "a", t0);
       },
       true, [&] { return core.ending.at("a").then == AfterEnd::Open; }},
      {"its caches being cleared", [&] { core.cleaning["a"] = false; }, true, [&] { return core.cleaning.at("a"); }},
      {"the folders being moved", [&] { core.moving.emplace(); }, true,
       [&] { return core.moving->reopen == std::vector<std::string>{"a"}; }},
      {"its folders being made ready", [&] { core.preparing.insert("a"); }, true,
       [&] { return core.preparing.count("a") == 1; }},
      {"Brivan quitting, with a move that would open it after",
       [&] {
         core.moving.emplace();
         core.quitting = true;
       },
       true, [&] { return core.moving->reopen.empty() && core.ending.empty(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core.sessions.clear();
    core.ending.clear();
    core.cleaning.clear();
    core.moving.reset();
    core.quitting = false;
    core.preparing.clear();
    c.before();
    EXPECT_EQ(open_waits(core, "a"), c.waits);
    EXPECT_TRUE(c.follows());
  }
}

// An id that names no folder of its own is refused before anything else; a
// moved folder that is not there refuses every account; otherwise Zalo starts.
TEST_F(SessionRules, ALaunchIsRefusedForAnUnusableIdThenForMissingFolders) {
  EXPECT_EQ(launch_refusal(core, "a", false), std::nullopt);
  EXPECT_EQ(launch_refusal(core, "a", true), std::nullopt);  // the default place is always there
  EXPECT_EQ(launch_refusal(core, "../x", false), std::string(kUnusableIdMessage) + "../x");
  core.config.profiles_dir = "E:\\Zalo";
  EXPECT_EQ(launch_refusal(core, "a", false), std::nullopt);
  EXPECT_EQ(launch_refusal(core, "a", true),
            "Không tìm thấy thư mục dữ liệu của các tài khoản: E:\\Zalo. Hãy cắm lại ổ đĩa chứa thư mục này rồi bấm "
            "\"Thử lại\".");
  EXPECT_EQ(launch_refusal(core, "../x", true), std::string(kUnusableIdMessage) + "../x");
}

TEST_F(SessionRules, AStoppedAccountOpensNoMoreByItselfAndLosesItsMarks) {
  core.autostart_queue = {"b", "a", "b"};
  core.open_errors["b"] = "lỗi";
  core.unread_accounts = {"a", "b"};
  core.held_notifications["b"].count = 2;
  core.preparing = {"b"};  // its folders being made ready: its Zalo then does not start
  core.resting["b"] = {};
  core.check_in = AppCore::CheckIn{"b", t0};  // a resting account checking in
  note_stop(core, "b");
  EXPECT_FALSE(core.check_in);
  EXPECT_FALSE(core.resting.count("b"));
  EXPECT_TRUE(core.preparing.empty());
  EXPECT_EQ(core.autostart_queue, std::deque<std::string>{"a"});
  EXPECT_TRUE(core.open_errors.empty());
  EXPECT_EQ(core.unread_accounts, std::set<std::string>{"a"});
  EXPECT_TRUE(core.held_notifications.empty());
}

// The folder goes now when nothing holds it, after the ending when a Zalo still
// does, and never for an id that names no folder of its own.
TEST_F(SessionRules, ADeletedAccountsFolderGoesOnceNothingHoldsIt) {
  core.cleaning["a"] = false;
  core.disk_use["a"] = {};
  core.resting["a"] = {};
  core.check_in = AppCore::CheckIn{"a", t0};
  auto deleted = note_deletion(core, "a");
  EXPECT_TRUE(core.resting.empty());
  EXPECT_FALSE(core.check_in);
  ASSERT_TRUE(deleted);
  EXPECT_EQ(deleted->name, "An");
  EXPECT_TRUE(deleted->remove_folder_now);
  EXPECT_FALSE(account_index(core.config.accounts, "a"));
  EXPECT_TRUE(core.cleaning.empty() && core.disk_use.empty());

  run("b");
  begin_ending(core, "b", t0);
  deleted = note_deletion(core, "b");
  EXPECT_FALSE(deleted->remove_folder_now);
  EXPECT_EQ(core.ending.at("b").then, AfterEnd::RemoveFolder);

  EXPECT_FALSE(note_deletion(core, "../x")->remove_folder_now);
  EXPECT_TRUE(core.config.accounts.empty());
  EXPECT_EQ(note_deletion(core, "gone"), std::nullopt);
}

}  // namespace
}  // namespace brivan
