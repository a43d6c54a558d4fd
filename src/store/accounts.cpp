#include "store/accounts.h"

#include <algorithm>

namespace brivan {

NewAccountProposal propose_new_account(std::size_t count) { return {"Zalo " + std::to_string(count + 1), count % 8}; }

std::string new_account_id(std::int64_t unix_milliseconds) {
  return "acc" + std::to_string(std::max<std::int64_t>(unix_milliseconds, 0));
}

void remove_account(Config& config, const std::string& id) {
  std::erase_if(config.accounts, [&](const Account& a) { return a.id == id; });
  if (config.selected == id) {
    config.selected = config.accounts.empty() ? std::nullopt : std::optional(config.accounts.front().id);
  }
}

bool is_plain_folder_name(std::string_view id) {
  if (id.empty() || id == "." || id == "..") return false;
  return std::none_of(id.begin(), id.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos;
  });
}

}  // namespace brivan
