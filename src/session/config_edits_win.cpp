#include "session/config_edits_win.h"

#include <chrono>

#include "program/data_dir_win.h"
#include "program/log_win.h"
#include "session/session_commands_win.h"
#include "state/app_state_win.h"
#include "state/config_edits.h"
#include "state/placement_win.h"
#include "store/config_store_win.h"

namespace brivan {

void follow_config_edits(AppState& state) {
  const auto now = std::chrono::steady_clock::now();
  // Only a file Brivan has read or written is followed.
  if (state.config_unreadable || !state.config_stamp || now - state.config_checked_at < kConfigCheckPeriod) return;
  state.config_checked_at = now;
  const std::filesystem::path dir = data_dir();
  const std::optional<FileStamp> stamp = config_file_stamp(dir);
  if (!stamp || stamp == state.config_stamp) return;
  EditedConfig edited = read_edited_config(dir);
  if (edited.retry) return;  // held by the editor: looked at again next time
  state.config_stamp = stamp;
  if (!edited.config) return;
  log_line("Đọc lại config.json (sửa từ bên ngoài)");
  const bool embed = edited.config->embed;
  for (const std::string& id : take_edited_config(state, std::move(*edited.config))) stop_session(state, id);
  // Zalos already running keep their folders; the next ones open where the file says.
  use_profiles_dir(state.config.profiles_dir);
  set_display_mode(state, embed);
  reposition_sessions(state);
  repaint(state);
}

}  // namespace brivan
