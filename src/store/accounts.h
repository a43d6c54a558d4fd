#pragma once
// Adding and removing accounts in the list, without the windows around them.
#include <cstdint>
#include <string>
#include <string_view>

#include "store/config.h"

namespace brivan {

// What the add dialog proposes when there are `count` accounts already.
struct NewAccountProposal {
  std::string name;
  std::uint64_t colour = 0;
};
NewAccountProposal propose_new_account(std::size_t count);

// "acc" and the milliseconds since 1970; a clock before 1970 counts as 0.
std::string new_account_id(std::int64_t unix_milliseconds);

// Removes every account with this id; a selection of it moves to the first
// account left, or to nothing.
void remove_account(Config& config, const std::string& id);

// True when the id can name a folder of its own under "profiles": not empty, not
// "." or "..", and without separators, a drive colon or any other character that
// Windows refuses in a file name. Only such a folder is ever deleted.
bool is_plain_folder_name(std::string_view id);

}  // namespace brivan
