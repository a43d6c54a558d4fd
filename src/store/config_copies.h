#pragma once
// A config.json that could not be used: the copies kept beside it so that
// nothing the user wrote is lost (one per failure, the newest few), and what the
// user is told of one that could not be read at all. Crash dumps are named and
// kept the same way.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brivan {

inline constexpr std::size_t kBrokenCopiesKept = 10;

// "Không đọc được config.json: {reason}. Brivan chạy với cài đặt mặc định và
// không ghi đè tệp này."
std::string unreadable_config_text(const std::string& reason);

// prefix + "20261217-031502" + suffix for that local date and time: such names
// sort by age.
std::string dated_name(std::string_view prefix, std::string_view suffix, int year, int month, int day, int hour,
                       int minute, int second);

// Of these file names, the dated ones of that prefix and suffix beyond the
// newest `keep`, oldest first; other names are never among them.
std::vector<std::string> dated_beyond(std::vector<std::string> names, std::string_view prefix,
                                      std::string_view suffix, std::size_t keep);

// "config.broken-20261217-031502.json" for that local date and time.
std::string broken_copy_name(int year, int month, int day, int hour, int minute, int second);

// Of these file names, the dated copies beyond the newest `keep`, oldest first;
// other names are never among them.
std::vector<std::string> copies_beyond(std::vector<std::string> names, std::size_t keep = kBrokenCopiesKept);

}  // namespace brivan
