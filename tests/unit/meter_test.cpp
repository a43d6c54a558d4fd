#include "zalo/meter.h"

#include <gtest/gtest.h>

namespace brivan {
namespace {

using namespace std::chrono_literals;

constexpr std::uint64_t MiB = 1ull << 20, GiB = 1ull << 30;

TEST(Meter, MemoryText) {
  const std::pair<std::uint64_t, const char*> cases[] = {
      {0, "0 MB"},
      {MiB / 2 - 1, "0 MB"},
      {MiB / 2, "1 MB"},
      {412 * MiB, "412 MB"},
      {999 * MiB, "999 MB"},
      {999 * MiB + MiB / 2, "1,0 GB"},  // never "1000 MB"
      {GiB, "1,0 GB"},
      {GiB + GiB / 5, "1,2 GB"},
      {GiB + 1076 * MiB - GiB, "1,1 GB"},  // just over 1.05
      {1075 * MiB, "1,0 GB"},              // just under
      {10 * GiB - GiB / 10, "9,9 GB"},
      {12 * GiB + GiB / 2, "12,5 GB"},
      {~0ull, "17179869184,0 GB"},  // no overflow at the very top
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(memory_text(bytes), text) << bytes;
}

TEST(Meter, CpuShareOfTheWholeMachine) {
  struct Case {
    std::uint64_t cpu_100ns;
    std::chrono::nanoseconds wall;
    unsigned processors;
    unsigned percent;
  };
  const Case cases[] = {
      {0, 2s, 2, 0},
      {4'000'000, 2s, 2, 10},    // 0.4 s of 4 processor-seconds
      {40'000'000, 2s, 2, 100},  // both processors all the time
      {20'000'000, 2s, 2, 50},   // one of two
      {20'000'000, 2s, 1, 100},
      {80'000'000, 2s, 2, 100},  // more than the machine has: a late reading, capped
      {199'000, 2s, 2, 0},       // 0.4975 % rounds down
      {200'000, 2s, 2, 1},       // 0.5 % rounds up
      {4'000'000, 0s, 2, 0},     // no time passed
      {4'000'000, 2s, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cpu_share_percent(c.cpu_100ns, c.wall, c.processors), c.percent)
        << c.cpu_100ns << " in " << c.wall.count() << " ns on " << c.processors;
  }
}

TEST(Meter, TextAfterOneAndTwoSamples) {
  const MonotonicTime t0(100h);
  Meter m;
  EXPECT_EQ(meter_text(m), "");
  record_sample(m, {412 * MiB, 10'000'000}, t0, 2);
  EXPECT_EQ(meter_text(m), "412 MB");
  record_sample(m, {GiB + GiB / 5, 11'200'000}, t0 + 2s, 2);  // 0.12 s of 4
  EXPECT_EQ(meter_text(m), "1,2 GB · 3 % CPU");
  record_sample(m, {GiB, 5'000'000}, t0 + 4s, 2);  // a smaller total is no negative use
  EXPECT_EQ(meter_text(m), "1,0 GB · 0 % CPU");
}

// A job's readings as Windows would give them, two seconds apart on two
// processors: processes start and end, one cannot be read, and the job's time
// includes the processes that ended.
TEST(Meter, ScriptedReadingsOfAJobGiveItsText) {
  struct Reading {
    std::uint64_t user_100ns, kernel_100ns;
    std::vector<std::optional<std::uint64_t>> commits;
    const char* text;
  };
  const Reading readings[] = {
      {1'000'000, 500'000, {300 * MiB, 100 * MiB}, "400 MB"},
      {3'000'000, 1'500'000, {300 * MiB, 100 * MiB, 50 * MiB}, "450 MB · 8 % CPU"},     // 0.3 s of 4
      {3'000'000, 1'500'000, {300 * MiB, std::nullopt, 50 * MiB}, "350 MB · 0 % CPU"},  // one just ended
      {23'000'000, 1'500'000, {GiB, GiB / 5}, "1,2 GB · 50 % CPU"},                     // one processor all the time
      {63'000'000, 41'500'000, {GiB}, "1,0 GB · 100 % CPU"},                            // more than the machine has
  };
  const MonotonicTime t0(100h);
  Meter m;
  for (std::size_t i = 0; i < std::size(readings); ++i) {
    const Reading& r = readings[i];
    record_sample(m, job_sample(r.user_100ns, r.kernel_100ns, r.commits), t0 + i * 2s, 2);
    EXPECT_EQ(meter_text(m), r.text) << "reading " << i;
  }
}

// Heavy after ten minutes of samples all above 1.5 GB; one sample below starts over.
TEST(Meter, HeavyAfterTenMinutesAboveTheLimitUntilItFalls) {
  const MonotonicTime t0(100h);
  const std::uint64_t high = kHeavyMemoryBytes + 1, limit = kHeavyMemoryBytes;
  Meter m;
  record_sample(m, {limit, 0}, t0, 2);  // at the limit is not above it
  EXPECT_FALSE(m.heavy_since);
  record_sample(m, {high, 0}, t0 + 2s, 2);
  record_sample(m, {high, 0}, t0 + 2s + 10min - 1ms, 2);
  EXPECT_FALSE(m.heavy);
  record_sample(m, {high, 0}, t0 + 2s + 10min, 2);
  EXPECT_TRUE(m.heavy);
  record_sample(m, {high * 2, 0}, t0 + 30min, 2);
  EXPECT_TRUE(m.heavy);
  record_sample(m, {limit, 0}, t0 + 31min, 2);
  EXPECT_FALSE(m.heavy);
  record_sample(m, {high, 0}, t0 + 32min, 2);
  record_sample(m, {high, 0}, t0 + 41min, 2);  // nine minutes since it rose again
  EXPECT_FALSE(m.heavy);
  record_sample(m, {high, 0}, t0 + 42min, 2);
  EXPECT_TRUE(m.heavy);
}

}  // namespace
}  // namespace brivan
