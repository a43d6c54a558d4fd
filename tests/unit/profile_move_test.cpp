/*
 * Checks that moving the profiles folder can be interrupted at any step without losing data. The
 * main test replays the move on a small in-memory model, stops after each step and lets
 * recover_move decide from the journal how to go on. The other tests cover the journal's text
 * form, which target folders are accepted and how much free space is asked for. No real files are
 * touched.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "storage/profile_move.h"

namespace brivan {
namespace {

using ::testing::HasSubstr;

// Partial covers both a copy not yet finished and a deletion not yet finished; neither may ever be
// the folder in use.
enum class Contents { Empty, Partial, Whole };

// Two folders, config.json and the journal, as the move leaves them after each
// of its steps, in the order the mover takes them.
struct World {
  Contents from = Contents::Whole, to = Contents::Empty;
  std::optional<std::string> config;  // "profiles_dir": nothing is the default place, `from` here
  std::optional<MoveJournal> journal;

  // The setting alone decides which folder is in use, so the step that writes config is the moment
  // of the switch.
  Contents in_use() const { return config ? to : from; }
};

// The third field is the value to write to the setting, kept apart from the target path because it
// is empty when the target is the default place.
const MoveJournal kJournal{"C:/Users/u/AppData/Local/Brivan/profiles", "D:/Zalo", "D:/Zalo", MoveStep::Copying};

// The mover's steps; a crash may come after any of them.
const std::vector<std::pair<const char*, void (*)(World&)>> kSteps = {
    {"journal begun", [](World& w) { w.journal = kJournal; }},
    {"half copied", [](World& w) { w.to = Contents::Partial; }},
    {"all copied", [](World& w) { w.to = Contents::Whole; }},
    {"verified", [](World& w) { w.journal->step = MoveStep::Copied; }},
    {"config.json switched", [](World& w) { w.config = "D:/Zalo"; }},
    {"journal switched", [](World& w) { w.journal->step = MoveStep::Switched; }},
    {"old copy half deleted", [](World& w) { w.from = Contents::Partial; }},
    {"old copy deleted", [](World& w) { w.from = Contents::Empty; }},
    {"journal removed", [](World& w) { w.journal.reset(); }},
};

// What the next start does with the journal it finds.
void start(World& w) {
  // Without a journal, either no move had begun or it had completed, so there is nothing to
  // repair.
  if (!w.journal) return;
  const MoveRecovery r = recover_move(*w.journal);
  // An optional inside an optional: an empty outer one leaves the setting alone, while an empty
  // inner one removes it.
  if (r.profiles_dir) w.config = *r.profiles_dir;
  (r.delete_contents_of == kJournal.to ? w.to : w.from) = Contents::Empty;
  w.journal.reset();
}

// A crash after each step: at no moment is the copy in use incomplete, and the
// next start leaves exactly one copy, whole and in use, and no journal.
TEST(ProfileMove, ACrashAfterAnyStepLeavesOneWholeCopyInUse) {
  // crash is the number of steps done before the stop. The bound is inclusive, so the complete
  // move is tried too.
  for (std::size_t crash = 0; crash <= kSteps.size(); ++crash) {
    SCOPED_TRACE(crash ? kSteps[crash - 1].first : "before the move");
    World w;
    for (std::size_t i = 0; i < crash; ++i) {
      kSteps[i].second(w);
      // Holds only because the switch comes after the whole copy, and the deletion of the old
      // folder after the switch.
      ASSERT_EQ(w.in_use(), Contents::Whole) << "after " << kSteps[i].first;
    }
    // After 3 steps the copy is whole but unverified, so it is deleted and the old folder stays in
    // use. After 4 the journal says Copied: config is not yet switched, and recovery switches it
    // and empties the old folder.
    start(w);
    EXPECT_EQ(w.in_use(), Contents::Whole);
    EXPECT_EQ(w.config ? w.from : w.to, Contents::Empty);
    EXPECT_FALSE(w.journal);
    // Once verified, the move is finished; before, it is undone.
    EXPECT_EQ(w.config.has_value(), crash >= 4);
  }
}

TEST(ProfileMove, MovingBackToTheDefaultPlaceDropsTheSetting) {
  const MoveJournal back{"D:/Zalo", "C:/Users/u/AppData/Local/Brivan/profiles", "", MoveStep::Copied};
  const MoveRecovery r = recover_move(back);
  ASSERT_TRUE(r.profiles_dir);
  // The outer value is present and the inner one is empty: the setting is to be removed, not left
  // as it was.
  EXPECT_EQ(*r.profiles_dir, std::nullopt);
  EXPECT_EQ(r.delete_contents_of, "D:/Zalo");
  EXPECT_TRUE(r.moved);
}

TEST(ProfileMove, TheJournalIsReadBackOrRefused) {
  for (const MoveStep step : {MoveStep::Copying, MoveStep::Copied, MoveStep::Switched}) {
    const MoveJournal j{"C:/a", "D:/Thư mục", "D:/Thư mục", step};
    EXPECT_EQ(parse_journal(journal_text(j)), j);
  }
  // A journal must be complete to be acted on. Here an unknown step, an empty source and a missing
  // to_setting are each refused. The missing key must not pass for an empty one, which means the
  // default place.
  for (const char* broken : {"", "{", "[]", R"({"from":"C:/a","to":"D:/b","to_setting":"","step":"flying"})",
                             R"({"from":"","to":"D:/b","to_setting":"","step":"copied"})",
                             R"({"from":"C:/a","to":"D:/b","step":"copied"})"}) {
    EXPECT_EQ(parse_journal(broken), std::nullopt) << broken;
  }
}

TEST(ProfileMove, OnlyAnEmptyFolderOrOneBrivanMadeElsewhereTakesTheFolders) {
  using Entries = std::optional<std::vector<FolderEntry>>;
  // The entries tell two cases apart: nullopt is a folder that does not exist yet, an empty vector
  // one that exists with nothing in it. Paths are compared without regard to case, slash direction
  // or a trailing slash. "profiles2" begins with the same text as "profiles" but is not inside it,
  // so a plain prefix comparison would wrongly refuse it.
  const std::filesystem::path current = "C:/Users/u/AppData/Local/Brivan/profiles";
  struct Case {
    const char* what;
    std::filesystem::path target;
    Entries entries;
    const char* problem;  // "" for none
  };
  const Case cases[] = {
      {"a new folder", "D:/Zalo", std::nullopt, ""},
      {"an empty one", "D:/Zalo", std::vector<FolderEntry>{}, ""},
      {"one Brivan made", "D:/Zalo", std::vector<FolderEntry>{{profiles_marker(), false, 100}}, ""},
      {"one with files", "D:/Zalo", std::vector<FolderEntry>{{"a.docx", false, 100}}, "thư mục trống"},
      {"one with a folder named like the marker", "D:/Zalo", std::vector<FolderEntry>{{profiles_marker(), true, 0}},
       "thư mục trống"},
      {"the same folder, written otherwise", "c:\\users\\U\\AppData\\Local\\Brivan\\profiles\\", std::nullopt,
       "đã ở thư mục này"},
      {"inside it", "C:/Users/u/AppData/Local/Brivan/profiles/a", std::nullopt, "trong chính nó"},
      {"around it", "C:/Users/u/AppData", std::nullopt, "trong chính nó"},
      {"a neighbour with a longer name", "C:/Users/u/AppData/Local/Brivan/profiles2", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto problem = move_target_problem(current, c.target, c.entries);
    if (*c.problem) {
      ASSERT_TRUE(problem);
      EXPECT_THAT(*problem, HasSubstr(c.problem));
    } else {
      EXPECT_EQ(problem, std::nullopt);
    }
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
