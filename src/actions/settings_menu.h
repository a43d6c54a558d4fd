#pragma once
// What the settings menu offers and the texts behind it. Built here, shown and
// carried out by the Win32 side.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "actions/menu_item.h"

namespace brivan {

// The settings as the menu shows them, read when it opens.
struct SettingsMenuState {
  bool notify = true;
  bool hide_content = false;
  bool close_to_tray = true;
  bool embed = true;
  bool starts_with_windows = false;
  bool quiet_hours = false;
  std::string quiet_hours_label = "Giờ yên lặng (22:00–07:00)";
};

std::vector<MenuItem> settings_menu_items(const SettingsMenuState& state);

// The Windows start-up entry: the program's path in quotes, started in the tray.
std::string run_entry_value(const std::string& program_path);

extern const char kDuplicateNotificationHintText[];
extern const char kNotificationSettingsUri[];
// The "Phím tắt…" box: every shortcut and what it does, and the keys another
// program holds (as their names), which Brivan cannot have meanwhile.
std::string shortcut_help_text(const std::vector<std::string>& refused_keys);
// "Phím tắt Ctrl+K, Ctrl+Tab đang được chương trình khác dùng"
std::string refused_keys_line(const std::vector<std::string>& keys);

// `zalo_exe` is empty while Zalo PC has not been found.
std::string about_text(const std::optional<std::string>& zalo_exe, const std::string& data_dir,
                       const std::string& home_url);
std::string licence_text();

}  // namespace brivan
