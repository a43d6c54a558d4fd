#pragma once
// The disk as the storage thread sees it: folders read with their files' sizes
// on disk, the free space of a drive, and Chromium's caches cleared file by file.
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "storage/folder_walk.h"
#include "storage/free_space.h"
#include "storage/profile_move.h"

namespace brivan {

// Reads folders with FindFirstFileEx; each file counts the clusters it takes
// (what it was compressed to, when it was). Links (junctions, symbolic links,
// to folders or to files) are left out, and noted.
class WindowsFolderReader : public FolderReader {
 public:
  // `volume_of`: a path on the drive whose cluster size the sizes are rounded to.
  explicit WindowsFolderReader(const std::filesystem::path& volume_of);
  std::optional<std::vector<FolderEntry>> entries(const std::filesystem::path& folder) override;
  // The links met so far, in the order met.
  const std::vector<std::filesystem::path>& links() const { return links_; }

 private:
  std::uint64_t cluster_ = 4096;
  std::vector<std::filesystem::path> links_;
};

// The kind and file system of the drive that holds `folder` (or its nearest
// existing parent).
TargetDrive drive_of(const std::filesystem::path& folder);

// The free space of the drive that holds `folder` (or its nearest existing parent).
std::optional<FreeSpace> free_space_at(const std::filesystem::path& folder);

struct CacheClearing {
  std::uint64_t freed_bytes = 0;
  // Files in use by another program, left where they were.
  std::size_t skipped_files = 0;
};

// Deletes Chromium's cache folders below `root`, every file that can be, and
// the folders left empty.
CacheClearing clear_caches(const std::filesystem::path& root);

}  // namespace brivan
