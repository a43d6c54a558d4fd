#include "base/wall_time_win.h"

#include <windows.h>

namespace brivan {

WallTime wall_now() {
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  const std::uint64_t ticks = (std::uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime;
  constexpr std::uint64_t kTicksFrom1601To1970 = 116444736000000000ull;  // in 100 ns
  TIME_ZONE_INFORMATION zone;
  LONG bias = 0;  // UTC = local time + bias
  switch (GetTimeZoneInformation(&zone)) {
    case TIME_ZONE_ID_STANDARD: bias = zone.Bias + zone.StandardBias; break;
    case TIME_ZONE_ID_DAYLIGHT: bias = zone.Bias + zone.DaylightBias; break;
    case TIME_ZONE_ID_UNKNOWN: bias = zone.Bias; break;
    default: break;  // unknown zone: local time is taken as UTC
  }
  return {static_cast<std::int64_t>((ticks - kTicksFrom1601To1970) / 10'000), static_cast<std::int32_t>(-bias)};
}

}  // namespace brivan
