#include "state/quiet.h"

#include <cstdio>

#include "base/utf.h"

namespace brivan {
namespace {

constexpr std::int64_t kHourMs = 3'600'000;
// The morning a night's snooze ends at.
constexpr int kMorningHour = 8;
// Until this hour people still call the coming morning "tomorrow morning".
constexpr int kNightEndsHour = 4;
// What a balloon's text holds comfortably (Windows cuts it at 255 UTF-16 units).
constexpr std::size_t kSummaryChars = 200;

bool same_day(const LocalTime& a, const LocalTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

}  // namespace

// The remainder keeps the text to two digits, so it fits the buffer with its terminator.
std::string two_digits(unsigned n) {
  char text[4];
  std::snprintf(text, sizeof text, "%02u", n % 100);
  return text;
}

std::int64_t snooze_end(SnoozeLength length, const WallTime& now) {
  switch (length) {
    case SnoozeLength::OneHour: return now.utc_ms + kHourMs;
    case SnoozeLength::FourHours: return now.utc_ms + 4 * kHourMs;
    case SnoozeLength::UntilMorning: break;
  }
  LocalTime morning = local_time(now.utc_ms, now.offset_minutes);
  // At 23:30 the snooze ends at 08:00 the next day, at 02:00 at 08:00 the same day. The day may
  // pass the end of the month here, so utc_ms_of has to carry it over.
  if (morning.hour >= kNightEndsHour) ++morning.day;
  morning.hour = kMorningHour;
  morning.minute = 0;
  return utc_ms_of(morning, now.offset_minutes);
}

bool is_snoozed(const Account& account, const WallTime& now) {
  return account.snooze_until && now.utc_ms >= 0 && *account.snooze_until > static_cast<std::uint64_t>(now.utc_ms);
}

std::string snooze_label(std::uint64_t until_ms, const WallTime& now) {
  // Moments beyond the year 292 million do not fit the clock's type; none is real.
  const auto until = static_cast<std::int64_t>(std::min<std::uint64_t>(until_ms, INT64_MAX / 2));
  const LocalTime end = local_time(until, now.offset_minutes);
  std::string label = "Tắt báo đến " + two_digits(end.hour) + ":" + two_digits(end.minute);
  if (!same_day(end, local_time(now.utc_ms, now.offset_minutes))) {
    label += " " + two_digits(end.day) + "/" + two_digits(end.month);
  }
  return label;
}

QuietSpan quiet_span(const QuietHours& quiet) {
  const QuietSpan fallback;
  // Each end falls back on its own: an unusable `from` does not discard a good `to`.
  return {minutes_of_day(quiet.from).value_or(fallback.from), minutes_of_day(quiet.to).value_or(fallback.to)};
}

bool in_quiet_hours(const Config& config, const WallTime& now) {
  if (!config.quiet_hours || !config.quiet_hours->enabled) return false;
  const QuietSpan span = quiet_span(*config.quiet_hours);
  const LocalTime local = local_time(now.utc_ms, now.offset_minutes);
  const int minute = local.hour * 60 + local.minute;
  if (span.from <= span.to) return minute >= span.from && minute < span.to;
  // For 22:00–07:00 the span is 1320 to 420: 23:30 (1410) passes the first test, 06:59 (419) the
  // second, 07:00 (420) neither.
  return minute >= span.from || minute < span.to;
}

std::string quiet_hours_label(const Config& config) {
  const QuietSpan span = quiet_span(config.quiet_hours.value_or(QuietHours{}));
  const auto clock = [](int minutes) { return two_digits(minutes / 60) + ":" + two_digits(minutes % 60); };
  return "Giờ yên lặng (" + clock(span.from) + "–" + clock(span.to) + ")";
}

std::string quiet_summary_title(std::uint32_t messages, std::size_t accounts) {
  return "Trong giờ yên lặng: " + std::to_string(messages) + " tin mới ở " + std::to_string(accounts) + " tài khoản";
}

std::string quiet_summary_text(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string joined = text.empty() ? names[i] : text + ", " + names[i];
    const std::size_t left = names.size() - i - 1;
    const std::string rest = left ? ", và " + std::to_string(left) + " tài khoản khác" : "";
    // A name is taken only if the tail after it fits too, so the shortened text returned here was
    // already measured in the turn before. Code points are counted, not bytes, since accented
    // letters take several bytes in UTF-8.
    if (utf8_to_utf32(joined + rest).size() > kSummaryChars) {
      return text + (text.empty() ? "" : ", ") + "và " + std::to_string(names.size() - i) + " tài khoản khác";
    }
    text = joined;
  }
  return text;
}

}  // namespace brivan
