#pragma once
// What the account menu offers for one account, and the questions it asks.
#include <cstdint>
#include <optional>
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
  // "Cho nghỉ ngay" may rest it now.
  bool may_rest = false;
  // Where it stands in the list: the first cannot move up, the last not down.
  bool is_first = false;
  bool is_last = false;
};

std::vector<MenuItem> account_menu_items(const Account& account, const AccountMenuState& state);

// The user's files Zalo saved inside the account's folder (received files,
// "Save as"), which a deletion would take with it.
struct FilesInAccount {
  std::uint64_t files = 0, bytes = 0;
  std::string destination;  // where they can go first: in the user's Downloads
};

// The question before "Xóa tài khoản…". With files in the account's folder it
// names them and is answered Yes (move them, then delete), No (delete them
// too) or Cancel.
std::string delete_account_question(const std::string& name, const FilesInAccount& files = {});

// What "Dọn bộ nhớ đệm…" asks: what it frees (as last measured, when it was)
// and what it keeps, and, for a running account, whether to stop it for that.
std::string clear_cache_question(const std::string& name, std::optional<std::uint64_t> cache_bytes, bool running);

}  // namespace brivan
