#pragma once
// The standard open-file dialog, for one existing file.
#include <windows.h>

#include <filesystem>
#include <optional>

namespace brivan {

// `filter` is the dialog's list of name and pattern pairs, each NUL-terminated,
// with a final NUL. Nothing when the user cancels or the dialog fails.
std::optional<std::filesystem::path> choose_existing_file(HWND owner, const wchar_t* filter, const wchar_t* title);

}  // namespace brivan
