#pragma once
// The copy a move makes, file by file: each file's data and named streams
// hashed as they are written, then read back and compared with the source,
// its times and attributes carried over; and how far it has come.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "storage/disk_win.h"

namespace brivan {

// How far a copy has come, written by the storage thread and read by the
// progress window; Cancel is asked through it.
class MoveProgress {
 public:
  struct Snapshot {
    std::string account;  // the account folder being copied
    std::uint64_t files_done = 0, files_total = 0;
    std::uint64_t bytes_done = 0, bytes_total = 0;
  };
  Snapshot snapshot();
  void set(const Snapshot& now);
  void reset();
  std::atomic<bool> cancel{false};

 private:
  std::mutex mutex_;
  Snapshot now_;
};
MoveProgress& move_progress();

// "<what> <path>: <why>", why as Windows' last error says it.
std::string copy_failure(const char* what, const std::filesystem::path& file);

// Copies folders and files, counting them into the progress. Each call returns
// why it stopped (empty when all went well, or when Cancel stopped it).
class TreeCopy {
 public:
  TreeCopy(MoveProgress& progress, MoveProgress::Snapshot totals);
  // The whole tree below `from` into `to`, made as needed.
  std::string copy_folder(const std::filesystem::path& from, const std::filesystem::path& to,
                          WindowsFolderReader& reader);
  // The file's data, then its named streams (a file from the internet is marked
  // in one, "Zone.Identifier", which makes Office open it in Protected View),
  // its times and its attributes.
  std::string copy_file(const std::filesystem::path& from, const std::filesystem::path& to);
  // The account folder the progress names.
  void set_account(const std::string& account);

 private:
  std::string copy_data(const std::filesystem::path& from, const std::filesystem::path& to);

  MoveProgress& progress_;
  MoveProgress::Snapshot now_;
  std::vector<unsigned char> buffer_;
};

// The files and bytes below the folder, for the progress bar.
MoveProgress::Snapshot totals_of(WindowsFolderReader& reader, const std::filesystem::path& folder);

}  // namespace brivan
