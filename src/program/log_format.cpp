/*
 * Turns a clock reading and a message into log text.
 */
#include "program/log_format.h"

#include <cstdio>

namespace brivan {

std::string format_log_line(const LocalTime& t, std::string_view message) {
  char stamp[32];
  // Normally 21 characters; snprintf would cut longer stamps at 31.
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d  ", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  std::string line(stamp);
  line.append(message);
  line.append("\r\n");
  return line;
}

}  // namespace brivan
