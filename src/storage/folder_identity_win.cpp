#include "storage/folder_identity_win.h"

#include <optional>
#include <string>

#include "base/unique_handle_win.h"

namespace brivan {
namespace {

// What the disk knows a file or folder by; nothing when it is not there.
struct DiskIdentity {
  DWORD volume, high, low;
  bool operator==(const DiskIdentity&) const = default;
};

unique_hfile open_to_look(const std::filesystem::path& path) {
  return unique_hfile(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

std::optional<DiskIdentity> disk_identity(const std::filesystem::path& path) {
  const unique_hfile opened = open_to_look(path);
  BY_HANDLE_FILE_INFORMATION info{};
  if (!opened || !GetFileInformationByHandle(opened.get(), &info)) return std::nullopt;
  return DiskIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// The path as the disk has it, every link, junction and substituted drive in it
// followed; a part not made yet is kept as written below the part that is.
std::filesystem::path real_path(const std::filesystem::path& path) {
  std::filesystem::path rest;
  for (std::filesystem::path at = path;; at = at.parent_path()) {
    if (const unique_hfile opened = open_to_look(at)) {
      std::wstring real(32768, L'\0');
      const DWORD n = GetFinalPathNameByHandleW(opened.get(), real.data(), static_cast<DWORD>(real.size()),
                                                FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
      if (n == 0 || n >= real.size()) return path;
      real.resize(n);
      return rest.empty() ? std::filesystem::path(real) : std::filesystem::path(real) / rest;
    }
    if (at == at.parent_path() || at.parent_path().empty()) return path;
    rest = rest.empty() ? at.filename() : at.filename() / rest;
  }
}

// Whether `folder` or a folder it is in is `other`.
bool within(const std::filesystem::path& folder, const DiskIdentity& other) {
  for (std::filesystem::path at = real_path(folder);; at = at.parent_path()) {
    if (disk_identity(at) == other) return true;
    if (at == at.parent_path() || at.parent_path().empty()) return false;
  }
}

}  // namespace

FolderPlace folder_place(const std::filesystem::path& current, const std::filesystem::path& target) {
  const auto c = disk_identity(current), t = disk_identity(target);
  if (c && t && *c == *t) return FolderPlace::Same;
  // A target not made yet is inside wherever its nearest existing parent is.
  if (c && within(target, *c)) return FolderPlace::Inside;
  if (t && within(current, *t)) return FolderPlace::Around;
  return FolderPlace::Apart;
}

}  // namespace brivan
