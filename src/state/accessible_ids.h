#pragma once
// The numbers a screen reader holds for the things of the main window. An
// account's keeps to the account while the program runs and is never given to
// another, so a reader holding the number of a deleted account reaches nothing.
#include <map>
#include <string>

namespace brivan {

// The numbers of the things that are always there, and where accounts' begin.
inline constexpr long kAccessibleListId = 1;
inline constexpr long kAccessibleFirstAccountId = 1000;

struct AccessibleIds {
  std::map<std::string, long> accounts;
  long next = kAccessibleFirstAccountId;
  // The account's number, given at first sight.
  long of(const std::string& account) {
    const auto [it, added] = accounts.try_emplace(account, next);
    if (added) ++next;
    return it->second;
  }
};

}  // namespace brivan
