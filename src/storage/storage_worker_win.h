#pragma once
// The thread that measures the accounts' folders and clears their caches, so
// that a walk through a folder of many gigabytes never holds the window up. It
// works at background priority (processor and disk), one task at a time, and
// posts WM_APP_STORAGE to the main window when a result is ready.
#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "storage/disk_win.h"
#include "storage/profile_move_win.h"

namespace brivan {

// A measurement that takes longer than this stops and keeps the part it has.
inline constexpr std::chrono::seconds kMeasureLimit{60};

struct FolderMeasured {
  std::string id;
  DiskUse use;
};

// Accounts' folders measured, and the free space of their drive afterwards.
struct StorageReport {
  std::vector<FolderMeasured> folders;
  std::optional<FreeSpace> space;
};

struct CachesCleared {
  std::string id;
  CacheClearing done;
};

// The accounts' folders copied to their new place and verified, or not.
struct MoveCopied {
  MoveJournal journal;
  CopyOutcome outcome;
};

// The copy no longer in use emptied, and the journal gone.
using MoveFinished = CopyEmptied;

// A deleted account's folder gone, or not wholly.
struct FolderDeleted {
  std::string id;
  std::filesystem::path folder;
  DWORD error = ERROR_SUCCESS;  // the first that stopped a part of it
};

using StorageResult = std::variant<StorageReport, CachesCleared, MoveCopied, MoveFinished, FolderDeleted>;

void start_storage_worker(HWND main_window);
// At quit: a walk stops at its next folder; a clearing still under way after
// 3 s is left to end with the process.
void stop_storage_worker();

// Queues a measurement of these accounts' folders; ids queued already are not
// measured twice.
void measure_account_folders(const std::vector<std::string>& ids);
void clear_account_caches(const std::string& id);
// The copy of a move, its progress in move_progress().
void copy_account_folders(const MoveJournal& journal);
// After config.json names the copy in use: the copy the journal's step says is
// not in use is emptied, as empty_copy_not_in_use does.
void empty_unused_copy(const MoveJournal& journal);

// Deletes a deleted account's folder, which may hold gigabytes in tens of
// thousands of files.
void delete_account_folder(const std::string& id, const std::filesystem::path& folder);

// The results ready since the last call, oldest first.
std::vector<StorageResult> take_storage_results();

}  // namespace brivan
