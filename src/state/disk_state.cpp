#include "state/disk_state.h"

#include <algorithm>

#include "store/accounts.h"
#include "zalo/meter.h"

namespace brivan {

std::vector<std::string> folder_accounts(const AppCore& core) {
  std::vector<std::string> ids;
  for (const Account& a : core.config.accounts) {
    if (has_own_folder(core.config.accounts, a.id)) ids.push_back(a.id);
  }
  return ids;
}

SpaceNews note_disk_report(AppCore& core, const std::vector<std::pair<std::string, DiskUse>>& folders,
                           const std::optional<FreeSpace>& space) {
  for (const auto& [id, use] : folders) core.disk_use[id] = use;
  if (!space) return {};
  SpaceNews news = space_news(core.space_level, *space);
  core.space_level = space_level(space->free_bytes);
  core.free_space = space;
  return news;
}

std::optional<DiskUse> disk_total(const AppCore& core) {
  std::optional<DiskUse> total;
  for (const Account& a : core.config.accounts) {
    const auto it = core.disk_use.find(a.id);
    if (it == core.disk_use.end()) continue;
    if (!total) total.emplace();
    total->bytes += it->second.bytes;
    total->cache_bytes += it->second.cache_bytes;
    total->length += it->second.length;
    total->complete = total->complete && it->second.complete;
  }
  return total;
}

bool open_after_cleaning(AppCore& core, const std::string& id) {
  const auto it = core.cleaning.find(id);
  if (it == core.cleaning.end()) return false;
  it->second = true;
  return true;
}

bool open_after_move(AppCore& core, const std::string& id) {
  if (!core.moving) return false;
  auto& reopen = core.moving->reopen;
  if (std::find(reopen.begin(), reopen.end(), id) == reopen.end()) reopen.push_back(id);
  return true;
}

std::string cleared_text(std::uint64_t freed_bytes, std::size_t skipped_files) {
  std::string text = "Đã dọn " + memory_text(freed_bytes);
  if (skipped_files) text += "\n\n" + std::to_string(skipped_files) + " tệp đang được dùng nên chưa xóa được.";
  return text;
}

}  // namespace brivan
