#pragma once
// The one log line format: local time, two spaces, the message, CR LF.
#include <string>
#include <string_view>

namespace brivan {

struct LocalTime {
  int year, month, day, hour, minute, second;
};

// "2025-03-07 09:05:02  message\r\n"; the message is written as it is.
std::string format_log_line(const LocalTime& time, std::string_view message);

// log.txt is moved aside once it has grown past this many bytes (a decimal million).
constexpr unsigned long long kLogRotateBytes = 1'000'000;
constexpr bool log_needs_rotation(unsigned long long size) { return size > kLogRotateBytes; }

}  // namespace brivan
