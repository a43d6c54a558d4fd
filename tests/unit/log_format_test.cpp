#include "program/log_format.h"

#include <gtest/gtest.h>

namespace brivan {
namespace {

TEST(LogFormat, PadsTheTimeAndEndsWithCrLf) {
  EXPECT_EQ(format_log_line({2025, 3, 7, 9, 5, 2}, "=== Brivan 0.3.3 khởi động ==="),
            "2025-03-07 09:05:02  === Brivan 0.3.3 khởi động ===\r\n");
  EXPECT_EQ(format_log_line({2026, 12, 31, 23, 59, 59}, ""), "2026-12-31 23:59:59  \r\n");
}

// The message is not used as a format string, and a line feed inside it stays bare.
TEST(LogFormat, WritesTheMessageUnchanged) {
  EXPECT_EQ(format_log_line({2025, 1, 1, 0, 0, 0}, "a\nb\t\"c\" %s %d"), "2025-01-01 00:00:00  a\nb\t\"c\" %s %d\r\n");
}

TEST(LogFormat, RotatesOnlyPastOneMillionBytes) {
  EXPECT_FALSE(log_needs_rotation(0));
  EXPECT_FALSE(log_needs_rotation(1'000'000));
  EXPECT_TRUE(log_needs_rotation(1'000'001));
}

}  // namespace
}  // namespace brivan
