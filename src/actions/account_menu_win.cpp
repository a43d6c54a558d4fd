#include "actions/account_menu_win.h"

#include "actions/account_menu.h"
#include "actions/avatar_commands_win.h"
#include "actions/popup_win.h"
#include "base/file_win.h"
#include "base/system_error_win.h"
#include "base/wall_time_win.h"
#include "base/wide_win.h"
#include "dialog/account_dialog_win.h"
#include "session/session_commands_win.h"
#include "state/app_state_win.h"
#include "state/quiet.h"
#include "store/accounts.h"
#include "store/config_store_win.h"
#include "store/data_dir_win.h"
#include "store/log_win.h"

namespace brivan {
namespace {

// What the menu knows of its account; the state is not held while it is open,
// so commands find the account again by index or use the copied id.
struct MenuAccount {
  std::size_t index;
  Account account;
  HWND main_window;
};

void rename_account(const MenuAccount& m) {
  const auto chosen = account_dialog(m.main_window, "Đổi tên và màu", m.account.name, m.account.color, "Lưu");
  if (!chosen) return;
  auto state = borrow_state();
  if (!state) return;
  if (m.index < state->config.accounts.size()) {
    state->config.accounts[m.index].name = chosen->name;
    state->config.accounts[m.index].color = chosen->colour;
  }
  save_config(state->config);
  repaint(*state);
}

void toggle_flag(std::size_t index, bool Account::*flag) {
  auto state = borrow_state();
  if (!state) return;
  if (index < state->config.accounts.size()) {
    Account& a = state->config.accounts[index];
    a.*flag = !(a.*flag);
  }
  save_config(state->config);
  repaint(*state);
}

// Moves the account one place up or down, when it is still where the menu found it.
void move_one(const MenuAccount& m, int step) {
  auto state = borrow_state();
  if (!state) return;
  auto& accounts = state->config.accounts;
  const long long to = static_cast<long long>(m.index) + step;
  if (m.index >= accounts.size() || accounts[m.index].id != m.account.id || to < 0 ||
      to >= static_cast<long long>(accounts.size())) {
    return;
  }
  move_account(accounts, m.index, static_cast<std::size_t>(to));
  save_config(state->config);
  scroll_row_into_view(*state, static_cast<std::size_t>(to));
  repaint(*state);
}

// Snoozes the account from now, or ends its snooze with no length given.
void snooze(std::size_t index, std::optional<SnoozeLength> length) {
  auto state = borrow_state();
  if (!state) return;
  state->wall = wall_now();
  if (index < state->config.accounts.size()) {
    Account& a = state->config.accounts[index];
    if (length) {
      a.snooze_until = static_cast<std::uint64_t>(std::max<std::int64_t>(snooze_end(*length, state->wall), 0));
      log_line("Tạm tắt báo " + a.name + ": " + snooze_label(*a.snooze_until, state->wall));
    } else {
      a.snooze_until.reset();
      log_line("Bật báo lại " + a.name);
    }
  }
  save_config(state->config);
  repaint(*state);
}

void open_account_folder(const MenuAccount& m) {
  const auto folder = account_dir(m.account.id);
  create_folder_tree(folder);
  open_folder(m.main_window, folder);
}

void confirm_and_delete(const MenuAccount& m) {
  if (message_box(m.main_window, delete_account_question(m.account.name), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) !=
      IDYES) {
    return;
  }
  if (auto state = borrow_state()) delete_account(*state, m.account.id);
}

void run_command(std::uint32_t command, const MenuAccount& m) {
  const std::string& id = m.account.id;
  switch (command) {
    case AccountCommand::kOpenOrRestart:
      if (auto state = borrow_state()) {
        restart_session(*state, id);
        select_account(*state, m.index);
      }
      break;
    case AccountCommand::kStop:
      if (auto state = borrow_state()) stop_session(*state, id);
      break;
    case AccountCommand::kRename: rename_account(m); break;
    case AccountCommand::kToggleAutostart: toggle_flag(m.index, &Account::autostart); break;
    case AccountCommand::kOpenFolder: open_account_folder(m); break;
    case AccountCommand::kDelete: confirm_and_delete(m); break;
    case AccountCommand::kToggleMuted: toggle_flag(m.index, &Account::muted); break;
    case AccountCommand::kChangePicture: change_avatar(id); break;
    case AccountCommand::kResetPicture: reset_avatar(id); break;
    case AccountCommand::kMoveUp: move_one(m, -1); break;
    case AccountCommand::kMoveDown: move_one(m, 1); break;
    case AccountCommand::kSnoozeHour: snooze(m.index, SnoozeLength::OneHour); break;
    case AccountCommand::kSnoozeFourHours: snooze(m.index, SnoozeLength::FourHours); break;
    case AccountCommand::kSnoozeUntilMorning: snooze(m.index, SnoozeLength::UntilMorning); break;
    case AccountCommand::kSnoozeEnd: snooze(m.index, std::nullopt); break;
  }
}

}  // namespace

void account_menu(std::size_t index, int x, int y) {
  std::vector<MenuItem> items;
  std::optional<MenuAccount> m;
  if (auto state = borrow_state()) {
    if (index >= state->config.accounts.size()) return;
    const Account& account = state->config.accounts[index];
    m = MenuAccount{index, account, state->main_window};
    // Greyed entries are never chosen: the menu returns only enabled ones.
    items = account_menu_items(account, {.has_session = state->sessions.count(account.id) > 0,
                                         .has_picture = state->avatars.find(account.id) != nullptr,
                                         .has_folder = has_own_folder(state->config.accounts, account.id),
                                         .snoozed = is_snoozed(account, wall_now()),
                                         .is_first = index == 0,
                                         .is_last = index + 1 == state->config.accounts.size()});
  } else {
    return;
  }
  run_command(popup_menu(m->main_window, items, x, y), *m);
}

void account_command(std::size_t index, std::uint32_t command) {
  std::optional<MenuAccount> m;
  if (auto state = borrow_state()) {
    if (index >= state->config.accounts.size()) return;
    m = MenuAccount{index, state->config.accounts[index], state->main_window};
  }
  if (m) run_command(command, *m);
}

void delete_account(AppState& state, const std::string& id) {
  const auto index = account_index(state.config.accounts, id);
  const std::string name = index ? state.config.accounts[*index].name : std::string();
  const bool has_folder = has_own_folder(state.config.accounts, id);
  stop_session(state, id);
  if (has_folder) {
    const auto folder = account_dir(id);
    if (const DWORD e = remove_folder_tree(folder)) {
      log_line("Không xóa hết được " + from_wide(folder.wstring()) + ": " + system_error_text(e));
    }
  }
  state.avatars.remove(id);
  remove_account(state.config, id);
  save_config(state.config);
  log_line("Đã xóa tài khoản " + name + " (" + id + ")");
  reposition_sessions(state);
  repaint(state);
}

}  // namespace brivan
