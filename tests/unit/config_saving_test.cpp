#include "state/config_saving.h"

#include <gtest/gtest.h>

namespace brivan {
namespace {

// Drives the rules as the main window does: a change that asks for the timer
// arms it, the timer fires a second later and writes when asked to.
struct Saver {
  SaveSchedule schedule;
  int timers_armed = 0;
  int writes = 0;
  void change() {
    if (note_config_change(schedule)) ++timers_armed;
  }
  void timer_fires() {
    if (take_timed_save(schedule)) ++writes;
  }
  void now() {
    take_save_now(schedule);
    ++writes;
  }
};

TEST(ConfigSaving, TenSelectionsInASecondAreOneWrite) {
  Saver s;
  for (int i = 0; i < 10; ++i) s.change();
  EXPECT_EQ(s.timers_armed, 1);
  EXPECT_EQ(s.writes, 0);  // nothing written while the keys come
  s.timer_fires();
  EXPECT_EQ(s.writes, 1);
  // A change after the write arms the timer again.
  s.change();
  EXPECT_EQ(s.timers_armed, 2);
  s.timer_fires();
  EXPECT_EQ(s.writes, 2);
  s.timer_fires();  // a stray timer message writes nothing
  EXPECT_EQ(s.writes, 2);
}

TEST(ConfigSaving, QuittingWritesAtOnceAndTheTimerFindsNothingLeft) {
  Saver s;
  s.change();
  s.now();
  EXPECT_EQ(s.writes, 1);
  s.timer_fires();
  EXPECT_EQ(s.writes, 1);
  // The timer is free again: the next change arms it.
  s.change();
  EXPECT_EQ(s.timers_armed, 2);
}

// A write that fails (the file held by another program) keeps the change: it is
// tried again 200 ms later, then at each save delay, and each cause is logged
// once, after the retry; a success clears it all without a word.
TEST(ConfigSaving, AFailedWriteIsRetriedAndLoggedOncePerCause) {
  using namespace std::chrono_literals;
  SaveSchedule s;
  ASSERT_TRUE(note_config_change(s));
  ASSERT_TRUE(take_timed_save(s));
  const std::optional<std::string> locked = "tệp đang bị chương trình khác dùng";
  struct Step {
    std::optional<std::string> failure;
    std::optional<std::string> log;
    std::optional<std::chrono::milliseconds> retry_in;
  };
  const Step steps[] = {
      {locked, std::nullopt, 200ms},
      {locked, "Không lưu được config.json: tệp đang bị chương trình khác dùng", 1000ms},
      {locked, std::nullopt, 1000ms},
      {"ổ đĩa đầy", "Không lưu được config.json: ổ đĩa đầy", 1000ms},
      {std::nullopt, std::nullopt, std::nullopt},
      {locked, std::nullopt, 200ms},
  };
  for (const Step& step : steps) {
    const SaveOutcome outcome = note_save_result(s, step.failure);
    EXPECT_EQ(outcome.log, step.log) << step.failure.value_or("success");
    EXPECT_EQ(outcome.retry_in, step.retry_in) << step.failure.value_or("success");
    // Still pending after a failure, with the timer armed for the retry: a change
    // meanwhile asks for no second timer.
    EXPECT_EQ(s.dirty, step.failure.has_value());
    EXPECT_EQ(note_config_change(s), !step.failure);
    take_timed_save(s);
  }
}

}  // namespace
}  // namespace brivan
