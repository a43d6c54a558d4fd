/*
 * Keeps the account list and its selection consistent, and decides which ids may name a folder.
 * Ids are compared in two ways: exactly, when the selection is matched to a row, and in upper
 * case, when the question is whether two ids would share a folder. No state is kept between calls;
 * changes go into the Config passed in.
 */
#include "store/accounts.h"

#include <algorithm>
#include <iterator>

#include "base/unicode.h"

namespace brivan {

// With 8 accounts this gives "Zalo 9" and colour 0 again.
NewAccountProposal propose_new_account(std::size_t count) { return {"Zalo " + std::to_string(count + 1), count % 8}; }

namespace {

constexpr std::size_t kMaxIdBytes = 64;

bool is_device_name(std::string_view id) {
  // Windows reserves these names whatever the extension and the trailing spaces.
  std::string stem = unicode_upper(id.substr(0, id.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  static constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  if (std::find(std::begin(kDevices), std::end(kDevices), stem) != std::end(kDevices)) return true;
  if (!stem.starts_with("COM") && !stem.starts_with("LPT")) return false;
  // "COM10" leaves "10" here, which matches nothing below, so it stays an ordinary name.
  const std::string_view number = std::string_view(stem).substr(3);
  // COM0 to COM9, and the superscript digits ¹ ² ³ that Windows also accepts.
  return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\u00B9" || number == "\u00B2" ||
         number == "\u00B3";
}

bool account_listed(const std::vector<Account>& accounts, const std::string& id) {
  return std::any_of(accounts.begin(), accounts.end(), [&](const Account& a) { return a.id == id; });
}

}  // namespace

std::string shown_name(const std::string& name) {
  // Counts lead bytes: continuation bytes (10xxxxxx) belong to the character before.
  std::size_t characters = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;
    // The count is compared before it grows, so the cut falls on the lead byte of character 257
    // and no character is split; a name of exactly 256 comes back whole.
    if (characters++ == kShownNameLength) return name.substr(0, i) + "…";
  }
  return name;
}

bool same_folder_name(std::string_view a, std::string_view b) { return unicode_upper(a) == unicode_upper(b); }

std::string new_account_id(std::int64_t unix_milliseconds, const std::vector<Account>& existing) {
  const std::string base = "acc" + std::to_string(std::max<std::int64_t>(unix_milliseconds, 0));
  const auto taken = [&](const std::string& id) {
    return std::any_of(existing.begin(), existing.end(), [&](const Account& a) { return same_folder_name(a.id, id); });
  };
  std::string id = base;
  // With "acc5" and "ACC5-2" listed, a time of 5 gives "acc5-3".
  for (int n = 2; taken(id); ++n) id = base + "-" + std::to_string(n);
  return id;
}

void remove_account_at(Config& config, std::size_t index) {
  if (index >= config.accounts.size()) return;
  // Copied first, because the erase destroys the row that holds it.
  const std::string id = config.accounts[index].id;
  config.accounts.erase(config.accounts.begin() + static_cast<std::ptrdiff_t>(index));
  if (config.selected == id && !account_listed(config.accounts, id)) {
    config.selected = config.accounts.empty() ? std::nullopt : std::optional(config.accounts.front().id);
  }
}

void fix_selection(Config& config) {
  if (config.selected && account_listed(config.accounts, *config.selected)) return;
  if (config.accounts.empty()) {
    config.selected.reset();
  } else {
    config.selected = config.accounts.front().id;
  }
}

bool is_plain_folder_name(std::string_view id) {
  if (id.empty() || id.size() > kMaxIdBytes || id.back() == '.' || id.back() == ' ' || is_device_name(id)) {
    return false;
  }
  // "ACC176~1" may be the short name Windows gives another account's folder.
  for (std::size_t i = 0; i + 1 < id.size(); ++i) {
    if (id[i] == '~' && id[i + 1] >= '0' && id[i + 1] <= '9') return false;
  }
  return std::none_of(id.begin(), id.end(), [](char c) {
    // Without the cast, a signed char would make the bytes of non-ASCII letters negative, and they
    // would be refused as control characters.
    return static_cast<unsigned char>(c) < 0x20 || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos;
  });
}

bool has_own_folder(const std::vector<Account>& accounts, const std::string& id) {
  if (!is_plain_folder_name(id)) return false;
  std::size_t sharing = 0;
  bool listed = false;
  for (const Account& a : accounts) {
    if (!same_folder_name(a.id, id)) continue;
    ++sharing;
    listed = listed || a.id == id;
  }
  // An id not yet listed passes only when no row shares its folder: a single row "ACC1" refuses
  // "acc1", since the exact spelling is not listed.
  return sharing == 0 || (sharing == 1 && listed);
}

}  // namespace brivan
