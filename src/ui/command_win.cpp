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
#include "links.h"
#include "program/log_win.h"
#include "session/session_commands_win.h"
#include "state/app_state_win.h"
#include "state/commands.h"
#include "state/config_saving_win.h"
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
  void rest(const std::string& id) override { rest_session(state_, id, RestReason::ByUser); }
  void reattach(const std::string& id) override { reattach_session(state_, id); }
  void set_display_mode(bool embedded) override { brivan::set_display_mode(state_, embedded); }
  void show_main_window() override { brivan::show_main_window(state_); }
  void place_pane() override {
    hide_tooltip(state_);
    brivan::place_pane(state_);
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
  // The borrow ends with this block, before the menu opens, so handlers that run while the menu is
  // up can take the state.
  if (auto state = borrow_state()) {
    if (const auto button = region_of(state->hit_regions, HitTarget::button_of(Command::Settings))) {
      // Client coordinates: the button's left edge, 4 pixels below its bottom. They replace the
      // pointer's position and are then turned into screen ones.
      at = {button->left, button->bottom + 4};
      ClientToScreen(state->main_window, &at);
    }
  }
  run_command(settings_menu(at.x, at.y));
}

// How each posted command runs, from the message loop without the state held;
// which commands are posted is the command table's to say.
struct PostedHandler {
  Command command;
  void (*run)(const std::string& account_id);
};

const PostedHandler kPostedHandlers[] = {
    {Command::Rename, rename_account},
    {Command::ChangePicture, change_avatar},
    {Command::ResetPicture, reset_avatar},
    {Command::OpenAccountFolder, open_account_folder},
    {Command::ClearCache, confirm_and_clear_cache},
    {Command::Delete, confirm_and_delete},
    {Command::AddAccount, [](const std::string&) { add_account(); }},
    {Command::Settings, [](const std::string&) { open_settings_menu(); }},
    {Command::QuickSwitcher,
     [](const std::string&) {
       if (HWND main = borrowed_main_window()) open_quick_switcher(main);
     }},
    {Command::Quit, [](const std::string&) { quit_app(); }},
    {Command::ToggleStartWithWindows, [](const std::string&) { toggle_startup_entry(); }},
    {Command::DuplicateNotificationHint, [](const std::string&) { show_duplicate_notification_hint(); }},
    {Command::Shortcuts, [](const std::string&) { show_shortcuts(); }},
    {Command::ChooseZaloExe, [](const std::string&) { choose_zalo_exe(); }},
    {Command::OpenDataFolder, [](const std::string&) { open_data_folder(); }},
    {Command::MoveAccountFolders, [](const std::string&) { move_account_folders(); }},
    {Command::DownloadZalo, [](const std::string&) { open_page(BRIVAN_ZALO_DOWNLOAD_URL); }},
    {Command::CheckForUpdate, [](const std::string&) { open_page(BRIVAN_UPDATE_URL); }},
    {Command::HomePage, [](const std::string&) { open_page(BRIVAN_HOME_URL); }},
    {Command::Donate, [](const std::string&) { open_page(BRIVAN_DONATE_URL); }},
    {Command::Licence, [](const std::string&) { show_licence(); }},
    {Command::About, [](const std::string&) { show_about(); }},
};

void run_posted(Command command, const std::string& id) {
  for (const PostedHandler& h : kPostedHandlers) {
    if (h.command == command) return h.run(id);
  }
  log_line("Lệnh " + std::to_string(static_cast<int>(command)) + " không có cách chạy sau");
}

}  // namespace

void run_command(AppState& state, Command command, const std::string& account_id) {
  WindowsCommandDesk desk(state);
  run_command(state, desk, command, account_id);
}

void run_command(Command command, const std::string& account_id) {
  if (command == Command::None) return;
  // Busy means later: the handler holding the state let a nested loop run this
  // (a menu, a dialog, a synchronous message), and the command waits for it to
  // finish. The log says so, for a command that seemed to come late.
  if (app_state_cell().busy())
    log_line("Lệnh " + std::to_string(static_cast<int>(command)) + " chờ đến khi xong việc đang làm");
  run_with_state([command, account_id](AppState& state) { run_command(state, command, account_id); });
}

}  // namespace brivan
