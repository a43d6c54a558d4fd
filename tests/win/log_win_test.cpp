#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <regex>
#include <thread>
#include <vector>

#include "harness/harness_win.h"
#include "program/log_win.h"

namespace brivan {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using namespace std::chrono_literals;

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
// megabyte the first one kept. Here the second thread logs just as the first
// has found the log full: it waits for the first (up to 300 ms), or it rotates
// too and the megabyte is lost.
TEST(Log, ThreadsMeetingAFullLogKeepThePreviousMegabyte) {
  TempDir dir;
  fill(dir.path() / L"log.txt", 1'000'001);
  std::thread second;
  set_before_log_rotation([&] {
    set_before_log_rotation({});
    std::promise<void> done;
    auto finished = done.get_future();
    second = std::thread([&dir, done = std::move(done)]() mutable {
      append_log_line(dir.path(), "second");
      done.set_value();
    });
    finished.wait_for(300ms);
  });
  append_log_line(dir.path(), "first");
  second.join();
  EXPECT_EQ(fs::file_size(dir.path() / L"log.old.txt"), 1'000'001u)
      << "a second rotation moved the fresh log over the kept megabyte";
  const std::string fresh = test::read_text(dir.path() / L"log.txt");
  EXPECT_EQ(test::count(fresh, "\r\n"), 2u) << fresh;
}

TEST(Log, AMissingFolderLosesTheLineQuietly) {
  TempDir dir;
  append_log_line(dir.path() / L"gone", "lost");
  EXPECT_FALSE(fs::exists(dir.path() / L"gone"));
}

}  // namespace
}  // namespace brivan
