#include "ui/command_win.h"

#include <utility>

#include "actions/account_menu_win.h"
#include "actions/add_account_win.h"
#include "actions/avatar_commands_win.h"
#include "actions/move_data_win.h"
#include "actions/quit_win.h"
#include "actions/settings_menu_win.h"
#include "base/ui_tasks_win.h"
#include "base/wall_time_win.h"
#include "session/session_commands_win.h"
#include "state/app_state_win.h"
#include "state/commands.h"
#include "store/log_win.h"
#include "ui/quick_switcher_win.h"
#include "ui/ui_win.h"

namespace brivan {
namespace {

void run_posted(Command command, const std::string& id);

class WindowsCommandDesk : public CommandDesk {
 public:
  explicit WindowsCommandDesk(AppState& state) : state_(state) {}

  void select(std::size_t index, bool focus_zalo) override { select_account(state_, index, focus_zalo); }
  void launch(const std::string& id) override { open_session(state_, id); }
  void stop(const std::string& id) override { stop_session(state_, id); }
  void reattach(const std::string& id) override { reattach_session(state_, id); }
  void set_display_mode(bool embedded) override { brivan::set_display_mode(state_, embedded); }
  void show_main_window() override { brivan::show_main_window(state_); }
  void lay_out() override {
    hide_tooltip(state_);
    layout(state_);
  }
  void repaint() override { brivan::repaint(state_); }
  void config_changed() override { brivan::config_changed(state_); }
  void log(const std::string& line) override { log_line(line); }
  WallTime wall_now() override { return brivan::wall_now(); }
  void post(Command command, const std::string& id) override {
    post_ui_task([command, id] { run_posted(command, id); });
  }

 private:
  AppState& state_;
};

// The settings menu opens just below its button, or at the pointer when the
// button is not on the screen.
void open_settings_menu() {
  POINT at{};
  GetCursorPos(&at);
  if (auto state = borrow_state()) {
    if (const auto button = region_of(state->hit_regions, HitTarget::button_of(Command::Settings))) {
      at = {button->left, button->bottom + 4};
      ClientToScreen(state->main_window, &at);
    }
  }
  run_command(settings_menu(at.x, at.y));
}

void run_posted(Command command, const std::string& id) {
  switch (command) {
    case Command::Rename: rename_account(id); break;
    case Command::ChangePicture: change_avatar(id); break;
    case Command::ResetPicture: reset_avatar(id); break;
    case Command::OpenAccountFolder: open_account_folder(id); break;
    case Command::ClearCache: confirm_and_clear_cache(id); break;
    case Command::Delete: confirm_and_delete(id); break;
    case Command::AddAccount: add_account(); break;
    case Command::Settings: open_settings_menu(); break;
    case Command::MoveAccountFolders: move_account_folders(); break;
    case Command::QuickSwitcher:
      if (HWND main = borrowed_main_window()) open_quick_switcher(main);
      break;
    case Command::Quit: quit_app(); break;
    default: run_program_command(borrowed_main_window(), command); break;
  }
}

}  // namespace

void run_command(AppState& state, Command command, const std::string& account_id) {
  WindowsCommandDesk desk(state);
  run_command(state, desk, command, account_id);
}

void run_command(Command command, const std::string& account_id) {
  if (command == Command::None) return;
  run_with_state([command, account_id](AppState& state) { run_command(state, command, account_id); });
}

}  // namespace brivan
