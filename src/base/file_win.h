#pragma once
// Whole-file reads and writes and folder creation through the Win32 file API.
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brivan {

// The file's bytes, at most `max_bytes` of them from its start; on failure
// nothing, and Windows' error code in `error` when one is given.
std::optional<std::string> read_file(const std::filesystem::path& path, std::uint64_t max_bytes = UINT64_MAX,
                                     unsigned long* error = nullptr);

// Creates or truncates the file, writes all bytes and, when asked, flushes them
// to the disk before returning. False on any failure (GetLastError tells why).
bool write_file(const std::filesystem::path& path, std::string_view bytes, bool flush);

// The environment variable, or nothing when it is unset or empty.
std::optional<std::wstring> environment_variable(const wchar_t* name);

// Creates the folder and any missing parents; the error code of the first
// failure, ERROR_SUCCESS when the folder exists afterwards.
DWORD create_folder_tree(const std::filesystem::path& folder);

// Whether a listed entry is a link (a junction, a symbolic link): a reparse
// point that names another place. A file Windows compressed (WOF), deduplicated
// or keeps in the cloud is one too, but holds its own data. Windows lists every
// reparse point with its tag; Wine lists a link without.
bool is_link(const WIN32_FIND_DATAW& found);

// Deletes the folder with everything in it, at any depth; a folder that is a
// link, and links inside it, are removed, never followed. Goes on past
// failures and returns the first error code; ERROR_SUCCESS when the folder is
// gone or was never there.
DWORD remove_folder_tree(const std::filesystem::path& folder);

}  // namespace brivan
