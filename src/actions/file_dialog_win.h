#pragma once
// The standard dialogs for choosing one existing file, or a folder.
#include <windows.h>

#include <filesystem>
#include <optional>

namespace brivan {

// `filter` is the dialog's list of name and pattern pairs, each NUL-terminated,
// with a final NUL. Nothing when the user cancels or the dialog fails.
std::optional<std::filesystem::path> choose_existing_file(HWND owner, const wchar_t* filter, const wchar_t* title);

// A folder on the file system; nothing when the user cancels or the dialog fails.
std::optional<std::filesystem::path> choose_folder(HWND owner, const wchar_t* title);

}  // namespace brivan
