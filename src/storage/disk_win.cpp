/*
 * Reads folders through the Win32 find calls, answers questions about the drive a path is on, and
 * deletes cache folders. The reader learns the drive's cluster size once, when built, and rounds
 * each file's size up to it. Clearing uses one reader twice: the shared folder walk finds the
 * cache folders through it, then each is listed again and emptied from the bottom up. The two
 * drive queries use no reader and climb from a path towards its root until Windows answers.
 */
#include "storage/disk_win.h"

#include "base/file_win.h"
#include "base/long_path_win.h"
#include "base/unique_handle_win.h"
#include "base/wide_win.h"

namespace brivan {
namespace {

// The drive's root ("C:\", "\\server\share\") for the volume calls.
std::wstring root_of(const std::filesystem::path& path) {
  std::wstring root = path.root_path().wstring();
  if (!root.empty() && root.back() != L'\\') root += L'\\';
  return root;
}

// Rounds up to whole clusters: with 4096-byte clusters, 5000 bytes count as 8192 and an empty file
// as 0. `cluster` must not be zero, as it divides.
std::uint64_t file_bytes_on_disk(const std::filesystem::path& file, const WIN32_FIND_DATAW& found,
                                 std::uint64_t cluster) {
  std::uint64_t bytes = (std::uint64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
  if (found.dwFileAttributes & (FILE_ATTRIBUTE_COMPRESSED | FILE_ATTRIBUTE_SPARSE_FILE)) {
    DWORD high = 0;
    const DWORD low = GetCompressedFileSizeW(long_form(file).c_str(), &high);
    // INVALID_FILE_SIZE can also be the low half of a real size, so only the last error tells a
    // failure, which keeps the length from the listing.
    if (low != INVALID_FILE_SIZE || GetLastError() == NO_ERROR) bytes = (std::uint64_t(high) << 32) | low;
  }
  return (bytes + cluster - 1) / cluster * cluster;
}

// Deletes what is in `folder` and then the folder, going on past files that
// cannot go.
void clear_folder(WindowsFolderReader& reader, const std::filesystem::path& folder, CacheClearing& done) {
  // The listing is complete and its find handle closed before anything is deleted; an open one
  // could keep the folder from being removed. Links are not in it, so their targets are never
  // entered.
  if (const auto entries = reader.entries(folder)) {
    for (const FolderEntry& e : *entries) {
      const auto path = folder / e.name;
      if (e.folder) {
        clear_folder(reader, path, done);
        continue;
      }
      SetFileAttributesW(long_form(path).c_str(), FILE_ATTRIBUTE_NORMAL);  // read-only files refuse deletion
      if (DeleteFileW(long_form(path).c_str())) {
        done.freed_bytes += e.bytes;
      } else {
        ++done.skipped_files;
      }
    }
  }
  RemoveDirectoryW(long_form(folder).c_str());  // fails, rightly, while a skipped file is left in it
}

}  // namespace

// When the drive does not answer, or answers with zeros, `cluster_` keeps its default of 4096, so
// the rounding never divides by zero.
WindowsFolderReader::WindowsFolderReader(const std::filesystem::path& volume_of) {
  DWORD sectors_per_cluster = 0, bytes_per_sector = 0, free_clusters = 0, clusters = 0;
  if (GetDiskFreeSpaceW(root_of(volume_of).c_str(), &sectors_per_cluster, &bytes_per_sector, &free_clusters,
                        &clusters) &&
      sectors_per_cluster && bytes_per_sector) {
    cluster_ = std::uint64_t(sectors_per_cluster) * bytes_per_sector;
  }
}

// Nothing means the folder could not be opened for listing; an empty vector means it held no
// entries but links.
std::optional<std::vector<FolderEntry>> WindowsFolderReader::entries(const std::filesystem::path& folder) {
  WIN32_FIND_DATAW found;
  unique_hfind find(FindFirstFileExW(long_form(folder / L"*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                     nullptr, FIND_FIRST_EX_LARGE_FETCH));
  if (!find) return std::nullopt;
  std::vector<FolderEntry> out;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const bool folder_entry = found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    if (is_link(found)) {
      links_.push_back(folder / name);
      continue;
    }
    const std::uint64_t length = folder_entry ? 0 : (std::uint64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    out.push_back({name, folder_entry, folder_entry ? 0 : file_bytes_on_disk(folder / name, found, cluster_), length});
  } while (FindNextFileW(find.get(), &found));
  return out;
}

TargetDrive drive_of(const std::filesystem::path& folder) {
  TargetDrive drive;
  std::filesystem::path at = folder;
  wchar_t root[MAX_PATH + 1] = {};
  // A volume path can be returned for a folder that does not exist, so the root's attributes are
  // checked as well.
  while (!GetVolumePathNameW(at.c_str(), root, MAX_PATH + 1) || GetFileAttributesW(root) == INVALID_FILE_ATTRIBUTES) {
    if (!at.has_relative_path()) return drive;
    at = at.parent_path();
  }
  switch (GetDriveTypeW(root)) {
    case DRIVE_FIXED: drive.kind = TargetDrive::Kind::Fixed; break;
    case DRIVE_REMOVABLE: drive.kind = TargetDrive::Kind::Removable; break;
    case DRIVE_REMOTE: drive.kind = TargetDrive::Kind::Network; break;
    default: break;
  }
  wchar_t file_system[MAX_PATH + 1] = {};
  if (GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, nullptr, file_system, MAX_PATH + 1)) {
    drive.file_system = from_wide(file_system);
  }
  return drive;
}

std::optional<FreeSpace> free_space_at(const std::filesystem::path& folder) {
  std::filesystem::path at = folder;
  ULARGE_INTEGER free{};
  // The profiles folder is made by the first account's launch.
  while (!GetDiskFreeSpaceExW(at.c_str(), &free, nullptr, nullptr)) {
    // At the bare root there is no parent left to try; without this check the loop would not end.
    if (!at.has_relative_path()) return std::nullopt;
    at = at.parent_path();
  }
  return FreeSpace{from_wide(folder.root_name().wstring()), free.QuadPart};
}

CacheClearing clear_caches(const std::filesystem::path& root) {
  WindowsFolderReader reader(root);
  CacheClearing done;
  // The list is finished before the first deletion, so the walk never meets a half-cleared tree.
  for (const auto& folder : cache_folders(reader, root)) clear_folder(reader, folder, done);
  return done;
}

}  // namespace brivan
