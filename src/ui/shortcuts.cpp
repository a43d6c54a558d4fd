#include "ui/shortcuts.h"

#include <algorithm>

#include "actions/settings_menu.h"
#include "state/key_focus.h"

namespace brivan {
namespace {

// The order matters: a hot key's id is its position plus one, both when registered and when
// WM_HOTKEY looks it up, so Ctrl+Tab at position 9 has id 10.
std::vector<ShortcutKey> make_shortcut_keys() {
  std::vector<ShortcutKey> keys;
  for (unsigned n = 0; n < 9; ++n) keys.push_back({kModControl, '1' + n, {Shortcut::Kind::SelectNth, n}});
  keys.push_back({kModControl, kKeyTab, {Shortcut::Kind::Next}});
  keys.push_back({kModControl | kModShift, kKeyTab, {Shortcut::Kind::Previous}});
  keys.push_back({kModControl | kModShift, kKeyU, {Shortcut::Kind::NextUnread}});
  keys.push_back({kModControl, kKeyK, {Shortcut::Kind::QuickSwitcher}});
  return keys;
}

// Either sign is enough: the account's unread flag, or a count above zero.
bool waiting(const AppCore& core, const Account& a) {
  return core.unread_accounts.count(a.id) || unread_count(core, a.id) > 0;
}

}  // namespace

// Built on the first call and unchanged afterwards, so references and hot key ids stay valid.
const std::vector<ShortcutKey>& shortcut_keys() {
  static const std::vector<ShortcutKey> keys = make_shortcut_keys();
  return keys;
}

std::string key_name(const ShortcutKey& k) {
  std::string name;
  if (k.modifiers & kModWin) name += "Win+";
  if (k.modifiers & kModControl) name += "Ctrl+";
  if (k.modifiers & kModAlt) name += "Alt+";
  if (k.modifiers & kModShift) name += "Shift+";
  // Apart from Tab, the key code itself is used as the character, which suits digits and capital
  // letters; another kind of key needs its own name here.
  return name + (k.key == kKeyTab ? std::string("Tab") : std::string(1, static_cast<char>(k.key)));
}

std::optional<std::string> note_refused_keys(AppCore& core, std::vector<std::string> refused) {
  std::vector<std::string> fresh;
  for (const std::string& key : refused) {
    // Compared with the last attempt only: after Ctrl+1, a refusal of Ctrl+1 and Ctrl+K reports
    // just Ctrl+K. A key that was free in between is reported again.
    if (std::find(core.refused_keys.begin(), core.refused_keys.end(), key) == core.refused_keys.end()) {
      fresh.push_back(key);
    }
  }
  core.refused_keys = std::move(refused);
  if (fresh.empty()) return std::nullopt;
  return refused_keys_line(fresh);
}

std::optional<std::size_t> shortcut_target(const AppCore& core, const Shortcut& shortcut) {
  const auto& accounts = core.config.accounts;
  const std::size_t n = accounts.size();
  if (n == 0) return std::nullopt;
  const auto selected_id = selected_account_id(core);
  const std::optional<std::size_t> selected = selected_id ? account_index(accounts, *selected_id) : std::nullopt;
  switch (shortcut.kind) {
    case Shortcut::Kind::SelectNth:
      if (shortcut.nth < n) return shortcut.nth;
      return std::nullopt;
    case Shortcut::Kind::Next: return selected ? (*selected + 1) % n : 0;
    // Adding n first keeps the unsigned value from going below zero: from 0 of 5, (0 + 5 - 1) % 5
    // = 4.
    case Shortcut::Kind::Previous: return selected ? (*selected + n - 1) % n : n - 1;
    case Shortcut::Kind::NextUnread: {
      // From the one after the selected, round to the selected itself last.
      const std::size_t start = selected ? *selected + 1 : 0;
      // With 4 accounts and 2 selected, the order is 3, 0, 1, 2.
      for (std::size_t step = 0; step < n; ++step) {
        const std::size_t i = (start + step) % n;
        if (waiting(core, accounts[i])) return i;
      }
      return std::nullopt;
    }
    case Shortcut::Kind::QuickSwitcher: break;
  }
  return std::nullopt;
}

std::optional<KeyCommand> shortcut_command(const AppCore& core, const Shortcut& shortcut) {
  // Handled before the account lookup, so it works with no accounts at all.
  if (shortcut.kind == Shortcut::Kind::QuickSwitcher) return KeyCommand{Command::QuickSwitcher, {}};
  const auto index = shortcut_target(core, shortcut);
  if (!index) return std::nullopt;
  return KeyCommand{Command::Select, core.config.accounts[*index].id};
}

std::optional<KeyCommand> sidebar_key_command(const AppCore& core, unsigned key) {
  const auto& accounts = core.config.accounts;
  if (accounts.empty()) return std::nullopt;
  const std::size_t n = accounts.size();
  const auto selected_id = selected_account_id(core);
  const std::optional<std::size_t> current = selected_id ? account_index(accounts, *selected_id) : std::nullopt;
  const auto walk_to = [&](std::size_t index) { return KeyCommand{Command::SelectInSidebar, accounts[index].id}; };
  const auto on_selected = [&](Command command) {
    // With nothing selected the result is Command::None, not nullopt, so the key still counts as
    // the sidebar's.
    return KeyCommand{current ? command : Command::None, current ? accounts[*current].id : std::string()};
  };
  switch (key) {
    case kKeyUp: return walk_to(current && *current > 0 ? *current - 1 : 0);
    case kKeyDown: return walk_to(current ? std::min(*current + 1, n - 1) : 0);
    case kKeyHome: return walk_to(0);
    case kKeyEnd: return walk_to(n - 1);
    case kKeyReturn: return on_selected(Command::Open);
    case kKeyF2: return on_selected(Command::Rename);
    case kKeyDelete: return on_selected(Command::Delete);
    default: return std::nullopt;
  }
}

std::optional<KeyCommand> main_window_key_command(AppCore& core, unsigned key) {
  // Without a focused button, Return falls through to open the selected account, and Space has no
  // command.
  if (key == kKeyReturn || key == kKeySpace) {
    if (const auto button = focused_button(core)) return KeyCommand{button->button, button->account};
  }
  const auto command = sidebar_key_command(core, key);
  // A sidebar key takes the keyboard back from the button that had it; other keys leave that focus
  // alone.
  if (command) core.key_focus = {};
  return command;
}

}  // namespace brivan
