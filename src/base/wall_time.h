#pragma once
// The calendar clock: a moment with the local offset in force, and the local
// date and time it stands for. Durations between events use the steady clock;
// this one answers "what time is it" for settings that name hours of the day.
#include <cstdint>

namespace brivan {

struct WallTime {
  std::int64_t utc_ms = 0;          // milliseconds since 1970-01-01 00:00 UTC
  std::int32_t offset_minutes = 0;  // local time minus UTC, in minutes

  bool operator==(const WallTime&) const = default;
};

struct LocalTime {
  int year = 1970;
  unsigned month = 1;  // 1 to 12
  unsigned day = 1;    // 1 to 31
  int hour = 0;
  int minute = 0;

  bool operator==(const LocalTime&) const = default;
};

// The local date and time of a moment under the given offset.
LocalTime local_time(std::int64_t utc_ms, std::int32_t offset_minutes);

// The moment of a local date and time under the given offset; a day past the
// month's end counts on into the next month.
std::int64_t utc_ms_of(const LocalTime& local, std::int32_t offset_minutes);

}  // namespace brivan
