#include "state/config_edits.h"

#include "store/accounts.h"

namespace brivan {

std::vector<std::string> take_edited_config(AppCore& core, Config edited) {
  std::vector<std::string> gone;
  for (const auto& [id, session] : core.sessions) {
    if (!account_index(edited.accounts, id)) gone.push_back(id);
  }
  edited.embed = core.config.embed;
  core.config = std::move(edited);
  fix_selection(core.config);
  core.saving.dirty = false;
  core.scroll = 0;
  return gone;
}

}  // namespace brivan
