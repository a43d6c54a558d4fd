#pragma once
// How the watcher writes a failure: the message, then the code as 0x and eight
// upper-case hexadecimal digits in parentheses; the code alone without a message.
#include <cstdint>
#include <cstdio>
#include <string>

namespace brivan {

inline std::string error_text(std::string message, std::uint32_t code) {
  while (!message.empty() && (message.back() == ' ' || message.back() == '\r' || message.back() == '\n' ||
                              message.back() == '\t')) {
    message.pop_back();
  }
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(code));
  return message.empty() ? std::string(hex) : message + " (" + hex + ")";
}

}  // namespace brivan
