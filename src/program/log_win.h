#pragma once
// The one log, log.txt in the data directory, written by both threads.
#include <filesystem>
#include <string_view>

namespace brivan {

// Appends "local time  text" and CR LF. Never fails visibly: a line that cannot
// be written is lost.
void log_line(std::string_view text);

// The same, into the log of the given folder.
void append_log_line(const std::filesystem::path& dir, std::string_view text);

}  // namespace brivan
