#include "program/data_dir_win.h"

#include <shlobj.h>
#include <windows.h>

#include <mutex>
#include <optional>
#include <system_error>

#include "base/file_win.h"
#include "base/wide_win.h"

namespace brivan {
namespace {

std::filesystem::path temp_dir() {
  // GetTempPath2W is missing on older Windows 10 builds and on Wine 8.
  using GetTempPath2Fn = DWORD(WINAPI*)(DWORD, LPWSTR);
  static const auto get_temp_path2 = reinterpret_cast<GetTempPath2Fn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetTempPath2W")));
  wchar_t buffer[MAX_PATH + 1] = {};
  const DWORD n = get_temp_path2 ? get_temp_path2(MAX_PATH + 1, buffer) : GetTempPathW(MAX_PATH + 1, buffer);
  return std::filesystem::path(std::wstring(buffer, n > MAX_PATH ? 0 : n));
}

// The user's local application data folder as the profile names it, whether or
// not the environment says so.
std::optional<std::filesystem::path> known_local_app_data() {
  PWSTR path = nullptr;
  std::optional<std::filesystem::path> found;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DONT_VERIFY, nullptr, &path)) && path && *path) {
    found = std::filesystem::path(path);
  }
  CoTaskMemFree(path);
  return found;
}

DWORD attributes(const std::filesystem::path& p) { return GetFileAttributesW(p.c_str()); }

}  // namespace

DataDirBase data_dir_base() {
  if (auto local = environment_variable(L"LOCALAPPDATA")) return {*local, false};
  // A program started with a trimmed environment still has a profile; the
  // temporary folder, which Windows' storage clean-up may empty, is the last resort.
  if (auto known = known_local_app_data()) return {*known, false};
  return {temp_dir(), true};
}

std::filesystem::path resolve_data_dir(const std::filesystem::path& base) {
  const std::filesystem::path current = base / L"Brivan";
  const std::filesystem::path old = base / L"Quintab";
  if (attributes(current) == INVALID_FILE_ATTRIBUTES) {
    const DWORD old_attributes = attributes(old);
    if (old_attributes != INVALID_FILE_ATTRIBUTES && (old_attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      // A file open inside the old folder blocks the rename; then the old folder
      // serves this run and the next start tries again.
      if (!MoveFileExW(old.c_str(), current.c_str(), 0)) return old;
    }
  }
  std::error_code ignored;
  std::filesystem::create_directories(current, ignored);
  return current;
}

namespace {

// The base folder, looked up once for the whole process.
const DataDirBase& process_base() {
  // Never destroyed: the detached watcher thread may log while the process exits.
  static const DataDirBase* const base = new DataDirBase(data_dir_base());
  return *base;
}

}  // namespace

const std::filesystem::path& data_dir() {
  static const std::filesystem::path* const dir = new std::filesystem::path(resolve_data_dir(process_base().folder));
  return *dir;
}

bool data_dir_is_temporary() { return process_base().temporary; }

namespace {

// Set on the UI thread (at start, after a move) and read on every thread.
std::mutex& moved_profiles_lock() {
  static std::mutex m;
  return m;
}
std::optional<std::filesystem::path>& moved_profiles() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}

}  // namespace

std::filesystem::path default_profiles_dir() { return data_dir() / L"profiles"; }

void use_profiles_dir(const std::optional<std::string>& configured) {
  const std::lock_guard lock(moved_profiles_lock());
  moved_profiles() = configured ? std::optional(std::filesystem::path(to_wide(*configured))) : std::nullopt;
}

std::filesystem::path profiles_dir() {
  {
    const std::lock_guard lock(moved_profiles_lock());
    if (moved_profiles()) return *moved_profiles();
  }
  return default_profiles_dir();
}

std::filesystem::path account_dir(const std::string& id) { return profiles_dir() / to_wide(id); }

std::filesystem::path avatar_path(const std::string& id) { return account_dir(id) / L"avatar.png"; }

}  // namespace brivan
