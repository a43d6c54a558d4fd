#include "actions/account_menu_win.h"

#include "actions/account_menu.h"
#include "actions/popup_win.h"
#include "base/file_win.h"
#include "base/wall_time_win.h"
#include "base/wide_win.h"
#include "dialog/account_dialog_win.h"
#include "program/data_dir_win.h"
#include "program/log_win.h"
#include "session/session_commands_win.h"
#include "session/storage_commands_win.h"
#include "state/app_state_win.h"
#include "state/config_saving_win.h"
#include "state/quiet.h"
#include "store/accounts.h"
#include "zalo/user_folders_win.h"

namespace brivan {
namespace {

// The account as it is now, and the window that owns what is shown for it.
struct Found {
  Account account;
  HWND main_window;
  bool has_folder;
};

std::optional<Found> find_account(const std::string& id) {
  auto state = borrow_state();
  if (!state) return std::nullopt;
  const auto index = account_index(state->config.accounts, id);
  if (!index) return std::nullopt;
  return Found{state->config.accounts[*index], state->main_window, has_own_folder(state->config.accounts, id)};
}

}  // namespace

std::optional<ChosenCommand> account_menu(std::size_t index, int x, int y) {
  std::vector<MenuItem> items;
  std::string id;
  HWND main = nullptr;
  {
    auto state = borrow_state();
    if (!state || index >= state->config.accounts.size()) return std::nullopt;
    const Account& account = state->config.accounts[index];
    id = account.id;
    main = state->main_window;
    // Greyed entries are never chosen: the menu returns only enabled ones.
    items = account_menu_items(account, {.has_session = state->sessions.count(account.id) > 0,
                                         .has_picture = state->avatars.find(account.id) != nullptr,
                                         .has_folder = has_own_folder(state->config.accounts, account.id),
                                         .snoozed = is_snoozed(account, wall_now()),
                                         .may_rest = may_rest_now(*state, account.id),
                                         .is_first = index == 0,
                                         .is_last = index + 1 == state->config.accounts.size()});
  }
  // The state is not held while the menu is open: the command finds the account
  // again by its id.
  const Command chosen = popup_menu(main, items, x, y);
  if (chosen == Command::None) return std::nullopt;
  return ChosenCommand{chosen, id};
}

void rename_account(const std::string& id) {
  const auto found = find_account(id);
  if (!found) return;
  const Account& a = found->account;
  const auto chosen = account_dialog(found->main_window, "Đổi tên và màu", a.name, a.color, "Lưu");
  if (!chosen) return;
  run_with_state([id, chosen = *chosen](AppState& state) {
    if (const auto index = account_index(state.config.accounts, id)) {
      state.config.accounts[*index].name = chosen.name;
      state.config.accounts[*index].color = chosen.colour;
      config_changed(state);
    }
    repaint(state);
  });
}

void open_account_folder(const std::string& id) {
  const auto found = find_account(id);
  // Nothing of an account without a folder of its own may touch the disk.
  if (!found || !found->has_folder) return;
  const auto folder = account_dir(id);
  create_folder_tree(folder);
  open_folder(found->main_window, folder);
}

void confirm_and_delete(const std::string& id) {
  const auto found = find_account(id);
  if (!found) return;
  // Only a folder of its own is looked into, and deleted.
  const auto profile = account_dir(id);
  const UserFiles left = found->has_folder ? user_files_in(profile) : UserFiles{};
  const auto downloads = users_downloads();
  FilesInAccount files{left.files, left.bytes, {}};
  // Named for the account where its name can name a folder.
  const std::string& named = is_plain_folder_name(found->account.name) ? found->account.name : id;
  const auto destination = downloads ? *downloads / to_wide("Brivan - " + named) : std::filesystem::path();
  files.destination = from_wide(destination.wstring());
  // Nowhere to move them: the question still names them.
  const bool can_move = files.files > 0 && downloads;
  const int answer = message_box(found->main_window, delete_account_question(found->account.name, files),
                                 (can_move ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONWARNING | MB_DEFBUTTON2);
  if (answer == IDCANCEL || (!can_move && answer != IDYES)) return;
  if (can_move && answer == IDYES) {
    if (const auto error = move_user_files(profile, destination)) {
      log_line(*error);
      message_box(found->main_window, *error + ".\n\nTài khoản chưa bị xóa.", MB_ICONWARNING);
      return;
    }
    log_line("Đã chuyển " + std::to_string(files.files) + " tệp của " + found->account.name + " sang " +
             files.destination);
  }
  run_with_state([id](AppState& state) { delete_account(state, id); });
}

void confirm_and_clear_cache(const std::string& id) {
  std::optional<std::uint64_t> cache_bytes;
  bool running = false;
  {
    auto state = borrow_state();
    if (!state) return;
    if (const auto it = state->disk_use.find(id); it != state->disk_use.end()) cache_bytes = it->second.cache_bytes;
    running = state->sessions.count(id) > 0;
  }
  const auto found = find_account(id);
  // Nothing of an account without a folder of its own may touch the disk.
  if (!found || !found->has_folder) return;
  if (message_box(found->main_window, clear_cache_question(found->account.name, cache_bytes, running),
                  MB_YESNO | MB_ICONQUESTION) != IDYES) {
    return;
  }
  run_with_state([id](AppState& state) { clear_account_cache(state, id); });
}

}  // namespace brivan
