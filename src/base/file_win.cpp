/*
 * Wraps the Win32 calls for files, folders and environment variables, passing file and folder
 * paths through long_form first. Failures come back as values, either an empty optional, false or
 * a Win32 error code, with ERROR_SUCCESS being zero so that a code can be tested directly. The two
 * folder functions recurse, one up towards the root to create parents and the other down through
 * the contents to delete them. No state is shared between calls.
 */
#include "base/file_win.h"

#include <windows.h>

#include <algorithm>

#include "base/long_path_win.h"
#include "base/unique_handle_win.h"

namespace brivan {

std::optional<std::string> read_file(const std::filesystem::path& path, std::uint64_t max_bytes, unsigned long* error) {
  // Runs while the file handle is still open, so closing it cannot replace the error being
  // reported.
  const auto failed = [error]() -> std::optional<std::string> {
    if (error) *error = GetLastError();
    return std::nullopt;
  };
  // Sharing everything lets other programs go on reading, writing, renaming or deleting the file
  // meanwhile.
  unique_hfile file(CreateFileW(long_form(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return failed();
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.get(), &size)) return failed();
  const std::uint64_t wanted = std::min(static_cast<std::uint64_t>(size.QuadPart), max_bytes);
  // The limit applies to the bytes wanted, not to the file: a 3 GB file read with max_bytes of 256
  // KB passes.
  if (wanted > 0x7FFFFFFF) {
    SetLastError(ERROR_FILE_TOO_LARGE);
    return failed();
  }
  std::string bytes(static_cast<std::size_t>(wanted), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD got = 0;
    if (!ReadFile(file.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got, nullptr)) {
      return failed();
    }
    // The file became shorter after its size was taken; what was read so far is returned as a
    // success.
    if (got == 0) break;
    done += got;
  }
  bytes.resize(done);
  return bytes;
}

bool write_file(const std::filesystem::path& path, std::string_view bytes, bool flush) {
  // CREATE_ALWAYS empties an existing file on opening, and the zero share mode keeps others from
  // opening it until the write ends.
  unique_hfile file(
      CreateFileW(long_form(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  if (!WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
      written != bytes.size()) {
    return false;
  }
  return !flush || FlushFileBuffers(file.get());
}

std::optional<std::wstring> environment_variable(const wchar_t* name) {
  std::wstring value(256, L'\0');
  for (;;) {
    const DWORD n = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    // A variable set to an empty value also gives 0 and so counts as absent.
    if (n == 0) return std::nullopt;
    if (n < value.size()) {
      value.resize(n);
      return value;
    }
    // Too small a buffer returns the size needed with the null: a value of 300 characters gives
    // 301, and the next call then returns 300, which fits.
    value.resize(n);
  }
}

DWORD create_folder_tree(const std::filesystem::path& folder) {
  if (CreateDirectoryW(long_form(folder).c_str(), nullptr)) return ERROR_SUCCESS;
  DWORD error = GetLastError();
  if (error == ERROR_ALREADY_EXISTS) {
    // The name may belong to a file, which is no success for a caller that needs a folder.
    const DWORD a = GetFileAttributesW(long_form(folder).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS;
  }
  // Only a missing parent is worth a recursion. A root is its own parent, which ends the climb on
  // a drive that does not exist.
  if (error != ERROR_PATH_NOT_FOUND || folder.parent_path() == folder) return error;
  if (DWORD parent = create_folder_tree(folder.parent_path())) return parent;
  return CreateDirectoryW(long_form(folder).c_str(), nullptr) ? ERROR_SUCCESS : GetLastError();
}

bool is_link(const WIN32_FIND_DATAW& found) {
  const DWORD tag = found.dwReserved0;
  // The tag is meaningful only with the reparse attribute set. Junctions and symbolic links are
  // name surrogates; other reparse points, which do not stand for another path, are not links
  // here, but a tag of 0 is taken as one.
  return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && (tag == 0 || IsReparseTagNameSurrogate(tag));
}

DWORD remove_folder_tree(const std::filesystem::path& folder) {
  // A folder that is itself a link (a junction to another drive) goes as a
  // link: what it names is not walked, let alone emptied.
  if (const DWORD a = GetFileAttributesW(long_form(folder).c_str());
      a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return RemoveDirectoryW(long_form(folder).c_str()) ? ERROR_SUCCESS : GetLastError();
  }
  // Deletion goes on past a failure and the first error is kept: a locked file explains more than
  // the "not empty" its parent folder reports afterwards.
  DWORD first = ERROR_SUCCESS;
  const auto note = [&first](BOOL ok) {
    if (!ok && first == ERROR_SUCCESS) first = GetLastError();
  };
  WIN32_FIND_DATAW found;
  unique_hfind find(FindFirstFileW(long_form(folder / L"*").c_str(), &found));
  if (!find) {
    const DWORD e = GetLastError();
    // Gone only when it is not there: a folder that cannot be listed is not.
    const bool there = GetFileAttributesW(long_form(folder).c_str()) != INVALID_FILE_ATTRIBUTES;
    if (!there && (e == ERROR_PATH_NOT_FOUND || e == ERROR_FILE_NOT_FOUND)) return ERROR_SUCCESS;
    return e;
  }
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const auto path = folder / name;
    // Read-only files refuse deletion until the flag is cleared.
    if (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
      SetFileAttributesW(long_form(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      note(DeleteFileW(long_form(path).c_str()));
    } else if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      // Tested before the recursion below, which would otherwise be called for a link.
      note(RemoveDirectoryW(long_form(path).c_str()));  // the link only, not what it points to
    } else if (const DWORD e = remove_folder_tree(path); e != ERROR_SUCCESS && first == ERROR_SUCCESS) {
      first = e;
    }
  } while (FindNextFileW(find.get(), &found));
  // The open search handle would keep the folder in use, so it is closed before the folder is
  // removed.
  find.reset();
  note(RemoveDirectoryW(long_form(folder).c_str()));
  return first;
}

}  // namespace brivan
