#include "ui/keyboard_win.h"

#include <optional>

#include "actions/account_menu.h"
#include "actions/account_menu_win.h"
#include "session/session_commands_win.h"
#include "state/app_state_win.h"
#include "ui/quick_switcher_win.h"
#include "ui/shortcuts.h"
#include "ui/sidebar_drag_win.h"
#include "zalo/window_id_win.h"

namespace brivan {
namespace {

bool brivan_in_front(const AppState& state) {
  HWND front = GetForegroundWindow();
  if (!front || !IsWindowEnabled(state.main_window)) return false;
  if (front == state.main_window || GetAncestor(front, GA_ROOTOWNER) == state.main_window) return true;
  // In the attached mode the selected Zalo window is a top-level window of its own.
  for (const auto& [id, session] : state.sessions) {
    if (session.window && to_hwnd(session.window) == front) return true;
  }
  return false;
}

std::optional<std::size_t> selected_index(const AppState& state) {
  const auto id = selected_account_id(state);
  return id ? account_index(state.config.accounts, *id) : std::nullopt;
}

// The screen point beside the selected row, for a menu the keyboard opens.
std::optional<POINT> selected_row_point(const AppState& state, std::size_t index) {
  const auto row = region_of(state.hit_regions, HitTarget::row_of(index));
  if (!row) return std::nullopt;
  POINT at{(row->left + row->right) / 2, (row->top + row->bottom) / 2};
  ClientToScreen(state.main_window, &at);
  return at;
}

}  // namespace

void hold_shortcut_keys(AppState& state) {
  const bool wanted = brivan_in_front(state);
  if (wanted == state.shortcut_keys_held) return;
  if (!wanted) {
    release_shortcut_keys(state);
    return;
  }
  const auto& keys = shortcut_keys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // A key another program holds stays with it; the others still work.
    RegisterHotKey(state.main_window, static_cast<int>(i + 1), keys[i].modifiers | MOD_NOREPEAT, keys[i].key);
  }
  state.shortcut_keys_held = true;
}

void release_shortcut_keys(AppState& state) {
  if (!state.shortcut_keys_held) return;
  for (std::size_t i = 0; i < shortcut_keys().size(); ++i) UnregisterHotKey(state.main_window, static_cast<int>(i + 1));
  state.shortcut_keys_held = false;
}

void on_hot_key(HWND main, WPARAM id) {
  const auto& keys = shortcut_keys();
  if (id == 0 || id > keys.size()) return;
  const Shortcut shortcut = keys[id - 1].shortcut;
  if (shortcut.kind == Shortcut::Kind::QuickSwitcher) {
    open_quick_switcher(main);
    return;
  }
  auto state = borrow_state();
  if (!state) return;
  if (const auto index = shortcut_target(*state, shortcut)) select_account(*state, *index);
}

bool on_sidebar_key(HWND main, WPARAM key) {
  if (key == VK_ESCAPE) return cancel_drag(main);
  std::optional<std::size_t> index;
  std::uint32_t command = 0;
  {
    auto state = borrow_state();
    if (!state || state->config.accounts.empty()) return false;
    const std::size_t n = state->config.accounts.size();
    const auto current = selected_index(*state);
    std::optional<std::size_t> next;
    switch (key) {
      case VK_UP: next = current && *current > 0 ? *current - 1 : 0; break;
      case VK_DOWN: next = current ? std::min(*current + 1, n - 1) : 0; break;
      case VK_HOME: next = 0; break;
      case VK_END: next = n - 1; break;
      case VK_RETURN:
        if (current && !state->sessions.count(state->config.accounts[*current].id)) {
          open_session(*state, state->config.accounts[*current].id);
        }
        break;
      case VK_F2: command = AccountCommand::kRename; break;
      case VK_DELETE: command = AccountCommand::kDelete; break;
      default: return false;
    }
    state->keyboard_cues = true;
    // The focus stays here, so that the next key walks on; the selection repaints.
    if (next) {
      select_account(*state, *next, /*focus_zalo=*/false);
    } else {
      repaint(*state);
    }
    index = current;
  }
  // The dialog and the question run their own loops, without the state held.
  if (command && index) account_command(*index, command);
  return true;
}

void on_keyboard_context_menu(HWND main) {
  std::optional<std::size_t> index;
  std::optional<POINT> at;
  if (auto state = borrow_state()) {
    index = selected_index(*state);
    if (index) at = selected_row_point(*state, *index);
    state->keyboard_cues = true;
  }
  if (!index) return;
  if (!at) {
    RECT r{};
    GetWindowRect(main, &r);
    at = POINT{r.left + 40, r.top + 120};
  }
  account_menu(*index, at->x, at->y);
}

}  // namespace brivan
