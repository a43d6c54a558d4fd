#include "state/config_saving.h"

#include <utility>

namespace brivan {

bool note_config_change(SaveSchedule& schedule) {
  schedule.dirty = true;
  return !std::exchange(schedule.timer_armed, true);
}

bool take_timed_save(SaveSchedule& schedule) {
  schedule.timer_armed = false;
  return std::exchange(schedule.dirty, false);
}

bool take_save_now(SaveSchedule& schedule) { return std::exchange(schedule.dirty, false); }

}  // namespace brivan
