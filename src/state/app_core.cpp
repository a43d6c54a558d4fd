#include "state/app_core.h"

namespace brivan {

std::optional<std::size_t> account_index(const std::vector<Account>& accounts, const std::string& id) {
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    if (accounts[i].id == id) return i;
  }
  return std::nullopt;
}

std::size_t append_account(AppCore& core, const std::string& id, const std::string& name, std::uint64_t colour) {
  auto& accounts = core.config.accounts;
  const std::size_t n = accounts.size();
  accounts.push_back({id, name, colour, true, false});
  // Shows the new row near the bottom of the list; the next paint keeps the
  // scroll within what fits.
  core.scroll = n < 2 ? 0 : static_cast<unsigned>(n - 2);
  return n;
}

std::optional<std::string> selected_account_id(const AppCore& core) {
  const auto& selected = core.config.selected;
  if (selected && account_index(core.config.accounts, *selected)) return selected;
  return std::nullopt;
}

}  // namespace brivan
