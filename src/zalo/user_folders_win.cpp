#include "zalo/user_folders_win.h"

#include <shlobj.h>

#include <algorithm>
#include <atomic>

#include "base/file_win.h"
#include "base/junction_buffer.h"
#include "base/long_path_win.h"
#include "base/system_error_win.h"
#include "base/unique_handle_win.h"
#include "base/wide_win.h"

namespace brivan {
namespace {

struct UserFolder {
  const wchar_t* name;
  const KNOWNFOLDERID& id;
};
const UserFolder kUserFolders[] = {
    {L"Desktop", FOLDERID_Desktop},   {L"Documents", FOLDERID_Documents}, {L"Downloads", FOLDERID_Downloads},
    {L"Pictures", FOLDERID_Pictures}, {L"Videos", FOLDERID_Videos},       {L"Music", FOLDERID_Music},
};

std::optional<std::filesystem::path> known_folder(const KNOWNFOLDERID& id) {
  PWSTR path = nullptr;
  std::optional<std::filesystem::path> found;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path)) && path && *path) found = path;
  CoTaskMemFree(path);
  return found;
}

// Whether the folder there is a link (the junction made before, or one of the user's).
bool is_link_folder(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Whether the folder holds nothing at all.
bool is_empty_folder(const std::filesystem::path& folder) {
  WIN32_FIND_DATAW found;
  unique_hfind find(FindFirstFileW(long_form(folder / L"*").c_str(), &found));
  if (!find) return false;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") return false;
  } while (FindNextFileW(find.get(), &found));
  return true;
}

// A new folder at `link` made a junction to `target`; Windows' error, or
// ERROR_SUCCESS. A folder that cannot be made one is taken away again.
DWORD make_junction(const std::filesystem::path& link, const std::filesystem::path& target) {
  const auto buffer = junction_buffer(std::u16string(reinterpret_cast<const char16_t*>(target.c_str())));
  if (buffer.empty()) return ERROR_FILENAME_EXCED_RANGE;
  if (!CreateDirectoryW(long_form(link).c_str(), nullptr)) return GetLastError();
  DWORD error = ERROR_SUCCESS;
  {
    unique_hfile folder(CreateFileW(long_form(link).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    DWORD returned = 0;
    if (!folder || !DeviceIoControl(folder.get(), FSCTL_SET_REPARSE_POINT, const_cast<std::uint8_t*>(buffer.data()),
                                    static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr)) {
      error = GetLastError();
    }
  }
  if (error != ERROR_SUCCESS) RemoveDirectoryW(long_form(link).c_str());
  return error;
}

// The files and bytes below the folder, links left out.
void count_files(const std::filesystem::path& folder, UserFiles& into) {
  WIN32_FIND_DATAW found;
  unique_hfind find(FindFirstFileW(long_form(folder / L"*").c_str(), &found));
  if (!find) return;
  do {
    const std::wstring name = found.cFileName;
    // A file Windows compressed is a reparse point too, and the user's.
    if (name == L"." || name == L".." || is_link(found)) continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      count_files(folder / name, into);
    } else {
      ++into.files;
      into.bytes += (std::uint64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    }
  } while (FindNextFileW(find.get(), &found));
}

// Moves the tree below `from` into `to` file by file (across drives too);
// the first error, or ERROR_SUCCESS.
DWORD move_tree(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (const DWORD e = create_folder_tree(to)) return e;
  WIN32_FIND_DATAW found;
  unique_hfind find(FindFirstFileW(long_form(from / L"*").c_str(), &found));
  if (!find) return GetLastError();
  DWORD first = ERROR_SUCCESS;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L".." || is_link(found)) continue;
    const DWORD e = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                        ? move_tree(from / name, to / name)
                        : (MoveFileExW(long_form(from / name).c_str(), long_form(to / name).c_str(),
                                       MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH)
                               ? ERROR_SUCCESS
                               : GetLastError());
    if (first == ERROR_SUCCESS) first = e;
  } while (FindNextFileW(find.get(), &found));
  find.reset();
  RemoveDirectoryW(long_form(from).c_str());  // left while a file could not go
  return first;
}

}  // namespace

std::optional<std::string> link_user_folders(const std::filesystem::path& profile) {
  static std::atomic<bool> told{false};
  std::optional<std::string> refused;
  for (const UserFolder& f : kUserFolders) {
    const auto folder = profile / f.name;
    const DWORD attributes = GetFileAttributesW(long_form(folder).c_str());
    if (is_link_folder(attributes)) continue;
    // One the user or Zalo put files in stays theirs, where it is.
    if (attributes != INVALID_FILE_ATTRIBUTES && !is_empty_folder(folder)) continue;
    const auto own = known_folder(f.id);
    DWORD error = ERROR_PATH_NOT_FOUND;
    if (own && (attributes == INVALID_FILE_ATTRIBUTES || RemoveDirectoryW(long_form(folder).c_str()))) {
      error = make_junction(folder, *own);
    }
    if (error == ERROR_SUCCESS) continue;
    if (!refused && !told.exchange(true)) {
      refused = "Không tạo được liên kết từ thư mục " + from_wide(folder.wstring()) +
                " tới thư mục của bạn: " + system_error_text(error) +
                "; tệp Zalo lưu sẽ nằm trong thư mục của tài khoản";
    }
    create_folder_tree(folder);  // Zalo saves somewhere all the same
  }
  return refused;
}

UserFiles user_files_in(const std::filesystem::path& profile) {
  UserFiles out;
  for (const UserFolder& f : kUserFolders) {
    const auto folder = profile / f.name;
    const DWORD attributes = GetFileAttributesW(long_form(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || is_link_folder(attributes)) continue;
    const std::uint64_t before = out.files;
    count_files(folder, out);
    if (out.files > before) out.folders.push_back(from_wide(f.name));
  }
  return out;
}

bool is_user_folder_name(const std::filesystem::path& name) {
  return std::any_of(std::begin(kUserFolders), std::end(kUserFolders), [&](const UserFolder& f) {
    return CompareStringOrdinal(f.name, -1, name.c_str(), -1, TRUE) == CSTR_EQUAL;
  });
}

std::optional<std::filesystem::path> users_downloads() { return known_folder(FOLDERID_Downloads); }

std::optional<std::string> move_user_files(const std::filesystem::path& profile,
                                           const std::filesystem::path& destination) {
  for (const UserFolder& f : kUserFolders) {
    const auto folder = profile / f.name;
    const DWORD attributes = GetFileAttributesW(long_form(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || is_link_folder(attributes) || is_empty_folder(folder)) continue;
    if (const DWORD e = move_tree(folder, destination / f.name)) {
      return "Không chuyển được hết tệp trong " + from_wide(folder.wstring()) + ": " + system_error_text(e);
    }
  }
  return std::nullopt;
}

}  // namespace brivan
