#pragma once
// The keyboard shortcuts that switch accounts from anywhere in Brivan's window,
// the embedded Zalo window included, and the account each one leads to.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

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

// The shortcut of exactly these modifiers and key; any other combination is not
// Brivan's and passes on untouched.
std::optional<Shortcut> shortcut_for(unsigned modifiers, unsigned key);

// The account the shortcut selects, by index; none when there is nothing to go to.
std::optional<std::size_t> shortcut_target(const AppCore& core, const Shortcut& shortcut);

}  // namespace brivan
