#pragma once
// The settings and the accounts, as kept in config.json.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brivan {

struct Account {
  std::string id;
  std::string name;
  // An index into the account palette; only the value modulo 8 matters, but the
  // stored number is written back as it was read.
  std::uint64_t color = 0;
  bool autostart = true;
  bool muted = false;
  // Balloons stay off until this moment, in milliseconds since 1970 (UTC). Kept
  // as read, also once past: only the notification rules compare it with the clock.
  std::optional<std::uint64_t> snooze_until{};
  // Resting: the minutes out of view after which its Zalo rests by itself
  // (absent: never), how often a resting one wakes to look for messages (absent:
  // the default), and whether the user keeps it from ever resting. Each is
  // written only when set, so older files are saved back as they were.
  std::optional<std::uint32_t> rest_after_minutes{};
  std::optional<std::uint32_t> check_every_minutes{};
  bool never_rest = false;

  bool operator==(const Account&) const = default;
};

// Hours of the night without balloons or flashing, for every account. The
// times are kept as the user wrote them; the notification rules read them.
struct QuietHours {
  bool enabled = false;
  std::string from = "22:00";
  std::string to = "07:00";

  bool operator==(const QuietHours&) const = default;
};

// The plain settings, each once: its type, its key in config.json (the member's
// name) and its value when the file has none. Config declares them from this
// list, and config.json is read and written through it, in this order, after
// "accounts". A text that may be absent is written as null.
#define BRIVAN_PLAIN_SETTINGS(X)               \
  X(std::optional<std::string>, zalo_path, {}) \
  X(bool, embed, true)                         \
  X(std::optional<std::string>, selected, {})  \
  X(bool, notify, true)                        \
  X(bool, hide_content, false)                 \
  X(bool, close_to_tray, true)                 \
  X(bool, tray_hint_shown, false)              \
  X(bool, sidebar_collapsed, false)

struct Config {
  std::vector<Account> accounts;
#define BRIVAN_DECLARE_SETTING(type, name, initial) type name = initial;
  BRIVAN_PLAIN_SETTINGS(BRIVAN_DECLARE_SETTING)
#undef BRIVAN_DECLARE_SETTING
  // Absent until the user first turns quiet hours on, so older files are saved
  // back as they were.
  std::optional<QuietHours> quiet_hours;
  // Where the accounts' folders are, when the user moved them from the data
  // folder's "profiles"; absent otherwise, so older files are saved back as they were.
  std::optional<std::string> profiles_dir;

  bool operator==(const Config&) const = default;
};

// Minutes since midnight of a 24-hour "HH:MM" (or "H:MM") time, if it is one.
std::optional<int> minutes_of_day(std::string_view text);

// A parse either gives a Config or says what is wrong and where ("dòng L, cột C: …").
struct ConfigParse {
  std::optional<Config> config;
  std::string error;
  // Values of the newer, forgiving keys that were unusable and replaced by their
  // defaults, each a sentence for the log.
  std::vector<std::string> notes{};
};

// When config.json was last written and how large it was, as Brivan last read
// or wrote it: a different one means somebody else wrote it since.
struct FileStamp {
  std::uint64_t write_time = 0;
  std::uint64_t size = 0;
  bool operator==(const FileStamp&) const = default;
};

// A config.json beyond this size is broken, and more of it is never read.
inline constexpr std::size_t kMaxConfigBytes = 8u << 20;
// The longest rest or check-in period an account may set: a week.
inline constexpr std::uint32_t kMaxRestMinutes = 7 * 24 * 60;
// How often a resting account wakes to look for messages, unless it says.
inline constexpr std::uint32_t kDefaultCheckMinutes = 15;

// Reads config.json text. The text must be valid UTF-8 (the caller checks, and
// treats a file that is not as broken). Never
// throws: a text too large, too deeply nested or beyond the memory is broken.
ConfigParse parse_config(std::string_view text);

// The pretty form written to config.json: two-space indentation, LF line ends,
// every key in declaration order, no line end after the final brace. The
// optional snooze and quiet-hour keys are written only while they hold a value.
std::string serialize_config(const Config& config);

}  // namespace brivan
