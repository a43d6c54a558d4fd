#pragma once
// Paths past MAX_PATH (260 characters). Chromium's profile trees run deep, and
// a move into a deeper folder deepens them further: every walk, copy and
// deletion of a profile goes through the form Windows reads at any length.
#include <filesystem>
#include <string>

namespace brivan {

// "\\?\C:\…", or "\\?\UNC\server\share\…" for a share, made whole first (either
// separator, "." and ".." resolved), since Windows takes that form as it is.
// A path already in it, or one Windows cannot make whole, is given back unchanged.
std::wstring long_form(const std::filesystem::path& path);

}  // namespace brivan
