#include "session/session_rules.h"

#include <algorithm>

#include "session/ending.h"
#include "state/disk_state.h"
#include "store/accounts.h"

namespace brivan {

bool open_waits(AppCore& core, const std::string& id) {
  // Nothing opens once Brivan is on its way out (a move that ends as it quits
  // would open Zalo again on the folder it was copying).
  if (core.quitting || core.sessions.count(id) || core.preparing.count(id)) return true;
  return open_after_move(core, id) || open_after_cleaning(core, id) || follow_ending(core, id, AfterEnd::Open);
}

std::optional<std::string> launch_refusal(const AppCore& core, const std::string& id, bool profiles_missing) {
  // An id that cannot name a folder of its own would put Zalo's data outside
  // "profiles" or into another account's folder.
  if (!has_own_folder(core.config.accounts, id)) return kUnusableIdMessage + id;
  // A Zalo started on an empty folder there would look signed out, and its data
  // would be split between two places.
  if (profiles_missing && core.config.profiles_dir) {
    return "Không tìm thấy thư mục dữ liệu của các tài khoản: " + *core.config.profiles_dir +
           ". Hãy cắm lại ổ đĩa chứa thư mục này rồi bấm \"Thử lại\".";
  }
  return std::nullopt;
}

void note_stop(AppCore& core, const std::string& id) {
  std::erase(core.autostart_queue, id);
  core.preparing.erase(id);  // its Zalo does not start once its folders are ready
  if (core.zalo_update) std::erase(core.zalo_update->reopen, id);
  core.open_errors.erase(id);
  core.unread_accounts.erase(id);
  core.held_notifications.erase(id);
  // Stopped, it no longer rests: it does not check in again.
  core.resting.erase(id);
  core.rest_held.erase(id);
  core.sign_in_needed.erase(id);
  if (core.check_in && core.check_in->id == id) core.check_in.reset();
}

std::optional<Deletion> note_deletion(AppCore& core, const std::string& id) {
  const auto index = account_index(core.config.accounts, id);
  if (!index) return std::nullopt;
  Deletion d{core.config.accounts[*index].name};
  // An account with a folder of its own is the only row that names the folder;
  // a Zalo still ending holds files in it, and the folder goes once it has.
  d.remove_folder_now = has_own_folder(core.config.accounts, id) && !follow_ending(core, id, AfterEnd::RemoveFolder);
  core.cleaning.erase(id);
  core.disk_use.erase(id);
  core.resting.erase(id);
  core.rest_held.erase(id);
  core.last_in_view.erase(id);
  if (core.check_in && core.check_in->id == id) core.check_in.reset();
  remove_account_at(core.config, *index);
  return d;
}

}  // namespace brivan
