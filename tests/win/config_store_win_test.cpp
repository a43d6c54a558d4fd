#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "harness/harness_win.h"
#include "program/data_dir_win.h"
#include "state/config_saving_win.h"
#include "store/config_store_win.h"
#include "test_state_win.h"

namespace brivan {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using namespace std::chrono_literals;

// The contents of every config.broken-{date}-{time}.json in the folder.
std::vector<std::string> dated_copies(const fs::path& dir) {
  std::vector<std::string> copies;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::wstring name = entry.path().filename().wstring();
    if (name.starts_with(L"config.broken-")) copies.push_back(test::read_text(entry.path()));
  }
  return copies;
}

TEST(ConfigStore, SaveWritesThePrettyFormThroughTheTemporaryFile) {
  TempDir dir;
  Config c;
  c.accounts.push_back({"acc1", "Cửa hàng \"Mai\"", 11, true, false});
  c.selected = "acc1";
  save_config_to(dir.path(), c);
  EXPECT_EQ(test::read_text(dir.path() / L"config.json"), serialize_config(c));
  EXPECT_FALSE(fs::exists(dir.path() / L"config.json.tmp"));
  EXPECT_EQ(load_config_from(dir.path()).config, c);

  c.notify = false;
  EXPECT_EQ(save_config_to(dir.path(), c), std::nullopt);
  EXPECT_EQ(load_config_from(dir.path()).config, c);

  // The bytes go through config.json.tmp: where it cannot be written, config.json
  // stays as it was (a direct write would have changed it).
  const std::string before = test::read_text(dir.path() / L"config.json");
  fs::create_directory(dir.path() / L"config.json.tmp");
  c.embed = false;
  EXPECT_NE(save_config_to(dir.path(), c), std::nullopt);  // and says so
  EXPECT_EQ(test::read_text(dir.path() / L"config.json"), before);
}

TEST(ConfigStore, SaveIntoAMissingFolderLeavesNothingBehind) {
  TempDir dir;
  EXPECT_NE(save_config_to(dir.path() / L"gone", Config{}), std::nullopt);
  EXPECT_FALSE(fs::exists(dir.path() / L"gone"));
}

TEST(ConfigStore, AMissingFileGivesDefaultsSilently) {
  TempDir dir;
  const LoadedConfig loaded = load_config_from(dir.path());
  EXPECT_EQ(loaded.config, Config{});
  EXPECT_EQ(loaded.unreadable, std::nullopt);
  EXPECT_FALSE(fs::exists(dir.path() / L"config.broken.json"));
}

TEST(ConfigStore, BrokenFileIsCopiedAsideLoggedAndLeftInPlace) {
  // The log goes to this test program's own data folder.
  const std::string broken = "{\"accounts\": [{\"id\": \"a\", \"name\": \"Mai\"}],\n \"embed\": null}";
  TempDir dir;
  std::ofstream(dir.path() / L"config.broken.json", std::ios::binary) << "older copy";
  std::ofstream(dir.path() / L"config.json", std::ios::binary) << broken;
  EXPECT_EQ(load_config_from(dir.path()).config, Config{});
  EXPECT_EQ(test::read_text(dir.path() / L"config.broken.json"), broken);
  // And a copy of its own, which the next broken file does not replace.
  EXPECT_EQ(dated_copies(dir.path()), std::vector<std::string>{broken});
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
  const Config c = load_config_from(dir.path()).config;
  ASSERT_EQ(c.accounts.size(), 1u);
  EXPECT_EQ(c.quiet_hours, (QuietHours{false, "25:00", "07:00"}));
  EXPECT_FALSE(fs::exists(dir.path() / L"config.broken.json"));
  const std::string note = "config.json: \"quiet_hours\": \"from\" không phải giờ dạng HH:MM, dùng 22:00";
  EXPECT_EQ(test::count(test::read_text(data_dir() / L"log.txt"), note), 1u);
}

// Whatever Brivan makes of config.json, what the user wrote is still in the data
// folder after start and a save: read, copied aside, or left alone. A file held
// by another program a moment is read once it is free; one held through all of
// start-up is not written over even once it is free.
TEST(ConfigStore, WhatTheUserWroteIsNeverDestroyed) {
  const std::string accounts = R"({"accounts": [{"id": "a", "name": "Mai"}]})";
  struct Case {
    const char* what;
    std::string bytes;
    std::chrono::milliseconds locked;  // held by another program that long
    bool read;                         // the account is in the running list
    bool unreadable;
  };
  const Case cases[] = {
      {"Windows-1258", "{\"accounts\": [{\"id\": \"a\", \"name\": \"C\xF4 Mai\"}]}", 0ms, false, false},
      {"UTF-16 with a BOM", std::string("\xFF\xFE{\0}\0", 6), 0ms, false, false},
      {"UTF-8 with a BOM", "\xEF\xBB\xBF" + accounts, 0ms, false, false},
      {"locked for 2 s", accounts, 2s, true, false},
      // Given up on, then free again: still not written over.
      {"locked through start-up", accounts, 1h, false, true},
  };
  const fs::path dir = data_dir(), file = dir / L"config.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path().filename().wstring().starts_with(L"config")) fs::remove(entry.path());
    }
    std::ofstream(file, std::ios::binary) << c.bytes;
    HANDLE lock = c.locked > 0ms ? CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)
                                 : INVALID_HANDLE_VALUE;
    std::thread release;
    if (c.locked < 1h && lock != INVALID_HANDLE_VALUE) {
      release = std::thread([&] {
        std::this_thread::sleep_for(c.locked);
        CloseHandle(lock);
      });
    }
    LoadedConfig loaded = load_config_from(dir, c.locked < 1h ? 5s : 1s);
    if (release.joinable()) release.join();
    if (c.locked == 1h) CloseHandle(lock);
    EXPECT_EQ(loaded.config.accounts.size(), c.read ? 1u : 0u);
    EXPECT_EQ(loaded.unreadable.has_value(), c.unreadable);
    {
      test::TestState running(loaded.config.accounts, "");
      if (auto state = borrow_state()) {
        state->config = loaded.config;
        state->config_unreadable = loaded.unreadable;
        state->config.notify = false;  // a change, written at once
        save_config_now(*state);
      }
    }
    const std::string now = test::read_text(file);
    const auto copies = dated_copies(dir);
    if (c.read) {
      const auto saved = parse_config(now).config;
      ASSERT_TRUE(saved);
      EXPECT_EQ(saved->accounts, loaded.config.accounts);
    } else {
      EXPECT_TRUE(now == c.bytes || std::find(copies.begin(), copies.end(), c.bytes) != copies.end());
    }
    if (c.unreadable) {
      EXPECT_EQ(now, c.bytes);
    }
  }
}

}  // namespace
}  // namespace brivan
