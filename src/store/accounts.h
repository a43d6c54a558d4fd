#pragma once
// Adding and removing accounts in the list, without the windows around them.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/config.h"

namespace brivan {

// What the add dialog proposes when there are `count` accounts already.
struct NewAccountProposal {
  std::string name;
  std::uint64_t colour = 0;
};
NewAccountProposal propose_new_account(std::size_t count);

// "acc" and the milliseconds since 1970 (a clock before 1970 counts as 0), with
// "-2", "-3", … added while an existing id has that name in any letter case.
std::string new_account_id(std::int64_t unix_milliseconds, const std::vector<Account>& existing);

// Removes the account at this index, and only it (a copied row keeps its twin);
// a selection of its id, when no row of that id is left, moves to the first
// account left, or to nothing.
void remove_account_at(Config& config, std::size_t index);

// Moves the account at `from` so that it ends up at index `to` (both within the
// list), the others keeping their order: in the accounts themselves, or in a
// list of their indices (the sidebar's order while a row is dragged).
template <class T>
void move_account(std::vector<T>& list, std::size_t from, std::size_t to) {
  if (from >= list.size() || to >= list.size() || from == to) return;
  const auto first = list.begin();
  if (from < to) {
    std::rotate(first + from, first + from + 1, first + to + 1);
  } else {
    std::rotate(first + to, first + from, first + from + 1);
  }
}

// The name as shown: at most kShownNameLength characters, then "…" (config.json
// keeps what was written). A name of megabytes costs every paint no more than that.
inline constexpr std::size_t kShownNameLength = 256;
std::string shown_name(const std::string& name);

// A selection that names no account falls back to the first account, or to none.
void fix_selection(Config& config);

// True when the id can name a folder of its own under "profiles": not empty, at
// most 64 bytes, not "." or "..", without separators, a drive colon or any other
// character that Windows refuses in a file name, not ending in "." or " " (which
// Windows drops, so "acc1." is the folder of "acc1"), and not a device name
// such as "CON" or "com1.txt", and without a "~" and a digit (a short name
// Windows may have given another folder, as "ACC176~1").
bool is_plain_folder_name(std::string_view id);

// Whether two ids name the same folder: letter case as Windows ignores it in file
// names, or more (a stricter fold only refuses more ids).
bool same_folder_name(std::string_view a, std::string_view b);

// Whether the account with this id may use its folder at all: a plain folder
// name that no other row of the list names too, in any letter case (Windows
// would give them the same folder), whatever the order of the rows. Every row of
// such a collision is without a folder: an account without its own folder is
// never launched, and nothing of it is written, opened or deleted on disk.
bool has_own_folder(const std::vector<Account>& accounts, const std::string& id);

inline constexpr char kUnusableIdMessage[] = "Mã tài khoản không dùng được làm tên thư mục: ";

}  // namespace brivan
