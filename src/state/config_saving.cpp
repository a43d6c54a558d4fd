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

SaveOutcome note_save_result(SaveSchedule& schedule, const std::optional<std::string>& failure) {
  if (!failure) {
    schedule.failures = 0;
    schedule.logged_failure.reset();
    return {};
  }
  schedule.dirty = true;
  schedule.timer_armed = true;
  SaveOutcome outcome;
  outcome.retry_in = ++schedule.failures == 1 ? kSaveRetryDelay : kSaveDelay;
  if (schedule.failures >= 2 && schedule.logged_failure != failure) {
    outcome.log = "Không lưu được config.json: " + *failure;
    schedule.logged_failure = failure;
  }
  return outcome;
}

}  // namespace brivan
