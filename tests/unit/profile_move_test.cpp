#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "storage/profile_move.h"

namespace brivan {
namespace {

using ::testing::HasSubstr;

// Partial covers both a copy not yet finished and a deletion not yet finished; neither may ever be
// the folder in use.
enum class Contents { Empty, Partial, Whole };

// Two folders, the new one's verified marker, config.json and the journal, as
// the move leaves them after each of its steps, in the order the mover takes them.
struct World {
  Contents from = Contents::Whole, to = Contents::Empty;
  bool to_verified = false;
  std::optional<std::string> config;  // "profiles_dir": nothing is the default place, `from` here
  std::optional<MoveJournal> journal;

  // The setting alone decides which folder is in use, so the step that writes config is the moment
  // of the switch.
  Contents in_use() const { return config ? to : from; }
};

const MoveJournal kJournal{"C:/Users/u/AppData/Local/Brivan/profiles", "D:/Zalo", "D:/Zalo", MoveStep::Copying, ""};

struct Step {
  const char* what;
  void (*take)(World&);
  bool finished_if_cut_here;  // whether the next start finishes the move, or undoes it
};
using Path = std::vector<Step>;

const Path kCopy = {
    {"journal begun", [](World& w) { w.journal = kJournal; }, false},
    {"half copied", [](World& w) { w.to = Contents::Partial; }, false},
    {"all copied", [](World& w) { w.to = Contents::Whole; }, false},
    {"marked verified", [](World& w) { w.to_verified = true; }, false},
    {"journal copied", [](World& w) { w.journal->step = MoveStep::Copied; }, true},
};
Path then(Path path, const Path& more) {
  path.insert(path.end(), more.begin(), more.end());
  return path;
}
// The rolls back after config.json could not be written: the marker goes first.
const Step kUnmarked{"marker removed", [](World& w) { w.to_verified = false; }, false};
const Step kNewHalfDeleted{"new copy half deleted", [](World& w) { w.to = Contents::Partial; }, false};
const Step kNewDeleted{"new copy deleted", [](World& w) { w.to = Contents::Empty; }, false};

const std::vector<std::pair<const char*, Path>> kPaths = {
    {"a move that goes through",
     then(kCopy,
          {
              {"config.json switched", [](World& w) { w.config = "D:/Zalo"; }, true},
              {"journal switched", [](World& w) { w.journal->step = MoveStep::Switched; }, true},
              {"old copy half deleted", [](World& w) { w.from = Contents::Partial; }, true},
              {"old copy deleted", [](World& w) { w.from = Contents::Empty; }, true},
              {"journal removed", [](World& w) { w.journal.reset(); }, true},
              {"marker removed", [](World& w) { w.to_verified = false; }, true},
          })},
    {"config.json not written, the move undone",
     then(kCopy, {kUnmarked,
                  {"journal undoing", [](World& w) { w.journal->step = MoveStep::Copying; }, false},
                  kNewHalfDeleted,
                  kNewDeleted,
                  {"journal removed", [](World& w) { w.journal.reset(); }, false}})},
    // Neither the journal's rewrite nor its removal succeeds: it goes on saying "copied".
    {"config.json not written, nor the journal after", then(kCopy, {kUnmarked, kNewHalfDeleted, kNewDeleted})},
};

// What the next start does with the journal it finds.
void start(World& w) {
  if (!w.journal) return;
  const MoveRecovery r = recover_move(*w.journal, {w.to_verified, w.config});
  ASSERT_NE(r.outcome, MoveRecovery::Outcome::BothKept);
  if (r.profiles_dir) w.config = *r.profiles_dir;
  ASSERT_TRUE(r.empty);
  if (copy_to_empty(*r.empty) == kJournal.to) {
    ASSERT_EQ(r.empty->step, MoveStep::Copying);  // which takes the marker away first
    w.to_verified = false;
    w.to = Contents::Empty;
  } else {
    w.from = Contents::Empty;
  }
  w.journal.reset();
}

// A crash after each step of each way a move goes: at no moment is the copy in
// use incomplete, and the next start leaves exactly one copy, whole and in use,
// and no journal.
TEST(ProfileMove, ACrashAfterAnyStepLeavesOneWholeCopyInUse) {
  for (const auto& [name, path] : kPaths) {
    for (std::size_t crash = 0; crash <= path.size(); ++crash) {
      SCOPED_TRACE(std::string(name) + ", cut " + (crash ? std::string("after ") + path[crash - 1].what : "before it"));
      World w;
      for (std::size_t i = 0; i < crash; ++i) {
        path[i].take(w);
        ASSERT_EQ(w.in_use(), Contents::Whole) << "after " << path[i].what;
      }
      start(w);
      EXPECT_EQ(w.in_use(), Contents::Whole);
      EXPECT_EQ(w.config ? w.from : w.to, Contents::Empty);
      EXPECT_FALSE(w.journal);
      EXPECT_EQ(w.config.has_value(), crash > 0 && path[crash - 1].finished_if_cut_here);
    }
  }
}

// A journal a start cannot follow safely: config.json names a copy nothing
// vouches for. Nothing is deleted then.
TEST(ProfileMove, ACopyNothingVouchesForIsNeverTheOneLeftInUseAlone) {
  MoveJournal switched = kJournal;
  switched.step = MoveStep::Switched;
  MoveJournal older = kJournal;  // from a Brivan that did not write "from_setting"
  older.step = MoveStep::Copied;
  older.from_setting.reset();
  struct Case {
    const char* what;
    MoveJournal journal;
    MoveFound found;
    MoveRecovery::Outcome outcome;
    std::optional<std::optional<std::string>> profiles_dir;
  };
  using O = MoveRecovery::Outcome;
  const Case cases[] = {
      {"switched, marker gone", switched, {false, "D:/Zalo"}, O::BothKept, std::nullopt},
      {"an older journal, config.json on the new copy", older, {false, "D:/Zalo"}, O::BothKept, std::nullopt},
      {"an older journal, config.json on the old copy", older, {false, std::nullopt}, O::RolledBack, std::nullopt},
      {"config.json on the new copy, the old one known",
       {kJournal.from, kJournal.to, kJournal.to_setting, MoveStep::Copied, "E:/Cũ"},
       {false, "D:/Zalo"},
       O::RolledBack,
       std::optional<std::string>("E:/Cũ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MoveRecovery r = recover_move(c.journal, c.found);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.profiles_dir, c.profiles_dir);
    EXPECT_EQ(r.empty.has_value(), c.outcome != O::BothKept);
    if (r.empty) {
      EXPECT_EQ(copy_to_empty(*r.empty), kJournal.to);
    }
  }
}

TEST(ProfileMove, MovingBackToTheDefaultPlaceDropsTheSetting) {
  const MoveJournal back{"D:/Zalo", "C:/Users/u/AppData/Local/Brivan/profiles", "", MoveStep::Copied, "D:/Zalo"};
  const MoveRecovery r = recover_move(back, {true, "D:/Zalo"});
  ASSERT_TRUE(r.profiles_dir);
  EXPECT_EQ(*r.profiles_dir, std::nullopt);
  ASSERT_TRUE(r.empty);
  EXPECT_EQ(copy_to_empty(*r.empty), "D:/Zalo");
  EXPECT_EQ(r.outcome, MoveRecovery::Outcome::Moved);
}

TEST(ProfileMove, TheJournalIsReadBackOrRefused) {
  for (const MoveStep step : {MoveStep::Copying, MoveStep::Copied, MoveStep::Switched}) {
    for (const std::optional<std::string>& before : {std::optional<std::string>(), std::optional<std::string>("")}) {
      const MoveJournal j{"C:/a", "D:/Thư mục", "D:/Thư mục", step, before};
      EXPECT_EQ(parse_journal(journal_text(j)), j);
    }
  }
  for (const char* broken : {"", "{", "[]", R"({"from":"C:/a","to":"D:/b","to_setting":"","step":"flying"})",
                             R"({"from":"","to":"D:/b","to_setting":"","step":"copied"})",
                             R"({"from":"C:/a","to":"D:/b","step":"copied"})"}) {
    EXPECT_EQ(parse_journal(broken), std::nullopt) << broken;
  }
}

TEST(ProfileMove, OnlyAnEmptyFolderOrOneBrivanMadeElsewhereTakesTheFolders) {
  using Entries = std::optional<std::vector<FolderEntry>>;
  const std::filesystem::path current = "C:/Users/u/AppData/Local/Brivan/profiles";
  struct Case {
    const char* what;
    std::filesystem::path target;
    Entries entries;
    const char* problem;  // "" for none
    FolderPlace on_disk = FolderPlace::Apart;
  };
  const Case cases[] = {
      {"a new folder", "D:/Zalo", std::nullopt, ""},
      {"an empty one", "D:/Zalo", std::vector<FolderEntry>{}, ""},
      {"one Brivan made", "D:/Zalo", std::vector<FolderEntry>{{profiles_marker(), false, 100}}, ""},
      {"one holding the marker of an earlier move", "D:/Zalo",
       std::vector<FolderEntry>{{profiles_marker(), false, 100}, {verified_marker(), false, 20}}, ""},
      {"one with files", "D:/Zalo", std::vector<FolderEntry>{{"a.docx", false, 100}}, "thư mục trống"},
      {"one with a folder named like the marker", "D:/Zalo", std::vector<FolderEntry>{{profiles_marker(), true, 0}},
       "thư mục trống"},
      {"the same folder, written otherwise", "c:\\users\\U\\AppData\\Local\\Brivan\\profiles\\", std::nullopt,
       "đã ở thư mục này"},
      {"inside it", "C:/Users/u/AppData/Local/Brivan/profiles/a", std::nullopt, "trong chính nó"},
      {"around it", "C:/Users/u/AppData", std::nullopt, "trong chính nó"},
      {"a neighbour with a longer name", "C:/Users/u/AppData/Local/Brivan/profiles2", std::nullopt, ""},
      // Paths that do not show where the disk puts them.
      {"a drive substituted for it", "S:/", std::nullopt, "đã ở thư mục này", FolderPlace::Same},
      {"a junction to a folder inside it", "E:/Zalo", std::nullopt, "trong chính nó", FolderPlace::Inside},
      {"a link to a folder around it", "E:/Zalo", std::nullopt, "trong chính nó", FolderPlace::Around},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto problem = move_target_problem(current, c.target, c.entries, c.on_disk);
    if (*c.problem) {
      ASSERT_TRUE(problem);
      EXPECT_THAT(*problem, HasSubstr(c.problem));
    } else {
      EXPECT_EQ(problem, std::nullopt);
    }
  }
}

// The question warns of a drive that keeps data less safely, or can go away.
TEST(ProfileMove, TheQuestionWarnsOfDrivesThatKeepDataLessSafely) {
  using Kind = TargetDrive::Kind;
  struct Case {
    TargetDrive drive;
    std::vector<std::string> starts;  // how each warning begins
  };
  const Case cases[] = {
      {{Kind::Fixed, "NTFS"}, {}},
      {{Kind::Unknown, ""}, {}},
      {{Kind::Fixed, "FAT32"}, {"Ổ này định dạng FAT32: tệp lớn hơn 4 GB"}},
      {{Kind::Removable, "exFAT"}, {"Ổ này định dạng exFAT:", "Đây là ổ di động:"}},
      {{Kind::Removable, "NTFS"}, {"Đây là ổ di động:"}},
      {{Kind::Network, "NTFS"}, {"Đây là ổ mạng:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drive.file_system + " " + std::to_string(static_cast<int>(c.drive.kind)));
    const auto warnings = move_target_warnings(c.drive);
    ASSERT_EQ(warnings.size(), c.starts.size());
    for (std::size_t i = 0; i < warnings.size(); ++i) EXPECT_THAT(warnings[i], ::testing::StartsWith(c.starts[i]));
  }
}

TEST(ProfileMove, TheDriveMustHoldTheFoldersWithRoomToSpare) {
  constexpr std::uint64_t GiB = 1ull << 30;
  EXPECT_EQ(move_space_problem("D:", 20 * GiB, 14 * GiB), std::nullopt);
  // Free space equal to the data is not enough, because a margin is added: 14 GiB of data asks for
  // about 14,9. The text uses a decimal comma and counts in units of 2^30 bytes.
  EXPECT_EQ(move_space_problem("D:", 14 * GiB, 14 * GiB),
            "Ổ D: chỉ còn 14,0 GB trống, dữ liệu các tài khoản cần khoảng 14,9 GB.");
}

}  // namespace
}  // namespace brivan
