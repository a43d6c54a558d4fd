#pragma once
// What the account menu offers for one account, and the deletion question.
#include <string>
#include <vector>

#include "actions/menu_item.h"
#include "store/config.h"

namespace brivan {

// What the menu needs to know of the account beyond its settings.
struct AccountMenuState {
  bool has_session = false;
  bool has_picture = false;
  // False for an id that cannot name a folder: its picture and folder commands
  // are greyed, since nothing of it may touch the disk.
  bool has_folder = true;
  bool snoozed = false;
  // Where it stands in the list: the first cannot move up, the last not down.
  bool is_first = false;
  bool is_last = false;
};

std::vector<MenuItem> account_menu_items(const Account& account, const AccountMenuState& state);

std::string delete_account_question(const std::string& name);

}  // namespace brivan
