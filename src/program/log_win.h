#pragma once
// The one log, log.txt in the data directory, written by both threads.
#include <filesystem>
#include <functional>
#include <string_view>

namespace brivan {

// Appends "local time  text" and CR LF. Never fails visibly: a line that cannot
// be written is lost.
void log_line(std::string_view text);

// The same, into the log of the given folder.
void append_log_line(const std::filesystem::path& dir, std::string_view text);

// For the tests: runs between the size check that found the log full and its
// rotation, where two threads must not both rotate it. Empty: nothing.
void set_before_log_rotation(std::function<void()> hook);

}  // namespace brivan
