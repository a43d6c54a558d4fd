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

  bool operator==(const Account&) const = default;
};

struct Config {
  std::vector<Account> accounts;
  std::optional<std::string> zalo_path;
  bool embed = true;
  std::optional<std::string> selected;
  bool notify = true;
  bool hide_content = false;
  bool close_to_tray = true;
  bool tray_hint_shown = false;
  bool sidebar_collapsed = false;

  bool operator==(const Config&) const = default;
};

// A parse either gives a Config or says what is wrong and where ("dòng L, cột C: …").
struct ConfigParse {
  std::optional<Config> config;
  std::string error;
};

// A config.json beyond this size is broken, and more of it is never read.
inline constexpr std::size_t kMaxConfigBytes = 8u << 20;

// Reads config.json text. The text must be valid UTF-8 (the caller checks, since
// a file that is not UTF-8 is treated as missing rather than broken). Never
// throws: a text too large, too deeply nested or beyond the memory is broken.
ConfigParse parse_config(std::string_view text);

// The pretty form written to config.json: two-space indentation, LF line ends,
// every key in declaration order, no line end after the final brace.
std::string serialize_config(const Config& config);

}  // namespace brivan
