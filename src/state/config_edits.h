#pragma once
// config.json edited by hand while Brivan runs: the edit is taken as the user's
// word, as editors and terminals take their settings files.
#include <string>
#include <vector>

#include "state/app_core.h"

namespace brivan {

// Puts the edited configuration in place of the running one, all but the
// display mode, which the caller switches (the windows are hosted anew); a
// change waiting to be written gives way to the edit. Returns the accounts with
// a running Zalo that the edit removed: their sessions are to be stopped, their
// folders left alone.
std::vector<std::string> take_edited_config(AppCore& core, Config edited);

}  // namespace brivan
