#pragma once
// A Brivan started from inside an account's Zalo (an installer received in a
// chat that starts Brivan again) inherits that account's profile variables, and
// would make a new, empty Brivan inside the account's folder. It takes the
// user's own back before anything reads them.
#include <optional>
#include <string>

namespace brivan {

// The account folder the variables named, when they were inherited; nothing
// for a Brivan started as usual, whose environment is left as it is.
std::optional<std::string> take_back_own_profile();

}  // namespace brivan
