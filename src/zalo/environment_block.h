#pragma once
// The environment a launched Zalo gets: the program's own, with the user-profile
// variables pointing into the account's private folder.
#include <string>
#include <utility>
#include <vector>

namespace brivan {

// Set in every Zalo's environment to its account's folder, under the product's
// older name, Quintab: what a launch set before the rename, kept as it is for
// anything that reads it. A Brivan that finds it in its own was started from
// inside a Zalo.
inline constexpr char kProfileVariable[] = "QUINTAB_PROFILE";

// The eight variables that give Zalo its own profile, in the order they apply.
std::vector<std::pair<std::string, std::string>> profile_variables(const std::string& profile);

// From the inherited "NAME=value" entries to a CreateProcessW block: names that
// begin with "=" dropped, names compared and sorted by their upper-cased form,
// the profile variables replacing any inherited spelling, every entry ended by a
// NUL and the block by one more.
std::u16string build_environment_block(const std::vector<std::u16string>& inherited, const std::string& profile);

}  // namespace brivan
