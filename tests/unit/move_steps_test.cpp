#include "state/move_steps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brivan {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Kind = MoveEvent::Kind;
using Stage = ProfilesMove::Stage;

// A move from the default place to E:\Zalo, its Zalos told to end.
class MoveSteps : public ::testing::Test {
 protected:
  MoveSteps() {
    ProfilesMove move;
    move.journal = {"C:\\Data\\profiles", "E:\\Zalo", "E:\\Zalo", MoveStep::Copying, ""};
    core.moving = move;
    core.ending.emplace("a", EndingSession{Session{{}, JobHandle(nullptr, [](void*) {})}, {}, AfterEnd::Nothing});
  }
  MoveActions step(Kind kind) { return advance_move(core, MoveEvent{kind}); }
  // The copy starts once every Zalo is gone, and ends whole.
  MoveActions copy_whole() {
    EXPECT_FALSE(step(Kind::Looked).start_copy);  // a Zalo is still ending
    core.ending.clear();
    EXPECT_TRUE(step(Kind::Looked).start_copy);
    EXPECT_FALSE(step(Kind::Looked).start_copy);  // once
    return step(Kind::Copied);
  }
  static MoveEvent written(bool ok) {
    MoveEvent e{Kind::ConfigWritten};
    e.written = ok;
    return e;
  }
  AppCore core;
};

// An account whose folders are being made ready (an open asked just before
// the move) holds the copy back until they are, and its open is put off.
TEST_F(MoveSteps, TheCopyWaitsForAProfileBeingMadeReady) {
  core.ending.clear();
  core.preparing.insert("b");
  EXPECT_FALSE(step(Kind::Looked).start_copy);
  core.preparing.clear();
  EXPECT_TRUE(step(Kind::Looked).start_copy);
}

// Quitting while the Zalos end: the copy never begins.
TEST_F(MoveSteps, NoCopyBeginsOnceBrivanQuits) {
  core.quitting = true;
  core.ending.clear();
  EXPECT_FALSE(step(Kind::Looked).start_copy);
  EXPECT_EQ(core.moving->stage, Stage::Stopping);
}

// Copied and verified, then named by config.json, then the old copy emptied:
// only then is the move done.
TEST_F(MoveSteps, TheOldCopyGoesOnlyOnceConfigJsonNamesTheNewOne) {
  const MoveActions copied = copy_whole();
  EXPECT_TRUE(copied.write_config);
  EXPECT_FALSE(copied.empty);
  EXPECT_EQ(core.config.profiles_dir, "E:\\Zalo");

  const MoveActions switched = advance_move(core, written(true));
  EXPECT_TRUE(switched.use_new_place);
  EXPECT_EQ(switched.empty, "C:\\Data\\profiles");
  EXPECT_TRUE(switched.switched);
  EXPECT_THAT(switched.log, ElementsAre("Đã chép và kiểm tra dữ liệu các tài khoản ở E:\\Zalo, xóa bản cũ ở "
                                        "C:\\Data\\profiles"));
  EXPECT_EQ(core.moving->stage, Stage::Deleting);

  MoveEvent emptied{Kind::Emptied};
  emptied.emptied = "C:\\Data\\profiles";
  emptied.files_left = 2;
  EXPECT_THAT(advance_move(core, emptied).log,
              ElementsAre("Đã xóa bản dữ liệu không dùng nữa ở C:\\Data\\profiles (còn 2 mục chưa xóa được)"));
  EXPECT_EQ(core.moving->stage, Stage::Done);
  EXPECT_EQ(core.moving->outcome,
            "Đã chuyển dữ liệu các tài khoản sang E:\\Zalo.\n\nMột số tệp ở chỗ cũ chưa xóa được; bạn có thể tự xóa "
            "chúng trong C:\\Data\\profiles.");
}

// A config.json that cannot be written undoes the move: the setting is put
// back and the new copy goes; a cancelled or failed copy leaves the old one.
TEST_F(MoveSteps, AMoveThatCannotFinishLeavesTheOldCopyInUse) {
  core.config.profiles_dir = "D:\\Old";
  copy_whole();
  const MoveActions undone = advance_move(core, written(false));
  EXPECT_EQ(core.config.profiles_dir, "D:\\Old");
  EXPECT_FALSE(undone.use_new_place);
  EXPECT_EQ(undone.empty, "E:\\Zalo");
  EXPECT_FALSE(undone.switched);
  EXPECT_EQ(core.moving->stage, Stage::Done);
  EXPECT_EQ(
      core.moving->outcome,
      "Chưa chuyển được dữ liệu: không ghi được config.json.\n\nDữ liệu các tài khoản vẫn ở chỗ cũ, không mất gì.");

  struct Case {
    bool cancelled;
    const char* error;
    const char* outcome;
  };
  const Case cases[] = {
      {true, "", "Đã hủy. Dữ liệu các tài khoản vẫn ở chỗ cũ."},
      {false, "ổ đĩa đầy", "Chưa chuyển được dữ liệu: ổ đĩa đầy.\n\nDữ liệu các tài khoản vẫn ở chỗ cũ, không mất gì."},
  };
  for (const Case& c : cases) {
    core.moving->stage = Stage::Copying;
    MoveEvent e{Kind::Copied};
    e.cancelled = c.cancelled;
    e.error = c.error;
    const MoveActions failed = advance_move(core, e);
    EXPECT_FALSE(failed.write_config || failed.empty) << c.outcome;
    EXPECT_EQ(core.moving->outcome, c.outcome);
    EXPECT_EQ(core.moving->stage, Stage::Done);
    EXPECT_EQ(core.config.profiles_dir, "D:\\Old");
  }
}

// A copy emptied by a start that found a move half done is logged; no move runs.
TEST_F(MoveSteps, WithoutAMoveOnlyTheEmptiedCopyIsLogged) {
  core.moving.reset();
  MoveEvent emptied{Kind::Emptied};
  emptied.emptied = "E:\\Zalo";
  EXPECT_THAT(advance_move(core, emptied).log, ElementsAre("Đã xóa bản dữ liệu không dùng nữa ở E:\\Zalo"));
  EXPECT_FALSE(step(Kind::Looked).start_copy);
  EXPECT_FALSE(step(Kind::Copied).write_config);
  EXPECT_THAT(advance_move(core, written(true)).log, IsEmpty());
}

}  // namespace
}  // namespace brivan
