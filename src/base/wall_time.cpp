/*
 * Converts between UTC milliseconds and local calendar fields by counting whole minutes and days
 * from 1970. The two functions are inverses down to the minute; seconds are dropped.
 */
#include "base/wall_time.h"

#include <chrono>

namespace brivan {
namespace {

using namespace std::chrono;

constexpr std::int64_t kMinuteMs = 60'000;

// Floor division, so moments before 1970 fall on the right day.
std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

LocalTime local_time(std::int64_t utc_ms, std::int32_t offset_minutes) {
  const std::int64_t minutes = floor_div(utc_ms, kMinuteMs) + offset_minutes;
  const std::int64_t days = floor_div(minutes, 24 * 60);
  // Always 0 to 1439, even before 1970: at offset 0, -1 ms is minute -1 and day -1, which gives
  // 1439, or 23:59.
  const int minute_of_day = static_cast<int>(minutes - days * 24 * 60);
  const year_month_day date{sys_days{std::chrono::days{days}}};
  return {static_cast<int>(date.year()), static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
          minute_of_day / 60, minute_of_day % 60};
}

std::int64_t utc_ms_of(const LocalTime& local, std::int32_t offset_minutes) {
  const sys_days first{year_month_day{year{local.year}, month{local.month}, std::chrono::day{1}}};
  // Counting from the first of the month lets 30 February 2023 become 2 March.
  const std::int64_t days = first.time_since_epoch().count() + static_cast<std::int64_t>(local.day) - 1;
  const std::int64_t minutes = days * 24 * 60 + local.hour * 60 + local.minute - offset_minutes;
  return minutes * kMinuteMs;
}

}  // namespace brivan
