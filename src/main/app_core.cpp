/*
 * Looks accounts up by id, first match first, and reports the stored selection only while an
 * account in the list still has that id.
 */
#include "main/app_core.h"

namespace brivan {

std::optional<std::size_t> account_index(const std::vector<Account>& accounts, const std::string& id) {
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    if (accounts[i].id == id) return i;
  }
  return std::nullopt;
}

std::optional<std::string> selected_account_id(const AppCore& core) {
  const auto& selected = core.config.selected;
  if (selected && account_index(core.config.accounts, *selected)) return selected;
  return std::nullopt;
}

}  // namespace brivan
