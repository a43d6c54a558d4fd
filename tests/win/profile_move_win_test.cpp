// Moving the accounts' folders on a real file system: a whole move, one stopped
// by a file another program holds, and moves cut short by a crash at each
// step, finished or undone by the next start.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/file_win.h"
#include "base/unique_handle_win.h"
#include "base/wide_win.h"
#include "harness/harness_win.h"
#include "storage/disk_win.h"
#include "storage/folder_identity_win.h"
#include "storage/profile_move_win.h"

namespace brivan {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class ProfileMoveOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* id : {"shop1", "shop2", "nha"}) {
      for (test::ProfileFile& f : test::lay_out_zalo_profile(from() / id)) {
        files.push_back({f.path.lexically_relative(from()), std::move(f.bytes)});
      }
    }
    move_progress().reset();
  }
  void TearDown() override { remove_move_journal(); }

  fs::path from() const { return dir.path() / L"cũ"; }
  fs::path to() const { return dir.path() / L"Ổ mới" / L"Zalo"; }
  MoveJournal journal(MoveStep step = MoveStep::Copying) const {
    return {from_wide(from().wstring()), from_wide(to().wstring()), from_wide(to().wstring()), step,
            from_wide(from().wstring())};
  }
  // Every account file, byte for byte, in the folder.
  void expect_whole(const fs::path& folder) const {
    for (const auto& [relative, bytes] : files) EXPECT_EQ(read_file(folder / relative), bytes) << relative.string();
  }
  // Nothing but Brivan's marker.
  void expect_emptied(const fs::path& folder) const {
    WindowsFolderReader reader(folder);
    for (const FolderEntry& e : reader.entries(folder).value_or(std::vector<FolderEntry>{})) {
      EXPECT_EQ(e.name, profiles_marker()) << e.name.string();
    }
  }
  std::string setting(const fs::path& folder) const { return from_wide(folder.wstring()); }
  // What the next start does with the journal it finds, config.json naming
  // `in_use`: the copy not in use is emptied; the journal goes.
  MoveRecovery next_start(const fs::path& in_use) {
    const auto found = read_move_journal();
    EXPECT_TRUE(found);
    const MoveRecovery r = recovery_for(found.value_or(journal()), setting(in_use));
    EXPECT_TRUE(r.empty);
    if (r.empty) {
      EXPECT_EQ(empty_copy_not_in_use(*r.empty).trouble, "");
    }
    return r;
  }

  test::TempDir dir;
  std::vector<std::pair<fs::path, std::string>> files;
};

TEST_F(ProfileMoveOnDisk, ThreeAccountsAreCopiedVerifiedAndTheOldCopyDeletedAfterTheSwitch) {
  const CopyOutcome outcome = copy_profiles(journal(), move_progress());
  ASSERT_TRUE(outcome.ok()) << outcome.error;
  EXPECT_EQ(read_move_journal(), journal(MoveStep::Copied));
  expect_whole(to());
  EXPECT_TRUE(fs::exists(to() / profiles_marker()));
  const MoveProgress::Snapshot done = move_progress().snapshot();
  EXPECT_EQ(done.files_done, files.size());
  EXPECT_EQ(done.files_done, done.files_total);
  std::uint64_t bytes = 0;
  for (const auto& f : files) bytes += f.second.size();
  EXPECT_EQ(done.bytes_done, bytes);

  EXPECT_TRUE(fs::exists(to() / verified_marker()));

  write_move_journal(journal(MoveStep::Switched));  // config.json written
  const MoveRecovery r = next_start(to());
  EXPECT_EQ(r.outcome, MoveRecovery::Outcome::Moved);
  expect_whole(to());
  expect_emptied(from());
  EXPECT_FALSE(fs::exists(move_journal_path()));
  EXPECT_FALSE(fs::exists(to() / verified_marker()));
}

// config.json could not name the new copy, so the move is undone: the new
// copy's marker goes before any of it, and a start that comes at any moment of
// that deletion undoes it again, leaving the old copy whole and named.
TEST_F(ProfileMoveOnDisk, AnUndoCutShortAfterAFailedSwitchIsUndoneAgain) {
  struct Case {
    const char* when;
    bool journal_rewritten;  // to say the move is being undone
    bool half_deleted, deleted;
  };
  const Case cases[] = {
      {"before the deletion, the journal's rewrite failed", false, false, false},
      {"half deleted", true, true, false},
      {"deleted, the journal left behind", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    ASSERT_TRUE(copy_profiles(journal(), move_progress()).ok());
    const fs::path marker = to() / verified_marker();
    SetFileAttributesW(marker.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_TRUE(DeleteFileW(marker.c_str()));
    if (c.journal_rewritten) write_move_journal(journal(MoveStep::Copying));
    if (c.half_deleted) remove_folder_tree(to() / L"shop2");
    if (c.deleted) delete_profiles_contents(to());
    const MoveRecovery r = next_start(from());
    EXPECT_EQ(r.outcome, MoveRecovery::Outcome::RolledBack);
    EXPECT_EQ(r.profiles_dir, std::nullopt);
    expect_whole(from());
    expect_emptied(to());
    EXPECT_FALSE(fs::exists(move_journal_path()));
  }
  // Undone as a whole, it leaves the same.
  ASSERT_TRUE(copy_profiles(journal(), move_progress()).ok());
  const CopyEmptied undone = empty_copy_not_in_use(journal(MoveStep::Copying));
  EXPECT_EQ(undone.trouble, "");
  EXPECT_EQ(undone.folder, to());
  expect_whole(from());
  expect_emptied(to());
  EXPECT_FALSE(fs::exists(move_journal_path()));
}

// What Windows keeps beside a file's data comes along: a read-only or hidden
// file, a hidden folder (AppData is), and their times.
TEST_F(ProfileMoveOnDisk, AttributesAndTimesComeAlong) {
  const fs::path file = fs::path(L"shop1") / L"AppData" / L"Roaming" / L"ZaloPC" / L"Preferences",
                 folder = fs::path(L"shop1") / L"AppData";
  FILETIME when{};
  SYSTEMTIME back_then{2021, 3, 0, 14, 9, 30, 0, 0};
  SystemTimeToFileTime(&back_then, &when);
  for (const fs::path& p : {file, folder}) {
    unique_hfile h(CreateFileW((from() / p).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    ASSERT_TRUE(h && SetFileTime(h.get(), &when, &when, &when));
  }
  ASSERT_TRUE(SetFileAttributesW((from() / file).c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(SetFileAttributesW((from() / folder).c_str(), FILE_ATTRIBUTE_HIDDEN));

  const CopyOutcome outcome = copy_profiles(journal(), move_progress());
  ASSERT_TRUE(outcome.ok()) << outcome.error;
  expect_whole(to());
  for (const auto& [p, attributes] : {std::pair{file, DWORD(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN)},
                                      std::pair{folder, DWORD(FILE_ATTRIBUTE_HIDDEN)}}) {
    WIN32_FILE_ATTRIBUTE_DATA copied{};
    ASSERT_TRUE(GetFileAttributesExW((to() / p).c_str(), GetFileExInfoStandard, &copied)) << p.string();
    EXPECT_EQ(copied.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN), attributes) << p.string();
    EXPECT_EQ(CompareFileTime(&copied.ftLastWriteTime, &when), 0) << p.string();
  }
  SetFileAttributesW((from() / file).c_str(), FILE_ATTRIBUTE_NORMAL);
  SetFileAttributesW((to() / file).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A link in an account's folder (a junction to another drive; here a Linux
// link, which Wine shows alike) would be copied as what it names, or dropped:
// the move refuses, naming it, and nothing moves.
TEST_F(ProfileMoveOnDisk, ALinkInTheFoldersStopsTheMoveNamingIt) {
  test::TempDir elsewhere;
  write_file(elsewhere.path() / L"hợp đồng.docx", "của người dùng", false);
  const test::LinuxLink link(from() / L"shop2" / L"Tài liệu", elsewhere.path());
  ASSERT_TRUE(link.made());
  const CopyOutcome outcome = copy_profiles(journal(), move_progress());
  EXPECT_FALSE(outcome.ok());
  EXPECT_THAT(outcome.error, HasSubstr(from_wide((from() / L"shop2" / L"Tài liệu").wstring())));
  expect_whole(from());
  expect_emptied(to());
  EXPECT_FALSE(fs::exists(move_journal_path()));
  EXPECT_EQ(read_file(elsewhere.path() / L"hợp đồng.docx"), "của người dùng");
}

// The link an account's Downloads is to the user's own Downloads (and its
// Desktop, Documents and the others) is left behind: each launch makes it again.
TEST_F(ProfileMoveOnDisk, TheLinksToTheUsersOwnFoldersStayBehind) {
  test::TempDir users;
  write_file(users.path() / L"hợp đồng.docx", "của người dùng", false);
  const test::LinuxLink link(from() / L"shop2" / L"Downloads", users.path());
  ASSERT_TRUE(link.made());
  const CopyOutcome outcome = copy_profiles(journal(), move_progress());
  ASSERT_TRUE(outcome.ok()) << outcome.error;
  expect_whole(to());
  EXPECT_FALSE(fs::exists(to() / L"shop2" / L"Downloads"));
  EXPECT_EQ(read_file(users.path() / L"hợp đồng.docx"), "của người dùng");
}

// A file another program holds open cannot be copied: the move says which,
// deletes what it copied, and everything stays where it was.
TEST_F(ProfileMoveOnDisk, AFileInUseStopsTheMoveAndKeepsEverythingWhereItWas) {
  const fs::path held = from() / L"shop2" / L"AppData" / L"Local" / L"ZaloPC" / L"12345" / L"msg.db";
  unique_hfile open(CreateFileW(held.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(open);
  const CopyOutcome outcome = copy_profiles(journal(), move_progress());
  EXPECT_FALSE(outcome.ok());
  EXPECT_THAT(outcome.error, ::testing::HasSubstr("msg.db"));
  open.reset();
  expect_whole(from());
  expect_emptied(to());
  EXPECT_FALSE(fs::exists(move_journal_path()));
}

// A source that is not there (a USB drive pulled out) is no copy of nothing:
// the move fails, and nothing says it was copied.
TEST_F(ProfileMoveOnDisk, AMissingSourceFailsTheMove) {
  MoveJournal gone = journal();
  gone.from = from_wide((dir.path() / L"rút ra").wstring());
  const CopyOutcome outcome = copy_profiles(gone, move_progress());
  EXPECT_FALSE(outcome.ok());
  EXPECT_THAT(outcome.error, ::testing::HasSubstr("rút ra"));
  expect_emptied(to());
  EXPECT_FALSE(fs::exists(move_journal_path()));
}

TEST_F(ProfileMoveOnDisk, CancelUndoesTheCopy) {
  move_progress().cancel = true;
  const CopyOutcome outcome = copy_profiles(journal(), move_progress());
  EXPECT_TRUE(outcome.cancelled);
  expect_whole(from());
  expect_emptied(to());
  EXPECT_FALSE(fs::exists(move_journal_path()));
}

// Paths that do not show where the disk puts them (a junction, a substituted
// drive; here Linux links, which Wine follows alike) are told by what the disk
// knows the folders by.
TEST_F(ProfileMoveOnDisk, LinksAreFollowedToWhereTheDiskHasTheFolders) {
  const fs::path deep = from() / L"shop1" / L"sâu";
  fs::create_directories(deep);
  // Apart from the folders, so that no link leads into a folder it is in.
  test::TempDir links;
  const fs::path to_deep = links.path() / L"vào trong", to_around = links.path() / L"bao ngoài",
                 to_itself = links.path() / L"chính nó";
  const test::LinuxLink deep_link(to_deep, deep), around_link(to_around, dir.path()), itself_link(to_itself, from());
  ASSERT_TRUE(deep_link.made() && around_link.made() && itself_link.made());
  const std::pair<fs::path, FolderPlace> cases[] = {
      {to_deep, FolderPlace::Inside}, {to_deep / L"chưa có", FolderPlace::Inside}, {to_around, FolderPlace::Around},
      {to_itself, FolderPlace::Same}, {dir.path() / L"Ổ mới", FolderPlace::Apart},
  };
  for (const auto& [target, place] : cases) {
    EXPECT_EQ(folder_place(from(), target), place) << target.string();
    EXPECT_TRUE(move_target_problem(from(), target, std::nullopt, folder_place(from(), target)).has_value() ==
                (place != FolderPlace::Apart))
        << target.string();
  }
}

// The drive of a folder not made yet is its nearest existing parent's: here
// Wine's C:, a fixed drive that says what it is formatted as.
TEST_F(ProfileMoveOnDisk, TheTargetsDriveIsTheOneItWillBeMadeOn) {
  ASSERT_FALSE(fs::exists(to()));
  const TargetDrive drive = drive_of(to());
  EXPECT_EQ(drive.kind, TargetDrive::Kind::Fixed);
  EXPECT_FALSE(drive.file_system.empty());
  EXPECT_TRUE(move_target_warnings(drive).empty()) << drive.file_system;
}

// The power goes at three moments; the next start leaves one whole copy in use
// and the other emptied, every file as it was.
TEST_F(ProfileMoveOnDisk, ACrashAtAnyStepIsFinishedOrUndoneByTheNextStart) {
  struct Case {
    const char* when;
    MoveStep journal_says;
    bool copied_all;
    bool moved;
  };
  const Case cases[] = {
      {"halfway through the copy", MoveStep::Copying, false, false},
      {"after the copy was verified", MoveStep::Copied, true, true},
      {"after config.json was switched", MoveStep::Switched, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    delete_profiles_contents(to());
    ASSERT_TRUE(copy_profiles(journal(), move_progress()).ok());
    if (!c.copied_all) {
      // Part of a copy: one account's folder and the first file of another.
      remove_folder_tree(to() / L"shop2");
      remove_folder_tree(to() / L"nha" / L"AppData" / L"Roaming");
    }
    write_move_journal(journal(c.journal_says));
    const MoveRecovery r = next_start(c.journal_says == MoveStep::Switched ? to() : from());
    EXPECT_EQ(r.outcome, c.moved ? MoveRecovery::Outcome::Moved : MoveRecovery::Outcome::RolledBack);
    EXPECT_EQ(r.profiles_dir.has_value(), c.moved);
    expect_whole(c.moved ? to() : from());
    expect_emptied(c.moved ? from() : to());
    // Put back for the next case.
    if (c.moved) {
      ASSERT_TRUE(copy_profiles({journal().to, journal().from, "", MoveStep::Copying, ""}, move_progress()).ok());
    }
    delete_profiles_contents(to());
    remove_move_journal();
    expect_whole(from());
  }
}

}  // namespace
}  // namespace brivan
