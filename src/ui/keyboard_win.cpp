#include "ui/keyboard_win.h"

#include <optional>
#include <string>
#include <vector>

#include "actions/account_menu_win.h"
#include "program/log_win.h"
#include "state/accessible_tree.h"
#include "state/app_state_win.h"
#include "state/key_focus.h"
#include "state/reader_events_win.h"
#include "ui/command_win.h"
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

// Out of context: Windows posts the event to this thread's message loop.
void CALLBACK on_foreground_changed(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) {
  // A change that finds the state busy is followed as soon as it is free.
  run_with_state([](AppState& state) { hold_shortcut_keys(state); });
}

// Tab and Shift+Tab: the keyboard moves between the sidebar and the buttons, its
// ring shows, and a screen reader hears what now has the focus.
bool on_tab(bool back) {
  auto state = borrow_state();
  if (!state) return false;
  move_key_focus(*state, back);
  state->keyboard_cues = true;
  repaint(*state);
  const AccessibleTree tree = accessible_tree(*state, true);
  for (const auto* nodes : {&tree.rows, &tree.others}) {
    for (const AccessibleNode& n : *nodes) {
      if (n.focused) tell_readers(*state, EVENT_OBJECT_FOCUS, n.id);
    }
  }
  return true;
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
  std::vector<std::string> refused;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // A key another program holds stays with it; the others still work.
    if (!RegisterHotKey(state.main_window, static_cast<int>(i + 1), keys[i].modifiers | MOD_NOREPEAT, keys[i].key)) {
      refused.push_back(key_name(keys[i]));
    }
  }
  if (const auto line = note_refused_keys(state, std::move(refused))) log_line(*line);
  state.shortcut_keys_held = true;
}

void follow_foreground(AppState& state) {
  state.foreground_hook.reset(SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr,
                                              on_foreground_changed, 0, 0, WINEVENT_OUTOFCONTEXT));
}

void release_shortcut_keys(AppState& state) {
  if (!state.shortcut_keys_held) return;
  for (std::size_t i = 0; i < shortcut_keys().size(); ++i) UnregisterHotKey(state.main_window, static_cast<int>(i + 1));
  state.shortcut_keys_held = false;
}

void on_hot_key(WPARAM id) {
  const auto& keys = shortcut_keys();
  if (id == 0 || id > keys.size()) return;
  // What the key means is read once the state is free: a key is never dropped.
  run_with_state([shortcut = keys[id - 1].shortcut](AppState& state) {
    if (const auto command = shortcut_command(state, shortcut))
      run_command(state, command->command, command->account_id);
  });
}

bool on_sidebar_key(HWND main, WPARAM key) {
  if (key == VK_ESCAPE) return cancel_drag(main);
  if (key == VK_TAB) return on_tab(GetKeyState(VK_SHIFT) < 0);
  std::optional<KeyCommand> command;
  if (auto state = borrow_state()) {
    command = main_window_key_command(*state, static_cast<unsigned>(key));
    // The keyboard is used: the selected row shows its focus ring.
    if (command) {
      state->keyboard_cues = true;
      repaint(*state);
    }
  }
  if (!command) return false;
  run_command(command->command, command->account_id);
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
  if (const auto chosen = account_menu(*index, at->x, at->y)) run_command(chosen->command, chosen->account_id);
}

}  // namespace brivan
