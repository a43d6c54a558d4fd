#pragma once
// What the program knows of the accounts' folders on disk, kept up to date from
// the storage thread's reports.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "state/app_core.h"

namespace brivan {

// How often every account's folder is measured again.
inline constexpr std::chrono::minutes kDiskMeasurePeriod{30};

// The accounts with a folder of their own, the only ones measured or cleared.
std::vector<std::string> folder_accounts(const AppCore& core);

// Keeps the sizes and the free space a measurement found; what the user is to
// be told of the free space (a log line, a balloon) is returned.
SpaceNews note_disk_report(AppCore& core, const std::vector<std::pair<std::string, DiskUse>>& folders,
                           const std::optional<FreeSpace>& space);

// The folders of the listed accounts, added up; nothing before the first is measured.
std::optional<DiskUse> disk_total(const AppCore& core);

// An open asked for while the account's caches are to be cleared, or are being
// cleared, waits for the clearing; true when it does.
bool open_after_cleaning(AppCore& core, const std::string& id);

// An open asked for while the accounts' folders are being moved waits for the
// move; true when it does.
bool open_after_move(AppCore& core, const std::string& id);

// "Đã dọn 340 MB", with the files left in use when there were any.
std::string cleared_text(std::uint64_t freed_bytes, std::size_t skipped_files);

}  // namespace brivan
