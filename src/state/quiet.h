#pragma once
// When balloons keep still: an account snoozed for a while, and the quiet
// hours of every night. Marks, badges and the tray tooltip count on meanwhile.
#include <cstdint>
#include <string>
#include <vector>

#include "base/wall_time.h"
#include "store/config.h"

namespace brivan {

// "07" of 7: the hours, minutes, days and months the status lines show.
std::string two_digits(unsigned n);

enum class SnoozeLength { OneHour, FourHours, UntilMorning };

// The moment a snooze chosen now ends.
std::int64_t snooze_end(SnoozeLength length, const WallTime& now);

bool is_snoozed(const Account& account, const WallTime& now);

// "Tắt báo đến 14:30", with the date ("Tắt báo đến 08:00 17/12") when the
// moment is not today.
std::string snooze_label(std::uint64_t until_ms, const WallTime& now);

// The quiet span in minutes of the day; an unusable time takes its default.
struct QuietSpan {
  int from = 22 * 60;
  int to = 7 * 60;
};
QuietSpan quiet_span(const QuietHours& quiet);

// Whether quiet hours are on and now lies in them. The span runs from `from` up
// to `to`, across midnight when `to` comes first; equal times hold no minute.
bool in_quiet_hours(const Config& config, const WallTime& now);

// The settings menu's entry, with the hours in force: "Giờ yên lặng (22:00–07:00)".
std::string quiet_hours_label(const Config& config);

// The balloon that sums up the quiet hours: its title, and the names of the
// accounts that fit into a balloon's text.
std::string quiet_summary_title(std::uint32_t messages, std::size_t accounts);
std::string quiet_summary_text(const std::vector<std::string>& names);

}  // namespace brivan
