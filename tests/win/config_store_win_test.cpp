#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "harness/harness_win.h"
#include "store/config_store_win.h"
#include "store/data_dir_win.h"

namespace brivan {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

TEST(ConfigStore, SaveWritesThePrettyFormThroughTheTemporaryFile) {
  TempDir dir;
  Config c;
  c.accounts.push_back({"acc1", "Cửa hàng \"Mai\"", 11, true, false});
  c.selected = "acc1";
  save_config_to(dir.path(), c);
  EXPECT_EQ(test::read_text(dir.path() / L"config.json"), serialize_config(c));
  EXPECT_FALSE(fs::exists(dir.path() / L"config.json.tmp"));
  EXPECT_EQ(load_config_from(dir.path()), c);

  c.notify = false;
  save_config_to(dir.path(), c);
  EXPECT_EQ(load_config_from(dir.path()), c);

  // The bytes go through config.json.tmp: where it cannot be written, config.json
  // stays as it was (a direct write would have changed it).
  const std::string before = test::read_text(dir.path() / L"config.json");
  fs::create_directory(dir.path() / L"config.json.tmp");
  c.embed = false;
  save_config_to(dir.path(), c);
  EXPECT_EQ(test::read_text(dir.path() / L"config.json"), before);
}

TEST(ConfigStore, SaveIntoAMissingFolderLeavesNothingBehind) {
  TempDir dir;
  save_config_to(dir.path() / L"gone", Config{});
  EXPECT_FALSE(fs::exists(dir.path() / L"gone"));
}

TEST(ConfigStore, MissingOrNonUtf8FileGivesDefaultsSilently) {
  TempDir dir;
  EXPECT_EQ(load_config_from(dir.path()), Config{});
  std::ofstream(dir.path() / L"config.json", std::ios::binary) << "{\"accounts\": \"\xFF\"}";
  EXPECT_EQ(load_config_from(dir.path()), Config{});
  EXPECT_FALSE(fs::exists(dir.path() / L"config.broken.json"));
}

TEST(ConfigStore, BrokenFileIsCopiedAsideLoggedAndLeftInPlace) {
  // The log goes to this test program's own data folder.
  const std::string broken = "{\"accounts\": [{\"id\": \"a\", \"name\": \"Mai\"}],\n \"embed\": null}";
  TempDir dir;
  std::ofstream(dir.path() / L"config.broken.json", std::ios::binary) << "older copy";
  std::ofstream(dir.path() / L"config.json", std::ios::binary) << broken;
  EXPECT_EQ(load_config_from(dir.path()), Config{});
  EXPECT_EQ(test::read_text(dir.path() / L"config.broken.json"), broken);
  EXPECT_EQ(test::read_text(dir.path() / L"config.json"), broken);
  EXPECT_THAT(test::read_text(data_dir() / L"log.txt"),
              ::testing::HasSubstr("config.json lỗi, dùng mặc định: dòng 2, cột 2: \"embed\" phải là true hoặc false"));
}

// A bad quiet hour costs nothing but a log line: the accounts load, no copy is
// made, and the file keeps the user's text until a save writes it back as read.
TEST(ConfigStore, AnUnusableQuietHourIsLoggedOnceAndTheRestLoads) {
  const std::string text = R"({"accounts": [{"id": "a", "name": "Mai"}], "quiet_hours": {"from": "25:00"}})";
  TempDir dir;
  std::ofstream(dir.path() / L"config.json", std::ios::binary) << text;
  const Config c = load_config_from(dir.path());
  ASSERT_EQ(c.accounts.size(), 1u);
  EXPECT_EQ(c.quiet_hours, (QuietHours{false, "25:00", "07:00"}));
  EXPECT_FALSE(fs::exists(dir.path() / L"config.broken.json"));
  const std::string note = "config.json: \"quiet_hours\": \"from\" không phải giờ dạng HH:MM, dùng 22:00";
  EXPECT_EQ(test::count(test::read_text(data_dir() / L"log.txt"), note), 1u);
}

}  // namespace
}  // namespace brivan
