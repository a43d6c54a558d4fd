#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <regex>
#include <thread>
#include <vector>

#include "harness/harness_win.h"
#include "program/log_win.h"

namespace brivan {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

void fill(const fs::path& file, std::size_t bytes) { std::ofstream(file, std::ios::binary) << std::string(bytes, 'x'); }

TEST(Log, AppendsUtf8LinesWithoutByteOrderMark) {
  TempDir dir;
  append_log_line(dir.path(), "Tin mới ở Shop Hoa Mai (acc1)");
  append_log_line(dir.path(), "hai\ndòng");
  const std::string log = test::read_text(dir.path() / L"log.txt");
  EXPECT_TRUE(std::regex_match(
      log, std::regex("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  Tin mới ở Shop Hoa Mai \\(acc1\\)\r\n"
                      "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  hai\ndòng\r\n")))
      << log;
}

TEST(Log, RotatesOnlyPastOneMillionBytes) {
  TempDir dir;
  const fs::path log = dir.path() / L"log.txt", old = dir.path() / L"log.old.txt";
  std::ofstream(old, std::ios::binary) << "previous rotation";

  fill(log, 1'000'000);
  append_log_line(dir.path(), "a");
  EXPECT_GT(fs::file_size(log), 1'000'000u);
  EXPECT_EQ(test::read_text(old), "previous rotation");

  fill(log, 1'000'001);
  append_log_line(dir.path(), "b");
  EXPECT_EQ(fs::file_size(old), 1'000'001u);
  EXPECT_THAT(test::read_text(log), ::testing::EndsWith("  b\r\n"));
  EXPECT_LT(fs::file_size(log), 100u);
}

// Both threads of Brivan log. When they meet a full log at the same moment, one
// rotation must happen, not two: a second would move the fresh log over the
// megabyte the first one kept.
TEST(Log, ThreadsMeetingAFullLogKeepThePreviousMegabyte) {
  // The threads must meet between the size check and the rotation. Run with the
  // lock removed under Wine, 1 to 6 rounds in 100 lost the megabyte (three runs):
  // 300 rounds leave a missing lock unseen about once in twenty runs at worst.
  int lost = 0;
  for (int round = 0; round < 300; ++round) {
    TempDir dir;
    fill(dir.path() / L"log.txt", 1'000'001);
    std::atomic<int> ready = 0;
    const auto writer = [&] {
      ++ready;
      while (ready < 4) std::this_thread::yield();
      for (int i = 0; i < 5; ++i) append_log_line(dir.path(), "x");
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) threads.emplace_back(writer);
    for (std::thread& t : threads) t.join();
    if (fs::file_size(dir.path() / L"log.old.txt") != 1'000'001u) ++lost;
    EXPECT_EQ(test::count(test::read_text(dir.path() / L"log.txt"), "\r\n") +
                  test::count(test::read_text(dir.path() / L"log.old.txt"), "\r\n"),
              20u);
  }
  EXPECT_EQ(lost, 0) << "rounds in which a second rotation moved the fresh log over the kept megabyte";
}

TEST(Log, AMissingFolderLosesTheLineQuietly) {
  TempDir dir;
  append_log_line(dir.path() / L"gone", "lost");
  EXPECT_FALSE(fs::exists(dir.path() / L"gone"));
}

}  // namespace
}  // namespace brivan
