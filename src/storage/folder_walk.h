#pragma once
// What an account's folder holds on disk: its size, found one folder at a time
// so that a long walk can stop and keep what it has, and Chromium's cache
// folders inside it, which Zalo builds again by itself and which can be cleared
// without signing the account out.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brivan {

struct FolderEntry {
  std::filesystem::path name;
  bool folder = false;
  // A file's size on disk (whole clusters); 0 for a folder.
  std::uint64_t bytes = 0;
  // Its length: what a copy writes, however little a compressed or sparse
  // file takes where it is.
  std::uint64_t length = 0;
};

// Reads folders. Brivan.exe passes the Win32 one; tests pass a scripted tree.
class FolderReader {
 public:
  virtual ~FolderReader() = default;
  // A folder's entries, without links to other places (a link to a folder is
  // not followed, so nothing is counted twice or outside); nothing when the
  // folder cannot be read.
  virtual std::optional<std::vector<FolderEntry>> entries(const std::filesystem::path& folder) = 0;
};

struct DiskUse {
  std::uint64_t bytes = 0;
  // Of those, in Chromium's cache folders.
  std::uint64_t cache_bytes = 0;
  // False when the walk stopped before the end: `bytes` is then a lower bound.
  bool complete = true;
  // The files' lengths, what a copy of them needs.
  std::uint64_t length = 0;
  bool operator==(const DiskUse&) const = default;
};

// Adds up every file below `root`, asking `keep_going` before each folder is
// read; when it says no, the part found so far is kept and marked incomplete.
// A folder that cannot be read counts nothing.
DiskUse measure_folder(FolderReader& reader, const std::filesystem::path& root,
                       const std::function<bool()>& keep_going);

// Chromium's cache folders below the account's folder `root`: "Cache", "Code
// Cache", "GPUCache", "DawnCache", "ShaderCache" and "Service
// Worker\CacheStorage", only under its AppData and only in a folder that
// Chromium keeps a profile in (its "Preferences" file beside one of its storage
// folders: "Local Storage", "IndexedDB", "Session Storage", "Network"), so that
// no folder of the user's or of Zalo's own with such a name is ever taken.
std::vector<std::filesystem::path> cache_folders(FolderReader& reader, const std::filesystem::path& root);

// "2,3 GB" when complete, "≥ 12,0 GB" for the part a walk that stopped found.
std::string disk_use_text(const DiskUse& use);

}  // namespace brivan
