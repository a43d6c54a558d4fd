#include <gtest/gtest.h>

#include <fstream>

#include "harness/harness_win.h"
#include "program/data_dir_win.h"

namespace brivan {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The stream is a temporary, closed at the end of its statement, so no open handle of the test's
// own blocks the rename.
void put(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

TEST(DataDir, TakesOverTheOldFolderWithEverythingInIt) {
  TempDir base;
  put(base.path() / L"Quintab" / L"config.json", "{\"notify\": false}");
  put(base.path() / L"Quintab" / L"profiles" / L"acc1" / L"avatar.png", "png");
  EXPECT_EQ(resolve_data_dir(base.path()), base.path() / L"Brivan");
  EXPECT_FALSE(fs::exists(base.path() / L"Quintab"));
  EXPECT_EQ(test::read_text(base.path() / L"Brivan" / L"config.json"), "{\"notify\": false}");
  EXPECT_EQ(test::read_text(base.path() / L"Brivan" / L"profiles" / L"acc1" / L"avatar.png"), "png");
}

TEST(DataDir, LeavesTheOldFolderAloneWhenBothExist) {
  TempDir base;
  put(base.path() / L"Quintab" / L"config.json", "old");
  put(base.path() / L"Brivan" / L"config.json", "new");
  // The differing contents would show a merge or an overwrite in either direction.
  EXPECT_EQ(resolve_data_dir(base.path()), base.path() / L"Brivan");
  EXPECT_EQ(test::read_text(base.path() / L"Quintab" / L"config.json"), "old");
  EXPECT_EQ(test::read_text(base.path() / L"Brivan" / L"config.json"), "new");
}

TEST(DataDir, UsesALockedOldFolderInPlace) {
  TempDir base;
  const fs::path old = base.path() / L"Quintab";
  put(old / L"config.json", "old");
  {
    // An open handle on the folder without delete sharing blocks the rename, as
    // an open file inside it does on Windows.
    unique_hfile lock(CreateFileW(old.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    // Without the handle the rename could succeed, and the checks below would not be testing a
    // locked folder.
    ASSERT_TRUE(lock);
    EXPECT_EQ(resolve_data_dir(base.path()), old);
    // An empty Brivan left here would make the next start see both folders and leave the old data
    // behind.
    EXPECT_FALSE(fs::exists(base.path() / L"Brivan"));
  }
  // The next start takes it over.
  EXPECT_EQ(resolve_data_dir(base.path()), base.path() / L"Brivan");
}

TEST(DataDir, CreatesTheFolderWithItsParents) {
  TempDir base;
  const fs::path deep = base.path() / L"a" / L"b";
  // Neither "a" nor "b" exists before this call.
  EXPECT_EQ(resolve_data_dir(deep), deep / L"Brivan");
  EXPECT_TRUE(fs::is_directory(deep / L"Brivan"));
  // A plain file named Quintab is not taken over.
  put(base.path() / L"c" / L"Quintab", "file");
  EXPECT_EQ(resolve_data_dir(base.path() / L"c"), base.path() / L"c" / L"Brivan");
  EXPECT_TRUE(fs::is_regular_file(base.path() / L"c" / L"Quintab"));
}

}  // namespace
}  // namespace brivan
