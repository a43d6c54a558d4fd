#pragma once
// The keyboard shortcuts that switch accounts from anywhere in Brivan's window,
// the embedded Zalo window included, and the account each one leads to.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "program/command.h"
#include "state/app_core.h"

namespace brivan {

struct Shortcut {
  enum class Kind { SelectNth, Next, Previous, NextUnread, QuickSwitcher };
  Kind kind;
  std::size_t nth = 0;  // SelectNth: 0 for the first account

  bool operator==(const Shortcut&) const = default;
};

// Modifier bits as RegisterHotKey takes them.
inline constexpr unsigned kModAlt = 0x1, kModControl = 0x2, kModShift = 0x4, kModWin = 0x8;
// Virtual-key codes, as Windows numbers them.
inline constexpr unsigned kKeyTab = 0x09, kKeyK = 0x4B, kKeyU = 0x55;

struct ShortcutKey {
  unsigned modifiers;
  unsigned key;
  Shortcut shortcut;
};

// Every shortcut with its exact key: Ctrl+1 … Ctrl+9, Ctrl+Tab, Ctrl+Shift+Tab,
// Ctrl+Shift+U, Ctrl+K.
const std::vector<ShortcutKey>& shortcut_keys();

// How the key is written for the user: "Ctrl+Shift+Tab", "Ctrl+1".
std::string key_name(const ShortcutKey& key);

// Takes note of the keys another program holds, as their names, at the last
// registration; returns the log line for those newly held, if any.
std::optional<std::string> note_refused_keys(AppCore& core, std::vector<std::string> refused);

// The account the shortcut selects, by index; none when there is nothing to go to.
std::optional<std::size_t> shortcut_target(const AppCore& core, const Shortcut& shortcut);

// A key's command and the account it is for (empty for the whole program).
struct KeyCommand {
  Command command;
  std::string account_id;
  bool operator==(const KeyCommand&) const = default;
};

// What a shortcut asks for: its account selected, or the quick switcher; none
// when there is nothing to go to.
std::optional<KeyCommand> shortcut_command(const AppCore& core, const Shortcut& shortcut);

// Virtual-key codes of the sidebar's keys, as Windows numbers them.
inline constexpr unsigned kKeyReturn = 0x0D, kKeySpace = 0x20, kKeyEnd = 0x23, kKeyHome = 0x24, kKeyUp = 0x26,
                          kKeyDown = 0x28, kKeyDelete = 0x2E, kKeyF2 = 0x71;

// The sidebar's keys while the main window has the focus: the arrows, Home and
// End walk the list (the focus stays in the sidebar), Enter opens the selected
// account, F2 renames it and Delete asks to delete it. None for any other key
// or without accounts; Enter, F2 and Delete without a selection do nothing.
std::optional<KeyCommand> sidebar_key_command(const AppCore& core, unsigned key);

// A key of the main window while it has the keyboard: Space and Enter press the
// button Tab moved to; the sidebar's keys take the keyboard back to the sidebar
// and act there. None for any other key.
std::optional<KeyCommand> main_window_key_command(AppCore& core, unsigned key);

}  // namespace brivan
