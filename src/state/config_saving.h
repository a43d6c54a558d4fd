#pragma once
// When config.json is written. A change only marks the configuration dirty; the
// first change arms a one-second timer and the write happens when it fires, so a
// run of changes (every arrow key that walks the sidebar selects an account)
// costs one write a second at most. Quitting, the end of the Windows session and
// a second copy write at once whatever is pending. A failed write is not lost.
#include <chrono>
#include <optional>
#include <string>

namespace brivan {

inline constexpr std::chrono::milliseconds kSaveDelay{1000};

struct SaveSchedule {
  bool dirty = false;
  bool timer_armed = false;
  // Writes that failed in a row, and the cause last logged.
  unsigned failures = 0;
  std::optional<std::string> logged_failure;
};

// A write that failed is tried again 200 ms later, then with every save delay
// while the change stays pending; each cause is logged once, after the retry.
inline constexpr std::chrono::milliseconds kSaveRetryDelay{200};

struct SaveOutcome {
  std::optional<std::string> log;
  // After a failure: when the timer tries again.
  std::optional<std::chrono::milliseconds> retry_in;
};

// Takes note of a write: nothing after a success; after a failure the change is
// pending again and its timer armed.
SaveOutcome note_save_result(SaveSchedule& schedule, const std::optional<std::string>& failure);

// A change was made. True when the caller must arm the save timer.
bool note_config_change(SaveSchedule& schedule);
// The save timer fired; it is no longer armed. True when there is something to write.
bool take_timed_save(SaveSchedule& schedule);
// The configuration is written now. True when there was something to write; an
// armed timer then finds nothing left.
bool take_save_now(SaveSchedule& schedule);

// How often the tick looks whether config.json was edited by hand.
inline constexpr std::chrono::seconds kConfigCheckPeriod{2};

}  // namespace brivan
