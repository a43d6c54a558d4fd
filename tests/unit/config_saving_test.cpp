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

}  // namespace
}  // namespace brivan
