#pragma once
// What the account menu offers for one account, and the deletion question.
#include <cstdint>
#include <string>
#include <vector>

#include "actions/menu_item.h"
#include "store/config.h"

namespace brivan {

struct AccountCommand {
  enum : std::uint32_t {
    kOpenOrRestart = 1,
    kStop = 2,
    kRename = 3,
    kToggleAutostart = 4,
    kOpenFolder = 5,
    kDelete = 6,
    kToggleMuted = 7,
    kChangePicture = 8,
    kResetPicture = 9,
  };
};

std::vector<MenuItem> account_menu_items(const Account& account, bool has_session, bool has_picture);

std::string delete_account_question(const std::string& name);

}  // namespace brivan
